// Binds the scenario tree (the settings of the scenario page) to a
// self-referencing Scenarios table on SQLite and makes a row ten levels down
// current, on a small and on a large table. Both tables have the same 20
// top-level rows, and the same levels on the way down to the deep row (five
// rows each); the rest of the rows (filler) hangs below them, 3 wide in the
// small table and 10 wide, so deeper, in the large one. The table is open
// before anything is timed: opening it is the data-set layer's cost.
//
// The data-set layer answers equality searches from an index per column that
// it builds at the column's first use and then keeps; the two the tree uses
// (ScenarioID, ParentID) are built first and timed apart, so that the runs
// time the view. The first run is printed apart ("first"); the others give
// medians.
//   bench_recordtree [SMALL_ROWS] [LARGE_ROWS] [REPEATS]   (1000 100000 15)
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/datasource.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "scenariotree.h"
#include "sqlitefile.h"
#include "timing.h"
#include "widgets/recordtree/tdtadotree.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

namespace {

using fl::bench::ScenarioTree;

using fl::bench::median;
using fl::bench::millisecondsOf;

struct Figures {
    int rows = 0;
    double indexBuild = 0;
    double coldBind = 0, coldSync = 0;
    std::vector<double> bind, sync;
    int nodesAfterBind = 0, nodesAfterSync = 0, expectedNodes = 0;
    bool deepRowSelected = true;
};

Figures measure(int total, int fillerBreadth, int repeats) {
    const ScenarioTree layout = ScenarioTree::make(total, fillerBreadth);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("tree.db"));
    fl::Connection connection;
    fl::bench::openNewSQLiteFile(connection, file);
    layout.store(connection, false);

    fl::TableView scenarios(connection, QStringLiteral("Scenarios"));
    scenarios.open();
    fl::DataSource source(&scenarios);
    fl::ScriptedMessages messages;

    Figures figures;
    figures.indexBuild = millisecondsOf([&] {
        scenarios.lookup(QStringLiteral("ParentID"), {0}, QStringLiteral("ScenarioID"));
        scenarios.lookup(QStringLiteral("ScenarioID"), {1}, QStringLiteral("ParentID"));
    });
    figures.rows = int(layout.rows.size());
    figures.expectedNodes = ScenarioTree::openedLevelRows();
    for (int run = 0; run <= repeats; ++run) {
        scenarios.first();
        fl::TDTADOTree tree(messages);
        fl::TDTDBTreeFields& fields = tree.DBTreeFields();
        fields.setKeyFieldName(QStringLiteral("ScenarioID"));
        fields.setParentFieldName(QStringLiteral("ParentID"));
        fields.setListFieldName(QStringLiteral("ScenarioName"));
        fields.setHasChildrenFieldName(QStringLiteral("HasChildren"));
        fields.setParentOfRootValue(QStringLiteral("0"));
        tree.resize(400, 600);

        const double bind = millisecondsOf([&] { tree.SetDataSource(&source); });
        const int afterBind = tree.nodeCount();
        const double sync = millisecondsOf(
            [&] { scenarios.locate(QStringLiteral("ScenarioID"), {layout.deepRow()}); });
        const fl::RecordTreeNode* focused = tree.focusedNode();
        figures.deepRowSelected = figures.deepRowSelected && focused &&
                                  focused == tree.findNode(QString::number(layout.deepRow()));
        figures.nodesAfterBind = afterBind;
        figures.nodesAfterSync = tree.nodeCount();
        if (run == 0) {
            figures.coldBind = bind;
            figures.coldSync = sync;
        } else {
            figures.bind.push_back(bind);
            figures.sync.push_back(sync);
        }
        tree.SetDataSource(nullptr);
    }
    if (!messages.shown().isEmpty())
        std::fprintf(stderr, "unexpected message: %s\n",
                     qPrintable(messages.shown().first().request.text));
    return figures;
}

void print(const Figures& f) {
    std::printf("%7d rows  index build %6.2f ms   bind %6.3f ms (first %6.3f)   deep sync %6.3f ms "
                "(first %6.3f)   nodes %d after bind, %d after sync (opened levels: %d rows)%s\n",
                f.rows, f.indexBuild, median(f.bind), f.coldBind, median(f.sync), f.coldSync,
                f.nodesAfterBind, f.nodesAfterSync, f.expectedNodes,
                f.deepRowSelected ? "" : "  DEEP ROW NOT SELECTED");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int small = argc > 1 ? std::max(100, std::atoi(argv[1])) : 1000;
    const int large = argc > 2 ? std::max(100, std::atoi(argv[2])) : 100000;
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;

    measure(100, 3, 1); // the widgets' own first-use costs, paid before anything counts
    const Figures few = measure(small, 3, repeats);
    const Figures many = measure(large, 10, repeats);
    std::printf("record tree, %d repeats (medians; the first run apart)\n", repeats);
    print(few);
    print(many);
    const double bindRatio = median(many.bind) / median(few.bind);
    const double syncRatio = median(many.sync) / median(few.sync);
    std::printf("ratio large/small   bind %.2f x   deep sync %.2f x   (targets: within 2 x)\n",
                bindRatio, syncRatio);
    std::printf("ratio large/small, first run   bind %.2f x   deep sync %.2f x\n",
                many.coldBind / few.coldBind, many.coldSync / few.coldSync);
    const bool nodesRight = few.nodesAfterBind == ScenarioTree::topLevelRows &&
                            many.nodesAfterBind == ScenarioTree::topLevelRows &&
                            few.nodesAfterSync == few.expectedNodes &&
                            many.nodesAfterSync == many.expectedNodes;
    std::printf("node counts equal the rows of the opened levels: %s\n", nodesRight ? "yes" : "NO");
    const bool met = bindRatio <= 2.0 && syncRatio <= 2.0 && nodesRight && few.deepRowSelected &&
                     many.deepRowSelected;
    std::printf("targets %s\n", met ? "met" : "NOT MET");
    return met ? 0 : 1;
}

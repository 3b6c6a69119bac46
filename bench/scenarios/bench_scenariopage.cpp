// The scenario list page over a small and a large Scenarios table on SQLite
// (the same 20 top-level rows; a path of ten levels, five rows each, to the
// deep row; the other rows below the rest, 3 wide in the small table and 10
// wide in the large one). Runs are interleaved, small then large, each on a
// page made anew over modules that stay open (opening the tables is the
// module's cost). Timed per run:
//   show     making the page and showing it (the tree fills its top level);
//   click    a click on the deep row's node (its levels opened before) until
//            its description shows in the details;
//   inherit  "Inherit scenario" on it (the question answered Yes);
//   delete   "Delete scenario" on the new child (answered Yes).
//   bench_scenariopage [SMALL_ROWS] [LARGE_ROWS] [REPEATS]   (1000 100000 15)
#include "scenariotree.h"
#include "sqlitefile.h"
#include "timing.h"

#include "core/errorreport.h"
#include "core/progress.h"
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "scenarios/tfrmscenarios.h"
#include "widgets/db/dbmemo.h"
#include "widgets/recordtree/recordtreenode.h"
#include "widgets/recordtree/tdtadotree.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <deque>
#include <memory>

namespace {

using fl::bench::ScenarioTree;

class NoProgress : public fl::ProgressFactory {
public:
    std::unique_ptr<fl::Progress> createProgress() override { return nullptr; }
};

/// One table with its connection and modules, open for all runs.
struct Basin {
    Basin(int total, int fillerBreadth)
        : layout(ScenarioTree::make(total, fillerBreadth))
        , errorReport(messages, folder.filePath(QStringLiteral("errors.log"))) {
        const QString file = folder.filePath(QStringLiteral("page.db"));
        fl::bench::openNewSQLiteFile(connection, file);
        layout.store(connection, true);
        irrigation = std::make_unique<fl::TdmIrrigation>(connection, messages);
        scenarios = std::make_unique<fl::TdmScenarios>(connection, messages, progress);
    }

    ScenarioTree layout;
    QTemporaryDir folder;
    fl::Connection connection;
    fl::ScriptedMessages messages;
    fl::ErrorReport errorReport;
    NoProgress progress;
    std::unique_ptr<fl::TdmIrrigation> irrigation;
    std::unique_ptr<fl::TdmScenarios> scenarios;

    std::vector<double> show, click, inherit, remove;
    bool right = true;
};

void runOnce(Basin& basin, bool keep) {
    fl::TableView& table = basin.irrigation->tblScenarios();
    table.first();
    std::unique_ptr<fl::TfrmScenarios> page;
    const double show = fl::bench::millisecondsOf([&] {
        page = std::make_unique<fl::TfrmScenarios>(*basin.irrigation, *basin.scenarios,
                                                   basin.messages, basin.errorReport);
        page->resize(900, 600);
        page->show();
        QApplication::processEvents();
    });
    fl::TDTADOTree& tree = page->tree();
    const int deep = basin.layout.path.back();
    for (std::size_t i = 0; i + 1 < basin.layout.path.size(); ++i)
        tree.expandNode(tree.findNode(QString::number(basin.layout.path[i])));
    fl::RecordTreeNode* node = tree.findNode(QString::number(deep));
    const QModelIndex index = tree.indexOf(node);
    tree.scrollTo(index);
    QApplication::processEvents();
    auto* memo = page->findChild<fl::DbMemo*>(QStringLiteral("dbmDescription"));
    const QString expected = QStringLiteral("About scenario %1").arg(deep);
    const double click = fl::bench::millisecondsOf([&] {
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
        while (memo->toPlainText() != expected)
            QApplication::processEvents();
    });
    const int before = table.recordCount();
    const double inherit = fl::bench::millisecondsOf([&] { page->actInheritScenarioExecute(); });
    const bool inherited = table.recordCount() == before + 1 &&
                           table.value(QStringLiteral("ParentID")).toInt() == deep;
    const double remove = fl::bench::millisecondsOf([&] { page->actDeleteScenarioExecute(); });
    basin.right = basin.right && inherited && table.recordCount() == before &&
                  table.value(QStringLiteral("ScenarioID")).toInt() == deep &&
                  basin.messages.texts().filter(QStringLiteral("Cannot")).isEmpty();
    if (keep) {
        basin.show.push_back(show);
        basin.click.push_back(click);
        basin.inherit.push_back(inherit);
        basin.remove.push_back(remove);
    }
    basin.messages.clear();
}

void printRow(const char* what, const std::vector<double>& small, const std::vector<double>& large,
              bool& met) {
    const fl::bench::Spread a = fl::bench::spreadOf(small);
    const fl::bench::Spread b = fl::bench::spreadOf(large);
    const double ratio = b.median / a.median;
    met = met && ratio <= 2.0;
    std::printf("%-8s %8.2f ms (%.2f-%.2f)   %8.2f ms (%.2f-%.2f)   %5.2f x\n", what, a.median,
                a.low, a.high, b.median, b.low, b.high, ratio);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int smallRows = argc > 1 ? std::max(100, std::atoi(argv[1])) : 1000;
    const int largeRows = argc > 2 ? std::max(100, std::atoi(argv[2])) : 100000;
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;

    Basin small(smallRows, 3);
    Basin large(largeRows, 10);
    // A first round of each pays Qt's and the indexes' first use.
    runOnce(small, false);
    runOnce(large, false);
    for (int r = 0; r < repeats; ++r) {
        runOnce(small, true);
        runOnce(large, true);
    }
    std::printf("scenario page, %d interleaved runs (median, lowest-highest)\n", repeats);
    std::printf("%-8s %24s   %24s   ratio\n", "", "small", "large");
    std::printf("rows     %24zu   %24zu\n", small.layout.rows.size(), large.layout.rows.size());
    bool met = small.right && large.right;
    printRow("show", small.show, large.show, met);
    printRow("click", small.click, large.click, met);
    printRow("inherit", small.inherit, large.inherit, met);
    printRow("delete", small.remove, large.remove, met);
    std::printf("outcomes right: %s\ntargets (within 2 x) %s\n",
                small.right && large.right ? "yes" : "NO", met ? "met" : "NOT MET");
    return met ? 0 : 1;
}

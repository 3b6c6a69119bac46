// "Recalculate after each change" in the main window on basin M (the basin
// of furrowline-db demo --size medium, in a SQLite file), offscreen:
//
//   editor   the scenario editor's OK on a leaf scenario, one crop change's
//            share changed;
//   cropmix  the crop mix editor's OK on a mix that three scenarios use, two
//            crops' shares moved by a point;
//
// each timed from the OK to the results page (never shown) holding the new
// values in its chart and its cross-tab, checked against the results stored.
// Meanwhile a 5 ms timer finds the longest time the event loop did not run
// (the save itself on the user-interface thread counts as such a time).
// With FL_PG_SOCKET_DIR naming a server's socket folder
// (scripts/pg-test-server.sh start DIR), the same on PostgreSQL (a database
// "flbench_live", dropped and made again).
//   bench_live [REPEATS]   (15)
#include "sqlitebasin.h"
#include "timing.h"

#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "cropmix/tdgcropmix.h"
#include "cropmix/tfrmcropmix.h"
#include "data/memtable.h"
#include "data/queryview.h"
#include "data/rowset.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "data/tdmirrigation.h"
#include "demobasin/basingenerator.h"
#include "engine/liverecalculation.h"
#include "engine/tdmscenarios.h"
#include "mainwindow/tfrmmain.h"
#include "quietprogress.h"
#include "results/resultschart.h"
#include "results/tfrmresults.h"
#include "scenarios/tdgscenarioedit.h"
#include "scenarios/tfrmscenarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace fl;

void check(bool ok, const QString& what) {
    if (!ok) {
        std::fprintf(stderr, "bench_live: %s\n", qPrintable(what));
        std::exit(1);
    }
}

int firstInteger(Connection& connection, const QString& sql) {
    const RowSet rows = Statement(connection, sql).open();
    check(rows.recordCount() > 0, QStringLiteral("nothing found by ") + sql);
    return rows.value(0, 0).toInt();
}

/// The longest time between two runs of the event loop while it is watched.
class LoopWatch {
public:
    LoopWatch() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    void stop() {
        tick();
        m_timer.stop();
    }
    /// A span known to have held the loop up (work done outside it).
    void held(double ms) { m_longest = std::max(m_longest, ms); }
    double longest() const { return m_longest; }

private:
    void tick() {
        const double now = double(m_clock.nsecsElapsed()) / 1e6;
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

struct Figures {
    std::vector<double> saveToChart;
    double longestHold = 0;
};

class Bench {
public:
    Bench(Connection& connection)
        : m_connection(connection)
        , m_report(m_messages, m_folder.filePath("errors.log")) {
        m_irrigation = std::make_unique<TdmIrrigation>(connection, m_messages);
        check(m_irrigation->startCompleted(), m_messages.texts().join('\n'));
        m_scenarios = std::make_unique<TdmScenarios>(connection, m_messages, m_progress);
        m_main = std::make_unique<TfrmMain>(*m_irrigation, *m_scenarios, m_messages, m_report);
        m_main->resize(1600, 1000);
        m_main->show();
        QApplication::processEvents();
        m_scenarios->CalculateScenarios(); // everything current first
        m_main->frmResults()->RefreshResultsPage();
        m_main->frmScenarios()->cbLiveRecalc().setChecked(true);
        m_messages.clear();
    }

    ~Bench() {
        m_main.reset();
        m_scenarios.reset();
        m_irrigation.reset();
    }

    /// One save timed: save() presses OK after calling startClock().
    double timeOne(const std::function<void()>& save, const QStringList& scenarios, int calculated,
                   Figures& figures) {
        std::vector<std::vector<double>> before;
        for (const QString& scenario : scenarios)
            before.push_back(bars(scenario));
        bool finished = false;
        double ms = 0;
        const auto connection = QObject::connect(
            &m_scenarios->live(), &LiveRecalculation::runFinished, [&](const LiveRunOutcome& o) {
                ms = double(m_clock.nsecsElapsed()) / 1e6;
                check(o.state == LiveRunOutcome::State::Calculated,
                      QStringLiteral("the live run did not calculate: ") + o.error);
                check(o.scenarios == calculated,
                      QStringLiteral("the live run calculated %1 scenarios").arg(o.scenarios));
                finished = true;
            });
        m_watch.start();
        save();
        m_watch.held(double(m_clock.nsecsElapsed()) / 1e6); // the save, from its OK
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_watch.stop();
        QObject::disconnect(connection);
        figures.longestHold = std::max(figures.longestHold, m_watch.longest());
        check(m_messages.shown().isEmpty(), m_messages.texts().join('\n'));
        // The saved change shows in the bars of at least one of its scenarios
        // (a crop change may replace an enterprise that some regions lack).
        bool changed = false;
        for (int k = 0; k < scenarios.size(); ++k) {
            changed = changed || bars(scenarios[k]) != before[k];
            checkChartIsStored(scenarios[k]);
        }
        check(changed, QStringLiteral("the chart of ") + scenarios.join(QStringLiteral(", ")) +
                           QStringLiteral(" did not change"));
        return ms;
    }

    /// The editor's OK on scenarioId, its first crop change's share moved.
    void saveEditor(int scenarioId, int step) {
        TfrmScenarios& page = *m_main->frmScenarios();
        check(m_irrigation->tblScenarios().locate(QStringLiteral("ScenarioID"), {scenarioId}),
              QStringLiteral("no scenario"));
        page.setEditorRunner([&](TdgScenarioEdit& dialog) {
            dialog.show();
            MemTable& crops = dialog.cdCropC();
            crops.first();
            const double share = crops.field(QStringLiteral("ReplacePercentage")).asFloat();
            crops.edit();
            crops.setValue(QStringLiteral("ReplacePercentage"), step % 2 ? share + 5 : share - 5);
            crops.post();
            startClock();
            dialog.accept();
        });
        page.actEditScenarioExecute();
        page.setEditorRunner(nullptr);
    }

    /// The crop mix editor's OK on mixId, a point moved between its first two crops.
    void saveMix(int mixId, int step) {
        TfrmCropMix& mixes = *m_main->frmCropMix();
        check(m_irrigation->tblMixes().locate(QStringLiteral("MixID"), {mixId}),
              QStringLiteral("no mix"));
        mixes.setShowEditor([&](TdgCropMix& editor) {
            editor.show();
            MemTable& crops = editor.cdCropMix();
            const QString share = QStringLiteral("CropPercentage");
            int moved = 0;
            for (crops.first(); !crops.eof() && moved < 2; crops.next()) {
                const double value = crops.field(share).asFloat();
                if (value <= 1)
                    continue;
                crops.edit();
                crops.setValue(share, value + ((moved == 0) == (step % 2 == 0) ? 1 : -1));
                crops.post();
                ++moved;
            }
            check(moved == 2, QStringLiteral("the mix has fewer than two crops"));
            startClock();
            editor.btnOK()->click();
            return editor.result() == QDialog::Accepted;
        });
        mixes.btnEditMix()->click();
        mixes.setShowEditor(nullptr);
    }

    Connection& connection() { return m_connection; }

private:
    void startClock() { m_clock.start(); }

    TResultsChart& chart() {
        return *m_main->frmResults()->findChild<TResultsChart*>(QStringLiteral("ch"));
    }

    std::vector<double> bars(const QString& scenario) {
        const ChartBars& b = chart().bars();
        const int s = int(b.series.indexOf(scenario));
        check(s >= 0, QStringLiteral("the chart has no bars of ") + scenario);
        return b.values[s];
    }

    /// The scenario's bars and cross-tab row equal the stored results.
    void checkChartIsStored(const QString& scenario) {
        QueryView& xtab = m_scenarios->xtabResults();
        const ChartBars& b = chart().bars();
        const int s = int(b.series.indexOf(scenario));
        int row = 0;
        while (row < xtab.recordCount() && xtab.valueAt(row, 0).toString() != scenario)
            ++row;
        check(row < xtab.recordCount(), QStringLiteral("no cross-tab row of ") + scenario);
        for (int c = 1; c < xtab.fieldCount(); ++c) {
            const int k = int(b.categories.indexOf(xtab.fieldDef(c).name));
            check(k >= 0 && b.values[s][k] == xtab.valueAt(row, c).toDouble(),
                  QStringLiteral("chart and cross-tab differ"));
        }
        // And the run stored them: the scenario is current.
        const int stale = firstInteger(
            m_connection, QStringLiteral("SELECT count(*) FROM Scenarios WHERE CalcResults = "
                                         "True AND (IsCalculated = False OR LastChanged > "
                                         "LastCalculated)"));
        check(stale == 0, QStringLiteral("scenarios are out of date after the run"));
    }

    Connection& m_connection;
    QTemporaryDir m_folder;
    ScriptedMessages m_messages;
    bench::QuietProgressFactory m_progress;
    ErrorReport m_report;
    std::unique_ptr<TdmIrrigation> m_irrigation;
    std::unique_ptr<TdmScenarios> m_scenarios;
    std::unique_ptr<TfrmMain> m_main;
    QElapsedTimer m_clock;
    LoopWatch m_watch;
};

QString nameOf(Connection& connection, int scenarioId) {
    const RowSet rows = Statement(connection, QStringLiteral("SELECT ScenarioName FROM Scenarios "
                                                             "WHERE ScenarioID = %1")
                                                  .arg(scenarioId))
                            .open();
    return rows.value(0, 0).toString();
}

void print(const QString& name, const Figures& figures) {
    const double ms = bench::median(figures.saveToChart);
    const auto [low, high] =
        std::minmax_element(figures.saveToChart.begin(), figures.saveToChart.end());
    std::printf("live: save to chart %.0f ms (%s, median of %zu)\n", ms, qPrintable(name),
                figures.saveToChart.size());
    std::printf("      min %.0f ms, max %.0f ms; the event loop held at most %.1f ms\n", *low,
                *high, figures.longestHold);
    std::fflush(stdout);
}

/// A fresh database "flbench_live" on the server in socketFolder, with the
/// schema and the basin.
std::unique_ptr<Connection> postgresBasin(const QString& socketFolder, const Basin& basin) {
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "bench-admin");
        admin.setHostName(socketFolder);
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(QStringLiteral("postgres"));
        check(admin.open(), QStringLiteral("cannot reach the PostgreSQL server"));
        QSqlQuery query(admin);
        query.exec(QStringLiteral("DROP DATABASE IF EXISTS flbench_live"));
        check(query.exec(QStringLiteral("CREATE DATABASE flbench_live TEMPLATE template0 "
                                        "LC_COLLATE 'C' LC_CTYPE 'C'")),
              QStringLiteral("cannot create the benchmark's database"));
        admin.close();
    }
    QSqlDatabase::removeDatabase("bench-admin");
    auto connection = std::make_unique<Connection>();
    connection->setConnectionString(
        QStringLiteral("Provider=PostgreSQL;Data Source=%1;Initial Catalog=flbench_live;User "
                       "ID=postgres")
            .arg(socketFolder));
    connection->open();
    connection->beginTransaction();
    for (const QString& sql : Schema::furrowline().createStatements(Backend::PostgreSQL))
        connection->execute(sql);
    connection->commit();
    BasinWriter(*connection).write(basin);
    return connection;
}

/// Both cases on the basin that connection holds.
void runOn(Connection& connection, const QString& backend, int repeats) {
    // A leaf that is not a base scenario, with crop changes; a mix that
    // exactly three scenarios use.
    const int leaf = firstInteger(
        connection, QStringLiteral("SELECT ScenarioID FROM Scenarios WHERE HasChildren = False "
                                   "AND ParentID <> 0 AND CalcResults = True AND ShowResults = "
                                   "True AND ScenarioID IN (SELECT ScenarioID FROM "
                                   "ScenarioCropChanges) ORDER BY ScenarioID"));
    int mix = 0;
    {
        const RowSet rows = Statement(connection, QStringLiteral("SELECT MixID FROM "
                                                                 "ScenarioCropChanges GROUP BY "
                                                                 "MixID HAVING count(DISTINCT "
                                                                 "ScenarioID) = 3 ORDER BY MixID"))
                                .open();
        if (rows.recordCount() > 0)
            mix = rows.value(0, 0).toInt();
    }
    if (mix == 0) {
        // Basin M spreads its mixes otherwise: one mix is given to exactly
        // three scenarios (the crop changes of their first region) first.
        mix = firstInteger(connection,
                           QStringLiteral("SELECT MixID FROM AltCropMixDetails GROUP BY MixID "
                                          "HAVING count(*) >= 2 ORDER BY MixID"));
        connection.beginTransaction();
        connection.execute(
            QStringLiteral("UPDATE ScenarioCropChanges SET MixID = %2 WHERE MixID = %1")
                .arg(mix)
                .arg(mix + 1));
        const RowSet leaves = Statement(connection, QStringLiteral("SELECT DISTINCT ScenarioID "
                                                                   "FROM ScenarioCropChanges "
                                                                   "ORDER BY ScenarioID"))
                                  .open();
        check(leaves.recordCount() >= 3, QStringLiteral("fewer than three scenarios change crops"));
        for (int k = 0; k < 3; ++k)
            connection.execute(QStringLiteral("UPDATE ScenarioCropChanges SET MixID = %1 WHERE "
                                              "ScenarioID = %2 AND AgroEconID = (SELECT "
                                              "min(AgroEconID) FROM ScenarioCropChanges WHERE "
                                              "ScenarioID = %2)")
                                   .arg(mix)
                                   .arg(leaves.value(k, 0).toInt()));
        connection.commit();
    }
    QStringList mixUsers;
    {
        const RowSet users = Statement(connection, QStringLiteral("SELECT DISTINCT ScenarioID FROM "
                                                                  "ScenarioCropChanges WHERE MixID "
                                                                  "= %1 ORDER BY ScenarioID")
                                                       .arg(mix))
                                 .open();
        for (int r = 0; r < users.recordCount(); ++r)
            mixUsers.append(nameOf(connection, users.value(r, 0).toInt()));
    }

    Bench bench(connection);
    Figures editor, cropmix;
    for (int k = 0; k < repeats; ++k) {
        editor.saveToChart.push_back(bench.timeOne(
            [&] { bench.saveEditor(leaf, k); }, QStringList{nameOf(connection, leaf)}, 1, editor));
        cropmix.saveToChart.push_back(
            bench.timeOne([&] { bench.saveMix(mix, k); }, mixUsers, 3, cropmix));
    }
    print(QStringLiteral("editor, one crop change of a leaf scenario, %1").arg(backend), editor);
    print(QStringLiteral("crop mix editor, a mix that three scenarios use, %1").arg(backend),
          cropmix);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const Basin basin = BasinGenerator::synthetic(BasinSize::medium());

    QTemporaryDir folder;
    const QString file = folder.filePath("basin-m.db");
    bench::writeSQLiteBasin(file, basin);
    {
        Connection connection;
        connection.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + file);
        connection.open();
        runOn(connection, QStringLiteral("SQLite"), repeats);
    }
    const QString socketFolder = qEnvironmentVariable("FL_PG_SOCKET_DIR");
    if (!socketFolder.isEmpty()) {
        std::unique_ptr<Connection> connection = postgresBasin(socketFolder, basin);
        runOn(*connection, QStringLiteral("PostgreSQL"), repeats);
    }
    return 0;
}

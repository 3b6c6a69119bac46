// "Recalculate after each change" in the main window, on both backends.
//
// The option is off until the user's own stored choice is read, and kept per
// user; while it is on, the scenario editor's OK, a crop mix saved, an
// inherit and an "Include in calculations?" tick recalculate exactly the
// scenarios out of date then, without a question or a progress window, on a
// connection of the run's own, and the results page shows the new values
// without being asked. A run that cannot take the calculation lock, or that
// fails, stores nothing and says so on the page; closing the window during a
// run waits for it.
#include "mainwindow/tfrmmain.h"

#include "core/scriptedmessages.h"
#include "cropmix/tdgcropmix.h"
#include "cropmix/tfrmcropmix.h"
#include "data/memtable.h"
#include "data/queryview.h"
#include "data/rowset.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "data/tdmirrigation.h"
#include "engine/calculationfilelock.h"
#include "engine/calculationlock.h"
#include "engine/inmemorycalculation.h"
#include "engine/liverecalculation.h"
#include "engine/tdmscenarios.h"
#include "mainwindow/pagecontrol.h"
#include "mainwindowparts.h"
#include "results/resultschart.h"
#include "results/tfrmresults.h"
#include "scenarios/liveoptionstore.h"
#include "scenarios/tdgscenarioedit.h"
#include "scenarios/tfrmscenarios.h"
#include "support/recordingprogress.h"
#include "support/refusingtrigger.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>

#include <map>

namespace {

using namespace fl;

/// LastCalculated of every scenario, by ScenarioID.
std::map<int, QString> calculatedStamps(Connection& connection) {
    std::map<int, QString> stamps;
    const RowSet rows =
        Statement(connection, QStringLiteral("SELECT ScenarioID, LastCalculated FROM Scenarios"))
            .open();
    for (int r = 0; r < rows.recordCount(); ++r)
        stamps[rows.value(r, 0).toInt()] = rows.value(r, 1).toString();
    return stamps;
}

/// The ScenarioIDs out of date now.
QList<int> outOfDate(Connection& connection) {
    QueryView stale(connection, QStringLiteral("SELECT ScenarioID FROM Scenarios WHERE CalcResults "
                                               "= True AND (IsCalculated = False OR LastChanged "
                                               "> LastCalculated) ORDER BY ScenarioID"));
    stale.open();
    QList<int> ids;
    for (stale.first(); !stale.eof(); stale.next())
        ids.append(stale.field(QStringLiteral("ScenarioID")).asInteger());
    return ids;
}

/// Every result row as text: equal texts, equal results.
QString resultRows(Connection& connection) {
    const RowSet rows = Statement(connection, QStringLiteral("SELECT ScenarioID, AreaID, Annual, "
                                                             "GrossMargin_Rk FROM ScenarioResults "
                                                             "ORDER BY 1, 2"))
                            .open();
    QString text;
    for (int r = 0; r < rows.recordCount(); ++r)
        text += QStringLiteral("%1|%2|%3|%4\n")
                    .arg(rows.value(r, 0).toString(), rows.value(r, 1).toString(),
                         rows.value(r, 2).toString(), rows.value(r, 3).toString());
    return text;
}

/// The default calculation, slowed down at every scenario's last step.
class SlowCalculation : public InMemoryCalculation {
public:
    void AggregateAreaResults(int scenarioId) override {
        QThread::msleep(400);
        InMemoryCalculation::AggregateAreaResults(scenarioId);
    }
};

class LiveRecalculationInTheWindow : public test::BackendTest {
protected:
    void SetUp() override {
        test::BackendTest::SetUp();
        db().runFile("engine/basin.sql");
        ASSERT_NO_FATAL_FAILURE(
            parts.makeModules(connection(), messages, progress, m_folder.filePath("errors.log")));
        parts.showMain(messages);
        // Everything current first: a run after a change has that change's
        // scenarios to calculate, and no others.
        page().actCalcSenariosExecute();
        ASSERT_TRUE(outOfDate(connection()).isEmpty()) << messages.texts().join('\n').toStdString();
        parts.main->frmResults()->RefreshResultsPage();
        messages.clear();
        progress.clear();
        m_stampsBefore = calculatedStamps(connection());
        m_chartBefore = chart().bars().values;
    }

    void TearDown() override {
        parts.releaseParts();
        test::BackendTest::TearDown();
    }

    TfrmScenarios& page() { return *parts.main->frmScenarios(); }
    LiveRecalculation& live() { return parts.scenarios->live(); }
    TResultsChart& chart() {
        return *parts.main->frmResults()->findChild<TResultsChart*>(QStringLiteral("ch"));
    }
    QString optionsFile() const { return m_folder.filePath("user-options.ini"); }

    void turnOn() {
        page().setUserOptions(optionsFile(), QStringLiteral("planner"));
        page().cbLiveRecalc().setChecked(true);
        ASSERT_TRUE(live().isEnabled());
    }

    /// The editor's OK on "Drip 30%" (2) with one crop change's share changed.
    void editScenario2() {
        ASSERT_TRUE(parts.irrigation->tblScenarios().locate("ScenarioID", {2}));
        page().setEditorRunner([](TdgScenarioEdit& dialog) {
            dialog.show();
            MemTable& crops = dialog.cdCropC();
            crops.first();
            crops.edit();
            crops.setValue(QStringLiteral("ReplacePercentage"), 15);
            crops.post();
            dialog.accept();
        });
        page().actEditScenarioExecute();
        page().setEditorRunner(nullptr);
    }

    /// The crop mix editor's OK on "Sorghum-Soya" (1), which 2 and 3 use.
    void editMix1() { parts.saveMixShares(1, 70.0, 30.0); }

    /// Lets the live run end and its outcome reach the pages.
    void settle() {
        live().waitUntilIdle();
        QApplication::processEvents();
    }

    /// The scenarios whose LastCalculated changed since SetUp.
    QList<int> recalculated() {
        QList<int> ids;
        for (const auto& [id, stamp] : calculatedStamps(connection()))
            if (m_stampsBefore[id] != stamp)
                ids.append(id);
        return ids;
    }

    /// Every bar of the chart is the cross-tab's cell of its scenario and area
    /// (but "Base", a name two scenarios share, whose bars the chart sums).
    void expectChartShowsCrossTab() {
        QueryView& xtab = parts.scenarios->xtabResults();
        const ChartBars& bars = chart().bars();
        ASSERT_FALSE(bars.series.isEmpty());
        for (int s = 0; s < bars.series.size(); ++s) {
            if (bars.series[s] == QLatin1String("Base"))
                continue;
            int row = 0;
            while (row < xtab.recordCount() && xtab.valueAt(row, 0).toString() != bars.series[s])
                ++row;
            ASSERT_LT(row, xtab.recordCount()) << bars.series[s].toStdString();
            for (int c = 1; c < xtab.fieldCount(); ++c) {
                const int k = int(bars.categories.indexOf(xtab.fieldDef(c).name));
                ASSERT_GE(k, 0);
                EXPECT_EQ(bars.values[s][k], xtab.valueAt(row, c).toDouble())
                    << bars.series[s].toStdString() << " in " << bars.categories[k].toStdString();
            }
        }
    }

    /// The chart's bars of one scenario.
    std::vector<double> bars(const std::vector<std::vector<double>>& values, const QString& name) {
        const int s = int(chart().bars().series.indexOf(name));
        return s >= 0 ? values[s] : std::vector<double>{};
    }

    ScriptedMessages messages;
    test::RecordingProgressFactory progress;
    test::MainWindowParts parts;
    std::map<int, QString> m_stampsBefore;
    std::vector<std::vector<double>> m_chartBefore;

private:
    QTemporaryDir m_folder;
};

TEST_P(LiveRecalculationInTheWindow, IsOffByDefaultAndKeptForEachUser) {
    EXPECT_FALSE(page().cbLiveRecalc().isChecked());
    EXPECT_EQ(page().cbLiveRecalc().text(), "Recalculate after each change");
    page().setUserOptions(optionsFile(), QStringLiteral("anna"));
    EXPECT_FALSE(page().cbLiveRecalc().isChecked());

    // Off: a save leaves its scenario out of date, as always.
    editScenario2();
    settle();
    EXPECT_EQ(outOfDate(connection()), QList<int>{2});

    page().cbLiveRecalc().setChecked(true);
    EXPECT_TRUE(LiveOptionStore(optionsFile(), QStringLiteral("anna")).load());
    EXPECT_FALSE(LiveOptionStore(optionsFile(), QStringLiteral("ben")).load());
    page().setUserOptions(optionsFile(), QStringLiteral("ben"));
    EXPECT_FALSE(page().cbLiveRecalc().isChecked());
    EXPECT_FALSE(live().isEnabled());
    page().setUserOptions(optionsFile(), QStringLiteral("anna"));
    EXPECT_TRUE(page().cbLiveRecalc().isChecked());
    EXPECT_TRUE(live().isEnabled());
    EXPECT_TRUE(LiveOptionStore(QString(), QStringLiteral("anna")).load() == false);
}

TEST_P(LiveRecalculationInTheWindow, AnEditorSaveRecalculatesItsScenarioAndTheResultsPageShowsIt) {
    ASSERT_NO_FATAL_FAILURE(turnOn());
    editScenario2();
    EXPECT_TRUE(live().isRunning()); // off the user-interface thread
    settle();

    EXPECT_TRUE(outOfDate(connection()).isEmpty());
    EXPECT_EQ(recalculated(), QList<int>{2});
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(progress.created(), 0); // a short run shows no window
    EXPECT_EQ(live().lastOutcome().state, LiveRunOutcome::State::Calculated);
    EXPECT_EQ(page().lblLiveStatus().text().left(30), "1 scenario(s) recalculated at ");

    // The results page (never shown) holds the new values of 2 only.
    ASSERT_NO_FATAL_FAILURE(expectChartShowsCrossTab());
    const auto& now = chart().bars().values;
    EXPECT_NE(bars(now, "Drip 30%"), bars(m_chartBefore, "Drip 30%"));
    EXPECT_EQ(bars(now, "Never calculated"), bars(m_chartBefore, "Never calculated"));
    // The page's own row shows the run's time.
    ASSERT_TRUE(parts.irrigation->tblScenarios().locate("ScenarioID", {2}));
    EXPECT_EQ(parts.irrigation->tblScenarios().value("LastCalculated").toString(),
              calculatedStamps(connection())[2]);
}

TEST_P(LiveRecalculationInTheWindow, TheResultsTabPickedDuringARunShowsItsValues) {
    ASSERT_NO_FATAL_FAILURE(turnOn());
    editScenario2();
    ASSERT_TRUE(live().isRunning());
    parts.main->pcScenarios()->setCurrentWidget(parts.main->tsResults());
    EXPECT_FALSE(live().isRunning());
    EXPECT_EQ(parts.main->pcScenarios()->currentWidget(), parts.main->tsResults());
    // No warning about scenarios out of date: the run was waited for.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_NE(bars(chart().bars().values, "Drip 30%"), bars(m_chartBefore, "Drip 30%"));
}

TEST_P(LiveRecalculationInTheWindow, EveryKindOfChangeRecalculatesExactlyWhatItLeftOutOfDate) {
    ASSERT_NO_FATAL_FAILURE(turnOn());
    // A mix that 2 and 3 use, saved while the editor's run may still go: it
    // is stored after that run and starts the next.
    editScenario2();
    EXPECT_TRUE(live().isRunning());
    editMix1();
    settle();
    EXPECT_TRUE(outOfDate(connection()).isEmpty());
    EXPECT_EQ(recalculated(), (QList<int>{2, 3}));

    // An inherit: the new scenario is calculated.
    m_stampsBefore = calculatedStamps(connection());
    ASSERT_TRUE(parts.irrigation->tblScenarios().locate("ScenarioID", {3}));
    page().actInheritScenarioExecute();
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"OK to inherit from Never calculated?"});
    messages.clear();
    EXPECT_TRUE(outOfDate(connection()).isEmpty());
    const QList<int> inherited = recalculated();
    ASSERT_EQ(inherited.size(), 1);
    EXPECT_GT(inherited[0], 9);

    // "Include in calculations?" ticked for a scenario never calculated.
    m_stampsBefore = calculatedStamps(connection());
    ASSERT_TRUE(parts.irrigation->tblScenarios().locate("ScenarioID", {4}));
    QApplication::processEvents();
    auto* include = page().findChild<QCheckBox*>(QStringLiteral("dbcbCalcResults"));
    ASSERT_FALSE(include->isChecked());
    include->click();
    settle();
    EXPECT_TRUE(outOfDate(connection()).isEmpty());
    EXPECT_EQ(recalculated(), QList<int>{4});
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_P(LiveRecalculationInTheWindow, ARunThatCannotTakeTheLockLeavesTheScenarioOutOfDate) {
    ASSERT_NO_FATAL_FAILURE(turnOn());
    live().setLockWait(std::chrono::milliseconds(300));
    // Another process's run takes the database after the save was stored
    // (a save waits for a run) and before the live run asks for it.
    Connection other;
    other.setConnectionString(db().connectionString());
    other.open();
    CalculationFileLock otherRun;
    QObject::connect(&live(), &LiveRecalculation::runStarted, &live(), [&] {
        if (!other.inTransaction())
            calculationlock::beginRun(other, std::chrono::milliseconds(1000), {}, otherRun);
    });
    editScenario2();
    settle();
    other.rollback();

    EXPECT_EQ(outOfDate(connection()), QList<int>{2});
    EXPECT_TRUE(recalculated().isEmpty());
    EXPECT_EQ(live().lastOutcome().state, LiveRunOutcome::State::LockBusy);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(page().lblLiveStatus().text(),
              "Not recalculated: Another calculation is running on this database. The scenarios "
              "stay out of date until the next calculation.");
    EXPECT_FALSE(page().lblLiveStatus().isHidden());
}

TEST_P(LiveRecalculationInTheWindow, AFailedRunStoresNothingAndSaysWhy) {
    ASSERT_NO_FATAL_FAILURE(turnOn());
    const QString resultsBefore = resultRows(connection());
    // The run's mark of 3 as calculated is refused, after its results went
    // in (the trigger comes after the save, which marks 3 out of date).
    QObject::connect(&live(), &LiveRecalculation::runStarted, &live(), [this] {
        test::installRefusingTrigger(
            connection(), QStringLiteral("Scenarios"), QStringLiteral("ScenarioName"),
            QStringLiteral("Never calculated"), QStringLiteral("no results for 3"));
    });
    editMix1(); // 2 and 3
    settle();

    EXPECT_EQ(live().lastOutcome().state, LiveRunOutcome::State::Failed);
    EXPECT_EQ(outOfDate(connection()), (QList<int>{2, 3}));
    EXPECT_TRUE(recalculated().isEmpty());
    EXPECT_EQ(resultRows(connection()), resultsBefore);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();
    const QString status = page().lblLiveStatus().text();
    EXPECT_TRUE(status.startsWith("Not recalculated: ")) << status.toStdString();
    EXPECT_TRUE(status.contains("no results for 3")) << status.toStdString();
    EXPECT_EQ(bars(chart().bars().values, "Drip 30%"), bars(m_chartBefore, "Drip 30%"));
}

TEST_P(LiveRecalculationInTheWindow, ARunLongerThanHalfASecondShowsItsProgressWindow) {
    live().setCalculationMaker([] { return std::make_unique<SlowCalculation>(); });
    ASSERT_NO_FATAL_FAILURE(turnOn());
    editMix1(); // two scenarios, 0.8 s
    // The user-interface thread goes on meanwhile: events run.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    settle();
    EXPECT_GT(ticks, 20);
    EXPECT_EQ(live().lastOutcome().state, LiveRunOutcome::State::Calculated);
    EXPECT_EQ(progress.created(), 1);
    EXPECT_EQ(progress.released(), 1);
    EXPECT_EQ(progress.releasedAllowingClose(), 1);
    ASSERT_FALSE(progress.reports().isEmpty());
    EXPECT_TRUE(outOfDate(connection()).isEmpty());
}

TEST_P(LiveRecalculationInTheWindow, ClosingTheWindowDuringARunWaitsForIt) {
    ASSERT_NO_FATAL_FAILURE(turnOn());
    editMix1();
    ASSERT_TRUE(live().isRunning());
    parts.main->close();
    EXPECT_FALSE(live().isRunning());
    parts.releaseParts();

    EXPECT_TRUE(outOfDate(connection()).isEmpty());
    EXPECT_EQ(recalculated(), (QList<int>{2, 3}));
    // One result row per area for every scenario, none twice.
    const RowSet twice = Statement(connection(), QStringLiteral("SELECT ScenarioID, AreaID FROM "
                                                                "ScenarioResults GROUP BY "
                                                                "ScenarioID, AreaID HAVING "
                                                                "count(*) > 1"))
                             .open();
    EXPECT_EQ(twice.recordCount(), 0);
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(LiveRecalculationInTheWindow);

} // namespace

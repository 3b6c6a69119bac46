// The recalculation driver on both backends and both calculations: which
// scenarios run, what the user is told and asked, the progress window, the
// bookkeeping columns, the staleness check, re-entrancy, and a run that
// fails on a real fault and leaves every scenario as it was.
#include "calculationrig.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/statement.h"
#include "engine/calculationtexts.h"
#include "support/storedrows.h"
#include "support/testdatabase.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

/// Two regions, four zones, three areas; scenarios 1 to 3 out of date
/// (3 inherits a method change), 4 takes no part in calculations.
const char* basinSql = R"sql(
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (1, 'North');
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (2, 'South');
INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (1, 'Annual/Cash');
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (1, 'Maize', 1);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (2, 'Wheat', 1);
INSERT INTO CropFactors (AgroEconID, CropID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 1, 1.1, 1, 0.9, 0.5, 0, 0, 0, 0, 0, 0.4, 0.8, 1);
INSERT INTO CropFactors (AgroEconID, CropID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (2, 2, 0, 0, 0, 0.3, 0.7, 0.9, 1, 0.8, 0.4, 0, 0, 0);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 60);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (2, 2, 45.5);
INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) VALUES (1, 1, 12000);
INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) VALUES (2, 1, 9000.5);
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (1, 'Flood', 60);
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (2, 'Drip', 95);
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 1, 100);
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (2, 1, 70);
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (2, 2, 30);
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (1, 'A', 1, 1000);
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (2, 'B', 1, 250.5);
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (3, 'C', 2, 4000);
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (999, 'Planned', 2, 800);
INSERT INTO MEvaporation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 250, 220, 200, 150, 110, 90, 100, 130, 170, 210, 240, 260);
INSERT INTO MEvaporation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (2, 240, 210, 190, 140, 100, 80, 90, 120, 160, 200, 230, 250);
INSERT INTO MEvaporation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (3, 200, 180, 160, 120, 90, 70, 80, 110, 150, 190, 210, 220);
INSERT INTO MPrecipitation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 60, 50, 40, 20, 5, 0, 0, 0, 10, 20, 40, 55);
INSERT INTO MPrecipitation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (3, 120, 100, 90, 40, 20, 10, 5, 10, 20, 50, 80, 110);
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (2, 'Regions');
INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (11, 2, 'North');
INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (12, 2, 'South');
INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (13, 2, 'Planned');
INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (11, 1);
INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (11, 2);
INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (12, 3);
INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (13, 999);
INSERT INTO AltCropMixes (MixID, Description, MixOK) VALUES (1, 'Wheat', True);
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (1, 2, 100);
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, LastChanged)
  VALUES (1, 0, 'Present day', '2024-06-01 08:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, LastChanged)
  VALUES (2, 1, 'Wheat in the north', '2024-06-01 08:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, LastChanged)
  VALUES (3, 1, 'Drip in the south', '2024-06-01 08:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, LastChanged, CalcResults)
  VALUES (4, 1, 'Left out', '2024-06-01 08:00:00.000', False);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (2, 1, 1, 40, 1);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (3, 2, 1, 50, 2);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (3, 1, 2, 50, 1);
-- Stored results of a scenario that takes no part: kept as they are.
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual) VALUES (4, 11, 123.25);
)sql";

// The time the connection's clock returns in these tests, so LastCalculated can be compared
// exactly, down to the milliseconds. It lies after the LastChanged values of 2024, which makes a
// calculated scenario count as current.
const QDateTime runTime(QDate(2030, 1, 2), QTime(3, 4, 5, 678));

using Case = std::tuple<Backend, CalculationPath>;

// Runs each test for four combinations, two backends by two calculations, so the expectations must
// hold for the reference and the default calculation alike.
class Recalculation : public ::testing::TestWithParam<Case> {
protected:
    // The order matters: the database and its data first, then the fixed clock, and the rig last,
    // since it works on that connection.
    void SetUp() override {
        m_db = std::make_unique<TestDatabase>(std::get<0>(GetParam()));
        m_db->run(basinSql);
        connection().setClock([] { return runTime; });
        m_rig = std::make_unique<CalculationRig>(connection(), std::get<1>(GetParam()));
    }

    Connection& connection() { return m_db->connection(); }
    TestDatabase& db() { return *m_db; }
    CalculationRig& rig() { return *m_rig; }
    TdmScenarios& module() { return m_rig->scenarios(); }

    // Reads the stored rows directly from the database, independent of the module's own views.
    QList<QVariantList> rows(const QString& sql) { return storedRows(connection(), sql); }

    /// (ScenarioID, IsCalculated, LastCalculated) of every scenario.
    QList<QVariantList> bookkeeping() {
        return rows("SELECT ScenarioID, IsCalculated, LastCalculated FROM Scenarios ORDER BY "
                    "ScenarioID");
    }

    /// Installs a trigger that refuses the result rows of scenario 2.
    void refuseResultsOfScenarioTwo() {
        // SQLite can raise the error in the trigger body itself. ABORT undoes the failing
        // statement but leaves the transaction open, so undoing the earlier work of the run is
        // left to the module.
        if (connection().backend() == Backend::SQLite) {
            executeRaw(connection(), "CREATE TRIGGER refuse_two BEFORE INSERT ON ScenarioResults "
                                     "WHEN NEW.ScenarioID = 2 BEGIN "
                                     "SELECT RAISE(ABORT, 'results of scenario 2 refused'); END");
            return;
        }
        // In PostgreSQL a trigger calls a function, which must exist first. RETURN NEW lets the
        // rows of other scenarios through; a null result from a BEFORE row trigger would drop them
        // without an error.
        executeRaw(connection(), "CREATE FUNCTION refuse_two() RETURNS trigger LANGUAGE plpgsql "
                                 "AS $$ BEGIN IF NEW.scenarioid = 2 THEN RAISE EXCEPTION "
                                 "'results of scenario 2 refused'; END IF; RETURN NEW; END $$");
        executeRaw(connection(), "CREATE TRIGGER refuse_two BEFORE INSERT ON scenarioresults "
                                 "FOR EACH ROW EXECUTE FUNCTION refuse_two()");
    }

    // Declared before the rig, so it is destroyed after it. The rig refers to the connection this
    // object owns.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<CalculationRig> m_rig;
};

TEST_P(Recalculation, NothingOutOfDateIsSaidAndNoRunBegins) {
    // With CalcResults False no scenario takes part, so none is out of date although none was ever
    // calculated.
    db().run("UPDATE Scenarios SET CalcResults = False");
    module().CalculateScenarios();
    ASSERT_EQ(rig().messages().shown().size(), 1);
    const MessageRequest& shown = rig().messages().shown().first().request;
    EXPECT_EQ(shown.kind, MessageKind::Notice);
    EXPECT_EQ(shown.buttons, Buttons::Ok);
    EXPECT_EQ(shown.text, "All scenarios results are up to date.\nNo recalculations required.");
    // The driver returns after the notice: no progress window was made, no run started and no
    // transaction is left open.
    EXPECT_EQ(rig().progress().created(), 0);
    EXPECT_FALSE(module().lastRun().started);
    EXPECT_FALSE(connection().inTransaction());
    // The lists are reopened all the same.
    EXPECT_TRUE(module().qrySRecalc().isActive());
    EXPECT_TRUE(module().qrySHasResults().isActive());
}

TEST_P(Recalculation, ThreeScenariosAreConfirmedReportedAndMarkedCalculated) {
    rig().calculate();
    ASSERT_EQ(rig().messages().shown().size(), 1);
    const MessageRequest& asked = rig().messages().shown().first().request;
    EXPECT_EQ(asked.kind, MessageKind::Confirmation);
    EXPECT_EQ(asked.buttons, Buttons::OkCancel);
    // The count is 3 and not 4, because scenario 4 has CalcResults False.
    EXPECT_EQ(asked.text, "Recalculate 3 selected\nscenario(s) that are out of date?");
    ASSERT_TRUE(module().lastRun().committed) << module().lastRun().error.toStdString();
    EXPECT_EQ(module().lastRun().scenarios, 3);
    // Three scenarios by three areas. Area 13 is counted too, although its only zone, 999, takes
    // no part in the demand steps.
    EXPECT_EQ(module().lastRun().resultRows, 9);

    const QList<ProgressReport>& reports = rig().progress().reports();
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first(), (ProgressReport{"Preparing...", 0, 10}));
    // Each scenario's messages end with its counter, in turn.
    QStringList counters;
    // The first report is skipped, as "Preparing..." has no counter. The text from the last " ("
    // onwards is the counter, and a new entry is made only when it changes. A return to an earlier
    // scenario would therefore show up as an additional entry.
    for (const ProgressReport& report : reports.mid(1)) {
        const QString counter = report.message.mid(report.message.lastIndexOf(" ("));
        if (counters.isEmpty() || counters.last() != counter)
            counters << counter;
    }
    EXPECT_EQ(counters, (QStringList{" (1/3)", " (2/3)", " (3/3)"}));
    // The run's position as a whole, at each scenario's start.
    EXPECT_EQ(rig().progress().positions(), (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(rig().progress().created(), 1);
    // The window must be released once for the one that was created, or it would stay on screen
    // after the run.
    EXPECT_EQ(rig().progress().releasedAllowingClose(), 1);

    // The three scenarios share one time because the clock is fixed. Scenario 4 keeps False and a
    // null time.
    EXPECT_EQ(
        bookkeeping(),
        (QList<QVariantList>{
            {1, true, runTime}, {2, true, runTime}, {3, true, runTime}, {4, false, QVariant()}}));
    EXPECT_EQ(
        rows("SELECT ScenarioID, AreaID FROM ScenarioResults WHERE ScenarioID < 4 ORDER BY "
             "ScenarioID, AreaID"),
        (QList<QVariantList>{
            {1, 11}, {1, 12}, {1, 13}, {2, 11}, {2, 12}, {2, 13}, {3, 11}, {3, 12}, {3, 13}}));
    EXPECT_FALSE(connection().inTransaction());
    // The module has reopened its lists after the commit. Scenario 4 is in neither: it takes no
    // part in calculations, and its stored result has no LastCalculated to go with it.
    EXPECT_EQ(module().qrySRecalc().recordCount(), 0);
    EXPECT_EQ(module().qrySHasResults().recordCount(), 3);
}

TEST_P(Recalculation, EveryStepReportsItsRowsWithItsMessage) {
    rig().calculate();
    ASSERT_TRUE(module().lastRun().committed);
    // Scenario 1 has no changes; 2 scales one row; 3 has two method changes,
    // the second from a method region 1 does not use. Then four zones (999
    // is not among them) and three areas each.
    QList<ProgressReport> expected{{"Preparing...", 0, 10}};
    // Adds the six reports that a scenario produces after its changes are applied: three for zones
    // 1 to 3, then three for areas 11 to 13.
    auto zonesAndAreas = [&](const QString& counter) {
        for (int k = 1; k <= 3; ++k)
            expected.append({"Calculating irrigation demands" + counter, k, 3});
        for (int k = 1; k <= 3; ++k)
            expected.append({"Aggregating areas" + counter, k, 3});
    };
    zonesAndAreas(" (1/3)");
    expected.append({"Applying crop changes (2/3)", 1, 1});
    zonesAndAreas(" (2/3)");
    // Both changes of scenario 3 count as steps. The second replaces method 2 in region 1, which
    // uses only method 1, so it finds nothing to replace but is still reported as 2 of 2.
    expected.append({"Applying irrigation method changes (3/3)", 1, 2});
    expected.append({"Applying irrigation method changes (3/3)", 2, 2});
    zonesAndAreas(" (3/3)");
    // Compares the whole list, so an additional, missing or reordered report fails the test.
    EXPECT_EQ(rig().progress().reports(), expected);
}

TEST_P(Recalculation, CancellingChangesNothingButRefreshesTheLists) {
    // The answer has to be queued before the call, because CalculateScenarios() asks its question
    // and goes on within the same call.
    rig().messages().queueAnswer(Answer::Cancel);
    const QString before = databaseText(connection());
    module().CalculateScenarios();
    EXPECT_EQ(rig().messages().shown().size(), 1);
    EXPECT_EQ(rig().progress().created(), 0);
    // Compares the database as text from before and after, which also covers tables a run would
    // not be expected to touch.
    EXPECT_EQ(databaseText(connection()), before);
    EXPECT_TRUE(module().qrySHasResults().isActive());
    EXPECT_EQ(module().qrySRecalc().recordCount(), 3);
}

TEST_P(Recalculation, ReplacesEveryEarlierResultAndKeepsThoseOfOtherScenarios) {
    // Area 99 is not in Areas, so the run writes no new row for it. It disappears only if the old
    // results are removed by scenario and not area by area.
    db().run("INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual) VALUES (2, 99, 1);"
             "INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual) VALUES (2, 11, 1)");
    rig().calculate();
    ASSERT_TRUE(module().lastRun().committed);
    EXPECT_EQ(rows("SELECT AreaID FROM ScenarioResults WHERE ScenarioID = 2 ORDER BY AreaID"),
              (QList<QVariantList>{{11}, {12}, {13}}));
    // Scenario 4 is not recalculated: its stale results stay as they were.
    EXPECT_EQ(rows("SELECT AreaID, Annual FROM ScenarioResults WHERE ScenarioID = 4"),
              (QList<QVariantList>{{11, 123.25}}));
}

TEST_P(Recalculation, AFailingInsertOfTheSecondScenarioLeavesEveryScenarioAsBefore) {
    // A first run gives every scenario results; all three change again.
    rig().calculate();
    ASSERT_TRUE(module().lastRun().committed);
    // 2031 is later than the 2030 time stamped by the first run, which makes the three scenarios
    // out of date again.
    db().run("UPDATE Scenarios SET LastChanged = '2031-01-01 00:00:00.000' WHERE ScenarioID < 4");
    refuseResultsOfScenarioTwo();
    // A later clock makes a leaked LastCalculated visible: it would read 2035 where the first run
    // left 2030.
    connection().setClock([] { return runTime.addYears(5); });
    // Taken after the trigger and the new dates are in place, so the comparison below covers only
    // what the failing run does.
    const QString before = databaseText(connection());
    // Forgets the first run's message and window, so the counts of 1 below belong to the second
    // run alone.
    rig().messages().clear();
    rig().progress().clear();

    rig().calculate();

    // This failure is read from lastRun(); calculate() itself returns normally here, unlike for
    // the input data errors tested further down.
    EXPECT_FALSE(module().lastRun().committed);
    EXPECT_TRUE(module().lastRun().error.contains("results of scenario 2 refused"))
        << module().lastRun().error.toStdString();
    // Scenario 1 precedes the refused one in the run, so equality shows that its replaced results
    // and new stamps were undone as well.
    EXPECT_EQ(databaseText(connection()), before);
    EXPECT_FALSE(connection().inTransaction());
    // No message beyond the confirmation; the window went; the lists show
    // all three out of date.
    EXPECT_EQ(rig().messages().shown().size(), 1);
    EXPECT_EQ(rig().progress().created(), 1);
    EXPECT_EQ(rig().progress().releasedAllowingClose(), 1);
    EXPECT_EQ(module().qrySRecalc().recordCount(), 3);
    // The flag must be cleared on the failing path too, or each later call would be taken for a
    // second run and do nothing.
    EXPECT_FALSE(module().isCalculating());
}

TEST_P(Recalculation, AColumnMissingFromATableTheRunReadsRollsBack) {
    // The run reads the monthly columns of this table, so it fails on a real database error and
    // not on one raised by a trigger. The snapshot is taken after the column has gone.
    db().run("ALTER TABLE MEvaporation DROP COLUMN Jun");
    const QString before = databaseText(connection());
    rig().calculate();
    EXPECT_FALSE(module().lastRun().committed);
    // Compared without regard to case, because the backends spell the name differently: PostgreSQL
    // folds unquoted names to lower case.
    EXPECT_TRUE(module().lastRun().error.contains("jun", Qt::CaseInsensitive))
        << module().lastRun().error.toStdString();
    EXPECT_EQ(databaseText(connection()), before);
    EXPECT_EQ(rig().progress().releasedAllowingClose(), 1);
    EXPECT_EQ(module().qrySRecalc().recordCount(), 3);
}

TEST_P(Recalculation, ASecondRunWhileOneIsInProgressDoesNothing) {
    // Created before the run, since a spy records only signals sent after it exists.
    QSignalSpy calculating(&module(), &TdmScenarios::calculatingChanged);
    int nestedCalls = 0;
    // The callback runs inside the calculation, so calling CalculateScenarios() from it is a true
    // re-entry. The counter limits that to the first report; without it, a nested run that did
    // start would call itself again from its own reports.
    rig().progress().onReport = [&](const ProgressReport&) {
        if (nestedCalls++ > 0)
            return;
        EXPECT_TRUE(module().isCalculating());
        module().CalculateScenarios();
    };
    rig().calculate();
    EXPECT_TRUE(module().lastRun().committed);
    EXPECT_EQ(rig().messages().shown().size(), 1); // no second confirmation
    EXPECT_EQ(rig().progress().created(), 1);
    EXPECT_FALSE(module().isCalculating());
    // One signal for the start and one for the end. The nested call must send none, or a listener
    // would see the calculation as finished while it is still going on.
    ASSERT_EQ(calculating.count(), 2);
    EXPECT_TRUE(calculating.at(0).at(0).toBool());
    EXPECT_FALSE(calculating.at(1).at(0).toBool());
}

INSTANTIATE_TEST_SUITE_P(Paths, Recalculation,
                         ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                                            ::testing::Values(CalculationPath::Reference,
                                                              CalculationPath::Default)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The test name joins backend and calculation, so a failure shows
                             // which combination it belongs to. Names must be unique within the
                             // suite.
                             std::ostringstream name;
                             name << (std::get<0>(info.param) == Backend::SQLite ? "SQLite"
                                                                                 : "PostgreSQL")
                                  << "_" << std::get<1>(info.param);
                             return name.str();
                         });

// ---- results that cannot be stored

struct NonFiniteCase {
    const char* name;
    const char* data; ///< what makes a result overflow
    const char* says; ///< part of the error
};

// Crosses the backends with the data cases and uses the default calculation only.
class NonFiniteResults : public ::testing::TestWithParam<std::tuple<Backend, NonFiniteCase>> {};

// Input data that make a zone's result, or an area's sum, infinite stop the
// run with an error naming the scenario, the zone or area, the column and
// the value; the rollback stores nothing.
TEST_P(NonFiniteResults, StopTheRunWithAnErrorAndStoreNothing) {
    TestDatabase db(std::get<0>(GetParam()));
    db.run(basinSql);
    // Applied on top of the basin, before the snapshot, so the changed input itself is not taken
    // for something the run stored.
    db.run(QString::fromUtf8(std::get<1>(GetParam()).data));
    const QString before = databaseText(db.connection());
    CalculationRig rig(db.connection(), CalculationPath::Default);
    // This kind of failure reaches the caller as an exception. ADD_FAILURE records a missing one
    // without leaving the test, so the checks after the block still run.
    try {
        rig.calculate();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The thrown text and the one in the run's report must agree, as a caller may show either.
        EXPECT_EQ(e.message(), rig.scenarios().lastRun().error);
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(std::get<1>(GetParam()).says)))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith("Nothing of the run was stored."))
            << e.message().toStdString();
    }
    EXPECT_FALSE(rig.scenarios().lastRun().committed);
    // Marks the failure as caused by the data entered, which the user can correct, as opposed to a
    // database fault.
    EXPECT_TRUE(rig.scenarios().lastRun().inputDataError);
    EXPECT_EQ(databaseText(db.connection()), before);
    EXPECT_EQ(rig.progress().releasedAllowingClose(), 1);
    EXPECT_FALSE(rig.scenarios().isCalculating());
    // The three scenarios are still out of date, including those whose rows were already written
    // when the error came.
    EXPECT_EQ(rig.scenarios().qrySRecalc().recordCount(), 3);
}

// The largest finite double is about 1.8e308. In the first case an area of 1e308 passes it once
// multiplied by more than about 1.8. In the second, Annual stays finite but passes it when
// multiplied by 1000000, which happens above about 1.8e302. In the last, 9e18 × 1e300 would be
// 9e318, while the area of 1e300 alone leaves room for the demands.
const NonFiniteCase nonFiniteCases[] = {
    {"ZoneOverflows", "UPDATE Zones SET ScreenedArea = 1e308 WHERE ZoneID = 1",
     "The scenario \"Present day\" (ScenarioID 1) cannot be calculated: its Jan result in zone "
     "\"A\" (ZoneID 1) is inf."},
    // Every zone's value is finite; the area's unit demand (Annual x 1000000
    // / hectares) is not.
    {"AreaOverflows",
     "UPDATE CropFactors SET Jan = 4e301, Feb = 4e301, Mar = 4e301, Apr = 4e301, May = 4e301, "
     "Jun = 4e301, Jul = 4e301, Aug = 4e301, Sep = 4e301, Oct = 4e301, Nov = 4e301, Dec = 4e301 "
     "WHERE AgroEconID = 1",
     "its UnitDem_m3ha result in area \"North\" (AreaID 11) is inf."},
    // Only the second scenario grows wheat in the north: the first one's
    // rows are written already when it fails, and the place still has its name.
    {"ALaterScenarioOverflows",
     "INSERT INTO CropFactors (AgroEconID, CropID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, "
     "Oct, Nov, Dec) VALUES (1, 2, 4e305, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
     "The scenario \"Wheat in the north\" (ScenarioID 2) cannot be calculated: its Jan result in "
     "zone \"A\" (ZoneID 1) is inf."},
    {"GrossMarginOverflows",
     "UPDATE CropEconomics SET GrossMargin_ha = 9e18 WHERE AgroEconID = 1; UPDATE Zones SET "
     "ScreenedArea = 1e300 WHERE ZoneID = 2",
     "(ZoneID 2) is inf."}};

INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteResults,
    ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                       ::testing::ValuesIn(nonFiniteCases)),
    [](const ::testing::TestParamInfo<std::tuple<Backend, NonFiniteCase>>& info) {
        return std::string(std::get<0>(info.param) == Backend::SQLite ? "SQLite" : "PostgreSQL") +
               "_" + std::get<1>(info.param).name;
    });

// ---- a lost connection

/// The server process of a PostgreSQL connection, and a way to end it from
/// another connection, as an administrator's pg_terminate_backend does.
qint64 serverProcess(Connection& connection) {
    // Must be asked on the connection that is to be ended, as the function returns the process
    // serving the session that calls it.
    return Statement(connection, "SELECT pg_backend_pid()").open().value(0, 0).toLongLong();
}

void terminateFromElsewhere(const QString& connectionString, qint64 process) {
    // A connection of its own, because the one being ended is in the middle of the run's
    // transaction.
    Connection other;
    other.setConnectionString(connectionString);
    other.open();
    // Waits until the process has ended, so that the next statement finds it gone.
    executeRaw(other, QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(process));
}

// The server ends the connection in the middle of a run: the run's first
// error is the one reported, saying that the connection was lost, and the
// server's rollback left the database as it was.
TEST(LostConnection, InTheMiddleOfARunIsReportedAsTheFirstError) {
    // Two connections to one database: the run uses the second and loses it, while the one owned
    // by db stays alive to take the snapshots before and after. There is no SQLite variant, as
    // that backend has no server process to end.
    TestDatabase db(Backend::PostgreSQL);
    db.run(basinSql);
    const QString before = databaseText(db.connection());
    Connection connection;
    connection.setConnectionString(db.connectionString());
    connection.open();
    // Read before the run starts, since afterwards the connection belongs to the run and then is
    // gone.
    const qint64 process = serverProcess(connection);
    CalculationRig rig(connection, CalculationPath::Default);
    bool terminated = false;
    // The first demand report comes when the run is under way and its work is not yet committed.
    // The flag is set before the termination, so this happens once even if more reports follow.
    rig.progress().onReport = [&](const ProgressReport& report) {
        if (!terminated && report.message.startsWith(calculationtexts::calculatingDemands)) {
            terminated = true;
            terminateFromElsewhere(db.connectionString(), process);
        }
    };
    QString thrown;
    try {
        rig.calculate();
    } catch (const Error& e) {
        thrown = e.message();
    }
    // If the message text changed and the callback never matched, the run would simply succeed;
    // this stops the test with the actual cause.
    ASSERT_TRUE(terminated);
    const CalculationRunReport& run = rig.scenarios().lastRun();
    EXPECT_FALSE(run.committed);
    EXPECT_TRUE(run.connectionLost);
    // The connection was lost before any commit was sent, so the outcome is known: nothing was
    // stored. The flag is kept apart from connectionLost because a loss during the commit itself
    // would leave the outcome open.
    EXPECT_FALSE(run.commitUnknown);
    EXPECT_TRUE(run.error.startsWith("The connection to the database server was lost. "))
        << run.error.toStdString();
    EXPECT_TRUE(run.error.endsWith("The server rolls the unfinished run back: nothing of it was "
                                   "stored."))
        << run.error.toStdString();
    EXPECT_TRUE(run.error.contains("terminating connection due to administrator command"))
        << run.error.toStdString();
    // The lists cannot be read again on the dead connection: what the
    // caller gets is the run's own error, not that second failure.
    EXPECT_EQ(thrown, run.error);
    EXPECT_TRUE(connection.isLost());
    // The loss is recorded per connection; the other one to the same database can still be used
    // for the comparison below.
    EXPECT_FALSE(db.connection().isLost());
    EXPECT_EQ(databaseText(db.connection()), before);
    EXPECT_EQ(rig.progress().releasedAllowingClose(), 1);
}

// ---- the staleness check

/// Bookkeeping of one scenario and what the check says about it.
struct Staleness {
    // The four bookkeeping values are SQL text pasted into the INSERT, which is how a case can
    // give NULL as well as a quoted time. The two flags at the end say which list the scenario
    // should appear in.
    const char* name;
    const char* isCalculated;
    const char* calcResults;
    const char* lastChanged; ///< SQL literal
    const char* lastCalculated;
    bool outOfDate;
    bool current;
};

class StalenessCheck : public ::testing::TestWithParam<std::tuple<Backend, Staleness>> {};

// The two lists are not opposites: a scenario can be in one of them or in neither, so each has its
// own expectation.
TEST_P(StalenessCheck, FollowsBothRules) {
    TestDatabase db(std::get<0>(GetParam()));
    const Staleness& s = std::get<1>(GetParam());
    db.run(QStringLiteral("INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, "
                          "IsCalculated, CalcResults, LastChanged, LastCalculated) VALUES "
                          "(1, 0, 'Only', %1, %2, %3, %4)")
               .arg(s.isCalculated, s.calcResults, s.lastChanged, s.lastCalculated));
    CalculationRig rig(db.connection(), CalculationPath::Default);
    const bool upToDate = rig.scenarios().CheckResultsUpToDate();
    EXPECT_EQ(rig.scenarios().qrySRecalc().recordCount(), s.outOfDate ? 1 : 0);
    EXPECT_EQ(rig.scenarios().qrySHasResults().recordCount(), s.current ? 1 : 0);
    // True needs more than an empty list of outdated scenarios: there must be a current result as
    // well. SameInstant is in neither list, so the answer is false.
    EXPECT_EQ(upToDate, !s.outOfDate && s.current);
    if (s.outOfDate) {
        ASSERT_EQ(rig.messages().shown().size(), 1);
        EXPECT_EQ(rig.messages().shown().first().request.text,
                  "Results for the following scenario(s) are not up to date:\nOnly\nPlease "
                  "calculate scenarios.");
    } else {
        // No message is shown here even where the answer is false, because there is no scenario to
        // name.
        EXPECT_TRUE(rig.messages().shown().isEmpty());
    }
}

// Two times a day apart; the cases use them in both orders, and one of them twice for equal times.
const char* const may1 = "'2024-05-01 10:00:00.000'";
const char* const may2 = "'2024-05-02 10:00:00.000'";

// A case is out of date when CalcResults is True and the scenario is either not calculated or
// changed after its calculation. It is current when LastCalculated is later than LastChanged,
// whatever CalcResults says, as LeftOutAndCurrent shows. Equal times satisfy neither rule. Nor
// does a calculated scenario with a NULL LastChanged, since an SQL comparison with NULL is not
// true.
const Staleness stalenessCases[] = {
    {"NeverCalculated", "False", "True", may1, "NULL", true, false},
    {"Current", "True", "True", may1, may2, false, true},
    {"ChangedSince", "True", "True", may2, may1, true, false},
    {"SameInstant", "True", "True", may1, may1, false, false},
    {"LeftOutAndStale", "True", "False", may2, may1, false, false},
    {"LeftOutAndCurrent", "True", "False", may1, may2, false, true},
    {"LeftOutNeverCalculated", "False", "False", may1, "NULL", false, false},
    {"NoLastChangedNotCalculated", "False", "True", "NULL", "NULL", true, false},
    {"NoLastChangedCalculated", "True", "True", "NULL", may1, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, StalenessCheck,
                         ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                                            ::testing::ValuesIn(stalenessCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Backend, Staleness>>& info) {
                             return std::string(std::get<0>(info.param) == Backend::SQLite
                                                    ? "SQLite"
                                                    : "PostgreSQL") +
                                    "_" + std::get<1>(info.param).name;
                         });

class StalenessAfterARun : public BackendTest {};

// Follows one database from stale to current, with several scenarios, where the cases above have a
// single one.
TEST_P(StalenessAfterARun, NamesOnePerLineAndIsQuietOnceAllAreCalculated) {
    db().run(basinSql);
    CalculationRig rig(connection(), CalculationPath::Default);
    EXPECT_FALSE(rig.scenarios().CheckResultsUpToDate());
    // Three names in ScenarioID order, one to a line. "Left out" is missing because it takes no
    // part in calculations.
    EXPECT_EQ(rig.messages().texts(),
              QStringList{"Results for the following scenario(s) are not up to date:\nPresent "
                          "day\nWheat in the north\nDrip in the south\nPlease calculate "
                          "scenarios."});
    rig.messages().clear();
    rig.calculate();
    // The run asks for confirmation, and that message has to go before the check can be shown to
    // be silent.
    rig.messages().clear();
    // Scenario 4 was never calculated, yet it does not hold the answer at false, since only
    // scenarios that take part can be out of date.
    EXPECT_TRUE(rig.scenarios().CheckResultsUpToDate());
    EXPECT_TRUE(rig.messages().shown().isEmpty());
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(StalenessAfterARun);

} // namespace

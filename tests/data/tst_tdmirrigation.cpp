// The reference-data module on both backends: its start opens every view in
// order and positions the area-type and result-type views; a view that fails
// to open ends the start with the database's message; the scenario change
// rows are copied and deleted.
#include "datasettesthelpers.h"

#include "core/error.h"
#include "core/scriptedmessages.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "data/tdmirrigation.h"
#include "support/storedrows.h"
#include "support/testdatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// Fills a test database with one small basin and runs a TdmIrrigation module on it. Constructing
// the module performs the whole start, so a test that needs different data changes the rows first;
// the outcome is read from startCompleted(), the views and the messages collected by
// ScriptedMessages. The ReferenceModule tests then use the started module: its current rows,
// labels, lookups, copying and deleting. The BrokenModuleStart tests damage the same basin before
// the start and compare the message shown with the one the database gives when the failing view is
// opened alone.
const char* basinSql = R"sql(
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (1, 'Vaal');
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (2, 'Orange');
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (999, 'Across the border');
INSERT INTO Zones (ZoneID, ZoneName, Country, Description, AgroEconID, ScreenedArea)
  VALUES (1, 'Bloemhof', 'ZAF', 'Canal', 1, 1234567.25);
INSERT INTO Zones (ZoneID, ZoneName, Country, Description, AgroEconID, ScreenedArea)
  VALUES (2, 'Aliwal', 'ZAF', 'River', 2, 800);
INSERT INTO MEvaporation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec, Annual)
  VALUES (1, 200, 180, 160, 120, 90, 70, 80, 110, 150, 190, 210, 220, 1780);
INSERT INTO MPrecipitation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec, Annual)
  VALUES (1, 90, 80, 70, 30, 10, 0, 0, 5, 15, 40, 70, 85, 495);
INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (1, 'Annual/Cash');
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (1, 'Maize', 1);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (2, 'Wheat', 1);
INSERT INTO CropFactors (AgroEconID, CropID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec, LFPerc, PIA)
  VALUES (1, 2, 0.8, 0.75, 0, 0, 0, 0, 0, 0, 0, 0, 0.3, 0.55, 12.25, 85);
INSERT INTO CropFactors (AgroEconID, CropID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec, LFPerc, PIA)
  VALUES (1, 1, 1.1, 1.05, 0.9, 0, 0, 0, 0, 0, 0, 0.4, 0.7, 1, 10, 90);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 20);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (999, 2, 7.5);
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (1, 'Flood', 60);
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (2, 'Drip', 95);
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (1, 'Zones');
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (2, 'Regions');
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (3, 'Catchments');
INSERT INTO ResultTypes (ResultTypeID, ResultType, FieldName) VALUES (1, 'Annual demand', 'Annual');
INSERT INTO ResultTypes (ResultTypeID, ResultType, FieldName) VALUES (3, 'Gross margin', 'GrossMargin_Rk');
INSERT INTO ResultTypes (ResultTypeID, ResultType, FieldName) VALUES (4, 'Per water', 'GrossMargin_dm3');
INSERT INTO AltCropMixes (MixID, Description, MixOK, Comment) VALUES (1, 'Vegetables', True, 'OK');
INSERT INTO AltCropMixes (MixID, Description, MixOK, Comment) VALUES (2, 'Cereals', True, 'OK');
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (1, 2, 60);
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (2, 1, 55.5);
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (1, 1, 40);
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName) VALUES (1, 0, 'Present day');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName) VALUES (2, 1, 'Child');
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (1, 1, 1, 30, 2);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (2, 2, 1, 10, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (1, 2, 1, 100, 1);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (1, 1, 1, 40, 2);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (1, 2, 1, 25, 77);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (1, 2, 2, 15, 1);
)sql";

// Each test builds its own module as a local variable. The messages object it refers to is a
// member of the fixture, so it outlives the module.
class ReferenceModule : public BackendTest {
protected:
    // The base SetUp() comes first, because db() is used right after it. No module is made here,
    // which leaves each test free to alter the basin before the start.
    void SetUp() override {
        BackendTest::SetUp();
        db().run(basinSql);
    }

    /// (AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID) of a
    /// scenario's crop changes, in stored order.
    QList<QVariantList> cropChanges(int scenario) {
        return rows(QStringLiteral("SELECT AgroEconID, ReplaceEnterprise, ReplacePercentage, "
                                   "MixID FROM ScenarioCropChanges WHERE ScenarioID = %1")
                        .arg(scenario));
    }
    // The same for method changes: the old method stands where the replaced enterprise stood, and
    // the new method where the mix stood.
    QList<QVariantList> methodChanges(int scenario) {
        return rows(QStringLiteral("SELECT AgroEconID, OldMethodID, ReplacePercentage, "
                                   "NewMethodID FROM ScenarioMethodChanges WHERE ScenarioID = %1")
                        .arg(scenario));
    }
    QList<QVariantList> rows(const QString& sql) { return storedRows(connection(), sql); }

    ScriptedMessages messages;
};

TEST_P(ReferenceModule, StartOpensEveryViewAndPositionsTheChoosers) {
    TdmIrrigation module(connection(), messages);
    // The start has already run inside the constructor; success means both this flag and an empty
    // list of messages.
    EXPECT_TRUE(module.startCompleted());
    EXPECT_TRUE(messages.shown().isEmpty());
    // The element type is spelled out because the list mixes pointers to tables and queries, from
    // which no common type would be deduced. tblMethods is left out, since calling its accessor
    // opens it.
    for (DataSet* view : std::initializer_list<DataSet*>{
             &module.tblZones(),           &module.tblCropTypes(),  &module.tblCropMixes(),
             &module.tblCropEnterprises(), &module.tblAgroGroups(), &module.tblScenarios(),
             &module.tblMixes(),           &module.tblMixDetails(), &module.tblCropChanges(),
             &module.tblMethodChanges(),   &module.tblAreaTypes(),  &module.tblResultTypes(),
             &module.tblMapAEZones(),      &module.tblMapIZones(),  &module.qryZoneEvap(),
             &module.qryZoneRain(),        &module.qryXCropM(),     &module.qryZones(),
             &module.qryMapAreas(),        &module.qryResultAreas()})
        EXPECT_TRUE(view->isActive()) << view->metaObject()->className();
    // Opened by their users with their parameters, and tblMethods on first use.
    EXPECT_FALSE(module.qryCropFactors_AZ().isActive());
    EXPECT_FALSE(module.qryMixes_OK().isActive());
    EXPECT_FALSE(module.qrySCropC_SID().isActive());
    EXPECT_FALSE(module.qrySMethodC_SID().isActive());

    // All three views over the area types must stand on ID 2, not on their first row, which is ID
    // 1.
    for (DataSet* areaTypes : {static_cast<DataSet*>(&module.tblAreaTypes()),
                               static_cast<DataSet*>(&module.qryMapAreas()),
                               static_cast<DataSet*>(&module.qryResultAreas())})
        EXPECT_EQ(areaTypes->value("AreaTypeID").toInt(), 2);
    // The basin holds result types 1, 3 and 4, so ID 3 is the second row. Moving to the third row
    // instead of searching for the ID would give 4.
    EXPECT_EQ(module.tblResultTypes().value("ResultTypeID").toInt(), 3);
    // The two area-type queries keep their own current rows.
    module.qryMapAreas().first();
    EXPECT_EQ(module.qryResultAreas().value("AreaTypeID").toInt(), 2);

    // Compares addresses: each data source must be tied to the module's own view, not to another
    // view of the same table.
    EXPECT_EQ(module.dsScenarios().dataSet(), &module.tblScenarios());
    EXPECT_EQ(module.dsResultAreas().dataSet(), &module.qryResultAreas());
    EXPECT_EQ(module.dsMixDetails().dataSet(), &module.tblMixDetails());
}

TEST_P(ReferenceModule, WithoutRowTwoOrThreeTheChoosersStayOnTheirFirstRow) {
    // The rows have to go before the module is built, because the start does the positioning. Area
    // types 1 and 3 and result types 1 and 4 remain, so the searches for 2 and 3 find nothing.
    db().run("DELETE FROM AreaTypes WHERE AreaTypeID = 2; DELETE FROM ResultTypes WHERE "
             "ResultTypeID = 3");
    TdmIrrigation module(connection(), messages);
    EXPECT_EQ(module.tblAreaTypes().value("AreaTypeID").toInt(), 1);
    EXPECT_EQ(module.qryMapAreas().value("AreaTypeID").toInt(), 1);
    EXPECT_EQ(module.qryResultAreas().value("AreaTypeID").toInt(), 1);
    EXPECT_EQ(module.tblResultTypes().value("ResultTypeID").toInt(), 1);
}

TEST_P(ReferenceModule, RegionsFromNineNineNineOnAreLeftOutOfTheRegionList) {
    TdmIrrigation module(connection(), messages);
    EXPECT_EQ(module.tblAgroGroups().filterText(), "AgroEconID < 999");
    EXPECT_TRUE(module.tblAgroGroups().isFiltered());
    // The table also holds region 999; only the filter keeps it out of this list.
    EXPECT_EQ(columnInts(module.tblAgroGroups(), "AgroEconID"), (QList<int>{1, 2}));
    // The cross-tab of the present-day mixes still has a column for it.
    QueryView& mixes = module.qryXCropM();
    // The cross-tab has its columns from the regions that occur in CropMixes. The basin has mixes
    // for regions 1 and 999 only, so 'Vaal' and 'Across the border' appear, while 'Orange', region
    // 2, gives a negative index.
    EXPECT_GE(mixes.fieldIndex("Across the border"), 0);
    EXPECT_GE(mixes.fieldIndex("Vaal"), 0);
    EXPECT_LT(mixes.fieldIndex("Orange"), 0); // no crops there
}

TEST_P(ReferenceModule, MixDetailsFollowTheMixWithTheirCropNames) {
    TdmIrrigation module(connection(), messages);
    TableView& mixes = module.tblMixes();
    TableView& details = module.tblMixDetails();
    // Moving the master is what reloads the details. ASSERT stops the test here on failure, since
    // the checks below would otherwise look at the wrong mix.
    ASSERT_TRUE(mixes.locate("MixID", {1}));
    // Mix 1 was given crop 2 first and crop 1 later, with a row of mix 2 in between, so stored
    // order gives Wheat before Maize.
    EXPECT_EQ(columnValues(details, "CropName"), (QVariantList{"Wheat", "Maize"}));
    EXPECT_EQ(details.fieldDef(details.fieldIndex("CropName")).size, 60);
    ASSERT_TRUE(mixes.locate("MixID", {2}));
    EXPECT_EQ(columnValues(details, "CropName"), (QVariantList{"Maize"}));

    // A stored change of a mix finds its row by MixID alone, whatever else
    // changed in the database since it was read.
    db().run("UPDATE AltCropMixes SET Description = 'Renamed elsewhere' WHERE MixID = 2");
    // Mix 2 is still the current row from the locate() above.
    mixes.edit();
    mixes.setValue("Comment", "Total crop % <> 100");
    mixes.setValue("MixOK", false);
    mixes.post();
    EXPECT_EQ(rows("SELECT Comment, MixOK FROM AltCropMixes WHERE MixID = 2"),
              (QList<QVariantList>{{"Total crop % <> 100", false}}));
}

TEST_P(ReferenceModule, ListsShowTheirLabelsAndPatterns) {
    TdmIrrigation module(connection(), messages);
    QueryView& zones = module.qryZones();
    // One expected column of the zone list. An empty format means that the field must have no
    // display pattern.
    struct Label {
        const char* field;
        const char* title;
        const char* format;
    };
    for (const Label& label :
         {Label{"AgroEconRegion", "Agro-Econ Region", ""}, Label{"ZoneName", "Zone", ""},
          Label{"Country", "Country", ""}, Label{"Description", "Description", ""},
          Label{"Irrig_ha", "Irrigation [ha]", "# ### ##0"}}) {
        const FieldDef& def = zones.fieldDef(zones.fieldIndex(label.field));
        EXPECT_EQ(def.title(), label.title);
        EXPECT_EQ(def.displayFormat, label.format) << label.field;
    }
    // Searching by name keeps the check below independent of the order in which the query returns
    // the zones.
    ASSERT_TRUE(zones.locate("ZoneName", {"Bloemhof"}));
    // Bloemhof's area is 1234567.25. The pattern groups the digits in threes with spaces and drops
    // the decimals, giving 1 234 567.
    EXPECT_EQ(zones.field("Irrig_ha").displayText(), "1 234 567");

    QueryView& factors = module.qryCropFactors_AZ();
    // The query takes its region as a parameter, so the order is close, set, open: the rows are
    // fetched by open() with the value set at that time.
    factors.close();
    factors.setParameter("AgroEconID", 1);
    factors.open();
    // Wheat's factors were inserted before Maize's, so this order comes from the query and not
    // from storage.
    EXPECT_EQ(columnValues(factors, "CropName"), (QVariantList{"Maize", "Wheat"}));
    // The first and last month stand for the range of month columns.
    for (const QString& month : {QStringLiteral("Jan"), QStringLiteral("Dec")})
        EXPECT_EQ(factors.fieldDef(factors.fieldIndex(month)).displayFormat, "#0.00");
    EXPECT_EQ(factors.fieldDef(factors.fieldIndex("LFPerc")).displayFormat, "##0.0");
    EXPECT_EQ(factors.fieldDef(factors.fieldIndex("PIA")).displayFormat, "###0");
    // Wheat is the last row, with LFPerc 12.25 and Jan 0.8.
    factors.last();
    // 12.25 lies exactly halfway between 12.2 and 12.3, so this also fixes the rounding: a half
    // goes up, not to the even digit.
    EXPECT_EQ(factors.field("LFPerc").displayText(), "12.3");
    EXPECT_EQ(factors.field("Jan").displayText(), "0.80");
}

TEST_P(ReferenceModule, MethodsOpenOnFirstUse) {
    TdmIrrigation module(connection(), messages);
    // The accessor itself opens the table, so this first call must already see both methods, Flood
    // and Drip.
    EXPECT_EQ(module.tblMethods().recordCount(), 2);
    EXPECT_TRUE(module.tblMethods().isActive());
}

TEST_P(ReferenceModule, CopiesChangeRowsInStoredOrderWithoutMissingMethods) {
    TdmIrrigation module(connection(), messages);
    // The first argument is the scenario copied from, the second the one that receives the rows.
    module.CopyScenarioChanges(1, 2);
    // Scenario 2's own row, with 10 percent, stays first. The two rows of scenario 1 follow in the
    // order they were stored, so copying adds to the target and replaces nothing.
    EXPECT_EQ(cropChanges(2), (QList<QVariantList>{{2, 1, 10, 1}, {1, 1, 30, 2}, {2, 1, 100, 1}}));
    // The change to method 77, which does not exist, is not copied.
    EXPECT_EQ(methodChanges(2), (QList<QVariantList>{{1, 1, 40, 2}, {2, 2, 15, 1}}));
    // The source keeps its rows, including the method change that was not copied.
    EXPECT_EQ(cropChanges(1).size(), 2);
    EXPECT_EQ(methodChanges(1).size(), 3);
    // Scenarios is not touched.
    EXPECT_EQ(rows("SELECT LastChanged FROM Scenarios WHERE ScenarioID = 2"),
              (QList<QVariantList>{{QVariant()}}));
    // The module's tables show the new rows.
    EXPECT_EQ(module.tblCropChanges().recordCount(), 5);
}

TEST_P(ReferenceModule, CopyingNothingAddsNothingAndCopyingTwiceDoubles) {
    TdmIrrigation module(connection(), messages);
    // Scenario 3 has no change rows. It serves first as an empty source and then as an empty
    // target.
    db().run("INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName) VALUES (3, 1, 'Empty')");
    module.CopyScenarioChanges(3, 2);
    EXPECT_EQ(cropChanges(2).size(), 1);
    EXPECT_EQ(methodChanges(2).size(), 0);
    module.CopyScenarioChanges(1, 3);
    module.CopyScenarioChanges(1, 3);
    // Copying does not look for rows that are already there: two crop changes copied twice give
    // four. Of the three method changes two can be copied, which twice also gives four.
    EXPECT_EQ(cropChanges(3).size(), 4);
    EXPECT_EQ(methodChanges(3).size(), 4);
}

TEST_P(ReferenceModule, DeleteCommandsRemoveOneScenariosChanges) {
    TdmIrrigation module(connection(), messages);
    // Both commands take the scenario as their one bound value here, so the same loop serves crop
    // and method changes.
    for (Statement* command : {&module.cmdDelCropC(), &module.cmdDelMethodC()}) {
        command->bind("ScenarioID", 1);
        command->execute();
    }
    EXPECT_TRUE(cropChanges(1).isEmpty());
    EXPECT_TRUE(methodChanges(1).isEmpty());
    // Scenario 2's row must remain; a delete without its condition would have emptied the table.
    EXPECT_EQ(cropChanges(2).size(), 1);
}

/// A fault in the database and the first view of the start it stops.
struct BrokenStart {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ between entries.
    const char* name;
    // SQL that is run after the basin has been loaded and before the module is built.
    QString fault;
    /// The failing view, opened on its own for the engine's message: a table,
    /// or else a query.
    QString table;
    QString query;
    int viewsOpened; ///< of the start's views, in their order
};

// The parameter is a pair of backend and fault, so this suite does not use the BackendTest fixture
// and each test creates its own database.
class BrokenModuleStart : public ::testing::TestWithParam<std::tuple<Backend, BrokenStart>> {};

TEST_P(BrokenModuleStart, ShowsTheDatabasesMessageAndKeepsTheViewsOpenedSoFar) {
    TestDatabase db(std::get<0>(GetParam()));
    const BrokenStart& broken = std::get<1>(GetParam());
    db.run(basinSql);
    db.run(broken.fault);
    // The expected text is obtained from the engine at run time, because SQLite and PostgreSQL
    // word the same fault differently.
    QString engineMessage;
    try {
        // A filled table name selects a table view; otherwise the entry's query is opened.
        if (!broken.table.isEmpty())
            TableView(db.connection(), broken.table).open();
        else
            QueryView(db.connection(), broken.query).open();
    } catch (const DbError& e) {
        engineMessage = e.message();
    }
    // If the fault did not stop the view, there is nothing to compare with, and the checks below
    // would mean little.
    ASSERT_FALSE(engineMessage.isEmpty());

    ScriptedMessages messages;
    // The constructor must not let the database error escape; it reports it through messages and
    // returns an object that can still be examined.
    TdmIrrigation module(db.connection(), messages);
    EXPECT_FALSE(module.startCompleted());
    // Exactly one message: the start ends at the first failing view and does not go on to collect
    // further errors.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().request.kind, MessageKind::Error);
    // (The PostgreSQL driver numbers its prepared statements.)
    const QRegularExpression statementNumber(QStringLiteral("pstmt_[0-9a-f]+"));
    // Replacing the statement names in both texts leaves only the wording to compare: pstmt_1 and
    // pstmt_2 both become #.
    EXPECT_EQ(
        QString(messages.shown().first().request.text).replace(statementNumber, "#").toStdString(),
        QString(engineMessage).replace(statementNumber, "#").toStdString());

    // The order here is the order of the start, and the positions count: the two area-type queries
    // come directly after tblAreaTypes, before tblResultTypes. A view added to the start must be
    // put in at its place, and the viewsOpened numbers after it raised.
    const std::vector<DataSet*> order = {
        &module.tblZones(),           &module.tblCropTypes(),   &module.tblCropMixes(),
        &module.tblCropEnterprises(), &module.tblAgroGroups(),  &module.tblScenarios(),
        &module.tblMixes(),           &module.tblMixDetails(),  &module.tblCropChanges(),
        &module.tblMethodChanges(),   &module.tblAreaTypes(),   &module.qryMapAreas(),
        &module.qryResultAreas(),     &module.tblResultTypes(), &module.tblMapAEZones(),
        &module.tblMapIZones(),       &module.qryZoneEvap(),    &module.qryZoneRain(),
        &module.qryXCropM(),          &module.qryZones()};
    // With viewsOpened 5, views 0 to 4 must be open, and tblScenarios at position 5 and everything
    // after it closed. Those opened before the failure are not closed again.
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i]->isActive(), int(i) < broken.viewsOpened) << "view " << i;
}

// Each viewsOpened equals the position of the failing view in the list above. Dropping Zones stops
// the very first view, hence 0. The missing Jun column leaves its table in place, so the start
// gets as far as qryZoneEvap at position 16.
const BrokenStart brokenStarts[] = {
    {"MissingScenarios", "DROP TABLE Scenarios", "Scenarios", {}, 5},
    {"MissingAreaTypes", "DROP TABLE AreaTypes", "AreaTypes", {}, 10},
    {"MissingEvaporationColumn",
     "ALTER TABLE MEvaporation DROP COLUMN Jun",
     {},
     sql::qryZoneEvap,
     16},
    {"MissingZonesTable", "DROP TABLE Zones", "Zones", {}, 0},
};

// Combine pairs each backend with each fault: two times four gives eight tests.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenModuleStart,
    ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                       ::testing::ValuesIn(brokenStarts)),
    [](const ::testing::TestParamInfo<std::tuple<Backend, BrokenStart>>& info) {
        // Gives names such as SQLite_MissingScenarios, so that a failure shows both the backend
        // and the fault.
        return std::string(std::get<0>(info.param) == Backend::SQLite ? "SQLite" : "PostgreSQL") +
               "_" + std::get<1>(info.param).name;
    });

FL_INSTANTIATE_ON_BOTH_BACKENDS(ReferenceModule);

} // namespace

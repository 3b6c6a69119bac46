// Whole-table views on both backends: rows in stored order, changes written
// back at once by the primary key or by the stored-order key, auto-numbers
// and column defaults, second cursors, master and detail over the database.

#include "datasettesthelpers.h"

#include "core/error.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "support/storedrows.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// Works a TableView over a real test database and checks each step from two sides: through the
// view's own fields and state, and through separate SELECTs run by stored(). The usual path is to
// fill a table by SQL, open the view, move to a row, call edit() or append(), set values and
// post(); the stored row is then read back. Steps within a test build on each other, because the
// current row left by one call is the row that the next edit() or remove() works on.
class TableViews : public BackendTest {
protected:
    /// The first column of a query's rows, for checking what was stored.
    QVariantList stored(const QString& sql) { return storedColumn(connection(), sql); }
};

TEST_P(TableViews, ReadsRowsInStoredOrderAndWritesBackByPrimaryKey) {
    // A table with a whole-number key is stored in key order on both backends.
    db().run("INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (20, 'North', "
             "1, 10.5);"
             "INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (10, 'South', "
             "2, 0);");
    TableView zones(connection(), "Zones");
    zones.open();
    EXPECT_EQ(zones.fieldCount(), Schema::furrowline().table("Zones")->columns.size());
    // The rows went in as 20, then 10, so 10 before 20 shows key order and not insertion order.
    EXPECT_EQ(columnInts(zones, "ZoneID"), (QList<int>{10, 20}));
    // The current row is zone 10, whose area was inserted as the whole number 0; its value must
    // still come out as a double.
    EXPECT_EQ(zones.value("ScreenedArea").metaType(), QMetaType::fromType<double>());

    // columnInts() leaves the view on its first row, so this moves from zone 10 to zone 20.
    zones.next();
    zones.edit();
    zones.setValue("ZoneName", "Upper North");
    zones.post();
    EXPECT_EQ(stored("SELECT ZoneName FROM Zones WHERE ZoneID = 20"), QVariantList{"Upper North"});
    // Zone 10 keeps its name, which shows that the update was limited to the one key.
    EXPECT_EQ(stored("SELECT ZoneName FROM Zones WHERE ZoneID = 10"), QVariantList{"South"});

    // A changed key is written to the row that had the old one.
    zones.edit();
    zones.setValue("ZoneID", 21);
    zones.post();
    EXPECT_EQ(stored("SELECT ZoneID FROM Zones ORDER BY ZoneID"), (QVariantList{10, 21}));

    // The first row is zone 10, so the renumbered zone 21 is the one that must survive the delete.
    zones.first();
    zones.remove();
    EXPECT_EQ(stored("SELECT ZoneID FROM Zones"), QVariantList{21});
    zones.close();
    zones.open(); // reopening reads the stored rows afresh
    EXPECT_EQ(columnValues(zones, "ZoneName"), QVariantList{"Upper North"});
}

TEST_P(TableViews, TableWithoutKeyIsWrittenBackByItsStoredOrderKey) {
    // Two identical rows: only the stored-order key tells them apart.
    db().run("INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 5, 20);"
             "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 5, 20);"
             "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (2, 6, 30);");
    TableView mixes(connection(), "CropMixes");
    mixes.open();
    // The name of this key depends on the backend, so it is asked of the schema and then used both
    // for the field check and in the ORDER BY below.
    const QString hidden =
        Schema::furrowline().storedOrderKey(*Schema::furrowline().table("CropMixes"), backend());
    EXPECT_EQ(mixes.fieldIndex(hidden), -1); // read with the rows, never a field
    EXPECT_EQ(mixes.fieldCount(), Schema::furrowline().table("CropMixes")->columns.size());

    // Moves to the second of the two identical rows. A write that searched by column values would
    // match both of them and give 25, 25, 30 instead of 20, 25, 30.
    mixes.next();
    mixes.edit();
    mixes.setValue("CropPercentage", 25.0);
    mixes.post();
    const QString inStoredOrder =
        QStringLiteral("SELECT CropPercentage FROM CropMixes ORDER BY %1").arg(hidden);
    EXPECT_EQ(stored(inStoredOrder), (QVariantList{20.0, 25.0, 30.0}));

    // A new row gets its key read back, so that it can be changed at once.
    mixes.append();
    mixes.setValue("AgroEconID", 3);
    mixes.setValue("CropID", 7);
    mixes.setValue("CropPercentage", 1.0);
    mixes.post();
    mixes.edit();
    mixes.setValue("CropPercentage", 2.0);
    mixes.post();
    EXPECT_EQ(stored(inStoredOrder), (QVariantList{20.0, 25.0, 30.0, 2.0}));

    // The current row was the appended one, so first() is needed to delete the row that holds 20.
    mixes.first();
    mixes.remove();
    EXPECT_EQ(stored(inStoredOrder), (QVariantList{25.0, 30.0, 2.0}));
}

TEST_P(TableViews, NewRowTakesDefaultsAndReadsItsAutoNumber) {
    TableView scenarios(connection(), "Scenarios");
    scenarios.open();
    scenarios.append();
    // The column defaults show in the new row before anything is typed.
    EXPECT_EQ(scenarios.value("HasChildren"), QVariant(false));
    // The two defaults differ, false above and true here, so a view that merely cleared its yes/no
    // fields would fail.
    EXPECT_EQ(scenarios.value("CalcResults"), QVariant(true));
    EXPECT_TRUE(scenarios.fieldDef(scenarios.fieldIndex("ScenarioID")).readOnly);
    // The view itself refuses a value for the auto-number; nothing has been posted yet.
    EXPECT_THROW(scenarios.setValue("ScenarioID", 5), Error);
    scenarios.setValue("ParentID", 0);
    scenarios.setValue("ScenarioName", "Base");
    scenarios.post();
    // ScenarioID was never set here, so a number above zero can only have been read back after the
    // post.
    const int first = scenarios.field("ScenarioID").asInteger();
    EXPECT_GT(first, 0);
    appendValues(scenarios, {{"ParentID", first}, {"ScenarioName", "Child"}});
    const int second = scenarios.field("ScenarioID").asInteger();
    EXPECT_GT(second, first);
    EXPECT_EQ(
        stored(
            QStringLiteral("SELECT ScenarioName FROM Scenarios WHERE ScenarioID = %1").arg(second)),
        QVariantList{"Child"});
    // Neither column was set by the test. Finding both rows shows that the defaults reached the
    // database and not just the view.
    EXPECT_EQ(stored("SELECT ScenarioName FROM Scenarios WHERE ShowResults = True AND "
                     "HasChildren = False ORDER BY ScenarioID"),
              (QVariantList{"Base", "Child"}));

    // AltCropMixes: changes find the row by MixID alone.
    TableView mixes(connection(), "AltCropMixes");
    mixes.open();
    appendValues(mixes, {{"Description", "Summer mix"}});
    EXPECT_EQ(mixes.value("MixOK"), QVariant(false));
    const int mixId = mixes.field("MixID").asInteger();
    EXPECT_GT(mixId, 0);
    // Editing straight after the append works only if the new MixID was read back, since the
    // update searches by it.
    mixes.edit();
    mixes.setValue("MixOK", true);
    mixes.setValue("Comment", "OK");
    mixes.post();
    EXPECT_EQ(stored(QStringLiteral("SELECT Comment FROM AltCropMixes WHERE MixID = %1 AND "
                                    "MixOK = True")
                         .arg(mixId)),
              QVariantList{"OK"});
}

TEST_P(TableViews, RefusedWriteLeavesTheEditPending) {
    db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (1, 'One');"
             "INSERT INTO Zones (ZoneID, ZoneName) VALUES (2, 'Two');");
    TableView zones(connection(), "Zones");
    zones.open();

    // A duplicate key: the engine refuses, the new row stays for correction.
    zones.append();
    zones.setValue("ZoneID", 2);
    zones.setValue("ZoneName", "Again");
    // Zone 2 exists already, so the database's own error comes through as DbError.
    EXPECT_THROW(zones.post(), DbError);
    EXPECT_EQ(zones.state(), DataSetState::Insert);
    EXPECT_EQ(zones.value("ZoneName").toString(), "Again");
    // The pending row is corrected in place: only the key changes, and the second post() stores it
    // without another append().
    zones.setValue("ZoneID", 3);
    zones.post();
    EXPECT_EQ(stored("SELECT ZoneID FROM Zones ORDER BY ZoneID"), (QVariantList{1, 2, 3}));

    // A row deleted behind the view's back is not silently "stored".
    connection().execute("DELETE FROM Zones WHERE ZoneID = 1");
    zones.first();
    zones.edit();
    zones.setValue("ZoneName", "Gone");
    try {
        zones.post();
        // Without this line a post() that quietly changed no row would pass the test.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith("Row cannot be located for updating"));
    }
    EXPECT_EQ(zones.state(), DataSetState::Edit);
    // Ends the pending edit, so that remove() is tried on the row itself. It must fail too, as
    // there is no stored row left to delete.
    zones.cancel();
    EXPECT_THROW(zones.remove(), Error);
    // The refused delete leaves the row in the view: it counts zones 1, 2 and 3 while the table
    // holds only 2 and 3.
    EXPECT_EQ(zones.recordCount(), 3);
}

TEST_P(TableViews, SecondCursorSeesStoredRowsWithTheirKeys) {
    TableView scenarios(connection(), "Scenarios");
    scenarios.open();
    auto working = scenarios.createClone();
    // The filter belongs to the clone alone; the view it was made from stays unfiltered and takes
    // the new row below.
    working->setFilterConditions({{"ParentID", "0"}});
    working->setFiltered(true);
    EXPECT_TRUE(working->isEmpty());

    // ParentID 0 meets the clone's filter, so the row must turn up there without the clone being
    // reopened.
    appendValues(scenarios, {{"ParentID", 0}, {"ScenarioName", "Base"}});
    const QVariant id = scenarios.value("ScenarioID");
    EXPECT_EQ(working->recordCount(), 1);
    EXPECT_FALSE(working->eof()); // its first row arrived and is current
    EXPECT_EQ(working->value("ScenarioID"), id);
    EXPECT_TRUE(working->locate("ScenarioID", {id}));
    EXPECT_EQ(working->value("ScenarioName").toString(), "Base");

    // The appended row is still current in the first view; deleting it there must empty the clone
    // as well.
    scenarios.remove();
    EXPECT_TRUE(working->isEmpty());
}

TEST_P(TableViews, DetailTableFollowsItsMasterWithLookupNames) {
    db().run("INSERT INTO CropTypes (CropID, CropName) VALUES (1, 'Maize');"
             "INSERT INTO CropTypes (CropID, CropName) VALUES (2, 'Wheat');"
             "INSERT INTO AltCropMixes (Description) VALUES ('A');"
             "INSERT INTO AltCropMixes (Description) VALUES ('B');");
    TableView cropTypes(connection(), "CropTypes");
    TableView mixes(connection(), "AltCropMixes");
    TableView details(connection(), "AltCropMixDetails");
    // For each detail row, CropID is looked up in cropTypes and the CropName found there becomes a
    // field of the detail. The field is added before details is opened.
    details.addLookupField("CropName", FieldType::Text, 60, "CropID", &cropTypes, "CropID",
                           "CropName");
    cropTypes.open();
    mixes.open();
    details.open();
    details.setMaster(&mixes, "MixID", "MixID");
    EXPECT_TRUE(details.isEmpty());

    // Mix B was inserted last, so it is the last row and becomes the master of the detail appended
    // next.
    mixes.last();
    const int mixB = mixes.field("MixID").asInteger();
    appendValues(details, {{"CropID", 2}, {"CropPercentage", 100.0}}); // MixID from the master
    EXPECT_EQ(details.value("CropName").toString(), "Wheat");
    EXPECT_EQ(
        stored(QStringLiteral("SELECT CropID FROM AltCropMixDetails WHERE MixID = %1").arg(mixB)),
        QVariantList{2});
    // Mix A has no details, so the list empties; going back to B brings its single row back.
    mixes.first();
    EXPECT_TRUE(details.isEmpty());
    mixes.last();
    EXPECT_EQ(details.recordCount(), 1);
}

TEST_P(TableViews, FilteredTableHidesRegionsFrom999) {
    db().run("INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (1, 'Vaal');"
             "INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (999, 'Outside');"
             "INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (2, 'Orange');");
    TableView groups(connection(), "AgroEconGroups");
    // Filter and switch are both set before open(), so the view starts out filtered. Region 999
    // was inserted between the two others and must drop out without disturbing them.
    groups.setFilterText("AgroEconID < 999");
    groups.setFiltered(true);
    groups.open();
    EXPECT_EQ(columnValues(groups, "Description"), (QVariantList{"Vaal", "Orange"}));
}

TEST_P(TableViews, UnknownTableIsRefused) {
    // Creating the view with an unknown name raises nothing; the refusal comes from open() and
    // leaves the view inactive.
    TableView nowhere(connection(), "NoSuchTable");
    EXPECT_THROW(nowhere.open(), Error);
    EXPECT_FALSE(nowhere.isActive());
    TableView badKey(connection(), "Zones");
    // A wrong key field is likewise accepted here and refused only by open(), although the table
    // itself exists.
    badKey.setKeyFields("Nope");
    EXPECT_THROW(badKey.open(), Error);
}

// GoogleTest runs a TEST_P only once its suite is instantiated, so the tests above depend on this
// line.
FL_INSTANTIATE_ON_BOTH_BACKENDS(TableViews);

} // namespace

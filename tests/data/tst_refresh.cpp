// Re-reading the stored rows on both backends: what another connection
// stored shows, the current row stays the same row by key (else the row at
// its place), second cursors keep their own row, the bound controls hear one
// rowsChanged, and a read that cannot be made leaves the rows as they were.

#include "datasettesthelpers.h"

#include "core/error.h"
#include "data/queryview.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "support/testdatabase.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

/// What a data set told its controls.
struct Notifications {
    // Counting starts at construction, so tests create this after their opening moves and just
    // before the step they measure.
    explicit Notifications(DataSet& dataSet)
        : rows(&dataSet, &DataSet::rowsChanged)
        , moved(&dataSet, &DataSet::currentRowMoved)
        , active(&dataSet, &DataSet::activeChanged)
        , state(&dataSet, &DataSet::stateChanged) {}

    QSignalSpy rows;
    QSignalSpy moved;
    QSignalSpy active;
    QSignalSpy state;
};

class Refresh : public BackendTest {
protected:
    // The keys lie ten apart so that tests can store rows before, between and after them.
    void SetUp() override {
        BackendTest::SetUp();
        db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (10, 'South');"
                 "INSERT INTO Zones (ZoneID, ZoneName) VALUES (20, 'North');"
                 "INSERT INTO Zones (ZoneID, ZoneName) VALUES (30, 'East');");
    }
};

TEST_P(Refresh, ShowsStoredRowsAndStaysOnTheSameRowByKey) {
    TableView zones(connection(), "Zones");
    zones.open();
    ASSERT_TRUE(zones.locate("ZoneID", {20}));
    // The clone shares the rows but has a cursor of its own. It is put on another row, so that a
    // refresh which moved both cursors together would show.
    auto clone = zones.createClone();
    clone->first(); // the second cursor on 10
    Notifications told(zones);
    Notifications cloneTold(*clone);
    const quint64 before = zones.refreshCount();

    // Stored by others: a row before the current one, a rename, a deletion.
    db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (5, 'West');"
             "UPDATE Zones SET ZoneName = 'Upper North' WHERE ZoneID = 20;"
             "DELETE FROM Zones WHERE ZoneID = 30;");
    zones.refresh();

    EXPECT_EQ(columnInts(zones, "ZoneID"), (QList<int>{5, 10, 20}));
    EXPECT_EQ(zones.value("ZoneID").toInt(), 20);
    // Zone 5 now comes first, which shifts zone 20 from index 1 to index 2. Keeping the index
    // instead of the key would have landed on zone 10.
    EXPECT_EQ(zones.currentRow(), 2);
    EXPECT_EQ(zones.value("ZoneName").toString(), "Upper North");
    EXPECT_FALSE(zones.eof());
    EXPECT_FALSE(zones.bof());
    EXPECT_EQ(zones.refreshCount(), before + 1);
    EXPECT_EQ(told.rows.count(), 1);
    // The index changed but the row did not, so the controls hear only rowsChanged and no move.
    EXPECT_EQ(told.moved.count(), 0);
    EXPECT_EQ(told.active.count(), 0);
    EXPECT_EQ(told.state.count(), 0);

    EXPECT_EQ(clone->value("ZoneID").toInt(), 10);
    EXPECT_EQ(columnInts(*clone, "ZoneID"), (QList<int>{5, 10, 20}));
    // A refresh made through one cursor also reaches the controls bound to the other, once.
    EXPECT_EQ(cloneTold.rows.count(), 1);
    EXPECT_GT(clone->refreshCount(), 0u);

    // The rows read again are written back as before.
    zones.edit();
    zones.setValue("ZoneName", "Far North");
    zones.post();
    Statement stored(connection(), "SELECT ZoneName FROM Zones WHERE ZoneID = 20");
    EXPECT_EQ(stored.open().value(0, 0).toString(), "Far North");
}

struct GoneCase {
    const char* name;
    int current;  ///< ZoneID made current
    int deleted;  ///< ZoneID deleted by another connection
    int expected; ///< ZoneID current afterwards
};

void PrintTo(const GoneCase& c, std::ostream* out) {
    *out << c.name;
}

// The parameter pairs a backend with a case, so the test opens its own database and stores the
// zones itself.
class RefreshGone : public ::testing::TestWithParam<std::tuple<Backend, GoneCase>> {};

TEST_P(RefreshGone, ARowGoneLeavesTheRowNowAtItsPlaceCurrent) {
    const auto& [backend, c] = GetParam();
    TestDatabase database(backend);
    database.run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (10, 'South');"
                 "INSERT INTO Zones (ZoneID, ZoneName) VALUES (20, 'North');"
                 "INSERT INTO Zones (ZoneID, ZoneName) VALUES (30, 'East');");
    TableView zones(database.connection(), "Zones");
    zones.open();
    ASSERT_TRUE(zones.locate("ZoneID", {c.current}));
    database.run(QStringLiteral("DELETE FROM Zones WHERE ZoneID = %1").arg(c.deleted));
    zones.refresh();
    EXPECT_EQ(zones.value("ZoneID").toInt(), c.expected);
}

// In "middle", 20 goes from index 1 and 30 moves up into that place. In "last", index 2 no longer
// exists, so the new last row, 20, is taken. In "first", 20 moves up to index 0. In "another", the
// current row still exists and is found by key, although its index falls from 2 to 1.
INSTANTIATE_TEST_SUITE_P(Backends, RefreshGone,
                         ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                                            ::testing::Values(GoneCase{"middle", 20, 20, 30},
                                                              GoneCase{"last", 30, 30, 20},
                                                              GoneCase{"first", 10, 10, 20},
                                                              GoneCase{"another", 30, 10, 30})),
                         [](const auto& info) {
                             // Gives names such as SQLite_middle. GoogleTest accepts only letters,
                             // digits and underscores here, and the names must be unique within
                             // the suite.
                             return (std::get<0>(info.param) == Backend::SQLite
                                         ? std::string("SQLite")
                                         : std::string("PostgreSQL")) +
                                    "_" + std::get<1>(info.param).name;
                         });

TEST_P(Refresh, EveryRowGoneLeavesAnEmptyView) {
    TableView zones(connection(), "Zones");
    zones.open();
    zones.last();
    db().run("DELETE FROM Zones");
    zones.refresh();
    EXPECT_TRUE(zones.isEmpty());
    EXPECT_TRUE(zones.eof());
    EXPECT_TRUE(zones.bof());
    // With no rows there is no current row: the index is -1, and bof and eof both hold.
    EXPECT_EQ(zones.currentRow(), -1);
    db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (40, 'New');");
    zones.refresh();
    // There was no earlier row to return to, so the first row read becomes current.
    EXPECT_EQ(zones.value("ZoneID").toInt(), 40);
    EXPECT_TRUE(zones.bof());
}

TEST_P(Refresh, APendingEditIsStoredFirst) {
    TableView zones(connection(), "Zones");
    zones.open();
    zones.next();
    zones.edit();
    zones.setValue("ZoneName", "Edited");
    // The refresh posts the open edit before it reads. Otherwise the stored name, North, would
    // replace the typed one.
    zones.refresh();
    EXPECT_EQ(zones.state(), DataSetState::Browse);
    EXPECT_EQ(zones.value("ZoneID").toInt(), 20);
    EXPECT_EQ(zones.value("ZoneName").toString(), "Edited");
    Statement stored(connection(), "SELECT ZoneName FROM Zones WHERE ZoneID = 20");
    EXPECT_EQ(stored.open().value(0, 0).toString(), "Edited");
}

TEST_P(Refresh, AKeylessTableKeepsItsRowByTheStoredOrderKey) {
    // Two identical rows: only the stored-order key tells the second from the first.
    db().run("INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 5, 20);"
             "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 5, 20);"
             "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (2, 6, 30);");
    TableView mixes(connection(), "CropMixes");
    mixes.open();
    // Makes the second of the two identical rows current.
    mixes.next();
    // Changes a row other than the twins, so the refresh has something new to read while the
    // current row keeps its values.
    db().run("UPDATE CropMixes SET CropPercentage = 25 WHERE AgroEconID = 2");
    mixes.refresh();
    // The first row, of the same values, does not take the second one's place.
    EXPECT_EQ(mixes.currentRow(), 1);
    // The write has to touch one twin only. An update that matched on the column values would turn
    // both 20s into 40.
    mixes.edit();
    mixes.setValue("CropPercentage", 40.0);
    mixes.post();
    // The table has no key to sort by, so the schema supplies the stored-order expression for the
    // backend in use. The rows then come back as inserted: 20, 40, 25.
    Statement stored(connection(), "SELECT CropPercentage FROM CropMixes ORDER BY " +
                                       Schema::furrowline().storedOrderKey(
                                           *Schema::furrowline().table("CropMixes"), backend()));
    RowSet rows = stored.open();
    EXPECT_EQ(rows.value(0, 0).toDouble(), 20.0);
    EXPECT_EQ(rows.value(1, 0).toDouble(), 40.0);
    EXPECT_EQ(rows.value(2, 0).toDouble(), 25.0);
}

TEST_P(Refresh, FilterOrderAndDisabledControlsHoldAcrossTheReread) {
    TableView zones(connection(), "Zones");
    zones.open();
    zones.setFilterText("ZoneID >= 20");
    zones.setFiltered(true);
    zones.last(); // 30
    db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (25, 'Middle');"
             "INSERT INTO Zones (ZoneID, ZoneName) VALUES (15, 'Filtered out');");
    Notifications told(zones);
    zones.disableControls();
    // The rows are read at once, but the signal waits until the controls are enabled again.
    zones.refresh();
    EXPECT_EQ(told.rows.count(), 0);
    zones.enableControls();
    EXPECT_EQ(told.rows.count(), 1);
    // The filter is applied to the new rows too: 25 passes and 15 does not. The current row 30
    // moves from index 1 to index 2.
    EXPECT_EQ(columnInts(zones, "ZoneID"), (QList<int>{20, 25, 30}));
    EXPECT_EQ(zones.value("ZoneID").toInt(), 30);
}

TEST_P(Refresh, AQueryRunsAgainWithItsParametersAndKeepsItsRowByValues) {
    QueryView names(connection(),
                    "SELECT ZoneID, ZoneName FROM Zones WHERE ZoneID >= :MinID ORDER BY ZoneName");
    names.setParameter("MinID", 20);
    names.open();
    ASSERT_TRUE(names.locate("ZoneID", {30})); // East, North
    EXPECT_EQ(names.currentRow(), 0);
    db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (40, 'Coast');"
             "INSERT INTO Zones (ZoneID, ZoneName) VALUES (1, 'Aa, below the minimum');");
    // Without an update table the view has no key, so the current row is found again by its
    // values. Coast sorts first and moves East from index 0 to 1. Zone 1 stays out because MinID
    // is still 20.
    names.refresh();
    EXPECT_EQ(columnValues(names, "ZoneName"), (QVariantList{"Coast", "East", "North"}));
    EXPECT_EQ(names.value("ZoneID").toInt(), 30);
}

TEST_P(Refresh, AnUpdatableQueryKeepsItsRowByItsKey) {
    QueryView names(connection(), "SELECT ZoneID, ZoneName FROM Zones ORDER BY ZoneID");
    // With a key named, the row is recognised by ZoneID alone, so a changed name does not matter.
    names.setUpdateTable("Zones", "ZoneID");
    names.open();
    names.next(); // 20
    db().run("UPDATE Zones SET ZoneName = 'Renamed' WHERE ZoneID = 20");
    names.refresh();
    EXPECT_EQ(names.value("ZoneID").toInt(), 20);
    EXPECT_EQ(names.value("ZoneName").toString(), "Renamed");
}

TEST_P(Refresh, AReadThatCannotBeMadeLeavesTheRowsAsTheyWere) {
    QueryView names(connection(), "SELECT ZoneID, ZoneName FROM Zones ORDER BY ZoneID");
    names.open();
    names.next();
    // The open rows are not touched by the new text; it is first used by the refresh. That run
    // returns one column where the view shows two, so the refresh throws before it replaces
    // anything.
    names.setSql("SELECT ZoneID FROM Zones"); // other columns than the rows shown
    Notifications told(names);
    EXPECT_THROW(names.refresh(), Error);
    EXPECT_EQ(columnInts(names, "ZoneID"), (QList<int>{10, 20, 30}));
    EXPECT_EQ(names.value("ZoneID").toInt(), 20);
    EXPECT_EQ(told.rows.count(), 0);
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(Refresh);

TEST(RefreshMemTable, KeepsItsRowsAndTellsTheControlsOnce) {
    auto table = memTable({{"ID", FieldType::Integer}}, {{1}, {2}});
    table->next();
    Notifications told(*table);
    // A table in memory has no stored rows to read again. The refresh keeps rows and cursor, yet
    // still counts and notifies once, so callers can treat it like other data sets.
    table->refresh();
    EXPECT_EQ(columnInts(*table, "ID"), (QList<int>{1, 2}));
    EXPECT_EQ(table->value("ID").toInt(), 2);
    EXPECT_EQ(told.rows.count(), 1);
    EXPECT_EQ(table->refreshCount(), 1u);
}

TEST(RefreshMemTable, AClosedDataSetRefuses) {
    MemTable table;
    table.addField("ID", FieldType::Integer);
    // The table has a field but was never opened, so there are no rows to refresh.
    EXPECT_THROW(table.refresh(), Error);
}

} // namespace

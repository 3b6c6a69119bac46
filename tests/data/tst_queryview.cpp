// Views over the program's own statements on both backends: read-only
// results, updatable results written to one base table by key, rows
// appended through a query with their auto-number read back, stored rows
// that stay although they no longer match, cross-tabs.

#include "datasettesthelpers.h"

#include "core/error.h"
#include "data/queryview.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "support/storedrows.h"
#include "support/testdatabase.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

using sql::qryAreas_T;
using sql::qrySRecalc;
using sql::qrySWithMixChanges;
using sql::qryXCropM;
const QString& adminQuery = sql::loginAdministrators;
const QString& loginsQuery = sql::loginNewLogin;

// Every test in this fixture takes the backend as its parameter, so the same expectations have to
// hold on SQLite and on PostgreSQL. The instantiation at the end of the file is what makes the
// tests run.
class QueryViews : public BackendTest {
protected:
    QVariantList stored(const QString& sql) { return storedColumn(connection(), sql); }

    // Scenario 1 uses mix 7 through two change rows, scenario 2 through one, and scenario 3 uses
    // only mix 8. LastChanged is left null, so a test can tell which scenarios were written.
    void scenariosUsingMixes() {
        db().run("INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName) VALUES (1, 0, 'A');"
                 "INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName) VALUES (2, 1, 'B');"
                 "INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName) VALUES (3, 1, 'C');"
                 "INSERT INTO ScenarioCropChanges (ScenarioID, MixID) VALUES (1, 7);"
                 "INSERT INTO ScenarioCropChanges (ScenarioID, MixID) VALUES (1, 7);"
                 "INSERT INTO ScenarioCropChanges (ScenarioID, MixID) VALUES (2, 7);"
                 "INSERT INTO ScenarioCropChanges (ScenarioID, MixID) VALUES (3, 8);");
    }
};

TEST_P(QueryViews, ReadOnlyResultNamesBothKeyColumnsAndRefusesChanges) {
    scenariosUsingMixes();
    QueryView query(connection(), qrySWithMixChanges);
    query.setParameter("MixID", 7);
    query.open();
    // Three change rows carry mix 7, but two of them belong to scenario 1. A count of 2 therefore
    // means one row per scenario, not one per change.
    EXPECT_EQ(query.recordCount(), 2);
    // Both joined tables have a ScenarioID, so the result tells the two columns apart by putting
    // the table name in front.
    EXPECT_GE(query.fieldIndex("ScenarioCropChanges.ScenarioID"), 0);
    EXPECT_GE(query.fieldIndex("Scenarios.ScenarioID"), 0);
    // No update table was named, so the view has nowhere to write and refuses before any value is
    // set.
    EXPECT_TRUE(query.isReadOnly());
    EXPECT_THROW(query.edit(), Error);
    EXPECT_THROW(query.append(), Error);

    // Reopening with another parameter gives fresh rows; the value is kept.
    query.close();
    query.setParameter("MixID", 8);
    query.open();
    EXPECT_EQ(columnInts(query, "Scenarios.ScenarioID"), QList<int>{3});
    query.close();
    query.open();
    // The parameter was not set again after the second close. One row, not two, shows that the run
    // still used 8.
    EXPECT_EQ(query.recordCount(), 1);
}

TEST_P(QueryViews, JoinResultWritesLastChangedToScenariosByScenarioID) {
    scenariosUsingMixes();
    QueryView query(connection(), qrySWithMixChanges);
    // Naming the base table and its key column before opening makes the join writable, but only
    // for the columns that come from Scenarios.
    query.setUpdateTable("Scenarios", "Scenarios.ScenarioID");
    query.setParameter("MixID", 7);
    query.open();
    ASSERT_GE(query.fieldIndex("MixID"), 0);
    // These two columns belong to ScenarioCropChanges, the other side of the join, so they stay
    // read-only although the view itself can be edited.
    EXPECT_TRUE(query.fieldDef(query.fieldIndex("MixID")).readOnly);
    EXPECT_TRUE(query.fieldDef(query.fieldIndex("ScenarioCropChanges.ScenarioID")).readOnly);

    // The milliseconds are not zero, so a store that cut the time to whole seconds would fail the
    // comparison below.
    const QDateTime changed(QDate(2024, 5, 6), QTime(7, 8, 9, 123));
    query.first();
    while (!query.eof()) {
        query.edit();
        // The refused value must not end the edit: the next setValue and the post work on the same
        // row.
        EXPECT_THROW(query.setValue("MixID", 9), Error);
        query.setValue("LastChanged", changed);
        query.post();
        query.next();
    }
    // Scenarios 1 and 2 were in the result and carry the new time. Scenario 3 uses mix 8, was not
    // in the result and keeps its null.
    EXPECT_EQ(stored("SELECT LastChanged FROM Scenarios ORDER BY ScenarioID"),
              (QVariantList{changed, changed, QVariant()}));
    EXPECT_EQ(stored("SELECT MixID FROM ScenarioCropChanges"), (QVariantList{7, 7, 7, 8}));
}

TEST_P(QueryViews, AdminQueryAppendsTheFirstAdministratorWithItsUserID) {
    QueryView admins(connection(), adminQuery);
    admins.setUpdateTable("Users", "UserID");
    admins.open();
    EXPECT_TRUE(admins.isEmpty());
    admins.append();
    EXPECT_EQ(admins.value("Active"), QVariant(true)); // the column default
    for (const char* name : {"Lastname", "Firstname", "Initials"})
        admins.setValue(name, "Default");
    admins.setValue("Username", "admin");
    admins.setValue("Password", "argon2id-hash");
    admins.setValue("UserRoleCode", "ADMIN");
    admins.post();
    EXPECT_EQ(admins.recordCount(), 1);
    // UserID was never set here. The database assigns it on insert, and post has to bring it back
    // into the current row.
    const int userId = admins.field("UserID").asInteger();
    EXPECT_GT(userId, 0);
    // A positive number alone could still be the wrong one, so the stored row is looked up by the
    // key that was read back.
    EXPECT_EQ(stored(QStringLiteral("SELECT Username FROM Users WHERE UserID = %1").arg(userId)),
              QVariantList{"admin"});

    // The new row is found by its key afterwards.
    admins.edit();
    admins.setValue("Firstname", "Ada");
    admins.post();
    EXPECT_EQ(stored("SELECT Firstname FROM Users"), QVariantList{"Ada"});
}

TEST_P(QueryViews, LoginRowStaysInTheQueryItNeverMatched) {
    QueryView logins(connection(), loginsQuery);
    logins.setUpdateTable("Logins", "LoginID");
    logins.open();
    EXPECT_TRUE(logins.isEmpty());
    // A leap day just before midnight with 7 milliseconds: the fraction needs its leading zeros,
    // .007, to come back as the same time.
    const QDateTime start(QDate(2024, 2, 29), QTime(23, 59, 58, 7));
    appendValues(logins, {{"UserID", 4}, {"TimeStart", start}, {"Version", "1.1.1.0"}});
    // The open view keeps the appended row although the query's condition does not select it. Only
    // the reopening below runs the query again and drops it.
    EXPECT_EQ(logins.recordCount(), 1);
    const int loginId = logins.field("LoginID").asInteger();
    EXPECT_GT(loginId, 0);
    EXPECT_EQ(
        stored(QStringLiteral("SELECT TimeStart FROM Logins WHERE LoginID = %1").arg(loginId)),
        QVariantList{start});
    logins.close();
    logins.open();
    EXPECT_TRUE(logins.isEmpty());
}

TEST_P(QueryViews, RecalcRowsStayWhileTheWalkMarksThemCalculated) {
    db().run("INSERT INTO Scenarios (ParentID, ScenarioName, IsCalculated, CalcResults) VALUES "
             "(0, 'A', False, True);"
             "INSERT INTO Scenarios (ParentID, ScenarioName, IsCalculated, CalcResults) VALUES "
             "(0, 'B', False, False);"
             "INSERT INTO Scenarios (ParentID, ScenarioName, IsCalculated, CalcResults, "
             "LastChanged, LastCalculated) VALUES (0, 'C', True, True, '2024-03-01 10:00:00.000', "
             "'2024-02-01 10:00:00.000');"
             "INSERT INTO Scenarios (ParentID, ScenarioName, IsCalculated, CalcResults) VALUES "
             "(0, 'D', False, True);");
    QueryView recalc(connection(), qrySRecalc);
    recalc.setUpdateTable("Scenarios", "ScenarioID");
    recalc.open();
    // B is left out: it is the one row with CalcResults False. C is included although it is marked
    // calculated, because its LastChanged (March) is later than its LastCalculated (February).
    ASSERT_EQ(recalc.recordCount(), 3);
    QStringList walked;
    recalc.first();
    // Posting makes the current row stop matching the query. If it left the view at once, C would
    // slide into the place of A and next() would step over it to D.
    while (!recalc.eof()) {
        walked.append(recalc.field("ScenarioName").asString());
        recalc.edit();
        recalc.setValue("IsCalculated", true);
        recalc.setValue("LastCalculated", QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
        recalc.post();
        recalc.next();
    }
    EXPECT_EQ(walked, (QStringList{"A", "C", "D"}));
    EXPECT_EQ(recalc.recordCount(), 3);
    recalc.close();
    recalc.open();
    // Now the query runs again and finds nothing. C drops out as well, because its new
    // LastCalculated (April) is later than its LastChanged.
    EXPECT_TRUE(recalc.isEmpty());
}

TEST_P(QueryViews, SelectNoneWalksQuietlyAndReturnsToTheRow) {
    db().run("INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (1, 2, 'Orange');"
             "INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (2, 2, 'Caledon');"
             "INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (3, 1, 'Basin');"
             "INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (4, 2, 'Vaal');");
    QueryView areas(connection(), qryAreas_T);
    areas.setUpdateTable("Areas", "AreaID");
    areas.setParameter("AreaTypeID", 2);
    areas.open();
    ASSERT_EQ(columnValues(areas, "AreaName"), (QVariantList{"Caledon", "Orange", "Vaal"}));
    // The rows are sorted by name, so index 1 is Orange, AreaID 1. The spies are created after
    // this move so that they do not count it.
    areas.moveTo(1);
    QSignalSpy rows(&areas, &DataSet::rowsChanged);
    QSignalSpy moved(&areas, &DataSet::currentRowMoved);

    // The bookmark has to be taken before the loop, which leaves the cursor past the last row.
    const Bookmark here = areas.bookmark();
    // While controls are disabled, the posts and cursor steps send no signals. Enabling them again
    // sends a single rowsChanged for the whole walk.
    areas.disableControls();
    for (areas.first(); !areas.eof(); areas.next()) {
        areas.edit();
        areas.setValue("ShowResults", false);
        areas.post();
    }
    areas.gotoBookmark(here);
    areas.enableControls();

    EXPECT_EQ(areas.value("AreaName").toString(), "Orange");
    EXPECT_EQ(rows.count(), 1);
    // The cursor is back on its row before the controls are enabled, so no move is reported.
    EXPECT_EQ(moved.count(), 0);
    // Area 3 has type 1 and was not in the view, so it alone keeps ShowResults True.
    EXPECT_EQ(stored("SELECT AreaID FROM Areas WHERE ShowResults = True"), QVariantList{3});
}

TEST_P(QueryViews, CrossTabOpensReadOnlyWithAColumnPerPivotValue) {
    db().run("INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (1, 'Vaal');"
             "INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (2, 'Orange');"
             "INSERT INTO CropTypes (CropID, CropName) VALUES (5, 'Maize');"
             "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 5, 20);"
             "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 5, 5);");
    QueryView crossTab(connection(), qryXCropM);
    crossTab.open();
    ASSERT_EQ(crossTab.fieldCount(), 2); // Orange has no crops
    EXPECT_EQ(crossTab.fieldDef(1).name, "Vaal");
    // The two mixes of group 1 share crop 5 and fall into one cell: 20 + 5 = 25.
    EXPECT_EQ(crossTab.value("Vaal").toDouble(), 25.0);
    EXPECT_TRUE(crossTab.isReadOnly());
}

TEST_P(QueryViews, UpdateKeyMustComeFromTheBaseTable) {
    QueryView query(connection(), qrySWithMixChanges);
    query.setParameter("MixID", 1);
    // This column holds scenario numbers too, but it comes from ScenarioCropChanges and so cannot
    // serve as the key of Scenarios. The mismatch shows on opening, not here, and leaves the view
    // closed.
    query.setUpdateTable("Scenarios", "ScenarioCropChanges.ScenarioID");
    EXPECT_THROW(query.open(), Error);
    EXPECT_FALSE(query.isActive());
    // The constructor accepts the text as it is. The unknown column is reported by the engine when
    // the view opens, hence DbError.
    QueryView broken(connection(), "SELECT NoSuchColumn FROM Scenarios");
    EXPECT_THROW(broken.open(), DbError);
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(QueryViews);

} // namespace

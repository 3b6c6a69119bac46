// A basin copied between databases: every table comes across unchanged in
// both directions, values the target cannot hold are refused before anything
// is written, a target with rows is refused, and a copy that does not come
// out the same, or whose server goes in the middle, leaves the target as it was.
#include "copyfixtures.h"

#include "calculationrig.h"
#include "core/error.h"
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/userlogin.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "support/killableserver.h"
#include "support/storedrows.h"
#include "support/testdatabase.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace fl {
namespace {

using test::TestDatabase;

// Gives the message of a refused or failed copy, and an empty string when the copy went through.
// Comparing with the expected text therefore also fails when an expected refusal does not come.
// Exceptions other than Error pass on to the test.
QString messageOfCopy(Connection& source, Connection& target, bool replace = false) {
    try {
        test::copyBasin(source, target, replace);
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

// Finds the next number by really inserting a row, so each call uses up a number and changes the
// database. Contents have to be compared before this is called.
qint64 nextKey(Connection& connection, const QString& insert, const QString& key) {
    if (connection.backend() == Backend::PostgreSQL) {
        // The driver's own query: the data layer shows no stored-order column.
        QSqlQuery query(connection.database());
        // next() is part of the check because it also moves to the returned row, without which
        // value(0) could not be read.
        EXPECT_TRUE(query.exec(insert + QStringLiteral(" RETURNING ") + key) && query.next());
        return query.value(0).toLongLong();
    }
    // SQLite does not need the key's name: last_insert_rowid() gives the rowid of the last insert
    // on this same connection, and an integer primary key is that rowid.
    connection.execute(insert);
    return test::storedColumn(connection, QStringLiteral("SELECT last_insert_rowid()"))
        .value(0)
        .toLongLong();
}

// The way through the server and back is compared with the source in SQLite's own storage, which
// is stricter than comparing logical values. The server's copy in between can only be compared
// logically.
TEST(BasinCopy, sqliteToPostgreSQLToSQLiteGivesTheSameTablesValueForValue) {
    TestDatabase source(Backend::SQLite);
    test::writeAwkwardBasin(source.connection());
    TestDatabase server(Backend::PostgreSQL);
    TestDatabase back(Backend::SQLite);

    const BasinCopyReport there = test::copyBasin(source.connection(), server.connection());
    const BasinCopyReport home = test::copyBasin(server.connection(), back.connection());

    // The report has an entry for every table of the schema, those without rows included.
    EXPECT_EQ(there.tables.size(), Schema::furrowline().tables().size());
    EXPECT_EQ(there.rows, test::allRows(source.connection()));
    // The first copy reads from SQLite and the second from PostgreSQL, so equal checksums mean
    // that the checksum does not depend on the engine that was read.
    EXPECT_EQ(there.checksum, home.checksum);
    // Storage classes, rowids, every bit of every double, the auto-number positions.
    EXPECT_EQ(test::sqliteContents(back.connection()), test::sqliteContents(source.connection()));
    // The server's copy holds the same values in the same order, its
    // stored-order keys the source's rowids.
    EXPECT_EQ(test::logicalContents(server.connection()),
              test::logicalContents(source.connection()));
}

// Within one engine nothing needs converting, so even values that would be refused on the way to
// the other engine must come through, and with the same storage class.
TEST(BasinCopy, betweenTwoDatabasesOfOneEngineEveryValueStaysAsItIs) {
    // SQLite to SQLite keeps what another tool may have stored: a text in a
    // number column, a blob, a date-time without milliseconds, a NaN stored
    // as NULL, -1 as a boolean.
    TestDatabase source(Backend::SQLite);
    test::writeAwkwardBasin(source.connection());
    // A blob as a name and the text 'north' in a number column: SQLite's column types do not
    // prevent either.
    test::executeRaw(source.connection(),
                     "INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, Demand, Country) VALUES "
                     "(9003, x'00ff41', 'north', -0.0, 5)");
    // This date-time has no milliseconds, and the -1 is neither of the two values PostgreSQL's
    // boolean knows.
    test::executeRaw(source.connection(),
                     "INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, LastChanged, "
                     "IsCalculated) VALUES (50, 0, 'other tool', '2026-01-02 03:04:05', -1)");
    TestDatabase file(Backend::SQLite);
    test::copyBasin(source.connection(), file.connection());
    EXPECT_EQ(test::sqliteContents(file.connection()), test::sqliteContents(source.connection()));

    // PostgreSQL to PostgreSQL, from a copy of the basin without those rows.
    test::executeRaw(source.connection(), "DELETE FROM Zones WHERE ZoneID = 9003");
    // Both odd rows have to go before the source is copied to a server, which would refuse the
    // text 'north' and the boolean -1.
    test::executeRaw(source.connection(), "DELETE FROM Scenarios WHERE ScenarioID = 50");
    TestDatabase first(Backend::PostgreSQL), second(Backend::PostgreSQL);
    test::copyBasin(source.connection(), first.connection());
    // This is the copy under test; the one before it only brings the basin onto a server.
    test::copyBasin(first.connection(), second.connection());
    EXPECT_EQ(test::logicalContents(second.connection()),
              test::logicalContents(source.connection()));
}

// Copied rows bring their own numbers along, so a target that only stored them could give out a
// number again. The third database is filled from the server, so the positions have to survive two
// copies.
TEST(BasinCopy, theNextNumbersFollowTheSourcesOnBothBackends) {
    TestDatabase source(Backend::SQLite);
    test::writeAwkwardBasin(source.connection());
    // The largest rowid and not the number of rows, because writeAwkwardBasin() leaves gaps in
    // this table.
    const qint64 lastCropMixRow =
        test::storedColumn(source.connection(), "SELECT max(rowid) FROM CropMixes")
            .value(0)
            .toLongLong();
    TestDatabase server(Backend::PostgreSQL);
    TestDatabase back(Backend::SQLite);
    test::copyBasin(source.connection(), server.connection());
    test::copyBasin(server.connection(), back.connection());

    // Each call below inserts into the copy under test, so the expected numbers hold for one call
    // per table.
    for (Connection* copy : {&server.connection(), &back.connection()}) {
        SCOPED_TRACE(copy->backend() == Backend::SQLite ? "SQLite" : "PostgreSQL");
        // Scenario 41 and mix 30 were given out and deleted: never again.
        EXPECT_EQ(nextKey(*copy, "INSERT INTO Scenarios (ParentID, ScenarioName) VALUES (0, 'n')",
                          "ScenarioID"),
                  42);
        EXPECT_EQ(nextKey(*copy, "INSERT INTO AltCropMixes (Description) VALUES ('n')", "MixID"),
                  31);
        // User 7 and login 13 are the highest that writeAwkwardBasin() adds, hence 8 here and 14
        // below.
        EXPECT_EQ(nextKey(*copy, "INSERT INTO Users (Username) VALUES ('n')", "UserID"), 8);
        EXPECT_EQ(nextKey(*copy, "INSERT INTO Logins (UserID) VALUES (7)", "LoginID"), 14);
        // CropMixes has no key of its own. SQLite takes the largest rowid plus one by itself,
        // while the server's RowOrder must have been moved past the copied keys.
        EXPECT_EQ(nextKey(*copy,
                          "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES "
                          "(1, 1, 5)",
                          copy->backend() == Backend::SQLite ? "rowid" : "RowOrder"),
                  lastCropMixRow + 1);
    }
}

// Both databases calculate only after the copy, each from its own stored inputs, so an input
// changed on the way would show in the results.
TEST(BasinCopy, recalculatingTheServersCopyGivesTheSameResultsBitForBit) {
    TestDatabase source(Backend::SQLite);
    BasinWriter(source.connection()).write(demoBasin());
    TestDatabase server(Backend::PostgreSQL);
    test::copyBasin(source.connection(), server.connection());

    test::CalculationRig(source.connection(), test::CalculationPath::Default).calculate();
    test::CalculationRig(server.connection(), test::CalculationPath::Default).calculate();
    const std::vector<AreaResultRow> original = test::storedResults(source.connection());
    // Two empty result lists would also count as the same, so there must be something to compare.
    ASSERT_FALSE(original.empty());
    EXPECT_TRUE(test::sameRows(original, test::storedResults(server.connection())));

    // The stored results come back as they are, too.
    TestDatabase back(Backend::SQLite);
    // The results copied here are those the server's calculation stored, compared with those
    // calculated on SQLite.
    test::copyBasin(server.connection(), back.connection());
    EXPECT_TRUE(test::sameRows(original, test::storedResults(back.connection())));
}

// Shows that the password hash still works after the copy: CheckLogin() runs against the server,
// which got the account only from the copy.
TEST(BasinCopy, aCopiedAccountLogsInOnTheCopy) {
    TestDatabase source(Backend::SQLite);
    test::writeAwkwardBasin(source.connection());
    TestDatabase server(Backend::PostgreSQL);
    test::copyBasin(source.connection(), server.connection());

    ScriptedMessages messages;
    UserLogin login(server.connection(), messages);
    EXPECT_TRUE(login.CheckLogin("planner", test::plannerPassword).succeeded);
    // Differs from the right password only in the case of its first letter.
    EXPECT_FALSE(login.CheckLogin("planner", "field trip 2027").succeeded);
    // The login is recorded under the next number.
    EXPECT_EQ(test::storedColumn(server.connection(), "SELECT max(LoginID) FROM Logins").value(0),
              14);
}

// The parameter is the backend of the target. The source is SQLite in each of these tests, so one
// run copies within an engine and the other between two.
class CopyTargets : public ::testing::TestWithParam<Backend> {};

// First the refusal, which must not touch the target, then the same copy with replace set.
TEST_P(CopyTargets, aTargetWithRowsIsRefusedAndReplacedOnlyWhenAsked) {
    TestDatabase source(Backend::SQLite);
    BasinWriter(source.connection()).write(demoBasin());
    TestDatabase target(GetParam());
    // Rows in two tables, so that the refusal has to name both with their counts.
    target.run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (77, 'mine');"
               "INSERT INTO Logins (LoginID, UserID) VALUES (3, 1)");
    const QString before = test::logicalContents(target.connection());

    const QString refusal = messageOfCopy(source.connection(), target.connection());
    EXPECT_NE(refusal.indexOf("is not empty (Zones 1, Logins 1)"), -1) << refusal.toStdString();
    EXPECT_EQ(test::logicalContents(target.connection()), before);

    // With replace, the target must equal the source, so zone 77 and login 3 must be gone and not
    // merged with the copied rows.
    test::copyBasin(source.connection(), target.connection(), true);
    EXPECT_EQ(test::logicalContents(target.connection()),
              test::logicalContents(source.connection()));
}

// The trigger adds a '!' to each crop name and raises no error, so every insert succeeds and the
// row counts agree. Only comparing the contents after writing can find the difference.
TEST_P(CopyTargets, aCopyThatComesOutDifferentIsRolledBack) {
    TestDatabase source(Backend::SQLite);
    BasinWriter(source.connection()).write(demoBasin());
    TestDatabase target(GetParam());
    // A trigger in the target changes what is stored.
    test::executeRaw(target.connection(),
                     GetParam() == Backend::SQLite
                         ? "CREATE TRIGGER twist AFTER INSERT ON CropTypes BEGIN UPDATE CropTypes "
                           "SET CropName = CropName || '!' WHERE CropID = NEW.CropID; END"
                         : "CREATE FUNCTION twist() RETURNS trigger AS $$ BEGIN NEW.CropName := "
                           "NEW.CropName || '!'; RETURN NEW; END $$ LANGUAGE plpgsql");
    // PostgreSQL needs the function first and then a trigger that calls it. Its BEFORE trigger can
    // change the new row directly, whereas SQLite's has to update the row after the insert.
    if (GetParam() == Backend::PostgreSQL)
        test::executeRaw(target.connection(), "CREATE TRIGGER twist BEFORE INSERT ON CropTypes FOR "
                                              "EACH ROW EXECUTE FUNCTION twist()");

    const QString failure = messageOfCopy(source.connection(), target.connection());
    // The row count is fixed by the demo basin; the checksum's value is left out of the
    // comparison.
    EXPECT_NE(failure.indexOf("The copy of table CropTypes differs from the source (source 30 "
                              "rows, checksum "),
              -1)
        << failure.toStdString();
    // Counts all tables, so tables copied before CropTypes must have been rolled back as well.
    EXPECT_EQ(test::allRows(target.connection()), 0);
}

// The trigger refuses the first row for Zones. The copy must end with an error of its own and
// leave nothing in the target.
TEST_P(CopyTargets, aWriteThatFailsStopsTheReadAndLeavesTheTargetAsItWas) {
    TestDatabase source(Backend::SQLite);
    BasinWriter(source.connection()).write(demoBasin());
    TestDatabase target(GetParam());
    // The first table fails while the tables after it are read.
    test::executeRaw(target.connection(),
                     GetParam() == Backend::SQLite
                         ? "CREATE TRIGGER refuse BEFORE INSERT ON Zones BEGIN SELECT "
                           "RAISE(ABORT, 'no zones here'); END"
                         : "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE "
                           "EXCEPTION 'no zones here'; END $$ LANGUAGE plpgsql");
    // As above, PostgreSQL's trigger is a second step, after the function it calls.
    if (GetParam() == Backend::PostgreSQL)
        test::executeRaw(target.connection(), "CREATE TRIGGER refuse BEFORE INSERT ON Zones FOR "
                                              "EACH ROW EXECUTE FUNCTION refuse()");

    const QString failure = messageOfCopy(source.connection(), target.connection());
    // The message must be the one about writing, which is the cause, and not one about the read
    // that was stopped because of it.
    EXPECT_TRUE(failure.startsWith("Writing table Zones to the target failed: "))
        << failure.toStdString();
    // The database's own words have to be kept inside the copy's message.
    EXPECT_NE(failure.indexOf("no zones here"), -1) << failure.toStdString();
    EXPECT_EQ(test::allRows(target.connection()), 0);
}

// Runs each CopyTargets test once per target engine, with test::backendName supplying the ending
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, CopyTargets,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         test::backendName);

/// A value one engine holds and the other cannot, planted in the source.
struct RefusedValue {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // the other cases.
    const char* name;
    // The target is the other engine, so this also sets the direction of the copy.
    Backend source;
    const char* plant; ///< run on the source (its own dialect)
    // The whole message, compared exactly, with table, row and column.
    const char* expected;
};

// GoogleTest finds this by the type's namespace, so it has to stay in the same one as
// RefusedValue. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusedValue& c, std::ostream* out) {
    *out << c.name;
}

class RefusedValues : public ::testing::TestWithParam<RefusedValue> {};

// Plants one bad value among good rows and copies to the other engine. The message must point to
// the exact place, and the target must stay empty.
TEST_P(RefusedValues, areNamedAndNothingIsWritten) {
    const RefusedValue& c = GetParam();
    TestDatabase source(c.source);
    // Written while all values are still valid; the plant then changes them by UPDATE. Two zones
    // allow a bad value in the second row, behind a good one.
    source.run("INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, Demand) VALUES (1, 'a', 1, 1.5);"
               "INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, Demand) VALUES (2, 'b', 1, 2.5);"
               "INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName) VALUES (1, 0, 's')");
    test::executeRaw(source.connection(), c.plant);
    // Always the engine that cannot hold the planted value, since within one engine it would be
    // copied as it is.
    TestDatabase target(c.source == Backend::SQLite ? Backend::PostgreSQL : Backend::SQLite);

    const QString refusal = messageOfCopy(source.connection(), target.connection());
    EXPECT_EQ(refusal.toStdString(), c.expected);
    EXPECT_EQ(test::allRows(target.connection()), 0);
}

// Two cases go from PostgreSQL to SQLite, the rest the other way. Some values sit just beyond a
// limit: printf('%.51c', 'x') makes 51 characters for a column of 50, and 3000000000 is above
// 2147483647, the largest 32-bit integer. The bytes 41 ff are an 'A' followed by a byte that never
// occurs in UTF-8. A new case needs the complete message and a name of its own.
INSTANTIATE_TEST_SUITE_P(
    BasinCopy, RefusedValues,
    ::testing::Values(
        RefusedValue{"NaN", Backend::PostgreSQL, "UPDATE Zones SET Demand = 'NaN' WHERE ZoneID = 2",
                     "Table Zones, row 2, column Demand: SQLite cannot hold a NaN (not a number)."},
        RefusedValue{"negativeZero", Backend::PostgreSQL,
                     "UPDATE Zones SET Demand = '-0' WHERE ZoneID = 2",
                     "Table Zones, row 2, column Demand: SQLite cannot hold -0.0."},
        RefusedValue{"nul", Backend::SQLite,
                     "UPDATE Zones SET ZoneName = 'a' || char(0) || 'b' WHERE ZoneID = 2",
                     "Table Zones, row 2, column ZoneName: PostgreSQL cannot hold a text with a "
                     "NUL character in it."},
        RefusedValue{"invalidUtf8", Backend::SQLite,
                     "UPDATE Zones SET ZoneName = CAST(x'41ff' AS TEXT) WHERE ZoneID = 1",
                     "Table Zones, row 1, column ZoneName: PostgreSQL cannot hold a text that is "
                     "not valid UTF-8."},
        RefusedValue{"tooLong", Backend::SQLite,
                     "UPDATE Zones SET Country = printf('%.51c', 'x') WHERE ZoneID = 2",
                     "Table Zones, row 2, column Country: PostgreSQL cannot hold a text of 51 "
                     "characters in a column of 50 characters."},
        RefusedValue{"textForNumber", Backend::SQLite,
                     "UPDATE Zones SET AgroEconID = 'north' WHERE ZoneID = 2",
                     "Table Zones, row 2, column AgroEconID: PostgreSQL cannot hold the text "
                     "\"north\" in a column of numbers."},
        RefusedValue{"outOfRange", Backend::SQLite,
                     "UPDATE Zones SET AgroEconID = 3000000000 WHERE ZoneID = 1",
                     "Table Zones, row 1, column AgroEconID: PostgreSQL cannot hold the whole "
                     "number 3000000000 in this column."},
        RefusedValue{"notBoolean", Backend::SQLite, "UPDATE Scenarios SET IsCalculated = -1",
                     "Table Scenarios, row 1, column IsCalculated: PostgreSQL cannot hold -1 in a "
                     "column of booleans (only 0 and 1 are booleans)."},
        RefusedValue{"notDateTime", Backend::SQLite,
                     "UPDATE Scenarios SET LastChanged = '31.12.2026 10:00'",
                     "Table Scenarios, row 1, column LastChanged: PostgreSQL cannot hold "
                     "\"31.12.2026 10:00\" in a column of date-times (yyyy-MM-dd HH:mm:ss.zzz)."}),
    [](const ::testing::TestParamInfo<RefusedValue>& info) {
        return std::string(info.param.name);
    });

// The target's server crashes while the copy's transaction is open. What was already written must
// not be there when the server runs again.
TEST(BasinCopyOnAServerThatStops, leavesTheTargetAsItWas) {
    TestDatabase source(Backend::SQLite);
    BasinWriter(source.connection()).write(demoBasin());
    // Gives ScenarioResults rows to copy; the crash below waits for that table.
    test::CalculationRig(source.connection(), test::CalculationPath::Default).calculate();
    test::KillableServer server;
    Connection target;
    target.setConnectionString(server.createDatabase(QStringLiteral("target")));
    target.open();

    test::ActingProgress progress;
    bool stopped = false;
    // Runs inside the copy, on its progress reports. The flag keeps the crash to one, however many
    // reports name the table.
    progress.onReport = [&](const QString& message) {
        // Tables have been written in the transaction when the results come.
        if (!stopped && message.startsWith("Copying ScenarioResults")) {
            stopped = true;
            server.crash();
        }
    };
    QString failure;
    try {
        // Called directly because messageOfCopy() takes no progress.
        test::copyBasin(source.connection(), target, false, &progress);
    } catch (const Error& e) {
        failure = e.message();
    }
    // Without this, a progress message with other wording would mean that no crash happened, and
    // the checks below would fail for an unclear reason.
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(failure.startsWith("Writing table ScenarioResults to the target failed: The "
                                   "connection to the database server was lost."))
        << failure.toStdString();

    // The old connection was lost with the server, so the check uses a new one. PostgreSQL drops
    // uncommitted transactions when it recovers from a crash, hence 0 rows.
    server.resume();
    Connection after;
    after.setConnectionString(server.connectionString(QStringLiteral("target")));
    after.open();
    EXPECT_EQ(test::allRows(after), 0);
}

// The reverse case: the source's server goes away while the SQLite target is still working, so
// here the copy itself has to roll the target back.
TEST(BasinCopyFromAServerThatStops, leavesTheTargetAsItWas) {
    test::KillableServer server;
    Connection source;
    source.setConnectionString(server.createDatabase(QStringLiteral("source")));
    source.open();
    BasinWriter(source).write(demoBasin());
    TestDatabase target(Backend::SQLite);

    test::ActingProgress progress;
    bool stopped = false;
    progress.onReport = [&](const QString& message) {
        // The first table is in the target's transaction, most are not read yet.
        if (!stopped && message.startsWith("Copying Zones")) {
            // Set before the crash, so that a further report cannot start a second one.
            stopped = true;
            server.crash();
        }
    };
    QString failure;
    try {
        test::copyBasin(source, target.connection(), false, &progress);
    } catch (const Error& e) {
        failure = e.message();
    }
    ASSERT_TRUE(stopped);
    // Which table was being read when the server stopped is not fixed, so the message is checked
    // in two parts around the table's name.
    EXPECT_TRUE(failure.startsWith("Reading table ")) << failure.toStdString();
    EXPECT_NE(failure.indexOf(" from the source failed: The connection to the database server "
                              "was lost."),
              -1)
        << failure.toStdString();
    // The target's own connection still works and can be asked directly, unlike in the test
    // before.
    EXPECT_EQ(test::allRows(target.connection()), 0);
}

// Combines replacing with a late refusal. By then the target's old rows have been removed within
// the transaction, so the rollback has to bring them back.
TEST(BasinCopy, aValueRefusedAfterRowsWereWrittenLeavesTheTargetAsItWas) {
    // Rows of several chunks: the refused one comes when the tables before
    // it and the first rows of its own are in the target's transaction, which
    // has made the tables anew to replace what the target held.
    TestDatabase source(Backend::PostgreSQL);
    BasinWriter(source.connection()).write(demoBasin());
    // Adds 30000 rows with AreaID running from 1 to 30000, so a single area picks out one row far
    // into the table.
    test::executeRaw(source.connection(),
                     "INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan) SELECT i % 7, i, i * "
                     "0.1 FROM generate_series(1, 30000) i");
    // Row 25000 alone becomes NaN, which SQLite cannot hold; the 24999 before it can be copied.
    test::executeRaw(source.connection(),
                     "UPDATE ScenarioResults SET Jan = 'NaN' WHERE AreaID = 25000");
    TestDatabase target(Backend::SQLite);
    BasinWriter(target.connection()).write(demoBasin());
    // A row that the source does not have. If the new rows stayed or the old ones were lost, the
    // comparison would show it.
    target.run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (77, 'mine')");
    // Compares rowids and auto-number positions as well, because the tables themselves were made
    // anew and not just emptied.
    const QString before = test::sqliteContents(target.connection());

    // Replace has to be set; otherwise the copy would be refused at once because the target has
    // rows.
    EXPECT_EQ(messageOfCopy(source.connection(), target.connection(), true).toStdString(),
              "Table ScenarioResults, row 25000, column Jan: SQLite cannot hold a NaN (not a "
              "number).");
    EXPECT_EQ(test::sqliteContents(target.connection()), before);
}

TEST(BasinCopy, aTableOfManyRowsGetsItsIndexesBackOnTheServer) {
    // Enough rows that the server's indexes are made after the rows are in.
    TestDatabase source(Backend::SQLite);
    // The recursive query counts i from 1 to 25000 and makes one row for each, with Annual left
    // NULL.
    test::executeRaw(source.connection(),
                     "INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Annual) WITH RECURSIVE "
                     "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25000) SELECT i % "
                     "7, i, i * 0.1, NULL FROM n");
    // Takes out every thousandth row, 25 in all, so 24975 are left and the stored-order keys have
    // gaps.
    test::executeRaw(source.connection(), "DELETE FROM ScenarioResults WHERE rowid % 1000 = 0");
    TestDatabase server(Backend::PostgreSQL);
    // PostgreSQL folds unquoted names to lower case, so the table has to be looked up as
    // 'scenarioresults'. The full definition is compared too, so an index that came back under its
    // name but with other columns would be noticed.
    const QString indexes = "SELECT indexname || ' ' || indexdef FROM pg_indexes WHERE tablename "
                            "= 'scenarioresults' ORDER BY indexname";
    // Read before the copy, while the indexes are still those the database was set up with.
    const QVariantList before = test::storedColumn(server.connection(), indexes);

    test::copyBasin(source.connection(), server.connection());
    EXPECT_EQ(test::storedColumn(server.connection(), indexes), before);
    // Guards the comparison above, which would also hold if the query found no index either time.
    EXPECT_EQ(before.size(), 2);
    EXPECT_EQ(test::logicalContents(server.connection()),
              test::logicalContents(source.connection()));
}

// Two Connection objects with the same connection string: the copy has to recognise the database
// itself, not the object. The source has no rows, so the refusal cannot come from the check for a
// target that is not empty.
TEST(BasinCopy, theSameDatabaseIsNoTarget) {
    TestDatabase source(Backend::SQLite);
    Connection again;
    again.setConnectionString(source.connectionString());
    again.open();
    EXPECT_EQ(messageOfCopy(source.connection(), again),
              "The source and the target are the same target.");
}

} // namespace
} // namespace fl

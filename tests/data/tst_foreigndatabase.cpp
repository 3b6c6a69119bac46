// A SQLite database made by another tool, with other declared types and
// other ways of writing booleans and date-times, reads the same.
#include "data/connection.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "rowsettext.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Has the sqlite3 program write a database file, opens it through fl::Connection and checks what
// queries read from it. The rows spell the same things differently: true as 'true', -1, 1 or
// 'yes', and date-times with a T, without milliseconds or as a bare date. SetUp runs before each
// test, so every test has its own folder, file and connection. The tests compare query rows, field
// values and bound parameters with one normal form.
class ForeignSQLite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath("other-tool.db");
        // Written with the sqlite3 program: no part of ours is involved.
        QProcess sqlite;
        sqlite.start("sqlite3", {m_path});
        ASSERT_TRUE(sqlite.waitForStarted()) << "the sqlite3 program is missing";
        sqlite.write(R"(
CREATE TABLE Scenarios (ScenarioID INTEGER PRIMARY KEY, ParentID INT, ScenarioName VARCHAR(255),
  Description MEMO, HasChildren BOOLEAN, LastChanged DATETIME, LastCalculated DATETIME,
  IsCalculated BOOLEAN, CalcResults BOOLEAN, ShowResults YESNO);
INSERT INTO Scenarios VALUES (1, 0, 'Current', NULL, 'true', '2024-01-01 10:00:00', '2024-01-01T10:00:00.001', 'true', 'true', -1);
INSERT INTO Scenarios VALUES (2, 1, 'Same instant', NULL, 'false', '2024-03-01 12:00:00.000', '2024-03-01 12:00:00', -1, 1, 0);
INSERT INTO Scenarios VALUES (3, 1, 'Never', NULL, 0, '2024-02-01', NULL, 'false', 'TRUE', 'yes');
INSERT INTO Scenarios VALUES (4, 1, 'Changed later', NULL, 0, '2024-05-02', '2024-05-01 23:59:59.999', 'True', 'yes', 'no');
INSERT INTO Scenarios VALUES (5, 1, 'Off', NULL, 0, '2024-05-02', '2024-01-01', 1, 0, 1);
INSERT INTO Scenarios VALUES (6, 1, 'Empty date', NULL, 0, '2024-01-01', '', 'true', 'true', 1);
CREATE TABLE Zones (ZoneID NUMERIC, ZoneName TEXT, Country TEXT, Description TEXT,
  AgroEconID TEXT, ScreenedArea NUMERIC, RSArea FLOAT, Demand DOUBLE);
INSERT INTO Zones VALUES (10, 'Zone A', 'ZAF', NULL, '1', 1000, '900.5', 2);
)");
        // sqlite3 reads its SQL from standard input until the input ends. With the channel left
        // open it would keep waiting, and waitForFinished would time out.
        sqlite.closeWriteChannel();
        ASSERT_TRUE(sqlite.waitForFinished());
        ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        m_connection.setConnectionString("Provider=SQLite;Data Source=" + m_path);
        m_connection.open();
    }

    // Members are destroyed in reverse order, so the connection goes before the folder, which
    // deletes the database file with itself.
    QTemporaryDir m_folder;
    QString m_path;
    fl::Connection m_connection;
};

TEST_F(ForeignSQLite, StalenessRulesHold) {
    // Scenario 4 was calculated one millisecond before its change at midnight, so it is stale.
    // Scenario 2 has equal times that differ as text, with and without milliseconds, and must stay
    // out. Scenario 5 is older than its change too, but has CalcResults 0.
    EXPECT_EQ(
        joined(rowSetText(fl::Statement(m_connection, fl::sql::qrySRecalc).open())),
        joined({"ScenarioID|ScenarioName|IsCalculated|CalcResults|LastCalculated|LastChanged",
                "3|Never|False|True|<null>|2024-02-01 00:00:00.000",
                "4|Changed later|True|True|2024-05-01 23:59:59.999|2024-05-02 00:00:00.000"}));
    EXPECT_EQ(joined(rowSetText(fl::Statement(m_connection, fl::sql::qrySHasResults).open())),
              joined({"ScenarioID|ScenarioName|ShowResults|IsCalculated|CalcResults|LastCalculated|"
                      "LastChanged",
                      "1|Current|True|True|True|2024-01-01 10:00:00.001|2024-01-01 10:00:00.000"}));
}

TEST_F(ForeignSQLite, ValuesReadInTheSchemasTypes) {
    fl::RowSet rows = fl::Statement(m_connection, "SELECT * FROM Scenarios").open();
    QStringList flags;
    for (; !rows.eof(); rows.next())
        flags.append(rows.field("ShowResults").toString());
    // In ScenarioID order the stored values are -1, 0, 'yes', 'no', 1 and 1.
    EXPECT_EQ(flags, (QStringList{"True", "False", "True", "False", "True", "True"}));

    fl::RowSet zone = fl::Statement(m_connection, fl::sql::scenarios::qryZones).open();
    EXPECT_EQ(zone.field("ZoneID").variant(), QVariant(10));
    EXPECT_EQ(zone.field("AgroEconID").variant(), QVariant(1));
    EXPECT_EQ(zone.field("ScreenedArea").variant(), QVariant(1000.0));
    EXPECT_EQ(zone.field("RSArea").variant(), QVariant(900.5));
}

TEST_F(ForeignSQLite, ParametersCompareWithTheNormalForm) {
    fl::Statement query(m_connection, "SELECT ScenarioID FROM Scenarios WHERE LastChanged = "
                                      ":LastChanged AND ShowResults = :ShowResults");
    // Scenario 2 stores this instant as '2024-03-01 12:00:00.000' and its flag as 0; both bound
    // values must match those forms.
    query.bind("LastChanged", QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    query.bind("ShowResults", false);
    EXPECT_EQ(joined(rowSetText(query.open())), joined({"ScenarioID", "2"}));
}

} // namespace

#include "core/error.h"
#include "data/connection.h"
#include "data/statement.h"
#include "support/testdatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using fl::FieldType;
using fl::RowSet;
using fl::Statement;

class Statements : public fl::test::BackendTest {};

TEST_P(Statements, AutoNumbersReadBack) {
    struct Table {
        const char* insert;
        const char* key;
    };
    const Table tables[] = {
        {"INSERT INTO Users (Username, Active) VALUES ('ann', True)", "UserID"},
        {"INSERT INTO Logins (UserID, TimeStart) VALUES (1, GetDate())", "LoginID"},
        {"INSERT INTO AltCropMixes (Description) VALUES ('New Mix')", "MixID"},
        {"INSERT INTO Scenarios (ParentID, ScenarioName) VALUES (0, 'Base')", "ScenarioID"},
    };
    for (const Table& t : tables) {
        Statement insert(connection(), t.insert);
        const qint64 first = insert.insertReturningKey(t.key);
        const qint64 second = insert.insertReturningKey(t.key);
        EXPECT_EQ(first, 1) << t.key;
        EXPECT_EQ(second, 2) << t.key;
    }
}

TEST_P(Statements, AutoNumberFollowsKeysGivenExplicitly) {
    db().run("INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName) VALUES (7, 0, 'Base');");
    Statement insert(connection(),
                     "INSERT INTO Scenarios (ParentID, ScenarioName) VALUES (7, 'x')");
    EXPECT_EQ(insert.insertReturningKey("ScenarioID"), 8);
}

TEST_P(Statements, AutoNumbersAreNotReused) {
    Statement insert(connection(), "INSERT INTO AltCropMixes (Description) VALUES ('m')");
    insert.insertReturningKey("MixID");
    const qint64 second = insert.insertReturningKey("MixID");
    connection().execute("DELETE FROM AltCropMixes WHERE MixID = :MixID", {{"MixID", second}});
    EXPECT_EQ(insert.insertReturningKey("MixID"), 3);
}

TEST_P(Statements, DateTimeRoundTripsToTheMillisecond) {
    const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58, 7));
    Statement insert(connection(), "INSERT INTO Logins (UserID, TimeStart) VALUES (1, :TimeStart)");
    insert.bind("TimeStart", when);
    insert.execute();
    RowSet rows = Statement(connection(), "SELECT TimeStart, TimeEnd FROM Logins").open();
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.columns().at(0).type, FieldType::DateTime);
    EXPECT_EQ(rows.field("TimeStart").toDateTime(), when);
    EXPECT_EQ(rows.field("TimeStart").variant().toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_TRUE(rows.field("TimeEnd").isNull());
}

TEST_P(Statements, GetDateIsThisComputersClock) {
    const QDateTime fixed(QDate(2031, 7, 4), QTime(6, 30, 15, 250));
    connection().setClock([fixed] { return fixed; });
    connection().execute("INSERT INTO Logins (UserID, TimeStart) VALUES (1, GetDate())");
    RowSet rows = Statement(connection(), "SELECT TimeStart FROM Logins").open();
    EXPECT_EQ(rows.field("TimeStart").toDateTime(), fixed);
}

TEST_P(Statements, GetDateWithoutAClockIsNow) {
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    connection().execute("INSERT INTO Logins (UserID, TimeStart) VALUES (1, GetDate())");
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    const QDateTime stored =
        Statement(connection(), "SELECT TimeStart FROM Logins").open().field(0).toDateTime();
    EXPECT_LE(before, stored);
    EXPECT_GE(after, stored);
}

TEST_P(Statements, BooleansReadAsBooleans) {
    db().run(
        "INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (1, 1, 'A', True);"
        "INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (2, 1, 'B', False);"
        "INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (3, 1, 'C');");
    RowSet rows = Statement(connection(), "SELECT AreaID, ShowResults FROM Areas").open();
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.columns().at(1).type, FieldType::Boolean);
    QList<QVariant> flags;
    for (; !rows.eof(); rows.next())
        flags.append(rows.field("showresults").variant());
    EXPECT_EQ(flags, (QList<QVariant>{true, false, true})); // the default is 1
}

TEST_P(Statements, ParametersByName) {
    db().run("INSERT INTO AltCropMixes (MixID, Description, MixOK) VALUES (1, 'Beans', True);"
             "INSERT INTO AltCropMixes (MixID, Description, MixOK) VALUES (2, 'Veg', False);");
    Statement query(connection(), "SELECT MixID FROM AltCropMixes WHERE MixOK = :MixOK");
    EXPECT_EQ(query.parameterNames(), QStringList{"MixOK"});
    query.bind("MixOK", true);
    EXPECT_EQ(query.open().field("MixID").toInt(), 1);
    query.bind(":mixok", false); // names without regard to case, colon or not
    EXPECT_EQ(query.open().field("MixID").toInt(), 2);
}

struct BindError {
    const char* sql;
    const char* name;
    QVariant value;
    const char* expected;
};

class ParameterErrors : public ::testing::TestWithParam<BindError> {};

TEST_P(ParameterErrors, AreRefusedBeforeAnythingRuns) {
    fl::test::TestDatabase database(fl::Backend::SQLite);
    const BindError c = GetParam();
    Statement statement(database.connection(), c.sql);
    try {
        statement.bind(c.name, c.value);
        statement.execute();
        FAIL() << "no error";
    } catch (const fl::Error& e) {
        EXPECT_EQ(e.message().toStdString(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterErrors,
    ::testing::Values(
        BindError{"DELETE FROM Scenarios WHERE ScenarioID = :ScenarioID", "ScenarioID",
                  QVariant(QString("7")),
                  "The parameter \":ScenarioID\" takes integer values; the text value 7 cannot be "
                  "bound to it."},
        BindError{"DELETE FROM Scenarios WHERE ScenarioID = :ScenarioID", "ScenarioID",
                  QVariant(2.5),
                  "The parameter \":ScenarioID\" takes integer values; the float value 2.5 cannot "
                  "be bound to it."},
        BindError{"SELECT * FROM AltCropMixes WHERE MixOK = :MixOK", "MixOK", QVariant(1),
                  "The parameter \":MixOK\" takes boolean values; the integer value 1 cannot be "
                  "bound to it."},
        BindError{"DELETE FROM Scenarios WHERE ScenarioID = :ScenarioID", "MixID", QVariant(1),
                  "The statement has no parameter \":MixID\"."},
        BindError{"DELETE FROM Scenarios WHERE ScenarioID = :ScenarioID AND ParentID = :ParentID",
                  "ScenarioID", QVariant(1), "The parameter \":ParentID\" has no value."}));

} // namespace

FL_INSTANTIATE_ON_BOTH_BACKENDS(Statements);

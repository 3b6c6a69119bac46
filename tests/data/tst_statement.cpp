/*
 * Checks, against real databases, that keys, times, booleans, nulls and texts come back as stored,
 * and that unsuitable bindings are refused. The backend tests share a path: a script through db()
 * or a Statement writes rows, then a second Statement opens a RowSet whose columns and fields are
 * compared. They count rows and name the keys they expect, so each relies on tables that start
 * without rows of its own kind. The parameterised suites after them take one case at a time, from
 * a table of bad bindings or of field conversions. The last tests cover reading stored values,
 * date text and the error for a missing server setting.
 */
#include "core/error.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/storedvalue.h"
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
        // One Statement runs twice, so the second key must come from the second insert and not be
        // left over from the first.
        Statement insert(connection(), t.insert);
        const qint64 first = insert.insertReturningKey(t.key);
        const qint64 second = insert.insertReturningKey(t.key);
        EXPECT_EQ(first, 1) << t.key;
        EXPECT_EQ(second, 2) << t.key;
    }
}

// The explicit key 7 has to move the counter on, so the next key is 8. A PostgreSQL sequence does
// not do this by itself when a row brings its own key.
TEST_P(Statements, AutoNumberFollowsKeysGivenExplicitly) {
    db().run("INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName) VALUES (7, 0, 'Base');");
    Statement insert(connection(),
                     "INSERT INTO Scenarios (ParentID, ScenarioName) VALUES (7, 'x')");
    EXPECT_EQ(insert.insertReturningKey("ScenarioID"), 8);
}

// Keys 1 and 2 are given out and row 2 is deleted. Taking the highest remaining key plus one would
// give 2 again; the counter must go on to 3.
TEST_P(Statements, AutoNumbersAreNotReused) {
    Statement insert(connection(), "INSERT INTO AltCropMixes (Description) VALUES ('m')");
    insert.insertReturningKey("MixID");
    const qint64 second = insert.insertReturningKey("MixID");
    connection().execute("DELETE FROM AltCropMixes WHERE MixID = :MixID", {{"MixID", second}});
    EXPECT_EQ(insert.insertReturningKey("MixID"), 3);
}

TEST_P(Statements, DateTimeRoundTripsToTheMillisecond) {
    // A leap day and 7 milliseconds: a fraction written without its leading zeros would read back
    // as 700 ms, and one cut to whole seconds as 0.
    const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58, 7));
    Statement insert(connection(), "INSERT INTO Logins (UserID, TimeStart) VALUES (1, :TimeStart)");
    insert.bind("TimeStart", when);
    insert.execute();
    // The Statement is a temporary that ends with this line, so the RowSet has to stay readable
    // without it.
    RowSet rows = Statement(connection(), "SELECT TimeStart, TimeEnd FROM Logins").open();
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.columns().at(0).type, FieldType::DateTime);
    EXPECT_EQ(rows.field("TimeStart").toDateTime(), when);
    // QDateTime compares instants, so a UTC value for the same moment would pass the check above;
    // the time spec needs a check of its own.
    EXPECT_EQ(rows.field("TimeStart").variant().toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_TRUE(rows.field("TimeEnd").isNull());
}

TEST_P(Statements, GetDateIsThisComputersClock) {
    const QDateTime fixed(QDate(2031, 7, 4), QTime(6, 30, 15, 250));
    // Neither engine has a GetDate() of its own, so the connection supplies it, here from this
    // clock. The lambda holds its own copy of the time.
    connection().setClock([fixed] { return fixed; });
    // This zone is 14 hours ahead of UTC, so a time taken or shifted by the server would miss the
    // fixed one by hours on nearly every machine.
    if (backend() == fl::Backend::PostgreSQL) // the server's zone plays no part
        connection().execute("SET TIME ZONE 'Pacific/Kiritimati'");
    connection().execute("INSERT INTO Logins (UserID, TimeStart) VALUES (1, GetDate())");
    RowSet rows = Statement(connection(), "SELECT TimeStart FROM Logins").open();
    EXPECT_EQ(rows.field("TimeStart").toDateTime(), fixed);
}

TEST_P(Statements, GetDateWithoutAClockIsNow) {
    // The millisecond taken off here and added below leaves room for rounding when the time is
    // stored.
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
    // The lower-case name must find the column ShowResults, as field names are matched without
    // regard to case.
    for (; !rows.eof(); rows.next())
        flags.append(rows.field("showresults").variant());
    EXPECT_EQ(flags, (QList<QVariant>{true, false, true})); // the default is 1
}

TEST_P(Statements, DeclaredTypeComesBeforeTheSchemas) {
    db().run("INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (1, 2, 'Highveld');");
    Statement query(connection(), "SELECT AreaName FROM Areas WHERE AreaTypeID = :AreaTypeID");
    // The column AreaTypeID makes the parameter an integer, so even a whole float such as 2.0 is
    // refused until the declaration below overrides the schema.
    EXPECT_THROW(query.bind("AreaTypeID", 2.0), fl::Error);
    query.declareParameter("AreaTypeID", FieldType::Float);
    query.bind("AreaTypeID", 2.0);
    EXPECT_EQ(query.open().field("AreaName").toString(), "Highveld");
    query.clearParameters(); // declarations and values go
    // The text still holds :AreaTypeID, now without a value, so opening fails. The next line shows
    // that the schema's integer type applies again.
    EXPECT_THROW(query.open(), fl::Error);
    EXPECT_THROW(query.bind("AreaTypeID", 2.0), fl::Error);
    // AreaType is only the start of a name in the text; a declaration needs the whole name.
    EXPECT_THROW(query.declareParameter("AreaType", FieldType::Integer), fl::Error);
}

TEST_P(Statements, NullsAndTextsTravelAsTheyAre) {
    Statement insert(connection(), "INSERT INTO Zones (ZoneID, ZoneName, Description) VALUES "
                                   "(:ZoneID, :ZoneName, :Description)");
    insert.bind("ZoneID", 1);
    // The quote, backslash, semicolon, comment dashes and :x would each change the statement if
    // the value were pasted into its text; bound, they are plain characters.
    insert.bind("ZoneName", QString::fromUtf8("O'Kiep \\ Zoë; -- :x"));
    insert.bind("Description", QVariant());
    insert.execute();
    RowSet rows = Statement(connection(), "SELECT ZoneName, Description FROM Zones").open();
    EXPECT_EQ(rows.field("ZoneName").toString(), QString::fromUtf8("O'Kiep \\ Zoë; -- :x"));
    EXPECT_TRUE(rows.field("Description").isNull());

    // An empty date-time is stored as NULL.
    Statement login(connection(), "INSERT INTO Logins (UserID, TimeStart) VALUES (1, :TimeStart)");
    // A QVariant holding an empty QDateTime is itself valid, unlike the QVariant() above, so this
    // reaches NULL by a different route.
    login.bind("TimeStart", QDateTime());
    login.execute();
    EXPECT_EQ(Statement(connection(), "SELECT * FROM Logins WHERE TimeStart IS NULL")
                  .open()
                  .recordCount(),
              1);
}

TEST_P(Statements, ParametersByName) {
    db().run("INSERT INTO AltCropMixes (MixID, Description, MixOK) VALUES (1, 'Beans', True);"
             "INSERT INTO AltCropMixes (MixID, Description, MixOK) VALUES (2, 'Veg', False);");
    Statement query(connection(), "SELECT MixID FROM AltCropMixes WHERE MixOK = :MixOK");
    EXPECT_EQ(query.parameterNames(), QStringList{"MixOK"});
    query.bind("MixOK", true);
    EXPECT_EQ(query.open().field("MixID").toInt(), 1);
    // Binding again replaces the earlier value, and the same Statement can be reopened without
    // being built anew.
    query.bind(":mixok", false); // names without regard to case, colon or not
    EXPECT_EQ(query.open().field("MixID").toInt(), 2);
}

// One refused binding: name_ labels the test, while name is the parameter to bind. The expected
// text is the whole message, so any change of wording must be made here too.
struct BindError {
    const char* name_;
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
    // The std::string makes this a comparison of characters, not of pointers. No column is called
    // Which, so the first value, 10, fixes the type as integer and the text bound next is refused.
    if (c.name_ == std::string("FirstValueTypesAnUnknownName"))
        statement.bind("Which", 10);
    try {
        // Wrong types and names fail in bind(). The Unbound case passes it, and fails in execute()
        // because ParentID was never given a value.
        statement.bind(c.name, c.value);
        statement.execute();
        FAIL() << "no error";
    } catch (const fl::Error& e) {
        EXPECT_EQ(e.message().toStdString(), c.expected);
    }
}

// 40000 is refused because a small integer ends at 32767. The function at the end turns name_ into
// part of the test's name, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterErrors,
    ::testing::Values(
        BindError{"TextForInteger", "DELETE FROM Scenarios WHERE ScenarioID = :ScenarioID",
                  "ScenarioID", QVariant(QString("7")),
                  "The parameter \":ScenarioID\" takes integer values; the text value 7 cannot be "
                  "bound to it."},
        BindError{"FloatForInteger", "DELETE FROM Scenarios WHERE ScenarioID = :ScenarioID",
                  "ScenarioID", QVariant(2.5),
                  "The parameter \":ScenarioID\" takes integer values; the float value 2.5 cannot "
                  "be bound to it."},
        BindError{"IntegerForBoolean", "SELECT * FROM AltCropMixes WHERE MixOK = :MixOK", "MixOK",
                  QVariant(1),
                  "The parameter \":MixOK\" takes boolean values; the integer value 1 cannot be "
                  "bound to it."},
        BindError{"NameTheTextLacks", "DELETE FROM Scenarios WHERE ScenarioID = :ScenarioID",
                  "MixID", QVariant(1), "The statement has no parameter \":MixID\"."},
        BindError{"Unbound",
                  "DELETE FROM Scenarios WHERE ScenarioID = :ScenarioID AND ParentID = :ParentID",
                  "ScenarioID", QVariant(1), "The parameter \":ParentID\" has no value."},
        BindError{"SmallIntegerOutOfRange", "UPDATE IrrigationMethods SET Efficiency = :Efficiency",
                  "Efficiency", QVariant(40000),
                  "The parameter \":Efficiency\" takes small integer values; the integer value "
                  "40000 cannot be bound to it."},
        BindError{"SchemaTypeOfTheSameName", "DELETE FROM Zones WHERE ZoneName = :ZoneName",
                  "ZoneName", QVariant(3),
                  "The parameter \":ZoneName\" takes text values; the integer value 3 cannot be "
                  "bound to it."},
        BindError{"FirstValueTypesAnUnknownName",
                  "DELETE FROM Zones WHERE ZoneID = :Which OR ZoneID = :Which", "Which",
                  QVariant(QString("x")),
                  "The parameter \":Which\" takes integer values; the text value x cannot be "
                  "bound to it."}),
    [](const ::testing::TestParamInfo<BindError>& info) { return info.param.name_; });

} // namespace

FL_INSTANTIATE_ON_BOTH_BACKENDS(Statements);

namespace {

// A value, the field type it is read as, and what each of the four conversions must return for it.
struct ConversionCase {
    const char* name;
    QVariant value;
    fl::FieldType type;
    qint64 asInt;
    double asDouble;
    bool asBool;
    const char* asText;
};

class FieldValues : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(FieldValues, Convert) {
    const ConversionCase c = GetParam();
    const fl::FieldValue v(c.value, c.type);
    EXPECT_EQ(v.toInt64(), c.asInt);
    // Exact comparison works here because the floats in the cases, such as 2.5 and -8000.5, have
    // exact binary forms.
    EXPECT_EQ(v.toDouble(), c.asDouble);
    EXPECT_EQ(v.toBool(), c.asBool);
    EXPECT_EQ(v.toString().toStdString(), c.asText);
}

// Null converts to 0, 0.0, false and an empty text without an error. Rounding halves away from
// zero would turn 2.5 into 3 and -8000.5 into -8001, so those cases tell the two rules apart.
// Spaces around 12 are ignored for the number but kept in the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldValues,
    ::testing::Values(
        ConversionCase{"Null", QVariant(), FieldType::Integer, 0, 0.0, false, ""},
        ConversionCase{"Integer", QVariant(42), FieldType::Integer, 42, 42.0, true, "42"},
        // whole numbers from floats round halves to the even neighbour
        ConversionCase{"HalfDown", QVariant(2.5), FieldType::Float, 2, 2.5, true, "2.5"},
        ConversionCase{"HalfUp", QVariant(3.5), FieldType::Float, 4, 3.5, true, "3.5"},
        ConversionCase{"NegativeHalf", QVariant(-8000.5), FieldType::Float, -8000, -8000.5, true,
                       "-8000.5"},
        ConversionCase{"Boolean", QVariant(true), FieldType::Boolean, 1, 1.0, true, "True"},
        ConversionCase{"NumericText", QVariant(QString(" 12 ")), FieldType::Text, 12, 12.0, true,
                       " 12 "}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// Unlike null, text that cannot be read as the wanted type throws instead of giving zero or false.
TEST(FieldValues, TextThatIsNoNumberIsAnError) {
    const fl::FieldValue v(QVariant(QString("Maize")), FieldType::Text);
    EXPECT_THROW(v.toInt(), fl::Error);
    EXPECT_THROW(v.toDouble(), fl::Error);
    EXPECT_THROW(v.toBool(), fl::Error);
    EXPECT_THROW(v.toDateTime(), fl::Error);
    // 2 to the power 40 has only zeros in its low 32 bits, so cutting it to an int would quietly
    // give 0.
    EXPECT_THROW(fl::FieldValue(QVariant(qlonglong(1) << 40), FieldType::Int64).toInt(), fl::Error);
}

// A whole float beyond 64 bits, stored where a whole number belongs, is no
// whole number (its plain conversion gave the most negative one).
TEST(StoredValues, AWholeFloatBeyond64BitsIsNoWholeNumber) {
    // The largest 64-bit integer is about 9.22e18, so 1e19 is just beyond it, and the same number
    // as text must be turned down too.
    for (const QVariant& stored : {QVariant(1e19), QVariant(-1e300), QVariant(QString("1e19"))})
        EXPECT_EQ(fl::storedvalue::read(stored, FieldType::Int64), std::nullopt)
            << stored.toString().toStdString();
    // -9.2e18 lies just inside the range and is exact as a double, so it must still be read as a
    // whole number.
    EXPECT_EQ(fl::storedvalue::read(QVariant(-9.2e18), FieldType::Int64),
              QVariant(qlonglong(-9200000000000000000)));
}

TEST(FieldValues, DateTimesFromText) {
    const fl::FieldValue v(QVariant(QString("2024-02-29 23:59:58.007")), FieldType::Text);
    EXPECT_EQ(v.toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7)));
    // The milliseconds are padded to three digits: 6 becomes .006.
    EXPECT_EQ(fl::FieldValue(QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6))),
                             FieldType::DateTime)
                  .toString(),
              "2024-01-02 03:04:05.006");
}

TEST(TestDatabases, PostgreSQLWithoutTheServerFailsSayingWhy) {
    // The variable belongs to the whole process, so its value is kept and put back for the tests
    // that run later.
    const QByteArray saved = qgetenv("FL_PG_SOCKET_DIR");
    qunsetenv("FL_PG_SOCKET_DIR");
    try {
        fl::test::TestDatabase database(fl::Backend::PostgreSQL);
        // FAIL() would return from the test at once and skip restoring the variable; ADD_FAILURE()
        // records the failure and carries on.
        ADD_FAILURE() << "no error";
    } catch (const fl::Error& e) {
        EXPECT_TRUE(e.message().contains("FL_PG_SOCKET_DIR is not set"))
            << e.message().toStdString();
    }
    qputenv("FL_PG_SOCKET_DIR", saved);
}

} // namespace

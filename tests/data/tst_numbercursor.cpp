// A NumberCursor reads every value exactly as a Cursor's value read through
// FieldValue: the same null test, the same number's bits, the same error
// message, also for what another tool may have stored (text and blobs in a
// number column, fractions and huge values in a whole-number column, values
// of a column typed by its first row).
#include "core/error.h"
#include "data/connection.h"
#include "data/numbercursor.h"
#include "data/statement.h"
#include "support/testdatabase.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace fl;

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

/// A reading's result, or the error it threw.
template <class Read>
std::string attempt(Read read) {
    try {
        return read();
    } catch (const Error& e) {
        return "error: " + text(e.message());
    }
}

std::string bits(double d) {
    return std::to_string(std::bit_cast<quint64>(d));
}

/// Everything a reader tells of its rows: the columns' names and types, then
/// for each row each value's null test, toInt, toInt64 and toDouble, and
/// where it throws, the message.
template <class Open, class Field>
std::vector<std::string> describe(Open open, Field field) {
    std::vector<std::string> lines;
    try {
        auto rows = open();
        for (const ColumnInfo& column : rows.columns())
            lines.push_back(text(column.name) + " " + text(fieldTypeName(column.type)));
        for (;;) {
            bool more = false;
            try {
                more = rows.next();
            } catch (const Error& e) {
                lines.push_back("next: " + text(e.message()));
                break;
            }
            if (!more)
                break;
            for (int c = 0; c < rows.columns().size(); ++c) {
                const auto value = [&] { return field(rows, c); };
                lines.push_back(attempt([&] { return std::to_string(value().isNull()); }) + " | " +
                                attempt([&] { return std::to_string(value().toInt()); }) + " | " +
                                attempt([&] { return std::to_string(value().toInt64()); }) + " | " +
                                attempt([&] { return bits(value().toDouble()); }));
            }
        }
    } catch (const Error& e) {
        lines.push_back("open: " + text(e.message()));
    }
    return lines;
}

/// A NumberCursor's value with FieldValue's names.
struct NumberField {
    const NumberCursor& rows;
    int column;
    bool isNull() const { return rows.isNull(column); }
    int toInt() const { return rows.toInt(column); }
    qint64 toInt64() const { return rows.toInt64(column); }
    double toDouble() const { return rows.toDouble(column); }
};

class NumberCursors : public test::BackendTest {
protected:
    /// Runs engine SQL as it is (literals the program's dialect has no words for).
    bool runRaw(const QString& sql) {
        QSqlQuery query(connection().database());
        const bool done = query.exec(sql);
        if (!done && backend() == Backend::SQLite)
            ADD_FAILURE() << text(sql) << ": " << text(query.lastError().text());
        return done;
    }

    void expectSameReading(const QString& sql, const std::string& what) {
        const auto cursorValue = [](const Cursor& rows, int c) {
            return FieldValue(rows.value(c), rows.columns().at(c).type);
        };
        const auto numberValue = [](const NumberCursor& rows, int c) {
            return NumberField{rows, c};
        };
        const std::vector<std::string> expected =
            describe([&] { return Statement(connection(), sql).openCursor(); }, cursorValue);
        const std::vector<std::string> actual =
            describe([&] { return Statement(connection(), sql).openNumberCursor(); }, numberValue);
        EXPECT_EQ(actual, expected) << what;
    }
};

TEST_P(NumberCursors, ReadEveryStoredValueAsTheCursorAndFieldValueDo) {
    struct Column {
        const char* table;
        const char* column;
        const char* key; ///< a key column to number the rows in; null for none
    };
    // A whole-number, a float and a small whole-number column of the
    // schema, and a column the schema does not know (typed by its values).
    const Column columns[] = {
        {"ScenarioResults", "ScenarioID", nullptr},
        {"ScenarioResults", "Jan", nullptr},
        {"MEvaporation", "Feb", "ZoneID"},
        {"Loose", "V", nullptr},
    };
    // Each case's rows, as engine literals; a literal the engine's column
    // refuses (PostgreSQL's types) leaves the case out there.
    const std::vector<std::vector<const char*>> cases = {
        {"NULL"},
        {"7"},
        {"-7"},
        {"0"},
        {"7.0"},
        {"-0.0"},
        {"2.5"},
        {"3.5"},
        {"-2.5"},
        {"0.1"},
        {"2147483647"},
        {"2147483648"},
        {"-2147483649"},
        {"9007199254740993"},
        {"9223372036854775807"},
        {"-9223372036854775808"},
        {"9.2e18"},
        {"1e300"},
        {"9e999"},
        {"-9e999"},
        {"'NaN'"},
        {"'Infinity'"},
        {"'12'"},
        {"' 12 '"},
        {"'2.5'"},
        {"'1e400'"},
        {"'abc'"},
        {"''"},
        {"'true'"},
        {"X'0102'"},
        {"X''"},
        {"1", "2.5", "'x'", "NULL"},
        {"2.5", "1", "NULL"},
        {"'x'", "1"},
    };
    // SQLite keeps a value as it comes in a column without a type, and
    // converts it by the column's affinity in one of the schema's.
    const int passes = backend() == Backend::SQLite ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass == 1) {
            runRaw("DROP TABLE ScenarioResults");
            runRaw("CREATE TABLE ScenarioResults (ScenarioID, Jan)");
            runRaw("DROP TABLE MEvaporation");
            runRaw("CREATE TABLE MEvaporation (ZoneID, Feb)");
        }
        runRaw("DROP TABLE IF EXISTS Loose");
        runRaw(backend() == Backend::SQLite ? "CREATE TABLE Loose (V)"
                                            : "CREATE TABLE Loose (V DOUBLE PRECISION)");
        for (const Column& column : columns) {
            for (const std::vector<const char*>& rows : cases) {
                runRaw(QStringLiteral("DELETE FROM %1").arg(column.table));
                bool stored = true;
                std::string what = std::string(column.table) + "." + column.column + " pass " +
                                   std::to_string(pass) + ":";
                int key = 0;
                for (const char* literal : rows) {
                    what += std::string(" ") + literal;
                    const QString value = QString::fromLatin1(literal);
                    const QString insert =
                        column.key ? QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, %5)")
                                         .arg(column.table, column.key, column.column)
                                         .arg(++key)
                                         .arg(value)
                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(column.table, column.column, value);
                    stored = stored && runRaw(insert);
                }
                if (!stored)
                    continue; // the engine's column refuses it
                expectSameReading(
                    QStringLiteral("SELECT %1 FROM %2").arg(column.column, column.table), what);
            }
        }
    }
}

// The columns and their types, and the values of several columns of a row,
// as the Cursor gives them, whether the row comes from one table or a join,
// and with a parameter bound.
TEST_P(NumberCursors, ReadRowsOfSeveralColumnsAndParameters) {
    db().run("INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES "
             "(1, 'North', 3, 12.5);"
             "INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES "
             "(2, 'South', NULL, 0);"
             "INSERT INTO MEvaporation (ZoneID, Jan, Feb, Annual) VALUES (1, 10, 20, 30);"
             "INSERT INTO MEvaporation (ZoneID, Jan, Feb, Annual) VALUES (2, NULL, -5, 7)");
    expectSameReading("SELECT * FROM Zones ORDER BY ZoneID", "star");
    expectSameReading("SELECT Zones.ZoneID, MEvaporation.ZoneID, Zones.ScreenedArea, Feb, "
                      "Jan * 2 AS Twice FROM Zones INNER JOIN MEvaporation "
                      "ON Zones.ZoneID = MEvaporation.ZoneID ORDER BY Zones.ZoneID",
                      "join");
    expectSameReading("SELECT Count(*) AS N, Sum(Feb) AS Total FROM MEvaporation", "aggregates");
    expectSameReading("SELECT ZoneID FROM Zones WHERE ZoneID > 5", "no rows");

    Statement statement(connection(), "SELECT ZoneID, ScreenedArea FROM Zones "
                                      "WHERE AgroEconID = :AgroEconID OR ZoneName = :Name");
    statement.bind(":AgroEconID", 3);
    statement.bind(":Name", QStringLiteral("South"));
    NumberCursor rows = statement.openNumberCursor();
    std::vector<std::pair<int, double>> read;
    while (rows.next())
        read.emplace_back(rows.toInt(0), rows.toDouble(1));
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::pair<int, double>>{{1, 12.5}, {2, 0.0}}));
    EXPECT_THROW(rows.toInt(0), Error); // past the last row
}

// The engine's failure is the DbError a Statement gives. On PostgreSQL, where
// the statement runs without the driver's PREPARE, the server's own message
// and its SQLSTATE are the same.
TEST_P(NumberCursors, FailsWithTheStatementsMessage) {
    const QString sql = "SELECT NoSuchColumn FROM Zones";
    const auto message = [](const DbError& e) {
        return text(QString(e.message()).replace(QRegularExpression("qpsqlpstmt_\\d+"), "_"));
    };
    std::string expected;
    std::string actual;
    try {
        Statement(connection(), sql).openCursor();
    } catch (const DbError& e) {
        expected = message(e);
    }
    try {
        Statement(connection(), sql).openNumberCursor();
    } catch (const DbError& e) {
        actual = message(e);
    }
    EXPECT_FALSE(expected.empty());
    if (backend() == Backend::SQLite) {
        EXPECT_EQ(actual, expected);
        return;
    }
    const auto serverMessage = [](const std::string& message) {
        return message.substr(0, message.find('\n'));
    };
    EXPECT_EQ(serverMessage(actual), serverMessage(expected));
    EXPECT_NE(actual.find("(42703)"), std::string::npos) << actual;
}

// A row the engine fails on halfway through the rows is the engine's
// failure, not the end of the rows (the driver's cursor on SQLite just ends).
TEST_P(NumberCursors, ARowTheEngineFailsOnIsAFailure) {
    runRaw("CREATE TABLE Loose (V BIGINT)");
    runRaw("INSERT INTO Loose (V) VALUES (1)");
    runRaw("INSERT INTO Loose (V) VALUES (-9223372036854775808)");
    Statement statement(connection(), "SELECT Abs(V) AS A FROM Loose");
    std::vector<qint64> read;
    try {
        NumberCursor rows = statement.openNumberCursor();
        while (rows.next())
            read.push_back(rows.toInt64(0));
        FAIL() << "the overflowing row was not refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(backend() == Backend::SQLite ? "integer overflow"
                                                                      : "out of range"))
            << text(e.message());
    }
    // SQLite fails at the second row, PostgreSQL (which sends the result
    // whole) before the first.
    EXPECT_EQ(read, backend() == Backend::SQLite ? std::vector<qint64>{1} : std::vector<qint64>{});
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(NumberCursors);

} // namespace

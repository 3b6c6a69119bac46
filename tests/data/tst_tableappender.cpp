// Rows appended to a table in bulk, on both backends: stored in order with
// every value exact, buffered until full or flushed, a refused write reported
// with the engine's message, row triggers firing as for an INSERT.
#include "core/error.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/tableappender.h"
#include "support/testdatabase.h"

#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace fl;

namespace {

class TableAppenders : public test::BackendTest {
protected:
    static QList<TableAppender::Column> columns() {
        return {{"ScenarioID", FieldType::Integer},
                {"AreaID", FieldType::Integer},
                {"Annual", FieldType::Float}};
    }

    /// (ScenarioID, AreaID, Annual) of every stored row, in stored order.
    std::vector<std::tuple<int, int, double>> stored() {
        const QString order = backend() == Backend::SQLite ? "rowid" : "RowOrder";
        const RowSet rows =
            Statement(connection(), "SELECT ScenarioID, AreaID, Annual FROM ScenarioResults "
                                    "ORDER BY " +
                                        order)
                .open();
        std::vector<std::tuple<int, int, double>> values;
        for (int r = 0; r < rows.recordCount(); ++r)
            values.emplace_back(rows.value(r, 0).toInt(), rows.value(r, 1).toInt(),
                                rows.value(r, 2).toDouble());
        return values;
    }
};

TEST_P(TableAppenders, WritesFullStatementsAtOnceAndTheRestOnFlush) {
    TableAppender appender(connection(), "ScenarioResults", columns(), 3);
    for (int i = 1; i <= 7; ++i)
        appender.append({1, i, double(i) / 10});
    // Two buffers of three rows went out; one row waits.
    EXPECT_EQ(appender.pendingRows(), 1);
    EXPECT_EQ(appender.writtenRows(), 6);
    EXPECT_EQ(stored().size(), 6u);
    appender.flush();
    EXPECT_EQ(appender.pendingRows(), 0);
    EXPECT_EQ(appender.writtenRows(), 7);
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rows[std::size_t(i)], std::make_tuple(1, i + 1, double(i + 1) / 10));
}

// (A negative zero is stored as 0: SQLite keeps whole floats as integers.)
TEST_P(TableAppenders, KeepsEveryBitOfAFloat) {
    const std::vector<double> values = {0.1 + 0.2,
                                        1.0 / 3,
                                        5e-324,
                                        std::numeric_limits<double>::max(),
                                        -1234567.8901234567,
                                        std::nextafter(1.0, 2.0)};
    TableAppender appender(connection(), "ScenarioResults", columns(), 4);
    for (std::size_t i = 0; i < values.size(); ++i)
        appender.append({2, int(i), values[i]});
    appender.flush();
    const auto rows = stored();
    ASSERT_EQ(rows.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::bit_cast<quint64>(std::get<2>(rows[i])), std::bit_cast<quint64>(values[i]))
            << "value " << i;
}

TEST_P(TableAppenders, TextsFlagsDatesAndEmptyValuesArriveAsWritten) {
    TableAppender appender(connection(), "Scenarios",
                           {{"ParentID", FieldType::Integer},
                            {"ScenarioName", FieldType::Text},
                            {"Description", FieldType::Memo},
                            {"LastChanged", FieldType::DateTime},
                            {"IsCalculated", FieldType::Boolean}},
                           10);
    const QString awkward = QStringLiteral("tab\there, back\\slash \\N, line\nbreak\r, "
                                           "quote ' \" and Umlaut \u00e4 \u20ac");
    const QDateTime changed(QDate(2024, 2, 29), QTime(23, 59, 58, 7));
    appender.append({0, awkward, QVariant(), changed, true});
    appender.append({QVariant(), QStringLiteral("\\N"), QStringLiteral(""), QVariant(), false});
    appender.flush();
    const RowSet rows = Statement(connection(), "SELECT ParentID, ScenarioName, Description, "
                                                "LastChanged, IsCalculated FROM Scenarios ORDER "
                                                "BY ScenarioID")
                            .open();
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.value(0, 0), QVariant(0));
    EXPECT_EQ(rows.value(0, 1).toString().toStdString(), awkward.toStdString());
    EXPECT_FALSE(rows.value(0, 2).isValid());
    EXPECT_EQ(rows.value(0, 3).toDateTime(), changed);
    EXPECT_EQ(rows.value(0, 4), QVariant(true));
    EXPECT_FALSE(rows.value(1, 0).isValid());
    EXPECT_EQ(rows.value(1, 1).toString(), "\\N");
    EXPECT_FALSE(rows.value(1, 3).isValid());
    EXPECT_EQ(rows.value(1, 4), QVariant(false));
}

TEST_P(TableAppenders, RefusedWriteCarriesTheEnginesMessageAndDropsTheRows) {
    connection().execute("ALTER TABLE ScenarioResults DROP COLUMN Annual");
    TableAppender appender(connection(), "ScenarioResults", columns(), 2);
    appender.append({1, 1, 0.5});
    try {
        appender.append({1, 2, 0.5});
        FAIL() << "a write to a dropped column went through";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("annual", Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_EQ(appender.pendingRows(), 0);
    EXPECT_EQ(appender.writtenRows(), 0);
}

TEST_P(TableAppenders, RefusesRowsThatDoNotFitBeforeWriting) {
    TableAppender appender(connection(), "ScenarioResults", columns(), 10);
    EXPECT_THROW(appender.append({1, 2}), Error);
    EXPECT_THROW(appender.append({1, QStringLiteral("two"), 0.5}), Error);
    EXPECT_EQ(appender.pendingRows(), 0);
    appender.append({1, 2, 3}); // a whole number is a float
    appender.discard();
    appender.flush();
    EXPECT_TRUE(stored().empty());
}

TEST_P(TableAppenders, WritesAfterTheConnectionWasReopened) {
    TableAppender appender(connection(), "ScenarioResults", columns(), 1);
    appender.append({1, 1, 1.0});
    connection().close();
    connection().open();
    appender.append({1, 2, 2.0});
    EXPECT_EQ(stored().size(), 2u);
}

// Rows of numbers go several to a statement: a buffer of two full statements
// and a part one, with rows of values before and after, in the order appended.
TEST_P(TableAppenders, NumbersKeepTheirOrderAndBitsAcrossStatements) {
    const int count = 2 * sqliteRowsPerStatement + 5;
    TableAppender appender(connection(), "ScenarioResults", columns(), count + 1);
    const auto valueOf = [](int i) {
        return std::nextafter(1.0 / (i + 3), 1.0) * (i % 2 ? -1 : 1);
    };
    appender.append({3, 0, 0.5});
    for (int i = 1; i <= count; ++i) {
        BulkNumber row[3];
        row[0].integer = 3;
        row[1].integer = i;
        row[2].real = valueOf(i);
        appender.appendNumbers(row);
    }
    appender.append({3, count + 1, 0.25});
    EXPECT_EQ(appender.writtenRows(), count + 1);
    appender.flush();
    const auto rows = stored();
    ASSERT_EQ(rows.size(), std::size_t(count + 2));
    EXPECT_EQ(rows.front(), std::make_tuple(3, 0, 0.5));
    EXPECT_EQ(rows.back(), std::make_tuple(3, count + 1, 0.25));
    for (int i = 1; i <= count; ++i) {
        EXPECT_EQ(std::get<1>(rows[std::size_t(i)]), i);
        EXPECT_EQ(std::bit_cast<quint64>(std::get<2>(rows[std::size_t(i)])),
                  std::bit_cast<quint64>(valueOf(i)))
            << "row " << i;
    }
}

// Kept statements serve write after write, whatever the part statement's
// size, until they are released before the connection closes.
TEST_P(TableAppenders, KeptStatementsServeEveryWriteUntilReleased) {
    TableAppender appender(connection(), "ScenarioResults", columns(), 1000);
    appender.keepStatements();
    int id = 0;
    std::vector<std::tuple<int, int, double>> expected;
    for (const int count : {sqliteRowsPerStatement + 3, 7, 2 * sqliteRowsPerStatement, 7, 1}) {
        for (int i = 0; i < count; ++i) {
            ++id;
            BulkNumber row[3];
            row[0].integer = 4;
            row[1].integer = id;
            row[2].real = id / 7.0;
            appender.appendNumbers(row);
            expected.emplace_back(4, id, id / 7.0);
        }
        appender.flush();
        EXPECT_EQ(stored(), expected) << "after a write of " << count << " rows";
    }
    appender.releaseStatements();
    connection().close();
    connection().open();
    appender.keepStatements();
    appender.append({4, ++id, 0.5});
    appender.flush();
    expected.emplace_back(4, id, 0.5);
    EXPECT_EQ(stored(), expected);
}

// Between beginCopy() and endCopy() the writes of a burst go in one COPY on
// PostgreSQL (rows of values after rows of numbers in a COPY of their own),
// stored in order and exact when it ends; on SQLite each write as before.
TEST_P(TableAppenders, OneCopyStoresTheRowsOfEveryWriteOfABurst) {
    TableAppender appender(connection(), "ScenarioResults", columns(), 1000);
    appender.keepStatements();
    appender.beginCopy();
    int id = 0;
    std::vector<std::tuple<int, int, double>> expected;
    for (const int count : {sqliteRowsPerStatement + 3, 7, 1}) {
        for (int i = 0; i < count; ++i) {
            BulkNumber row[3];
            row[0].integer = 5;
            row[1].integer = ++id;
            row[2].real = std::nextafter(id / 7.0, 0.0);
            appender.appendNumbers(row);
            expected.emplace_back(5, id, std::nextafter(id / 7.0, 0.0));
        }
        appender.flush();
    }
    appender.append({5, ++id, 0.5});
    expected.emplace_back(5, id, 0.5);
    appender.endCopy();
    EXPECT_EQ(appender.pendingRows(), 0);
    EXPECT_EQ(appender.writtenRows(), id);
    EXPECT_EQ(stored(), expected);
    // After the burst every write is a statement of its own again.
    appender.append({5, ++id, 0.25});
    appender.flush();
    expected.emplace_back(5, id, 0.25);
    EXPECT_EQ(stored(), expected);

    // A burst that starts with rows of values sends its rows of numbers in
    // the same (text) COPY.
    appender.beginCopy();
    appender.append({5, ++id, 0.75});
    expected.emplace_back(5, id, 0.75);
    appender.flush();
    for (int i = 0; i < 3; ++i) {
        BulkNumber row[3];
        row[0].integer = 5;
        row[1].integer = ++id;
        row[2].real = std::nextafter(id / 3.0, 0.0);
        appender.appendNumbers(row);
        expected.emplace_back(5, id, std::nextafter(id / 3.0, 0.0));
    }
    appender.endCopy();
    EXPECT_EQ(stored(), expected);
    appender.releaseStatements();
}

// A burst's COPY stores all or nothing: rows the server refuses are reported
// when it ends, and a cancelled one stores none; the connection goes on
// serving statements either way.
TEST_P(TableAppenders, ABurstThatFailsOrIsCancelledStoresNothing) {
    if (backend() != Backend::PostgreSQL)
        GTEST_SKIP() << "a COPY is PostgreSQL's";
    connection().execute(
        "ALTER TABLE ScenarioResults ADD CONSTRAINT SmallAreas CHECK (AreaID < 50)");
    TableAppender appender(connection(), "ScenarioResults", columns(), 1000);
    const auto write = [&](int count) {
        for (int i = 1; i <= count; ++i) {
            BulkNumber row[3];
            row[0].integer = 6;
            row[1].integer = i;
            row[2].real = 1.5;
            appender.appendNumbers(row);
            if (i % 20 == 0)
                appender.flush();
        }
    };
    appender.beginCopy();
    write(60);
    try {
        appender.endCopy();
        FAIL() << "rows against the table's check were stored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("smallareas", Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_TRUE(stored().empty());

    appender.beginCopy();
    write(40);
    appender.cancelCopy();
    EXPECT_EQ(appender.pendingRows(), 0);
    EXPECT_TRUE(stored().empty());
    appender.append({6, 1, 0.5});
    appender.flush();
    EXPECT_EQ(stored().size(), 1u);
}

// Rows of numbers reach every kind of numeric column exactly. On PostgreSQL
// they go in COPY's binary format only where a column takes the number as it
// is (smallint, integer, bigint, double precision); a single-precision
// column, or a whole number out of its column's range, goes as text, so that
// the server converts or refuses it as for any row, rather than receiving
// bytes cut to size.
TEST_P(TableAppenders, NumbersReachEveryKindOfNumericColumnExactly) {
    connection().execute("CREATE TABLE BulkKinds (S SMALLINT, W INTEGER, B BIGINT, "
                         "D DOUBLE PRECISION, F REAL)");
    const QList<TableAppender::Column> kinds = {{"S", FieldType::Integer},
                                                {"W", FieldType::Integer},
                                                {"B", FieldType::Integer},
                                                {"D", FieldType::Float}};
    const qint64 big = (qint64(1) << 53) + 1; // no double holds it
    const double sum = 0.1 + 0.2;
    {
        TableAppender appender(connection(), "BulkKinds", kinds, 10);
        BulkNumber row[4];
        row[0].integer = -32768;
        row[1].integer = std::numeric_limits<qint32>::min();
        row[2].integer = big;
        row[3].real = sum;
        appender.appendNumbers(row);
        row[0].integer = 32767;
        row[1].integer = std::numeric_limits<qint32>::max();
        row[2].integer = -big;
        row[3].real = -5e-324;
        appender.appendNumbers(row);
        appender.flush();
    }
    const RowSet rows =
        Statement(connection(), "SELECT S, W, B, D FROM BulkKinds ORDER BY S").open();
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.value(0, 0).toLongLong(), -32768);
    EXPECT_EQ(rows.value(0, 1).toLongLong(), std::numeric_limits<qint32>::min());
    EXPECT_EQ(rows.value(0, 2).toLongLong(), big);
    EXPECT_EQ(std::bit_cast<quint64>(rows.value(0, 3).toDouble()), std::bit_cast<quint64>(sum));
    EXPECT_EQ(rows.value(1, 0).toLongLong(), 32767);
    EXPECT_EQ(rows.value(1, 1).toLongLong(), std::numeric_limits<qint32>::max());
    EXPECT_EQ(rows.value(1, 2).toLongLong(), -big);
    EXPECT_EQ(std::bit_cast<quint64>(rows.value(1, 3).toDouble()), std::bit_cast<quint64>(-5e-324));

    // A single-precision column takes the double as the engine converts it.
    {
        TableAppender appender(connection(), "BulkKinds",
                               {{"S", FieldType::Integer}, {"F", FieldType::Float}}, 10);
        BulkNumber row[2];
        row[0].integer = 7;
        row[1].real = 0.5;
        appender.appendNumbers(row);
        appender.flush();
    }
    EXPECT_EQ(Statement(connection(), "SELECT F FROM BulkKinds WHERE S = 7").open().value(0, 0),
              QVariant(0.5));

    // A whole number beyond an INTEGER column: PostgreSQL refuses it with its
    // message (SQLite's INTEGER holds 64 bits).
    TableAppender appender(connection(), "BulkKinds", {{"W", FieldType::Integer}}, 10);
    BulkNumber beyond[1];
    beyond[0].integer = qint64(std::numeric_limits<qint32>::max()) + 1;
    appender.appendNumbers(beyond);
    if (backend() == Backend::PostgreSQL) {
        try {
            appender.flush();
            FAIL() << "a whole number beyond an INTEGER column was stored";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("range", Qt::CaseInsensitive))
                << e.message().toStdString();
        }
        EXPECT_EQ(
            Statement(connection(), "SELECT COUNT(*) FROM BulkKinds").open().value(0, 0).toInt(),
            3);
    } else {
        appender.flush();
        EXPECT_EQ(Statement(connection(), "SELECT W FROM BulkKinds WHERE S IS NULL")
                      .open()
                      .value(0, 0)
                      .toLongLong(),
                  qint64(std::numeric_limits<qint32>::max()) + 1);
    }
}

TEST_P(TableAppenders, NumbersOnlyForTablesOfNumbersAndOfTheirWidth) {
    BulkNumber row[3] = {{1}, {2}, {3}};
    TableAppender numbers(connection(), "ScenarioResults", columns(), 10);
    EXPECT_THROW(numbers.appendNumbers(std::span(row, 2)), Error);
    TableAppender texts(connection(), "Scenarios",
                        {{"ParentID", FieldType::Integer},
                         {"ScenarioName", FieldType::Text},
                         {"IsCalculated", FieldType::Boolean}});
    EXPECT_THROW(texts.appendNumbers(row), Error);
    EXPECT_EQ(numbers.pendingRows() + texts.pendingRows(), 0);
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(TableAppenders);

TEST(TableAppenderNames, OnlyPlainNamesAndAtLeastOneColumn) {
    Connection unopened;
    EXPECT_THROW(TableAppender(unopened, "Results; DROP TABLE Users", {{"A", FieldType::Integer}}),
                 Error);
    EXPECT_THROW(TableAppender(unopened, "ScenarioResults", {{"A)--", FieldType::Integer}}), Error);
    EXPECT_THROW(TableAppender(unopened, "ScenarioResults", {}), Error);
    EXPECT_EQ(
        TableAppender(unopened, "ScenarioResults", {{"A", FieldType::Integer}}, 0).bufferRows(), 1);
}

} // namespace

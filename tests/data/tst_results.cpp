// Result columns, cursors and engine errors on both backends.
#include "core/error.h"
#include "data/connection.h"
#include "data/statement.h"
#include "rowsettext.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

using fl::FieldType;
using fl::RowSet;
using fl::Statement;

// The ZoneAreas rows are stored as 3/12, 1/10, 3/11, sorted by neither column. Several tests read
// them without ORDER BY and expect exactly this order.
class Results : public fl::test::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        db().run("INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (3, 2, 'Highveld');"
                 "INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (1, 1, 'Zone_A');"
                 "INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (3, 12);"
                 "INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (1, 10);"
                 "INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (3, 11);");
    }
    // The first line holds the column names and the lines after it the rows, with values separated
    // by "|".
    QStringList text(const QString& sql) { return rowSetText(Statement(connection(), sql).open()); }
};

TEST_P(Results, NamesAreSpelledAsTheTextWritesThem) {
    // The result takes the letter case of the query, not of the schema, and drops the table name
    // in front. An alias replaces the name altogether.
    EXPECT_EQ(
        text("SELECT areas.areaid, AreaName AS Name, ZONEAREAS.zoneID FROM ZoneAreas INNER JOIN "
             "Areas ON ZoneAreas.AreaID = Areas.AreaID WHERE Areas.AreaID = 1")
            .first(),
        "areaid|Name|zoneID");
}

TEST_P(Results, SelectStarOfAJoinQualifiesTheSharedNames) {
    // The schema's spelling; the stored-order column of PostgreSQL is not shown.
    EXPECT_EQ(joined(text("SELECT * FROM ZoneAreas INNER JOIN Areas ON ZoneAreas.AreaID = "
                          "Areas.AreaID")),
              joined({"ZoneAreas.AreaID|ZoneID|Areas.AreaID|AreaTypeID|AreaName|ShowResults",
                      "3|12|3|2|Highveld|True", "1|10|1|1|Zone_A|True", "3|11|3|2|Highveld|True"}));
    // Here the result holds a single AreaID, so the plain name is clear enough and stays
    // unqualified.
    EXPECT_EQ(text("SELECT ZoneAreas.*, AreaName FROM ZoneAreas INNER JOIN Areas ON "
                   "ZoneAreas.AreaID = Areas.AreaID")
                  .first(),
              "AreaID|ZoneID|AreaName");
}

TEST_P(Results, LookupsIgnoreLetterCaseAndUnknownNamesAreErrors) {
    RowSet rows = Statement(connection(), "SELECT AreaID, ZoneID FROM ZoneAreas").open();
    // An opened row set already stands on its first row, 3/12, so a field can be read without
    // calling next().
    EXPECT_EQ(rows.field("ZONEID").toInt(), 12);
    EXPECT_EQ(rows.columnIndex("zoneid"), 1);
    // Asking for the index of an unknown column gives -1, whereas reading such a field throws.
    EXPECT_EQ(rows.columnIndex("AreaName"), -1);
    try {
        rows.field("AreaName");
        FAIL() << "no error";
    } catch (const fl::Error& e) {
        EXPECT_EQ(e.message(), "The result has no column \"AreaName\".");
    }
    for (; !rows.eof(); rows.next()) {
    }
    EXPECT_THROW(rows.field("AreaID"), fl::Error); // no current row
}

TEST_P(Results, ExpressionsAreTypedByTheirValues) {
    RowSet rows = Statement(connection(), "SELECT ZoneID * 2 AS Twice, ZoneID / 4.0 AS Quarter, "
                                          "'z' AS Letter FROM ZoneAreas")
                      .open();
    // ZoneID * 2 is no table column with a declared type, so its type comes from the value: whole
    // numbers are Int64. The first row has zone 12, which gives 24 and 12 / 4.0 = 3.0.
    EXPECT_EQ(rows.columns().at(0).type, FieldType::Int64);
    EXPECT_EQ(rows.columns().at(1).type, FieldType::Float);
    EXPECT_EQ(rows.columns().at(2).type, FieldType::Text);
    EXPECT_EQ(rows.field("Twice").variant(), QVariant(qlonglong(24)));
    EXPECT_EQ(rows.field("Quarter").toDouble(), 3.0);
}

TEST_P(Results, EngineErrorsCarryTheEnginesMessage) {
    // PostgreSQL folds unquoted names to lower case, so its message says nowhere where SQLite
    // repeats the spelling of the query.
    const char* expected = backend() == fl::Backend::SQLite ? "no such table: Nowhere"
                                                            : "relation \"nowhere\" does not exist";
    try {
        Statement(connection(), "SELECT * FROM Nowhere").open();
        FAIL() << "no error";
    } catch (const fl::DbError& e) {
        EXPECT_TRUE(e.message().contains(expected)) << e.message().toStdString();
    }
    const char* column = backend() == fl::Backend::SQLite
                             ? "no such column: Absent"
                             : "column \"absent\" of relation \"areas\" does not exist";
    // Created outside the try block: the unknown column has to be reported by execute(), not by
    // the constructor.
    Statement bad(connection(), "UPDATE Areas SET Absent = 1");
    try {
        bad.execute();
        FAIL() << "no error";
    } catch (const fl::DbError& e) {
        EXPECT_TRUE(e.message().contains(column)) << e.message().toStdString();
    }
}

TEST_P(Results, CursorReadsFrontToBack) {
    Statement statement(connection(),
                        "SELECT AreaID, ZoneID FROM ZoneAreas WHERE AreaID = :AreaID");
    statement.bind("AreaID", 3);
    fl::Cursor cursor = statement.openCursor();
    ASSERT_EQ(cursor.columns().size(), 2);
    EXPECT_EQ(cursor.columns().at(1).name, "ZoneID");
    // A plain table column keeps its declared type, Integer, unlike the computed columns above,
    // which are Int64.
    EXPECT_EQ(cursor.columns().at(1).type, FieldType::Integer);
    QList<QVariant> zones;
    // A cursor starts before the first row, so next() has to succeed before a value is read.
    while (cursor.next())
        zones.append(cursor.value(1));
    EXPECT_EQ(zones, (QList<QVariant>{12, 11}));
    // Once past the end the cursor stays there: next() keeps returning false and reading a value
    // throws.
    EXPECT_FALSE(cursor.next());
    EXPECT_THROW(cursor.value(0), fl::Error);
}

TEST_P(Results, StatementRunsAgainWhileACursorReads) {
    Statement statement(connection(), "SELECT ZoneID FROM ZoneAreas WHERE AreaID = :AreaID");
    statement.bind("AreaID", 3);
    fl::Cursor outer = statement.openCursor();
    ASSERT_TRUE(outer.next());
    // Binding a new value must not disturb the cursor already reading. It goes on with AreaID 3,
    // while the next run uses 1.
    statement.bind("AreaID", 1);
    EXPECT_EQ(statement.open().field(0).toInt(), 10); // its own run
    // Read only after the second run, to show that the outer cursor still stands on its first row,
    // 12.
    QList<QVariant> rest{outer.value(0)};
    while (outer.next())
        rest.append(outer.value(0));
    EXPECT_EQ(rest, (QList<QVariant>{12, 11}));
}

TEST_P(Results, CursorOverACrossTab) {
    Statement statement(connection(), "TRANSFORM Count(ZoneID) AS N SELECT AreaTypeID FROM Areas "
                                      "INNER JOIN ZoneAreas ON Areas.AreaID = ZoneAreas.AreaID "
                                      "GROUP BY AreaTypeID PIVOT AreaName");
    fl::Cursor cursor = statement.openCursor();
    // The row heading AreaTypeID comes first, then one column per area name in alphabetical order:
    // Highveld, Zone_A.
    ASSERT_EQ(cursor.columns().size(), 3);
    EXPECT_EQ(cursor.columns().at(1).name, "Highveld");
    EXPECT_EQ(cursor.columns().at(1).type, FieldType::Int64);
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.value(0), QVariant(1));
    // Area type 1 has no zones under Highveld. The empty cell is null, not a count of 0.
    EXPECT_FALSE(cursor.value(1).isValid());
    EXPECT_EQ(cursor.value(2), QVariant(qlonglong(1)));
    ASSERT_TRUE(cursor.next());
    // Highveld is linked to zones 12 and 11, hence 2.
    EXPECT_EQ(cursor.value(1), QVariant(qlonglong(2)));
    EXPECT_FALSE(cursor.next());
}

TEST_P(Results, PreparedStatementSurvivesAReconnection) {
    Statement statement(connection(), "SELECT Count(*) AS N FROM ZoneAreas");
    EXPECT_EQ(statement.open().field(0).toInt(), 3);
    // A prepared statement belongs to the connection it was made on, so after the reconnection the
    // same object has to be prepared anew before it can count again.
    connection().close();
    connection().open();
    EXPECT_EQ(statement.open().field(0).toInt(), 3);
}

TEST_P(Results, FirstIsTheFirstRowInStoredOrder) {
    // Keys and stored order disagree: the ZoneID of the first stored row wins.
    RowSet rows = Statement(connection(), "SELECT AreaID, First(ZoneID) AS FirstZone, "
                                          "Sum(ZoneID) AS Total FROM ZoneAreas GROUP BY AreaID "
                                          "ORDER BY AreaID")
                      .open();
    // Area 3 was stored with zone 12 before zone 11. First gives 12 where the smallest would be
    // 11, and the sum is 12 + 11 = 23.
    EXPECT_EQ(joined(rowSetText(rows)), joined({"AreaID|FirstZone|Total", "1|10|10", "3|12|23"}));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(Results);

} // namespace

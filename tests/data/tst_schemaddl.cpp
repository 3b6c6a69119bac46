// The schema's DDL on both backends: defaults, auto-numbers, stored-order
// columns, and the column types of PostgreSQL.
#include "core/error.h"
#include "data/schema.h"
#include "data/statement.h"
#include "rowsettext.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

using fl::Backend;
using fl::Statement;

// These tests check what the schema's DDL leaves in a real database by inserting a few rows or
// reading the catalogue, then comparing the answer with stated text or with the TableDef list.
// Tests on this fixture run once per backend, through the instantiation at the end, while the
// column-type test opens a PostgreSQL database of its own. Where the expected value is computed
// from the schema, a new table or index needs no change here.
class SchemaDdl : public fl::test::BackendTest {};

// Each INSERT leaves out the columns read back below, so their values can only come from the
// column defaults.
TEST_P(SchemaDdl, NewRowsTakeTheDefaults) {
    db().run("INSERT INTO Scenarios (ParentID, ScenarioName) VALUES (0, 'Base');"
             "INSERT INTO AltCropMixes (Description) VALUES ('New Mix');"
             "INSERT INTO Users (Username) VALUES ('ann');"
             "INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (1, 1, 'A');");
    // The first line of the text is the header. LastCalculated has no default, hence the null
    // beside the four booleans.
    EXPECT_EQ(joined(rowSetText(Statement(connection(), "SELECT HasChildren, IsCalculated, "
                                                        "CalcResults, ShowResults, LastCalculated "
                                                        "FROM Scenarios")
                                    .open())),
              joined({"HasChildren|IsCalculated|CalcResults|ShowResults|LastCalculated",
                      "False|False|True|True|<null>"}));
    EXPECT_EQ(Statement(connection(), "SELECT MixOK FROM AltCropMixes").open().field(0).toString(),
              "False");
    EXPECT_EQ(Statement(connection(), "SELECT Active FROM Users").open().field(0).toString(),
              "True");
    EXPECT_EQ(Statement(connection(), "SELECT ShowResults FROM Areas").open().field(0).toString(),
              "True");
}

TEST_P(SchemaDdl, NaturalKeysAreUnique) {
    db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (10, 'A');");
    // The name differs from the first row's, so only the repeated ZoneID 10 can make the insert
    // fail.
    EXPECT_THROW(db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (10, 'B');"), fl::DbError);
}

TEST_P(SchemaDdl, EveryTableAndIndexExists) {
    // Opening the SELECT runs it, so a table that was not created throws here.
    for (const fl::TableDef& table : fl::Schema::furrowline().tables())
        EXPECT_NO_THROW(Statement(connection(), "SELECT * FROM " + table.name).open())
            << table.name.toStdString();
    // The prefix keeps out the indexes a backend makes for keys by itself, such as
    // sqlite_autoindex names or PostgreSQL's names ending in _pkey.
    const QString indexes = backend() == Backend::SQLite
                                ? "SELECT name FROM sqlite_master WHERE type = 'index' AND name "
                                  "LIKE 'ix%'"
                                : "SELECT indexname FROM pg_indexes WHERE indexname LIKE 'ix%'";
    int expected = 0;
    for (const fl::TableDef& table : fl::Schema::furrowline().tables())
        expected += static_cast<int>(table.indexes.size());
    // Equality catches an index too many as well as one missing.
    EXPECT_EQ(Statement(connection(), indexes).open().recordCount(), expected);
}

TEST(SchemaDdlPostgreSQL, ColumnsFollowTheStorageConventions) {
    fl::test::TestDatabase database(Backend::PostgreSQL);
    // PostgreSQL folds unquoted names to lower case, so the names compared as strings here must be
    // written in lower case.
    Statement columns(database.connection(),
                      "SELECT table_name, column_name, data_type, character_maximum_length, "
                      "datetime_precision, is_identity FROM information_schema.columns WHERE "
                      "table_schema = 'public' AND ((table_name = 'scenarios' AND column_name IN "
                      "('scenarioid', 'lastchanged', 'description', "
                      "'scenarioname')) OR (table_name = 'cropmixes') OR (table_name = "
                      "'mevaporation' AND column_name IN ('jan', 'zoneid'))) ORDER BY "
                      "table_name, column_name");
    // A datetime precision of 3 means milliseconds are kept. CropMixes has no key of its own, so
    // its identity column is roworder, where Scenarios has scenarioid.
    EXPECT_EQ(
        joined(rowSetText(columns.open())),
        joined({"table_name|column_name|data_type|character_maximum_length|datetime_precision|"
                "is_identity",
                "cropmixes|agroeconid|integer|<null>|<null>|NO",
                "cropmixes|comment|character varying|50|<null>|NO",
                "cropmixes|cropid|integer|<null>|<null>|NO",
                "cropmixes|croppercentage|double precision|<null>|<null>|NO",
                "cropmixes|roworder|integer|<null>|<null>|YES",
                "mevaporation|jan|smallint|<null>|<null>|NO",
                "mevaporation|zoneid|integer|<null>|<null>|NO",
                "scenarios|description|text|<null>|<null>|NO",
                "scenarios|lastchanged|timestamp without time zone|<null>|3|NO",
                "scenarios|scenarioid|integer|<null>|<null>|YES",
                "scenarios|scenarioname|character varying|255|<null>|NO"}));
    // Only tables without a key of their own have the stored-order column.
    Statement rowOrder(database.connection(), "SELECT table_name FROM information_schema.columns "
                                              "WHERE column_name = 'roworder' ORDER BY table_name");
    QStringList expected{"table_name"};
    for (const fl::TableDef& table : fl::Schema::furrowline().tables())
        if (!table.hasOwnKey())
            expected.append(table.name.toLower());
    // Sorting starts after the first entry, because the header must stay on top.
    std::sort(expected.begin() + 1, expected.end());
    EXPECT_EQ(joined(rowSetText(rowOrder.open())), joined(expected));
}

// Without an instantiation googletest has no parameter to run the TEST_P bodies with.
FL_INSTANTIATE_ON_BOTH_BACKENDS(SchemaDdl);

} // namespace

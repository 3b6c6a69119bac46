// The translation of the program's dialect, text in and text out.
#include "core/error.h"
#include "data/sqldialect.h"

#include <gtest/gtest.h>

namespace {

using fl::Backend;

// Each case holds one text in the program's dialect with the exact text expected for SQLite and
// for PostgreSQL, and the parameterized test translates it for both. Cross-tabs become two queries
// and so have tests of their own, which read the parts of the result directly. The last tests
// cover parameter names and the reuse of a finished translation. No database is opened, so a
// change in spacing or line breaks of the output fails here even when the SQL means the same.
struct TranslationCase {
    const char* name;
    const char* sql;
    const char* sqlite;            ///< the text run on SQLite
    const char* postgresql;        ///< the text run on PostgreSQL
    // One list serves both backends. A case that leaves it out states that the text has no
    // placeholder at all, since an empty list joins to an empty string.
    const char* placeholders = ""; ///< the parameter of each "?", ","-separated
};

class Translation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(Translation, GivesTheBackendsText) {
    const TranslationCase c = GetParam();
    // Both backends share one test, so the message names the one whose text differs.
    for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const auto t = fl::SqlDialect(backend).translate(QString::fromUtf8(c.sql));
        // The std::string on the left makes this a comparison of characters; two plain char
        // pointers would be compared by address.
        EXPECT_EQ(t->main.sql.toStdString(), backend == Backend::SQLite ? c.sqlite : c.postgresql)
            << (backend == Backend::SQLite ? "SQLite" : "PostgreSQL");
        // The order matters, because values are matched to the question marks by position. A clock
        // call takes a place too: the GetDate case expects "GetDate(),LoginID" for its two marks.
        EXPECT_EQ(t->main.placeholders.join(',').toStdString(), c.placeholders);
    }
}

// SQLite orders by rowid for all tables; PostgreSQL uses the table's own key, or RowOrder where it
// has none. In StoredOrder the select list names Zones, then ZoneAreas, and Areas only occurs in
// the join, which gives Zones.ZoneID, ZoneAreas.RowOrder, Areas.AreaID. The SQLite text also
// flattens the nested join: ZoneAreas is joined ON 1, and both conditions move to the last join,
// where all three tables are known. An existing ORDER BY is kept and only extended, so it still
// decides first. Case names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, Translation,
    ::testing::Values(
        TranslationCase{"TrueFalse", "UPDATE Areas SET ShowResults = True WHERE AreaID = 1",
                        "UPDATE Areas SET ShowResults = 1 WHERE AreaID = 1",
                        "UPDATE Areas SET ShowResults = TRUE WHERE AreaID = 1"},
        // literals and comments pass through untouched
        TranslationCase{
            "QuotedTextStays",
            "UPDATE Zones SET ZoneName = 'True :x; GetDate()' -- :y\nWHERE ZoneID = :z;",
            "UPDATE Zones SET ZoneName = 'True :x; GetDate()' -- :y\nWHERE ZoneID = ?",
            "UPDATE Zones SET ZoneName = 'True :x; GetDate()' -- :y\nWHERE ZoneID = ?", "z"},
        TranslationCase{"TrailingSemicolons", "DELETE FROM Zones WHERE ZoneID = :ZoneID ; ;",
                        "DELETE FROM Zones WHERE ZoneID = ?", "DELETE FROM Zones WHERE ZoneID = ?",
                        "ZoneID"},
        TranslationCase{"GetDateIsTheClockParameter",
                        "UPDATE Logins SET TimeEnd = GetDate() WHERE (LoginID = :LoginID)",
                        "UPDATE Logins SET TimeEnd = ? WHERE (LoginID = ?)",
                        "UPDATE Logins SET TimeEnd = ? WHERE (LoginID = ?)", "GetDate(),LoginID"},
        // a parameter used twice is bound twice
        TranslationCase{"RepeatedParameter",
                        "DELETE FROM Areas WHERE AreaID = :Id OR AreaTypeID = :id",
                        "DELETE FROM Areas WHERE AreaID = ? OR AreaTypeID = ?",
                        "DELETE FROM Areas WHERE AreaID = ? OR AreaTypeID = ?", "Id,id"},
        TranslationCase{"DeleteStarFrom", "DELETE * FROM AltCropMixDetails WHERE MixID = 3",
                        "DELETE FROM AltCropMixDetails WHERE MixID = 3",
                        "DELETE FROM AltCropMixDetails WHERE MixID = 3"},
        // SQLite compares date-times and booleans in their normal form
        TranslationCase{"ConditionsOnSQLite",
                        "SELECT ScenarioID FROM Scenarios WHERE LastChanged > :When And "
                        "ShowResults = True",
                        "SELECT ScenarioID FROM Scenarios WHERE strftime('%Y-%m-%d %H:%M:%f', "
                        "LastChanged) > ? And fl_bool(ShowResults) = 1\nORDER BY Scenarios.rowid",
                        "SELECT ScenarioID FROM Scenarios WHERE LastChanged > ? And ShowResults = "
                        "TRUE\nORDER BY Scenarios.ScenarioID",
                        "When"},
        // stored order: tables as their columns first appear, then the rest
        TranslationCase{
            "StoredOrder",
            "SELECT Zones.ZoneName, ZoneAreas.AreaID FROM Areas INNER JOIN (ZoneAreas "
            "INNER JOIN Zones ON ZoneAreas.ZoneID = Zones.ZoneID) ON Areas.AreaID = "
            "ZoneAreas.AreaID",
            "SELECT Zones.ZoneName, ZoneAreas.AreaID FROM Areas INNER JOIN ZoneAreas "
            "ON 1 INNER JOIN Zones ON (ZoneAreas.ZoneID = Zones.ZoneID) AND "
            "(Areas.AreaID = ZoneAreas.AreaID)\nORDER BY Zones.rowid, ZoneAreas.rowid, "
            "Areas.rowid",
            "SELECT Zones.ZoneName, ZoneAreas.AreaID FROM Areas INNER JOIN (ZoneAreas "
            "INNER JOIN Zones ON ZoneAreas.ZoneID = Zones.ZoneID) ON Areas.AreaID = "
            "ZoneAreas.AreaID\nORDER BY Zones.ZoneID, ZoneAreas.RowOrder, Areas.AreaID"},
        TranslationCase{"StoredOrderByAlias", "SELECT z.ZoneName FROM Zones AS z",
                        "SELECT z.ZoneName FROM Zones AS z\nORDER BY z.rowid",
                        "SELECT z.ZoneName FROM Zones AS z\nORDER BY z.ZoneID"},
        TranslationCase{"TiesOfAnOrderBy", "SELECT * FROM CropMixes ORDER BY AgroEconID DESC",
                        "SELECT * FROM CropMixes ORDER BY AgroEconID DESC, CropMixes.rowid",
                        "SELECT * FROM CropMixes ORDER BY AgroEconID DESC, CropMixes.RowOrder"},
        // queries with an order of their own, and tables the schema lacks
        TranslationCase{"DistinctKeepsItsOrder", "SELECT DISTINCT AgroEconID FROM CropMixes",
                        "SELECT DISTINCT AgroEconID FROM CropMixes",
                        "SELECT DISTINCT AgroEconID FROM CropMixes"},
        TranslationCase{
            "GroupByKeepsItsOrder",
            "SELECT AgroEconID, Sum(CropPercentage) FROM CropMixes GROUP BY AgroEconID",
            "SELECT AgroEconID, Sum(CropPercentage) FROM CropMixes GROUP BY AgroEconID",
            "SELECT AgroEconID, Sum(CropPercentage) FROM CropMixes GROUP BY AgroEconID"},
        TranslationCase{"AggregateKeepsItsOrder", "SELECT Count(*) FROM CropMixes",
                        "SELECT Count(*) FROM CropMixes", "SELECT Count(*) FROM CropMixes"},
        TranslationCase{"UnknownTable", "SELECT name FROM sqlite_master",
                        "SELECT name FROM sqlite_master", "SELECT name FROM sqlite_master"},
        TranslationCase{"UnionIsPassedThrough",
                        "SELECT ZoneID FROM Zones UNION SELECT ZoneID FROM ZoneAreas",
                        "SELECT ZoneID FROM Zones UNION SELECT ZoneID FROM ZoneAreas",
                        "SELECT ZoneID FROM Zones UNION SELECT ZoneID FROM ZoneAreas"},
        // First(): the value of the group's first row in stored order
        TranslationCase{"First",
                        "SELECT AgroEconID, First(CropID) AS C FROM CropMixes GROUP BY AgroEconID",
                        "SELECT AgroEconID, fl_first(CropID, CropMixes.rowid) AS C FROM CropMixes "
                        "GROUP BY AgroEconID",
                        "SELECT AgroEconID, (array_agg(CropID ORDER BY CropMixes.RowOrder))[1] AS "
                        "C FROM CropMixes GROUP BY AgroEconID"},
        // Access names in brackets; PostgreSQL folds unquoted names
        TranslationCase{"BracketedNames", "SELECT [ZoneName] FROM [Zones] WHERE [ZoneID] = 1",
                        "SELECT \"ZoneName\" FROM \"Zones\" WHERE \"ZoneID\" = 1\nORDER BY "
                        "Zones.rowid",
                        "SELECT ZoneName FROM Zones WHERE ZoneID = 1\nORDER BY Zones.ZoneID"}),
    [](const ::testing::TestParamInfo<TranslationCase>& info) { return info.param.name; });

// One TRANSFORM text yields two queries: the main one lists the rows, and the cell one gives a
// value for each pair of row key and pivot value.
TEST(TranslationOfCrossTabs, AreARowQueryAndACellQuery) {
    const auto t = fl::SqlDialect(Backend::PostgreSQL)
                       .translate("TRANSFORM Sum(CropPercentage) AS P SELECT CropID FROM CropMixes "
                                  "WHERE AgroEconID < :Max GROUP BY CropID PIVOT AgroEconID;");
    EXPECT_EQ(t->kind, fl::TranslatedSql::Kind::CrossTab);
    // CropID stands in both the select list and the GROUP BY, and the row query returns it twice.
    // The cell query starts with the same key, so a cell can be matched to its row.
    EXPECT_EQ(t->main.sql.toStdString(), "SELECT CropID, CropID\nFROM CropMixes\nWHERE "
                                         "AgroEconID < ?\nGROUP BY CropID");
    // Grouping by the key and the pivot leaves one line per cell. Two CropMixes rows of 20 and 2.5
    // for the same crop and region would come back as a single 22.5.
    EXPECT_EQ(t->cells.sql.toStdString(), "SELECT CropID, AgroEconID, Sum(CropPercentage)\nFROM "
                                          "CropMixes\nWHERE AgroEconID < ?\nGROUP BY CropID, "
                                          "AgroEconID");
    // The WHERE clause is copied into both queries, so the cell query carries its own placeholder
    // for Max.
    EXPECT_EQ(t->cells.placeholders, QStringList{"Max"});
    // The types follow the columns behind the expressions: CropPercentage holds fractions and
    // AgroEconID whole numbers.
    EXPECT_EQ(t->aggregate.type, fl::FieldType::Float);
    EXPECT_EQ(t->pivot.type, fl::FieldType::Integer);
}

TEST(TranslationOfCrossTabs, RefusesWhatItCannotPivot) {
    const fl::SqlDialect dialect(Backend::SQLite);
    // Without a GROUP BY there is no key to tell the rows of the table apart.
    EXPECT_THROW(dialect.translate("TRANSFORM Sum(CropPercentage) SELECT CropID FROM CropMixes "
                                   "PIVOT AgroEconID"),
                 fl::Error); // no GROUP BY
    // This text has its GROUP BY, so what is refused is the fixed list of pivot columns.
    EXPECT_THROW(dialect.translate("TRANSFORM Sum(CropPercentage) SELECT CropID FROM CropMixes "
                                   "GROUP BY CropID PIVOT AgroEconID IN (1, 2)"),
                 fl::Error);
}

// Names are listed once, without regard to case, in the spelling met first. The text has four
// places to fill, UserID, GetDate(), LoginID and userid, but only two names for a caller to bind:
// the clock call is not among them.
TEST(TranslationParameters, AreNamedInOrderOfFirstUse) {
    const auto t = fl::SqlDialect(Backend::SQLite)
                       .translate("SELECT * FROM Logins WHERE UserID = :UserID AND TimeStart > "
                                  "GetDate() AND (LoginID = :LoginID OR UserID = :userid)");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(t->parameterNames, (QStringList{"UserID", "LoginID"}));
}

TEST(TranslationCache, TranslatesEachTextOnce) {
    const fl::SqlDialect dialect(Backend::SQLite);
    const auto first = dialect.translate("SELECT * FROM Zones");
    // Equal pointers show that the second call returned the stored translation instead of building
    // an equal one. Holding the first result keeps its address from being reused, which could
    // otherwise make two separate objects look the same.
    EXPECT_EQ(dialect.translate("SELECT * FROM Zones").get(), first.get());
}

} // namespace

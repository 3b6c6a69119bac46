// A per-row query without its WHERE clause, found by the tokenizer however
// the text is wrapped, and a re-wrapped text loading the same rows on both
// backends; the one splitter of ";"-separated field lists.
#include "core/error.h"
#include "data/fieldnames.h"
#include "data/sqltexts.h"
#include "data/sqltokenizer.h"
#include "data/statement.h"
#include "support/testdatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Checks withoutWhereClause() first as text against text, then by what the shortened statements
// load. The fixed cases compare the exact result, spaces included, and two further texts must be
// refused. RewrappedQuery takes real per-row queries, removes the clause from the original and
// from a one-line copy, and compares the rows from the database. The last test covers
// splitFieldNames(), which needs no database.
struct WhereCase {
    const char* name;
    const char* sql;
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and prints the case name in its reports
// instead of the bytes of the struct.
void PrintTo(const WhereCase& c, std::ostream* out) {
    *out << c.name;
}

class WithoutWhere : public ::testing::TestWithParam<WhereCase> {};

TEST_P(WithoutWhere, DropsTheStatementsOwnClause) {
    const WhereCase c = GetParam();
    EXPECT_EQ(fl::withoutWhereClause(QString::fromUtf8(c.sql)).toStdString(), c.expected);
}

// The cases fix what happens around the cut. White space before the clause goes when nothing
// follows, but one space stays before ";" or ORDER BY. In the last case WHERE also stands in a
// quoted text, a subquery and a comment; only the final one belongs to the statement and is
// removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutWhere,
    ::testing::Values(
        WhereCase{"OnItsOwnLine", "SELECT A\nFROM T\nWHERE\n  A = :A", "SELECT A\nFROM T"},
        WhereCase{"OnOneLine", "SELECT A FROM T WHERE A = :A;", "SELECT A FROM T ;"},
        WhereCase{"LowerCase", "select a from t where (a = :a)", "select a from t"},
        WhereCase{"OrderStays", "SELECT A FROM T WHERE A = :A ORDER BY A",
                  "SELECT A FROM T ORDER BY A"},
        WhereCase{"SubqueryAndTextLeftAlone",
                  "SELECT A, 'x\nWHERE y' AS B FROM (SELECT A FROM T WHERE A > 0) AS S "
                  "-- WHERE\nWHERE A = :A",
                  "SELECT A, 'x\nWHERE y' AS B FROM (SELECT A FROM T WHERE A > 0) AS S "
                  "-- WHERE"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no clause there is nothing to drop, and in a UNION each SELECT has its own, so both raise
// an error instead of returning a text.
TEST(WithoutWhereRefuses, ATextWithoutOrWithTwoClauses) {
    EXPECT_THROW(fl::withoutWhereClause("SELECT A FROM T"), fl::Error);
    EXPECT_THROW(fl::withoutWhereClause("SELECT A FROM T WHERE A = 1 UNION SELECT A FROM U "
                                        "WHERE A = 2"),
                 fl::Error);
}

/// The text as another editor might wrap it: one line, single spaces.
QString rewrapped(const QString& sql) {
    // Fits only texts without "--" comments: once the lines are joined, the rest of the statement
    // would belong to the comment.
    return QString(sql).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

class RewrappedQuery : public fl::test::BackendTest {
protected:
    QStringList rows(const QString& sql) {
        // No parameter is bound, so the dropped clause must have taken the query's parameters with
        // it.
        fl::RowSet result = fl::Statement(connection(), sql).open();
        QStringList lines;
        for (result.first(); !result.eof(); result.next()) {
            QStringList values;
            for (int c = 0; c < result.columns().size(); ++c)
                values << result.field(c).variant().toString();
            lines << values.join(',');
        }
        return lines;
    }
};

TEST_P(RewrappedQuery, LoadsTheSameRows) {
    db().run("INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (1, 'Grain');"
             "INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (2, 'Fruit');"
             "INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) "
             "VALUES (7, 2, 1500.5);"
             "INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) "
             "VALUES (7, 1, 320);"
             "INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) "
             "VALUES (8, 1, 410);"
             "INSERT INTO MEvaporation (ZoneID, Jan, Annual) VALUES (3, 120, 900);"
             "INSERT INTO MEvaporation (ZoneID, Jan, Annual) VALUES (1, 80, 700);");
    for (const QString& perRow : {fl::sql::qryCropEcon_A_E, fl::sql::qryMEvap_Z}) {
        const QString wrapped = rewrapped(perRow);
        ASSERT_FALSE(wrapped.contains('\n'));
        const QStringList expected = rows(fl::withoutWhereClause(perRow));
        // At least two rows are required, as two empty results would also be equal.
        EXPECT_GE(expected.size(), 2);
        // The lists are compared in order, so a lost or changed ORDER BY can show up here too.
        EXPECT_EQ(rows(fl::withoutWhereClause(wrapped)), expected) << wrapped.toStdString();
    }
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(RewrappedQuery);

TEST(SplitFieldNames, TrimsAndDropsBlankParts) {
    // Splitting at ";" gives two names with spaces around them and three blank parts; the names
    // are trimmed and the blanks dropped, leaving two entries.
    EXPECT_EQ(fl::splitFieldNames(" ParentID ; CalcResults;; ;"),
              (QStringList{"ParentID", "CalcResults"}));
    EXPECT_EQ(fl::splitFieldNames("MixID"), QStringList{"MixID"});
    EXPECT_TRUE(fl::splitFieldNames(" ; ").isEmpty());
}

} // namespace

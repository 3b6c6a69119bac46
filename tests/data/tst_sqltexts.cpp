// Every SQL text of the program, run on both backends against the small
// basin of tests/fixtures/engine/basin.sql, with the answers stated here.
#include "core/error.h"
#include "data/schema.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "rowsettext.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using fl::Backend;
using fl::FieldType;
using fl::Statement;

// A table of cases pairs each query text with its parameters and the exact rows it must return
// from the basin fixture. The first suite runs each case on each backend in a fresh database,
// binding the values, opening the statement twice and comparing header and rows as text. The
// second suite covers what such a table can't show: statements that change rows, the clock, column
// types and the check on names put into a text. The expected rows depend on the order in which
// basin.sql inserts its data, so reordering that file changes answers here.
struct SqlCase {
    const char* name;
    QString sql;
    // Bound by name, so the order of the pairs is free. The list is empty for a query without
    // parameters.
    QList<QPair<QString, QVariant>> parameters;
    // The header is stated even where no row is expected, so an empty result still has its column
    // names checked.
    QStringList expected;  ///< header, then the rows in the order the query gives them
    bool anyOrder = false; ///< DISTINCT: the rows as a set
};

// Gives the month columns of a result row whose months are all equal. The Annual value next to it
// is their sum: twelve("1.25") goes with 15, and twelve("0.5") with 6.
const QString twelve(const char* value) {
    QStringList months;
    for (int i = 0; i < 12; ++i)
        months.append(QString::fromLatin1(value));
    return months.join('|');
}

// The list is built anew on each call, and a case is known to the tests by its position in it. The
// cases must therefore come in the same order every time.
QList<SqlCase> queryCases() {
    namespace sql = fl::sql;
    // Used in the headers of all queries with month columns, which puts those columns in the order
    // of monthNames().
    const QString months = fl::monthNames().join('|');
    // Some answers can be traced from one case to another. In qryCropMixes region 1 has crop 1
    // twice, with 20 and 2.5, and qryXCropM shows them as Maize 22.5 under Highveld. Scenario 2
    // lists mix 3 before mix 1 for region 1, so qryRCM_S_A_E gives the crop of mix 3 first. In
    // qryResults_AT scenarios 1 and 9 are both called Base, and the Annual cross-tab keeps them as
    // two rows, 15 and 3, instead of adding them to 18. A column name gets its table as prefix
    // where two joined tables share it, as in Zones.ZoneID.
    return {
        {"qryZones_irrigation",
         sql::irrigation::qryZones,
         {},
         {"AgroEconRegion|ZoneName|Country|Description|Irrig_ha",
          "Highveld|Zone A|ZAF|north bank|1000", "Highveld|Zone B|ZAF|south bank|0",
          "Lowveld|Zone C|LSO|it's hilly|500", "Unallocated|Zone X|ZAF|outside|100"}},
        {"qryZoneEvap",
         sql::qryZoneEvap,
         {},
         {"Zones.ZoneID|ZoneName|Country|Description|MEvaporation.ZoneID|" + months + "|Annual",
          "10|Zone A|ZAF|north bank|10|200|170|150|110|80|60|70|100|140|180|190|205|1655",
          "20|Zone C|LSO|it's hilly|20|210|180|160|120|90|70|80|110|150|190|200|215|1775",
          "999|Zone X|ZAF|outside|999|1|2|3|4|5|6|7|8|9|10|11|12|78"}},
        {"qryZoneRain",
         sql::qryZoneRain,
         {},
         {"Zones.ZoneID|ZoneName|Country|Description|MPrecipitation.ZoneID|" + months + "|Annual",
          "10|Zone A|ZAF|north bank|10|100|90|80|40|10|5|0|5|20|60|80|300|790",
          "20|Zone C|LSO|it's hilly|20|120|100|90|50|20|10|5|10|30|70|90|110|705"}},
        {"qryCropFactors_AZ",
         sql::qryCropFactors_AZ,
         {{"AgroEconID", 1}},
         {"AgroEconID|CropFactors.CropID|CropTypes.CropID|CropName|" + months + "|LFPerc|PIA",
          "1|3|3|Lucerne|0.9|0.9|0.85|0.8|0.7|0.6|0.6|0.7|0.8|0.85|0.9|0.9|12.5|40",
          "1|1|1|Maize|0.8|0.85|0.7|0.5|0.3|0.2|0.2|0.3|0.4|0.55|0.7|0.75|10|30"}},
        // rows by crop name, a column per region in code point order ("bushveld"
        // after "Unallocated"), region 999 included, sums, empty cells
        {"qryXCropM",
         sql::qryXCropM,
         {},
         {"CropName|Highveld|Lowveld|Unallocated|bushveld", "Citrus|5|<null>|<null>|<null>",
          "Lucerne|30|60|<null>|<null>", "Maize|22.5|40|50|<null>", "Wheat|10|<null>|<null>|15"}},
        {"qryMixes_OK_true",
         sql::qryMixes_OK,
         {{"MixOK", true}},
         {"MixID|Description|MixOK", "3|Beans|True", "1|Sorghum-Soya|True"}},
        {"qryMixes_OK_false",
         sql::qryMixes_OK,
         {{"MixOK", false}},
         {"MixID|Description|MixOK", "2|Vegetables|False"}},
        {"qryMapAreas",
         sql::qryMapAreas,
         {},
         {"AreaTypeID|AreaType", "1|Zones", "2|Regions", "3|Catchments"}},
        {"qryResultAreas",
         sql::qryResultAreas,
         {},
         {"AreaTypeID|AreaType", "1|Zones", "2|Regions", "3|Catchments"}},
        // stored order, not key order
        {"qrySCropC_SID",
         sql::qrySCropC_SID,
         {{"ScenarioID", 2}},
         {"AgroEconID|ScenarioID|MixID|ReplacePercentage|ReplaceEnterprise", "1|2|3|50|1",
          "2|2|1|10|1", "1|2|1|30|1"}},
        // the change to a method that does not exist is not returned
        {"qrySMethodC_SID",
         sql::qrySMethodC_SID,
         {{"ScenarioID", 2}},
         {"AgroEconID|ScenarioID|OldMethodID|ReplacePercentage|NewMethodID|NewEfficiency",
          "1|2|1|30|3|90"}},
        // three-valued date logic: 2 is changed 1 ms after its calculation, 5
        // has no change date, 6 has equal dates, 7 takes no part
        {"qrySRecalc",
         sql::qrySRecalc,
         {},
         {"ScenarioID|ScenarioName|IsCalculated|CalcResults|LastCalculated|LastChanged",
          "2|Drip 30%|True|True|2024-03-01 12:00:00.499|2024-03-01 12:00:00.500",
          "3|Never calculated|False|True|<null>|2024-02-01 08:00:00.000"}},
        {"qrySHasResults",
         sql::qrySHasResults,
         {},
         {"ScenarioID|ScenarioName|ShowResults|IsCalculated|CalcResults|LastCalculated|LastChanged",
          "1|Base|True|True|True|2024-01-02 10:00:00.000|2024-01-01 10:00:00.000",
          "8|Current, hidden|False|True|True|2024-01-07 09:00:00.000|2024-01-01 09:00:00.000"}},
        {"qrySWithMixChanges",
         sql::qrySWithMixChanges,
         {{"MixID", 1}},
         {"MixID|ScenarioCropChanges.ScenarioID|Scenarios.ScenarioID|LastChanged",
          "1|2|2|2024-03-01 12:00:00.500", "1|3|3|2024-02-01 08:00:00.000"},
         true},
        // crops without an enterprise row drop out; CropMixes stored order
        {"qryCropMixes",
         sql::qryCropMixes,
         {},
         {"AgroEconID|CropID|CropPercentage|EnterpriseID", "1|2|10|1", "2|1|40|1", "1|1|20|1",
          "1|3|30|2", "999|1|50|1", "2|3|60|2", "1|1|2.5|1", "3|2|15|1"}},
        {"qryCropEcon_A_E",
         sql::qryCropEcon_A_E,
         {{"AgroEconID", 1}, {"EnterpriseID", 2}},
         {"AgroEconID|EnterpriseID|GrossMargin_ha", "1|2|8000.5"}},
        {"qryCropEcon_A_E_none",
         sql::qryCropEcon_A_E,
         {{"AgroEconID", 2}, {"EnterpriseID", 2}},
         {"AgroEconID|EnterpriseID|GrossMargin_ha"}},
        {"qryC2R_A_E",
         sql::qryC2R_A_E,
         {{"AgroEconID", 1}, {"EnterpriseID", 1}},
         {"AgroEconID|CropID|CropPercentage|EnterpriseID", "1|2|10|1", "1|1|20|1", "1|1|2.5|1"}},
        // ScenarioCropChanges stored order, then AltCropMixDetails stored order
        {"qryRCM_S_A_E",
         sql::qryRCM_S_A_E,
         {{"ScenarioID", 2}, {"AgroEconID", 1}, {"EnterpriseID", 1}},
         {"ScenarioID|AgroEconID|MixID|ReplaceEnterprise|CropID|CropPercentage", "2|1|3|1|1|100",
          "2|1|1|1|5|40", "2|1|1|1|4|60"}},
        {"qryGM_C_A",
         sql::qryGM_C_A,
         {{"CropID", 3}, {"AgroEconID", 1}},
         {"CropID|AgroEconID|CropName|CropEnterpriseID|GrossMargin_ha", "3|1|Lucerne|2|8000.5"}},
        {"qryGM_C_A_no_enterprise",
         sql::qryGM_C_A,
         {{"CropID", 6}, {"AgroEconID", 1}},
         {"CropID|AgroEconID|CropName|CropEnterpriseID|GrossMargin_ha"}},
        {"qryMethodMixes",
         sql::qryMethodMixes,
         {},
         {"AgroEconID|MethodID|MethodPercentage|Efficiency", "1|2|50|75", "2|3|100|90",
          "1|1|50|60"}},
        {"qryZones_scenarios",
         sql::scenarios::qryZones,
         {},
         {"ZoneID|Country|AgroEconID|RSArea|ScreenedArea|Demand", "10|ZAF|1|900|1000|5.5",
          "11|ZAF|1|10|0|0", "20|LSO|2|480|500|2.25"}},
        {"qryMEvap_Z",
         sql::qryMEvap_Z,
         {{"ZoneID", 10}},
         {"ZoneID|" + months + "|Annual", "10|200|170|150|110|80|60|70|100|140|180|190|205|1655"}},
        {"qryMPrecip_Z",
         sql::qryMPrecip_Z,
         {{"ZoneID", 20}},
         {"ZoneID|" + months + "|Annual", "20|120|100|90|50|20|10|5|10|30|70|90|110|705"}},
        {"qryMPrecip_Z_none",
         sql::qryMPrecip_Z,
         {{"ZoneID", 999}},
         {"ZoneID|" + months + "|Annual"}},
        {"qryCropInfo_C_A",
         sql::qryCropInfo_C_A,
         {{"CropID", 1}, {"AgroEconID", 1}},
         {"CropID|AgroEconID|" + months + "|LFPerc|PIA",
          "1|1|0.8|0.85|0.7|0.5|0.3|0.2|0.2|0.3|0.4|0.55|0.7|0.75|10|30"}},
        // ZoneAreas stored order; the zone that Zones lacks drops out
        {"qryAreaZones_A", sql::qryAreaZones_A, {{"AreaID", 3}}, {"AreaID|ZoneID", "3|11", "3|10"}},
        // ties of ORDER BY ScenarioID come in the tables' stored order
        {"qryResults_AT",
         sql::qryResults_AT,
         {{"AreaTypeID", 2}},
         {"ScenarioID|Scenario|AreaID|AreaName|Annual|UnitDem_m3ha|GrossMargin_dm3|GrossMargin_Rk",
          "1|Base|3|Highveld|15|10000|400|6000", "1|Base|5|North_East|6|2000|50|300",
          "2|Drip 30%|3|Highveld|12|8000|450|5400", "9|Base|3|Highveld|3|2000|50|150"}},
        // one row per scenario (two named Base), one column per shown area
        // with results, empty where a scenario has no row
        {"xtabResults_Annual",
         sql::xtabResults("Annual"),
         {{"AreaTypeID", 2}},
         {"Scenario|Highveld|North_East", "Base|15|6", "Drip 30%|12|<null>", "Base|3|<null>"}},
        {"xtabResults_GrossMargin_Rk",
         sql::xtabResults("GrossMargin_Rk"),
         {{"AreaTypeID", 1}},
         {"Scenario|Zone_A", "Base|4800"}},
        {"xtabResults_no_areas",
         sql::xtabResults("UnitDem_m3ha"),
         {{"AreaTypeID", 3}},
         {"Scenario"}},
        // hidden scenarios and areas are shown; ScenarioResults stored order
        {"qryResultsDetail_S_AT",
         sql::qryResultsDetail_S_AT,
         {{"ScenarioID", 1}, {"AreaTypeID", 2}},
         {"ScenarioID|AreaTypeID|ShowResults|AreaName|" + months +
              "|Annual|UnitDem_m3ha|GrossMargin_Rk|GrossMargin_dm3",
          "1|2|True|North_East|" + twelve("0.5") + "|6|2000|300|50",
          "1|2|True|Highveld|" + twelve("1.25") + "|15|10000|6000|400",
          "1|2|True|Lowveld|" + twelve("1") + "|12|24000|1200|100"}},
        {"qryAreas_T",
         sql::qryAreas_T,
         {{"AreaTypeID", 2}},
         {"AreaID|AreaTypeID|AreaName|ShowResults", "6|2|Empty|True", "3|2|Highveld|True",
          "4|2|Lowveld|False", "5|2|North_East|True"}},
        {"loginAdministrators",
         sql::loginAdministrators,
         {},
         {"UserID|UserRoleID|UserRoleCode|Firstname|Lastname|Initials|Username|Password|Active"}},
        // the clock stands at 2024-06-01, after the stored login
        {"loginNewLogin", sql::loginNewLogin, {}, {"LoginID|UserID|TimeStart|Version"}},
    };
}

struct Run {
    Backend backend;
    SqlCase sqlCase;
};

// The parameter is the backend and the position of a case in queryCases(). Each test gets a
// database of its own, so no case depends on what another did.
class SqlTexts : public ::testing::TestWithParam<std::tuple<Backend, int>> {
protected:
    void SetUp() override {
        m_db = std::make_unique<fl::test::TestDatabase>(std::get<0>(GetParam()));
        m_db->runFile("engine/basin.sql");
        // A fixed clock gives texts that use GetDate() the same answer on any day. It is later
        // than the stored login, which is why loginNewLogin expects no rows.
        m_db->connection().setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(9, 0)); });
    }
    std::unique_ptr<fl::test::TestDatabase> m_db;
};

TEST_P(SqlTexts, GiveTheStatedRows) {
    // Copied, because the list returned by queryCases() is gone at the end of this statement and a
    // reference into it would dangle.
    const SqlCase c = queryCases().at(std::get<1>(GetParam()));
    Statement statement(m_db->connection(), c.sql);
    for (const auto& [name, value] : c.parameters)
        statement.bind(name, value);
    QStringList actual = rowSetText(statement.open());
    QStringList expected = c.expected;
    // DISTINCT promises no order, so both sides are sorted alike. The header at the front is left
    // out of the sort; otherwise it could end up among the rows.
    if (c.anyOrder) {
        std::sort(actual.begin() + 1, actual.end());
        std::sort(expected.begin() + 1, expected.end());
    }
    EXPECT_EQ(joined(actual), joined(expected));
    // Opened again with the same values, the prepared statement gives the same.
    QStringList again = rowSetText(statement.open());
    // The second run may return its rows in another order than the first, so it is sorted too
    // before it meets the sorted first result.
    if (c.anyOrder)
        std::sort(again.begin() + 1, again.end());
    EXPECT_EQ(joined(again), joined(actual));
}

// Range leaves out its end, so the positions run from 0 to size - 1. With two backends this makes
// twice as many tests as there are cases, and a case added to the list is picked up without a
// change here.
INSTANTIATE_TEST_SUITE_P(
    Fixture, SqlTexts,
    ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                       ::testing::Range(0, static_cast<int>(queryCases().size()))),
    [](const ::testing::TestParamInfo<std::tuple<Backend, int>>& info) {
        // Gives names such as qryXCropM_SQLite. Googletest wants them unique and made of letters,
        // digits and underscores, so a second case for the same query needs a suffix of its own,
        // like qryCropEcon_A_E_none.
        return std::string(queryCases().at(std::get<1>(info.param)).name) + "_" +
               (std::get<0>(info.param) == Backend::SQLite ? "SQLite" : "PostgreSQL");
    });

// The texts that change rows, and the column types of the queries.
class SqlTextChanges : public fl::test::BackendTest {
protected:
    // The override replaces the base's setup, so that is called first, before db() is used to load
    // the fixture. No clock is set here; a test that depends on the time sets one itself.
    void SetUp() override {
        BackendTest::SetUp();
        db().runFile("engine/basin.sql");
    }
    // Counts the rows returned, so it wants a query that lists them. A Count(*) query would give 1
    // whatever its value.
    int count(const QString& sql) { return Statement(connection(), sql).open().recordCount(); }
};

TEST_P(SqlTextChanges, DeleteCommandsRemoveOneScenariosChanges) {
    Statement crop(connection(), fl::sql::cmdDelCropC);
    crop.bind("ScenarioID", 2);
    // These are the three rows that the qrySCropC_SID case lists for scenario 2.
    EXPECT_EQ(crop.execute(), 3);
    Statement method(connection(), fl::sql::cmdDelMethodC);
    method.bind("ScenarioID", 2);
    // Two rows go although qrySMethodC_SID returns only one for this scenario: the delete also
    // reaches the change whose new method does not exist.
    EXPECT_EQ(method.execute(), 2);
    // The row left belongs to scenario 3, which the qrySWithMixChanges case shows with mix 1. It
    // proves that the delete was limited to one scenario.
    EXPECT_EQ(count("SELECT * FROM ScenarioCropChanges"), 1);
    EXPECT_EQ(count("SELECT * FROM ScenarioMethodChanges"), 1);
}

TEST_P(SqlTextChanges, DeleteScenarioResultsTakesTheNumberInItsText) {
    // The number is written into the text itself, so there is nothing to bind before execute().
    EXPECT_EQ(fl::sql::deleteScenarioResults(8),
              "DELETE FROM ScenarioResults WHERE ScenarioID = 8");
    // Three of the four rows appear in the qryResultsDetail_S_AT case, which is limited to area
    // type 2.
    EXPECT_EQ(Statement(connection(), fl::sql::deleteScenarioResults(1)).execute(), 4);
    EXPECT_EQ(count("SELECT * FROM ScenarioResults"), 3);
}

TEST_P(SqlTextChanges, LogoutStampsTheLocalTime) {
    // The 125 ms are there on purpose: a backend that stored whole seconds only would fail the
    // comparison below.
    const QDateTime end(QDate(2024, 5, 2), QTime(17, 45, 3, 125));
    // Captured by value, so the clock has its own copy of the time whenever it is asked.
    connection().setClock([end] { return end; });
    Statement logout(connection(), fl::sql::loginLogout);
    // Only LoginID is bound by hand; the time comes from the connection's clock.
    logout.bind("LoginID", 1);
    EXPECT_EQ(logout.execute(), 1);
    fl::RowSet rows = Statement(connection(), "SELECT TimeEnd FROM Logins").open();
    // A shift between local time and UTC on the way in or out would show here as a different time.
    EXPECT_EQ(rows.field("TimeEnd").toDateTime(), end);
}

TEST_P(SqlTextChanges, NewLoginQuerySeesLoginsAfterTheClock) {
    // With the clock set before the stored login, the query finds it. With the later clock of the
    // SqlTexts fixture the same text returns nothing.
    connection().setClock([] { return QDateTime(QDate(2024, 4, 30), QTime(23, 59)); });
    EXPECT_EQ(count(fl::sql::loginNewLogin), 1);
}

TEST_P(SqlTextChanges, AdministratorsAfterOneIsAdded) {
    db().run("INSERT INTO Users (UserRoleCode, Username, Password, Active) VALUES ('ADMIN', "
             "'admin', 'x', True)");
    // The fixture alone gives no administrators, as the loginAdministrators case states, so the
    // one row must be the user just added.
    EXPECT_EQ(count(fl::sql::loginAdministrators), 1);
}

// Checks the type a column declares and, where there is a value, the type of the value itself.
TEST_P(SqlTextChanges, ColumnsHaveTheSchemasTypes) {
    struct Expect {
        QString sql;
        const char* column;
        FieldType type;
    };
    // Computed columns have types of their own. Sum() gives Int64 for ReplacePercentage but Float
    // for CropPercentage, Count() gives Int64, and First() keeps the type of its column. Highveld
    // is a cross-tab column named by the data, and it takes the type of the summed values.
    const Expect expects[] = {
        {fl::sql::qryZoneEvap, "Jan", FieldType::SmallInt},
        {fl::sql::qryZoneEvap, "MEvaporation.ZoneID", FieldType::Integer},
        {fl::sql::irrigation::qryZones, "Irrig_ha", FieldType::Float},
        {fl::sql::qrySRecalc, "IsCalculated", FieldType::Boolean},
        {fl::sql::qrySRecalc, "LastCalculated", FieldType::DateTime},
        {fl::sql::qrySRecalc, "ScenarioName", FieldType::Text},
        {fl::sql::qryXCropM, "CropName", FieldType::Text},
        {fl::sql::qryXCropM, "Highveld", FieldType::Float},
        {fl::sql::qryMethodMixes, "Efficiency", FieldType::SmallInt},
        {"SELECT * FROM Scenarios", "Description", FieldType::Memo},
        {"SELECT Sum(ReplacePercentage) AS Total FROM ScenarioCropChanges", "Total",
         FieldType::Int64},
        {"SELECT Sum(CropPercentage) AS Total FROM CropMixes", "Total", FieldType::Float},
        {"SELECT First(CropID) AS FirstCrop FROM CropMixes", "FirstCrop", FieldType::Integer},
        {"SELECT Count(*) AS Rows FROM CropMixes", "Rows", FieldType::Int64},
    };
    for (const Expect& e : expects) {
        Statement statement(connection(), e.sql);
        for (const QString& name : statement.parameterNames())
            statement.bind(name, name == "MixOK" ? QVariant(true) : QVariant(1));
        const fl::RowSet rows = statement.open();
        const int index = rows.columnIndex(e.column);
        // A missing column has a negative index. ASSERT leaves the test at once, before that index
        // is used in at(); the entries after it are then not checked.
        ASSERT_GE(index, 0) << e.column;
        EXPECT_EQ(rows.columns().at(index).type, e.type) << e.column;
        // An empty result or a null has no value to inspect, so in that case only the declared
        // type counts.
        if (!rows.isEmpty() && !rows.field(index).isNull()) {
            EXPECT_EQ(rows.field(index).variant().metaType(), fl::metaTypeOf(e.type)) << e.column;
        }
    }
}

TEST_P(SqlTextChanges, SelectStarShowsTheSchemasColumnsOnly) {
    const fl::RowSet rows = Statement(connection(), "SELECT * FROM CropMixes").open();
    // On PostgreSQL the table also has its roworder column, which must not turn up in the result
    // of a star.
    EXPECT_EQ(rowSetText(rows).first(), "AgroEconID|CropID|CropPercentage|Comment");
    // One more than the eight rows of the qryCropMixes case, which drops crops without an
    // enterprise row.
    EXPECT_EQ(rows.recordCount(), 9);
    EXPECT_EQ(rows.field("comment").toString(), "wheat"); // stored order, names without case
}

// The column name becomes part of the SQL, where a bound parameter can't stand, so xtabResults()
// accepts only names it knows as result columns.
TEST_P(SqlTextChanges, ResultColumnsAreCheckedBeforeTheyBecomeText) {
    EXPECT_THROW(fl::sql::xtabResults("Annual FROM Users; --"), fl::Error);
    // A plain column name of another table is refused as well, not just text that is no name at
    // all.
    EXPECT_THROW(fl::sql::xtabResults("Password"), fl::Error);
    // Case does not matter on the way in, and the text carries the spelling Annual, which also
    // names the result column.
    EXPECT_TRUE(fl::sql::xtabResults("annual").contains("Sum(ScenarioResults.Annual) AS Annual"));
}

// Runs the tests of this fixture on SQLite and PostgreSQL, so the counts and types above must hold
// for both.
FL_INSTANTIATE_ON_BOTH_BACKENDS(SqlTextChanges);

} // namespace

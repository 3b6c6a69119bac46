// The views of the calculation module that the results pages read, on both
// backends: the summary cross-tab written anew for a checked result column,
// the chart's rows, the detailed results, and the lists the selection
// dialogs edit.
#include "calculationrig.h"

#include "core/error.h"
#include "data/statement.h"
#include "engine/chartcrosstab.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// Results of area type 2 for shown scenarios and areas come to three rows: Base/Vaal, Base/Orange
// and Partial/Orange. Each other result row fails on one point: area 3 is not shown, scenario 2 is
// not shown, and area 4 belongs to type 1. The three calculated scenarios have a LastCalculated
// later than LastChanged. The crop change at the end ties scenario 3 to MixID 5 for the selection
// list test.
const char* resultsSql = R"sql(
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (1, 'Zones');
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (2, 'Regions');
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (1, 2, 'Vaal', True);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (2, 2, 'Orange', True);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (3, 2, 'Hidden', False);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (4, 1, 'Zone', True);
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, LastChanged, LastCalculated)
  VALUES (1, 0, 'Base', True, True, '2024-01-01 00:00:00.000', '2024-02-01 00:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, LastChanged, LastCalculated)
  VALUES (2, 1, 'Not shown', False, True, '2024-01-01 00:00:00.000', '2024-02-01 00:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, LastChanged, LastCalculated)
  VALUES (3, 1, 'Partial', True, True, '2024-01-01 00:00:00.000', '2024-02-01 00:00:00.000');
INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Annual, UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3)
  VALUES (1, 1, 1.5, 10, 8000, 700, 70);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Annual, UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3)
  VALUES (1, 2, 2.5, 20, 9000, 800, 40);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Annual, UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3)
  VALUES (1, 3, 0, 30, 1, 1, 1);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Annual, UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3)
  VALUES (2, 1, 0, 40, 1, 1, 1);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Annual, UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3)
  VALUES (3, 2, 0, 50, 5000, 250, 5);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Annual, UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3)
  VALUES (3, 4, 0, 60, 1, 1, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (3, 1, 1, 10, 5);
)sql";

// Collects the values by row index in record order, so comparing the list checks the sort order as
// well as the content.
QVariantList columnOf(const DataSet& dataSet, const QString& field) {
    QVariantList values;
    for (int row = 0; row < dataSet.recordCount(); ++row)
        values.append(dataSet.valueAt(row, dataSet.fieldIndex(field)));
    return values;
}

/// The chart's side: what it was asked to build from.
class RecordingCrossTab : public ChartCrossTab {
public:
    // The row count and the active flag are taken during the call, because the test looks at them
    // only after the module has finished and the view could have changed by then.
    void rebuild(DataSet& rows, const Settings& settings) override {
        ++rebuilds;
        last = settings;
        rowCount = rows.recordCount();
        active = rows.isActive();
    }
    int rebuilds = 0;
    Settings last;
    // Starts at -1 so that a rebuild from an empty set, which records 0, can be told from no
    // rebuild at all.
    int rowCount = -1;
    bool active = false;
};

class ResultViews : public BackendTest {
protected:
    // The base class has to come first, since it provides the database that db() and connection()
    // refer to. The rig is made last, over data already in place.
    void SetUp() override {
        BackendTest::SetUp();
        db().run(resultsSql);
        m_rig = std::make_unique<CalculationRig>(connection(), CalculationPath::Default);
    }

    TdmScenarios& module() { return m_rig->scenarios(); }

    // Belongs to the derived fixture, so it is destroyed before the base class and the connection
    // it works on.
    std::unique_ptr<CalculationRig> m_rig;
};

TEST_P(ResultViews, SummaryCrossTabIsWrittenAsOneLineWithTheColumnTwice) {
    RecordingCrossTab chart;
    // The chart is passed in and rebuilt within this call; the three parts checked below (SQL
    // text, cross-tab rows, chart input) all come from this one call.
    module().OpenSummaryResults("GrossMargin_Rk", 2, &chart);
    EXPECT_EQ(
        module().xtabResults().sql(),
        "TRANSFORM Sum(ScenarioResults.GrossMargin_Rk) AS GrossMargin_Rk SELECT "
        "First(Scenarios.ScenarioName) AS Scenario FROM Scenarios INNER JOIN (AreaTypes INNER "
        "JOIN (Areas INNER JOIN ScenarioResults ON Areas.AreaID = ScenarioResults.AreaID) ON "
        "AreaTypes.AreaTypeID = Areas.AreaTypeID) ON Scenarios.ScenarioID = "
        "ScenarioResults.ScenarioID WHERE (((Scenarios.ShowResults)=True) AND "
        "((Areas.ShowResults)=True) AND ((AreaTypes.AreaTypeID)= :AreaTypeID)) GROUP BY "
        "Scenarios.ScenarioID, Scenarios.ShowResults, Areas.ShowResults, AreaTypes.AreaTypeID "
        "PIVOT Areas.AreaName;");

    // One row per shown scenario with a shown area, by ScenarioID; area
    // columns by name; empty where a scenario has no row for an area.
    QueryView& xtab = module().xtabResults();
    ASSERT_TRUE(xtab.isActive());
    // One fixed column plus one for each area that occurs in the filtered rows. Hidden adds no
    // column although Base has a result of 30 for its Annual.
    ASSERT_EQ(xtab.fieldCount(), 3);
    EXPECT_EQ(xtab.fieldDef(0).name, "Scenario");
    EXPECT_EQ(xtab.fieldDef(1).name, "Orange");
    EXPECT_EQ(xtab.fieldDef(2).name, "Vaal");
    // Base and Partial remain. Scenario 2 has a result for Vaal but is filtered out by its own
    // ShowResults flag.
    ASSERT_EQ(xtab.recordCount(), 2);
    EXPECT_EQ(xtab.valueAt(0, 0).toString(), "Base");
    EXPECT_EQ(xtab.valueAt(0, 1).toDouble(), 800.0);
    EXPECT_EQ(xtab.valueAt(0, 2).toDouble(), 700.0);
    EXPECT_EQ(xtab.valueAt(1, 0).toString(), "Partial");
    EXPECT_EQ(xtab.valueAt(1, 1).toDouble(), 250.0);
    // Partial has no row for Vaal, so the cell is an invalid QVariant. A 0 here would read as a
    // calculated margin of nothing.
    EXPECT_FALSE(xtab.valueAt(1, 2).isValid());

    // The chart's rows, and what the chart is built from.
    QueryView& rows = module().qryResults_AT();
    // The same data before pivoting: one record for each scenario and area pair, so 3 records
    // against the cross-tab's 2 rows.
    EXPECT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(chart.rebuilds, 1);
    EXPECT_EQ(chart.rowCount, 3);
    // Recorded inside rebuild(), which shows that the rows were already open when the chart was
    // asked to read them.
    EXPECT_TRUE(chart.active);
    EXPECT_EQ(chart.last.groupColumn, "Scenario");
    EXPECT_EQ(chart.last.labelColumn, "AreaName");
    EXPECT_EQ(chart.last.valueColumn, "GrossMargin_Rk");
    EXPECT_TRUE(chart.last.caseSensitive);
}

TEST_P(ResultViews, EachOfTheFourColumnsAndOnlyThoseGoIntoTheText) {
    // These four names are the accepted ones. The column becomes part of the SQL text, where a
    // query parameter cannot stand in for a name, so it has to be matched against a fixed list.
    for (const char* column : {"Annual", "UnitDem_m3ha", "GrossMargin_dm3", "GrossMargin_Rk"}) {
        // A null chart is allowed: the cross-tab is still written and opened.
        module().OpenSummaryResults(column, 2, nullptr);
        EXPECT_TRUE(module().xtabResults().sql().startsWith(
            QStringLiteral("TRANSFORM Sum(ScenarioResults.%1) AS %1 ").arg(column)));
        EXPECT_EQ(module().xtabResults().recordCount(), 2) << column;
    }
    // The text gets the listed spelling "Annual" and not the caller's "annual", so the field name
    // of the result does not depend on how the caller typed it.
    module().OpenSummaryResults("annual", 2, nullptr); // a name in other letter case is the same
    EXPECT_TRUE(module().xtabResults().sql().startsWith(
        "TRANSFORM Sum(ScenarioResults.Annual) AS Annual "));

    // Jan is a real column of ScenarioResults but not one of the four, and " Annual" shows that
    // the name is not trimmed before it is matched.
    for (const char* bad : {"Jan", "", "Annual) AS x FROM Users; --",
                            "GrossMargin_Rk AS Scenario, Password", "NoSuchColumn", " Annual"}) {
        RecordingCrossTab chart;
        EXPECT_THROW(module().OpenSummaryResults(bad, 2, &chart), Error) << bad;
        // The view was open with the Annual figures before the first refused name. It must end up
        // closed, so that figures of an earlier column do not stay on show after an error.
        EXPECT_FALSE(module().xtabResults().isActive()) << bad;
        // The name is refused before the chart is touched.
        EXPECT_EQ(chart.rebuilds, 0);
    }
}

// The area columns of a cross-tab come from the rows it finds. With no row left there is no area
// column either, only Scenario.
TEST_P(ResultViews, WithEveryAreaHiddenOnlyTheScenarioColumnRemains) {
    db().run("UPDATE Areas SET ShowResults = False");
    RecordingCrossTab chart;
    module().OpenSummaryResults("Annual", 2, &chart);
    EXPECT_EQ(module().xtabResults().fieldCount(), 1);
    EXPECT_EQ(module().xtabResults().recordCount(), 0);
    // The chart is still rebuilt, with 0 rows instead of the initial -1, so an earlier picture is
    // replaced by an empty one.
    EXPECT_EQ(chart.rowCount, 0);
}

TEST_P(ResultViews, DetailShowsEveryAreaOfTheTypeWhateverItsFlags) {
    module().OpenDetailResults(1, 2);
    QueryView& detail = module().qryResultsDetail_S_AT();
    // Hidden is listed despite its flag. The expected order is that of AreaID 1, 2, 3; by name
    // Hidden would come first.
    EXPECT_EQ(columnOf(detail, "AreaName"), (QVariantList{"Vaal", "Orange", "Hidden"}));
    // The reference taken above stays valid: each call opens the same view again with another
    // scenario and area type.
    module().OpenDetailResults(2, 2); // a scenario not shown
    EXPECT_EQ(detail.recordCount(), 1);
    module().OpenDetailResults(3, 1);
    EXPECT_EQ(detail.recordCount(), 1);
    module().OpenDetailResults(1, 1); // no result row in this type
    EXPECT_EQ(detail.recordCount(), 0);

    struct Title {
        const char* field;
        const char* title;
        const char* format;
    };
    // Months show one decimal, the annual and derived figures none, and the identifying fields
    // have an empty format. The titles carry the units that the field names only abbreviate.
    for (const Title& t : {Title{"ScenarioID", "ScenarioID", ""}, Title{"AreaName", "Area", ""},
                           Title{"Jan", "Jan", "# ### ##0.0"}, Title{"Dec", "Dec", "# ### ##0.0"},
                           Title{"Annual", "Annual", "# ### ##0"},
                           Title{"UnitDem_m3ha", "Unit demand [m3/ha]", "# ### ##0"},
                           Title{"GrossMargin_Rk", "Gross margin [R1000]", "# ### ##0"},
                           Title{"GrossMargin_dm3", "Gross margin [R/1000m3]", "# ### ##0"}}) {
        const FieldDef& def = detail.fieldDef(detail.fieldIndex(t.field));
        EXPECT_EQ(def.title(), t.title);
        EXPECT_EQ(def.displayFormat, t.format) << t.field;
    }
    // The loop looks at eight fields only; the count also catches a field added to or dropped from
    // the query.
    EXPECT_EQ(detail.fieldCount(), 20);
}

TEST_P(ResultViews, SelectionListsWriteTheirFlags) {
    QueryView& areas = module().qryAreas_T();
    // The list is closed before the parameter is set, so that open() runs the query for area type
    // 2 and does not keep rows of an earlier one.
    areas.close();
    areas.setParameter("AreaTypeID", 2);
    areas.open();
    ASSERT_TRUE(areas.locate("AreaName", {"Hidden"}));
    areas.edit();
    areas.setValue("ShowResults", true);
    areas.post();

    QueryView& current = module().qrySHasResults();
    current.close();
    current.open();
    // ShowResults is not a condition of this list: scenario 2 has it False and is still found.
    // Otherwise a scenario once switched off could not be switched on again here.
    EXPECT_EQ(current.recordCount(), 3);
    ASSERT_TRUE(current.locate("ScenarioID", {2}));
    current.edit();
    current.setValue("ShowResults", true);
    current.post();

    QueryView& usingMix = module().qrySWithMixChanges();
    usingMix.close();
    usingMix.setParameter("MixID", 5);
    usingMix.open();
    // Only scenario 3 has a crop change with MixID 5. The edit below needs no locate() because the
    // single row is the current one after opening.
    ASSERT_EQ(usingMix.recordCount(), 1);
    usingMix.edit();
    usingMix.setValue("LastChanged", QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    usingMix.post();

    // Read back through a separate statement, so the value comes from the table and not from the
    // rows held by the view.
    const RowSet flags = Statement(connection(), "SELECT Areas.ShowResults FROM Areas WHERE "
                                                 "AreaID = 3")
                             .open();
    EXPECT_TRUE(flags.value(0, 0).toBool());
    const RowSet scenarios =
        Statement(connection(), "SELECT ShowResults, LastChanged FROM Scenarios WHERE "
                                "ScenarioID IN (2, 3) ORDER BY ScenarioID")
            .open();
    // Ordered by ScenarioID, row 0 is scenario 2 with the new flag and row 1 is scenario 3 with
    // the new LastChanged.
    EXPECT_TRUE(scenarios.value(0, 0).toBool());
    EXPECT_EQ(scenarios.value(1, 1).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(ResultViews);

} // namespace

// The "Results map" tab: how map records meet areas, and the tab on the
// calculated demo basin with its map files.
#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "data/tdmirrigation.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "engine/scenariocomparison.h"
#include "engine/tdmscenarios.h"
#include "maps/reader/maplayer.h"
#include "maps/view/mapaspect.h"
#include "maps/view/mapwidget.h"
#include "results/comparetab.h"
#include "results/mapareajoin.h"
#include "results/tfrmresults.h"
#include "results/tresultsmaptab.h"
#include "resultspagetest.h"
#include "sharedwindows/picturesaver.h"
#include "support/recordingprogress.h"
#include "support/svgfile.h"
#include "support/testdatabase.h"
#include "widgets/db/dblookupcombobox.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// One row of the join table. labels holds the shape records' labels in record order and areas the
// area names in their own order; areaOfRecord has one entry per label, the index of its area in
// areas, or -1 when nothing meets. Labels West, East against areas East, West therefore give 1, 0.
struct JoinCase {
    const char* name;
    QStringList labels;
    QStringList areas;
    QList<int> areaOfRecord;
    QStringList areasWithoutShape;
    QStringList shapesWithoutArea;
};

class MapJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(MapJoin, MeetsRecordsAndAreasByName) {
    const JoinCase& c = GetParam();
    const MapAreaJoin join = MapAreaJoin::join(c.labels, c.areas);
    EXPECT_EQ(join.areaOfRecord, c.areaOfRecord) << c.name;
    EXPECT_EQ(join.areasWithoutShape, c.areasWithoutShape) << c.name;
    EXPECT_EQ(join.shapesWithoutArea, c.shapesWithoutArea) << c.name;
}

// In the pieces case both Middle records point at area 0. The second Middle, at index 2, gets no
// record and is reported as an area without a shape. In the last case the empty label of record 0
// is reported as "record 1", counted from one, and the two Lake records make one entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapJoin,
    ::testing::Values(
        JoinCase{"every name meets", {"West", "East"}, {"East", "West"}, {1, 0}, {}, {}},
        JoinCase{"an area whose name matches no shape, a shape without an area",
                 {"West", "East", "Lake"},
                 {"East", "Nowhere", "West"},
                 {2, 0, -1},
                 {"Nowhere"},
                 {"Lake"}},
        JoinCase{"padded labels meet; letter case counts",
                 {"West  ", " East", "north"},
                 {"East", "West", "North"},
                 {1, 0, -1},
                 {"North"},
                 {"north"}},
        JoinCase{"an area in pieces; a shared name goes to the first area",
                 {"Middle", "Middle", "West"},
                 {"Middle", "West", "Middle"},
                 {0, 0, 1},
                 {"Middle"},
                 {}},
        JoinCase{"a record without a label, listed once per name",
                 {"", "Lake", "Lake"},
                 {"West"},
                 {-1, -1, -1},
                 {"West"},
                 {"record 1", "Lake"}}),
    [](const ::testing::TestParamInfo<JoinCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in the suffix of a parameterized
        // test, and the case names hold spaces and punctuation. The index gives a valid, unique
        // name; the readable one is streamed into the failure messages instead.
        return "case" + std::to_string(info.index);
    });

/// The calculated demo basin behind a results page, the tab on the map files
/// of the demo basin.
class ResultsMap : public ResultsPageTest {
protected:
    // The order matters: the basin is in the database before the scenarios are calculated, and the
    // results are committed before the page is created and refreshed on them.
    void SetUp() override {
        ResultsPageTest::SetUp();
        BasinWriter(connection()).write(demoBasin());
        createModules();
        scenarios->CalculateScenarios();
        // A fatal failure in SetUp keeps the test body from running, so no test looks at a map
        // without results behind it.
        ASSERT_TRUE(scenarios->lastRun().committed);
        createPage(1300, 850);
        tab().setMapFolder(QStringLiteral(FL_DEMO_MAPS_DIR));
        page->show();
        ASSERT_TRUE(scenarios->CheckResultsUpToDate());
        page->RefreshResultsPage();
        // Drops whatever the preparation reported, so that a later check for no messages speaks of
        // the test's own steps alone.
        messages.clear();
    }
    TResultsMapTab& tab() { return page->resultsMap(); }
    /// Chooses the area type and result type, then shows the tab.
    void choose(int areaType, const QString& fieldName, int scenario) {
        // The three choices are made before the map is drawn. When the tab is already the current
        // one, setCurrentWidget would change nothing and set off no drawing, so drawMap is called
        // directly.
        tab().cbxAT().setKeyValue(areaType);
        tab().cbxRT().setKeyValue(fieldName);
        tab().cbxS().setKeyValue(scenario);
        if (page->pcResults().currentWidget() == &tab())
            tab().drawMap();
        else
            page->pcResults().setCurrentWidget(&tab());
        // Lets pending layout and paint events run, so that sizes and extents read afterwards
        // belong to the drawn state.
        QApplication::processEvents();
    }
    /// The value each record should show: its area's stored value.
    std::map<QString, std::optional<double>> expected(int a, int b, const QString& column,
                                                      int areaType, bool difference) {
        // Keyed by area name, because that is what a shape's label can be looked up by. An empty
        // optional stands for an area without a value; of two areas with the same name the later
        // row would win.
        std::map<QString, std::optional<double>> out;
        for (const AreaDifference& row :
             ScenarioComparison(connection()).results(a, b, column, areaType))
            out[row.areaName] = difference ? row.difference : row.value;
        return out;
    }
};

TEST_P(ResultsMap, IsTheLastTabAndDrawsEveryRegionInTheColourOfItsClass) {
    QTabWidget& tabs = page->pcResults();
    EXPECT_EQ(tabs.tabText(tabs.count() - 1), "Results map");
    choose(2, "GrossMargin_Rk", 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();

    // The same scenario stands on both sides because just the plain value is read here, not the
    // difference.
    const auto want = expected(1, 1, "GrossMargin_Rk", 2, false);
    const MapLayer& layer = tab().areaLayer();
    ASSERT_EQ(layer.count(), 10); // nine regions, Middle Halvorn in two parts
    const LayerStyle& style = tab().chMap().layerStyle(0);
    for (const MapShape& shape : layer.shapes()) {
        ASSERT_TRUE(want.count(shape.label)) << shape.label.toStdString();
        // Values and colours are held per record, so both are looked up with shape.record and not
        // with the position in shapes(), which has ten entries for nine regions.
        const std::optional<double> value = tab().recordValues().at(shape.record);
        ASSERT_TRUE(value.has_value()) << shape.label.toStdString();
        // Compared exactly, with no tolerance: the map has to carry the stored number itself, and
        // its colour is then derived from that same number.
        EXPECT_EQ(*value, *want.at(shape.label));
        EXPECT_EQ(style.recordColors.at(shape.record), tab().scale().colorOf(*value));
    }
    EXPECT_EQ(tab().scale().classCount(), 5);
    EXPECT_TRUE(tab().join().areasWithoutShape.isEmpty());
    EXPECT_TRUE(tab().join().shapesWithoutArea.isEmpty());
    // The legend: the result type and scenario, five classes.
    EXPECT_EQ(tab().chMap().legend().title, "Gross margin [R1000]\nPresent day");
    EXPECT_EQ(tab().chMap().legend().entries.size(), 5);
    // The tip starts with the label and a colon; section keeps the part before the first colon.
    EXPECT_EQ(tab().tipOfRecord(0).section(':', 0, 0), layer.shape(0).label);

    // Equal intervals: the limits cut the range in five.
    tab().setClassMethod(ChoroplethScale::Method::EqualIntervals);
    tab().drawMap();
    const QList<double>& limits = tab().scale().limits();
    // Five classes have six limits, the first and last being the ends of the range. The assertion
    // is fatal because limits[5] is read next.
    ASSERT_EQ(limits.size(), 6);
    EXPECT_NEAR(limits[1] - limits[0], (limits[5] - limits[0]) / 5, 1e-6);

    // Redrawn with another legend (another plot width), the view is still
    // the whole basin at one scale both ways, not widened draw by draw.
    choose(2, "UnitDem_m3ha", 2);
    choose(2, "GrossMargin_Rk", 1);
    MapWidget& chart = tab().chMap();
    // The expected view starts from the fixed bounds, 15.5 wide and 12 high, and is fitted to the
    // plot size and pixel shape of the moment, so the check does not depend on the screen or on
    // the legend's width.
    EXPECT_EQ(chart.extent(), keepMapAspect({{15.5, 31}, {-33, -21}}, chart.plotRect().size(),
                                            pixelAspectRatio(chart.screen())));
}

TEST_P(ResultsMap, ListsTheAreasWithoutAShapeAndTheShapesWithoutAnArea) {
    // Only the database name changes, while the map file keeps the old one. That single rename
    // leaves one name over on each side of the join.
    connection().execute(
        QStringLiteral("UPDATE Areas SET AreaName = 'Nowhere' WHERE AreaName = 'Lower Halvorn'"));
    choose(2, "Annual", 1);
    EXPECT_EQ(tab().join().areasWithoutShape, QStringList{"Nowhere"});
    EXPECT_EQ(tab().join().shapesWithoutArea, QStringList{"Lower Halvorn"});
    const QString listed = page->findChild<QPlainTextEdit*>("lbUnmatched")->toPlainText();
    EXPECT_TRUE(listed.contains("Areas without a shape (1): Nowhere")) << listed.toStdString();
    EXPECT_TRUE(listed.contains("Shapes without an area (1): Lower Halvorn"))
        << listed.toStdString();
    // The shape without an area is grey, and the legend says what grey is.
    const MapLayer& layer = tab().areaLayer();
    for (const MapShape& shape : layer.shapes())
        if (shape.label == "Lower Halvorn") {
            EXPECT_FALSE(tab().recordValues().at(shape.record).has_value());
            EXPECT_EQ(tab().tipOfRecord(shape.record), "Lower Halvorn: no area");
        }
    EXPECT_EQ(tab().chMap().legend().entries.back().text, "No value");

    // Water management areas are drawn on the regions: nothing meets.
    choose(3, "Annual", 1);
    // The area type has four areas, none with a shape of its name. The shapes side lists nine
    // names though the layer has ten shapes, since the two parts of Middle Halvorn share one.
    EXPECT_EQ(tab().join().areasWithoutShape.size(), 4);
    EXPECT_EQ(tab().join().shapesWithoutArea.size(), 9);
    // With no record meeting an area there are no values to classify, so the scale has no classes.
    EXPECT_EQ(tab().scale().classCount(), 0);
}

TEST_P(ResultsMap, ZonesAndTheDifferenceOfTheComparedScenarios) {
    choose(1, "Annual", 1);
    EXPECT_EQ(tab().areaLayer().count(), 50);
    EXPECT_TRUE(tab().join().shapesWithoutArea.isEmpty());

    // The first scenario is the one subtracted from: the pair 3, 1 shows scenario 3 less scenario
    // 1, as the legend title checked below says.
    page->compareTab().setScenarios(3, 1); // the map follows the Compare tab's pair
    tab().setMode(TResultsMapTab::Mode::Difference);
    tab().drawMap();
    const auto want = expected(3, 1, "Annual", 1, true);
    bool negative = false, positive = false;
    for (const MapShape& shape : tab().areaLayer().shapes()) {
        const std::optional<double> value = tab().recordValues().at(shape.record);
        // Compares the optionals themselves, so a zone without a difference must have no value on
        // the map either.
        EXPECT_EQ(value, want.at(shape.label)) << shape.label.toStdString();
        negative |= value && *value < 0;
        positive |= value && *value > 0;
    }
    // Guards against a comparison that passes merely because all differences are zero or absent.
    EXPECT_TRUE(negative || positive);
    EXPECT_TRUE(tab().chMap().legend().title.endsWith("Fresh-market vegetables less Present day"))
        << tab().chMap().legend().title.toStdString();
    // A diverging ramp: the class holding 0 is near white.
    if (tab().scale().limits().front() < 0 && tab().scale().limits().back() > 0) {
        // lightness() runs from 0 to 255, so more than 230 is close to white. The check is made
        // only when the limits lie on both sides of 0.
        EXPECT_GT(ChoroplethScale::divergingColor(0).lightness(), 230);
    }
}

TEST_P(ResultsMap, SavesTheMapWithItsLegendAsSvgAndPng) {
    choose(2, "GrossMargin_Rk", 1);
    const QString svg = folder.filePath("map.svg");
    // The answer to the file question has to be queued before the action is triggered, because the
    // action asks for the file while it runs.
    messages.queueFile(svg);
    tab().pictures().actSavePicture()->trigger();
    const SvgContent content = readSvg(svg, QStringLiteral("Present day"));
    ASSERT_TRUE(content.opened);
    const int paths = content.paths;
    const bool legend = content.hasText;
    EXPECT_TRUE(content.xmlError.isEmpty()) << content.xmlError.toStdString();
    EXPECT_TRUE(legend);
    // One path per drawn record: the nine regions and the country outlines
    // (all inside the view).
    const int records = 9;
    const MapExtent& e = tab().chMap().extent();
    int drawnCountries = 0;
    // A country counts when its bounds overlap the view in both directions, touching edges
    // included. The condition gives true or false, which adds 1 or 0. With a view from 10 to 20,
    // bounds from 18 to 25 overlap and bounds from 21 to 25 do not.
    for (const LayerGeometry::Group& group : tab().chMap().layerGeometry(1).groups())
        drawnCountries += group.bounds.left() <= e.x.max && e.x.min <= group.bounds.right() &&
                          group.bounds.top() <= e.y.max && e.y.min <= group.bounds.bottom();
    // Makes sure that the path count below really includes outlines from the second layer.
    EXPECT_GT(drawnCountries, 3);
    EXPECT_EQ(paths, records + drawnCountries);

    const QString png = folder.filePath("map.png");
    messages.queueFile(png);
    tab().pictures().actSaveForPrint(300)->trigger();
    const QSize widget = tab().chMap().size();
    // The picture is 2480 pixels wide and its height keeps the widget's proportions: a widget of
    // 1000 by 600 would give 1488.
    EXPECT_EQ(QImageReader(png).size(),
              QSize(2480, qRound(double(widget.height()) * 2480 / widget.width())));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(ResultsMap);

} // namespace

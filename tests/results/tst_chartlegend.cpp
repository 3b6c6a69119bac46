// The results chart's legend holds every series, or says how many more
// there are and names them in its tip.
#include "results/resultschart.h"

#include <QApplication>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Names are padded to three digits, "Scenario 001" and so on, so they stay distinct and equally
// long up to 999. Each series has one value for each of the three categories.
fl::ChartBars scenarioBars(int scenarios) {
    fl::ChartBars bars;
    bars.categories = {"Lower_Halvorn", "Doornveld", "Sandkloof"};
    bars.values.resize(size_t(scenarios));
    for (int s = 0; s < scenarios; ++s) {
        bars.series.append(QString("Scenario %1").arg(s + 1, 3, 10, QChar('0')));
        bars.values[size_t(s)] = {double(s + 1), 2.0 * (s + 1), 0.5};
    }
    return bars;
}

struct LegendCase {
    int scenarios;
    QSize size;
};

class ChartLegend : public testing::TestWithParam<LegendCase> {};

// Entries are limited by legendCapacity(), and the "and N more" line takes one of them. With a
// capacity of 10, 200 series would give nine names and "and 191 more". The test asks the chart for
// its capacity, as that depends on the size.
TEST_P(ChartLegend, HoldsEverySeriesOrAndNMoreNamingTheRest) {
    const LegendCase c = GetParam();
    fl::TResultsChart chart;
    chart.resize(c.size);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.setBars(scenarioBars(c.scenarios));
    QTest::qWait(50); // the layout, and the legend after it
    const QStringList names = chart.legendNames();
    const QStringList series = chart.bars().series;
    ASSERT_EQ(series.size(), c.scenarios);
    if (c.scenarios <= chart.legendCapacity()) {
        EXPECT_EQ(names, series);
        EXPECT_EQ(chart.moreTip(), "");
        return;
    }
    ASSERT_EQ(names.size(), chart.legendCapacity());
    const QStringList shown = names.mid(0, names.size() - 1);
    // The tip has one hidden name per line, so the number of lines must be the N of the last
    // entry.
    const QStringList hidden = chart.moreTip().split('\n');
    EXPECT_EQ(names.last(), QString("and %1 more").arg(hidden.size()));
    EXPECT_EQ(shown + hidden, series) << "every series is named once, in order";
    for (int s = 0; s < shown.size(); ++s)
        EXPECT_TRUE(chart.barColour(s).isValid());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChartLegend,
                         testing::Values(LegendCase{7, QSize(900, 500)},
                                         LegendCase{7, QSize(420, 180)},
                                         LegendCase{200, QSize(900, 500)},
                                         LegendCase{200, QSize(560, 300)}));

// Fitting the legend must start from the full list of series after each resize; working from the
// shortened entries would never bring the hidden names back.
TEST(ChartLegendRoom, AGrownChartShowsEverySeriesAgain) {
    fl::TResultsChart chart;
    chart.resize(500, 160);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.setBars(scenarioBars(7));
    QTest::qWait(50);
    ASSERT_LT(chart.legendNames().size(), 8);
    EXPECT_TRUE(chart.legendNames().last().startsWith("and "));
    chart.resize(900, 600);
    QTest::qWait(50);
    EXPECT_EQ(chart.legendNames(), chart.bars().series);
}

// A click on a legend entry shows that series' bars alone in colour; a second
// click, or new bars, shows them all again.
TEST(ChartLegendClick, HighlightsItsSeriesAndFadesTheOthers) {
    fl::TResultsChart chart;
    chart.resize(900, 500);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.setBars(scenarioBars(4));
    QTest::qWait(50);
    const QList<QLegendMarker*> markers = chart.chart()->legend()->markers();
    ASSERT_EQ(markers.size(), 4);
    // Emitting the marker's signal runs the chart's handler without needing the marker's position
    // on screen.
    emit markers[2]->clicked();
    EXPECT_EQ(chart.highlightedSeries(), 2);
    EXPECT_EQ(chart.drawnBarColour(2), chart.barColour(2));
    // Fading changes only the alpha; rgb() leaves it out, so the next check shows the hue is kept.
    EXPECT_LT(chart.drawnBarColour(0).alpha(), 255);
    EXPECT_EQ(chart.drawnBarColour(0).rgb(), chart.barColour(0).rgb());
    // The colours above are what the chart reports. The grabbed pixel shows that the fading is
    // painted: a translucent bar mixes with what lies behind it and no longer has its full colour.
    const QImage shown = chart.grab().toImage();
    const QPoint inFaded = chart.barRect(0, 2).center().toPoint();
    EXPECT_NE(shown.pixelColor(inFaded).rgb(), chart.barColour(0).rgb());
    emit markers[2]->clicked();
    EXPECT_EQ(chart.highlightedSeries(), -1);
    emit markers[1]->clicked();
    // New bars drop the highlight, since an index chosen among the old series needn't mean the
    // same one now; -1 stands for none.
    chart.setBars(scenarioBars(3));
    EXPECT_EQ(chart.highlightedSeries(), -1);
}

} // namespace

// The classes of a choropleth, the map widget's legend and per-record
// colours, and its pictures saved through the shared picture saver.
#include "core/scriptedmessages.h"
#include "maps/reader/maplayer.h"
#include "maps/view/choroplethscale.h"
#include "maps/view/mapwidget.h"
#include "sharedwindows/picturesaver.h"
#include "support/svgfile.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace fl {
namespace {

using Method = ChoroplethScale::Method;
using Ramp = ChoroplethScale::Ramp;

// One set of values with the limits it must give: ascending, one more than there are classes, or
// none at all when there are no values.
struct LimitsCase {
    const char* name;
    QList<double> values;
    Method method;
    Ramp ramp;
    QList<double> limits;
};

class ClassLimits : public ::testing::TestWithParam<LimitsCase> {};

TEST_P(ClassLimits, AreTheKnownOnes) {
    const LimitsCase& c = GetParam();
    const ChoroplethScale scale(c.values, c.method, c.ramp);
    // The sizes must agree before the loop, which indexes both lists.
    ASSERT_EQ(scale.limits().size(), c.limits.size()) << c.name;
    // The tolerance grows with the limit: 1e-10 at 100, but never below 1e-12 for limits smaller
    // than 1.
    for (qsizetype k = 0; k < c.limits.size(); ++k)
        EXPECT_NEAR(scale.limits()[k], c.limits[k], 1e-12 * std::max(1.0, std::abs(c.limits[k])))
            << c.name << " limit " << k;
    // Six limits bound five classes. The lower bound of 0 keeps an empty list from asking for -1
    // classes.
    EXPECT_EQ(scale.classCount(), std::max<qsizetype>(c.limits.size() - 1, 0)) << c.name;
    // Every value lies in the class its limits give it; the largest in the last.
    for (double v : c.values) {
        // A class holds its lower limit but not its upper one, except the last, which holds both.
        // With limits 1, 3, 5, 7, 9, 11 the value 3 is in class 1, and 11 is in class 4.
        const int k = scale.classOf(v);
        ASSERT_GE(k, 0);
        EXPECT_LE(scale.limits()[k], v) << c.name;
        if (k + 1 < scale.classCount())
            EXPECT_LT(v, scale.limits()[k + 1]) << c.name;
        else
            EXPECT_LE(v, scale.limits()[k + 1]) << c.name;
    }
}

// Five classes put the quantile limits at p = 0, 0.2 and so on up to 1. For 1, 1, 1, 1, 2 the
// positions 0, 0.8, 1.6 and 2.4 all give 1, 3.2 gives 1.2 and 4 gives 2; the equal limits merge,
// leaving two classes. The diverging case takes its reach from the largest size, 10, and cuts -10
// to 10 into steps of 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassLimits,
    ::testing::Values(
        // Quantiles at (n - 1) p, linear between neighbours: 4 · 0.8 = 3.2
        // lies a fifth of the way from 3 to 100.
        LimitsCase{"quantiles",
                   {100, 0, 2, 1, 3},
                   Method::Quantiles,
                   Ramp::Sequential,
                   {0, 0.8, 1.6, 2.4, 22.4, 100}},
        LimitsCase{"equal intervals",
                   {100, 0, 2, 1, 3},
                   Method::EqualIntervals,
                   Ramp::Sequential,
                   {0, 20, 40, 60, 80, 100}},
        LimitsCase{"quantiles on whole steps",
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                   Method::Quantiles,
                   Ramp::Sequential,
                   {1, 3, 5, 7, 9, 11}},
        // A difference: symmetric about 0, so the middle class holds 0.
        LimitsCase{"diverging equal intervals",
                   {-10, 5, 1},
                   Method::EqualIntervals,
                   Ramp::Diverging,
                   {-10, -6, -2, 2, 6, 10}},
        LimitsCase{"repeated values merge limits",
                   {1, 1, 1, 1, 2},
                   Method::Quantiles,
                   Ramp::Sequential,
                   {1, 1.2, 2}},
        LimitsCase{
            "all alike: one class", {5, 5, 5}, Method::EqualIntervals, Ramp::Sequential, {5, 5}},
        LimitsCase{"no values: no classes", {}, Method::Quantiles, Ramp::Sequential, {}}));

TEST(ChoroplethScale, ColoursRunLightToDarkAndDivergeAboutZero) {
    const ChoroplethScale sequential({0, 1, 2, 3, 4, 5}, Method::EqualIntervals, Ramp::Sequential);
    ASSERT_EQ(sequential.classCount(), 5);
    // Each class must be strictly darker than the one before it, so no two neighbours can share a
    // colour.
    for (int k = 0; k + 1 < 5; ++k)
        EXPECT_GT(sequential.colors()[k].lightness(), sequential.colors()[k + 1].lightness());

    const ChoroplethScale diverging({-10, 10}, Method::EqualIntervals, Ramp::Diverging);
    ASSERT_EQ(diverging.classCount(), 5);
    // The limits are -10, -6, -2, 2, 6 and 10, so 0 falls in the middle class.
    const QColor middle = diverging.colorOf(0);
    EXPECT_GT(middle.lightness(), 230); // near white
    // Losses lean to red and gains to blue.
    EXPECT_GT(diverging.colorOf(-9).red(), diverging.colorOf(-9).blue());
    EXPECT_GT(diverging.colorOf(9).blue(), diverging.colorOf(9).red());
    // Equal sizes of loss and gain: the ramp at the same distance from 0.
    EXPECT_EQ(diverging.colorOf(-9), ChoroplethScale::divergingColor(-0.8));
    // The value 9 lies in the class from 6 to 10. The middle of that class, 8, is 0.8 of the
    // outermost limit, and that share goes into the ramp rather than 0.9.
    EXPECT_EQ(diverging.colorOf(9), ChoroplethScale::divergingColor(0.8));
    // A scale without classes has no colour to give and answers with an invalid one.
    EXPECT_FALSE(ChoroplethScale().colorOf(1).isValid());
}

TEST(ChoroplethScale, LegendGivesTheLimitsInTheDisplayPattern) {
    // The span of 2 000 000 makes five classes of 400 000 each, so the first ends at 401 234.5.
    // The true passed to legend() adds the sixth entry, for records without a value.
    const ChoroplethScale scale({1234.5, 2001234.5}, Method::EqualIntervals, Ramp::Sequential);
    const MapLegend legend = scale.legend("Gross margin [R1000]\nPresent day", true, Qt::gray);
    EXPECT_EQ(legend.title, "Gross margin [R1000]\nPresent day");
    ASSERT_EQ(legend.entries.size(), 6);
    EXPECT_EQ(legend.entries[0].text, "1 234.5 – 401 234.5");
    EXPECT_EQ(legend.entries[4].text, "1 601 234.5 – 2 001 234.5");
    EXPECT_EQ(legend.entries[5].text, "No value");
    EXPECT_EQ(legend.entries[5].color, QColor(Qt::gray));
    // Equal values make one class whose two limits coincide, and its text is the single number
    // instead of a range.
    EXPECT_EQ(ChoroplethScale({7, 7}, Method::Quantiles, Ramp::Sequential)
                  .legend({}, false, Qt::gray)
                  .entries[0]
                  .text,
              "7.0");
}

// Three records: two squares and a square with a hole (two rings).
void fillLayer(MapLayer& layer) {
    // Five points, the last repeating the first, so that the ring is closed. Every square runs the
    // same way round, the hole included, so direction does not tell a hole from an outer ring.
    const auto square = [](double x, double y, double size) {
        return QList<QPointF>{{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}};
    };
    layer.beginUpdate();
    layer.addShape(square(17, -30, 3), true, "West", 0, 0);
    layer.addShape(square(22, -30, 3), true, "Middle", 0, 1);
    layer.addShape(square(26, -30, 4), true, "East", 0, 2);
    // This ring shares record 2 with the one before it and lies inside it, which is what makes it
    // a hole. Given another record number it would be a shape of its own.
    layer.addShape(square(27, -29, 1), true, "East", 0, 2);
    layer.endUpdate();
}

// Draws the three records in a widget of fixed size, with a legend written by hand, and lets the
// picture saver paint through that widget.
class MapPicture : public ::testing::Test {
protected:
    void SetUp() override {
        fillLayer(layer);
        LayerStyle style;
        style.filled = true;
        // The list is indexed by record number, so both an invalid colour and a missing entry must
        // lead to the no-value colour.
        style.recordColors = {QColor(255, 0, 0), QColor()}; // Middle: no value; East: past the end
        widget.addLayer(&layer, style);
        widget.resize(640, 400);
        MapLegend legend;
        legend.title = "Annual";
        legend.entries = {{QColor(255, 0, 0), "1.0 – 2.0"}, {style.noValueColor, "No value"}};
        widget.setLegend(legend);
        saver.setMessages(&messages);
    }
    QTemporaryDir folder;
    ScriptedMessages messages;
    // The order of these members matters: the widget is given the layer and the saver the widget,
    // and members are destroyed in reverse order, so each goes before what it was given.
    MapLayer layer;
    MapWidget widget;
    PictureSaver saver{PictureSaver::Subject::Map, &widget,
                       [this](QPainter& p) { widget.paintChart(p); }};
};

TEST_F(MapPicture, RecordsTakeTheirColoursAndTheLegendNarrowsThePlot) {
    const QImage image = widget.renderImage();
    const auto colourAt = [&](double lon, double lat) {
        return QColor(image.pixel(widget.pixelPosition({lon, lat}).toPoint()));
    };
    // The first two points are the centres of their squares. The third lies in East but outside
    // its hole, which spans 27 to 28 across and -29 to -28 up.
    EXPECT_EQ(colourAt(18.5, -28.5), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(23.5, -28.5), LayerStyle().noValueColor);
    EXPECT_EQ(colourAt(26.5, -26.5), LayerStyle().noValueColor);
    EXPECT_EQ(colourAt(27.5, -28.5), QColor(Qt::white)); // the hole
    EXPECT_GT(widget.plotRect().right() + 40, 0);
    // At least 60 pixels to the right of the plot stay free for the legend column.
    EXPECT_LT(widget.plotRect().right(), widget.width() - 60);
}

TEST_F(MapPicture, SvgIsXmlWithOnePathPerDrawnShapeAndPngHasTheAskedSize) {
    const QString svg = folder.filePath("map.svg");
    // The file name must be queued before the trigger, because the saver asks for it while the
    // action runs.
    messages.queueFile(svg);
    saver.actSavePicture()->trigger();
    const test::SvgContent content = test::readSvg(svg, QStringLiteral("No value"));
    ASSERT_TRUE(content.opened);
    const bool legend = content.hasText;
    EXPECT_TRUE(content.xmlError.isEmpty()) << content.xmlError.toStdString();
    EXPECT_EQ(content.paths, 3); // three records, the one with a hole as one path
    EXPECT_TRUE(legend);

    const QString png = folder.filePath("map.png");
    messages.queueFile(png);
    saver.actSavePicture()->trigger();
    EXPECT_EQ(QImageReader(png).size(), QSize(640, 400));

    const QString print = folder.filePath("print.png");
    messages.queueFile(print);
    saver.actSaveForPrint(300)->trigger();
    // 210 / 25.4 · 300 gives 2480 pixels across, and 2480 · 400 / 640 gives 1550 down.
    EXPECT_EQ(QImageReader(print).size(), QSize(2480, 1550)); // 210 mm at 300 dpi, 8:5
    EXPECT_EQ(messages.fileRequests().back().filter, "PNG image|*.png");
    EXPECT_EQ(messages.fileRequests().back().title, "Save map as picture");
    // The print is the screen picture scaled up: the same colour in the same place.
    const QImage big(print);
    const QPointF at = widget.pixelPosition({18.5, -28.5});
    EXPECT_EQ(QColor(big.pixel((at * 2480.0 / 640).toPoint())), QColor(255, 0, 0));
    // Dots per metre are whole numbers: 300 / 0.0254 is about 11811.02 and becomes 11811.
    EXPECT_EQ(big.dotsPerMeterX(), qRound(300 / 0.0254));
    // Its texts are the screen's scaled up, not sized for 300 dpi and then
    // scaled again: the legend column holds about as much ink either way.
    const auto ink = [&](const QImage& picture) {
        // Both pictures are brought to the widget's size first, so the pixel counts can be
        // compared. Only columns more than 20 pixels right of the plot count, and pure red is dark
        // here too, with a grey value of 87.
        const QImage scaled =
            picture.scaled(widget.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int dark = 0;
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = widget.plotRect().right() + 20; x < scaled.width(); ++x)
                dark += qGray(scaled.pixel(x, y)) < 128;
        return dark;
    };
    const int onScreen = ink(widget.renderImage());
    ASSERT_GT(onScreen, 0);
    // The factor of two either way leaves room for the smoothing, which turns thin strokes grey
    // when the print shrinks to the screen's size.
    EXPECT_LT(ink(big), 2 * onScreen);
    EXPECT_GT(ink(big), onScreen / 2);
}

} // namespace
} // namespace fl

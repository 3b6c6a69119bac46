// The map widget's parts: equal scale on screens with square and non-square
// pixels, exact hit testing through holes, axis steps and texts, the palette,
// and the widget itself offscreen: drawing, drag zoom in both directions,
// tips that change only with the shape under the mouse.
#include "maps/reader/maplayer.h"
#include "maps/view/axisscale.h"
#include "maps/view/layergeometry.h"
#include "maps/view/mapaspect.h"
#include "maps/view/mapwidget.h"
#include "maps/view/rainbowpalette.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fl {
namespace {

// The corners run clockwise with y upwards, and the first is repeated to close the ring. Outer
// rings and holes built here turn the same way, so in these tests a hole can only be told by lying
// inside another ring, not by its direction.
QList<QPointF> square(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

// ---- equal scale

struct AspectCase {
    const char* name;
    MapExtent extent;
    QSize plot;
    // Pixel width over pixel height: 1.25 means a pixel a quarter wider than high.
    double ratio;
};

void PrintTo(const AspectCase& c, std::ostream* os) {
    *os << c.name;
}

class KeepMapAspect : public ::testing::TestWithParam<AspectCase> {};

// Degrees per millimetre come out alike across and up: dx / W must equal
// dy / H times the pixel ratio, the wider axis is kept, the other widened
// about its middle.
TEST_P(KeepMapAspect, MakesOneDegreeEquallyLongBothWays) {
    const AspectCase& c = GetParam();
    const MapExtent out = keepMapAspect(c.extent, c.plot, c.ratio);
    // For the basin, 15.5 by 12 degrees, on 700 by 400 square pixels this starts at 0.022 across
    // and 0.03 up. The x axis must grow to 0.03 * 700 = 21 degrees about 23.25, so it ends as
    // 12.75 to 33.75 and y stays as it was.
    const double across = out.x.span() / c.plot.width();
    const double up = out.y.span() / c.plot.height() * c.ratio;
    EXPECT_NEAR(across / up, 1.0, 1e-12);
    // Compared exactly: the axis that is kept must come back bit for bit, not recomputed with a
    // rounding error.
    EXPECT_TRUE(out.x == c.extent.x || out.y == c.extent.y);
    // Neither axis may shrink, so nothing that was asked for is cut off the map.
    EXPECT_GE(out.x.span(), c.extent.x.span());
    EXPECT_GE(out.y.span(), c.extent.y.span());
    // The sum of both ends is twice the middle, so equal sums mean the axis was widened by the
    // same amount on each side.
    EXPECT_NEAR(out.x.min + out.x.max, c.extent.x.min + c.extent.x.max, 1e-12);
    EXPECT_NEAR(out.y.min + out.y.max, c.extent.y.min + c.extent.y.max, 1e-12);
}

const MapExtent basin{{15.5, 31}, {-33, -21}};

INSTANTIATE_TEST_SUITE_P(
    Screens, KeepMapAspect,
    ::testing::Values(AspectCase{"square pixels, wide plot", basin, {700, 400}, 1.0},
                      AspectCase{"square pixels, tall plot", basin, {300, 600}, 1.0},
                      AspectCase{"pixels wider than high", basin, {600, 500}, 1.25},
                      AspectCase{"pixels higher than wide", basin, {600, 500}, 0.8},
                      AspectCase{"a zoomed sliver", {{20, 20.5}, {-30, -25}}, {600, 500}, 1.1}));

// A plot side of 0 pixels or an axis with a span of 0 gives no scale to match. The extent must
// then come back unchanged instead of turning infinite or NaN.
TEST(KeepMapAspectStops, OnAnEmptyPlotOrAnAxisWithoutRange) {
    EXPECT_EQ(keepMapAspect(basin, {0, 400}, 1), basin);
    EXPECT_EQ(keepMapAspect(basin, {400, 0}, 1), basin);
    const MapExtent flatX{{20, 20}, {-30, -25}};
    const MapExtent flatY{{20, 25}, {-30, -30}};
    EXPECT_EQ(keepMapAspect(flatX, {400, 400}, 1), flatX);
    EXPECT_EQ(keepMapAspect(flatY, {400, 400}, 1), flatY);
    // Without a screen to ask, pixels count as square.
    EXPECT_EQ(pixelAspectRatio(nullptr), 1.0);
}

// ---- hit testing

// Record 0: a square with a square hole; record 1: an island in that hole;
// record 2: a square over record 0's corner, drawn later; record 3: a
// polyline.
MapLayer& holedLayer() {
    // One layer is shared by all tests that call this function, so none of them may change it.
    static MapLayer layer;
    // Without this check each call would append the five shapes again, and the expected shape
    // numbers and group counts would no longer hold.
    if (layer.count() == 0) {
        // The last argument is the record, the one before it the value. Shapes 0 and 1 share
        // record 0, which is what makes the second ring a hole of the first.
        layer.addShape(square(0, 0, 10, 10), true, QStringLiteral("holed"), 1, 0);
        layer.addShape(square(3, 3, 7, 7), true, QStringLiteral("holed"), 1, 0);
        layer.addShape(square(4, 4, 6, 6), true, QStringLiteral("island"), 2, 1);
        layer.addShape(square(8, 8, 11, 11), true, QStringLiteral("corner"), 3, 2);
        layer.addShape(QList<QPointF>{{12, 0}, {12, 10}}, false, QStringLiteral("line"), 4, 3);
    }
    return layer;
}

struct HitCase {
    const char* name;
    QPointF point;
    // The shape's number in the layer, not its record: the island is record 1 but shape 2, because
    // record 0 takes up two shapes.
    qsizetype shape; // -1: none
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapeAt : public ::testing::TestWithParam<HitCase> {};

TEST_P(ShapeAt, FindsTheShapeExactlyThroughHoles) {
    const LayerGeometry geometry(holedLayer());
    // The tolerance of 0.25 is in map units and decides the two polyline cases: 12.2 is 0.2 from
    // the line at x = 12 and hits, 12.4 is 0.4 away and misses.
    const std::optional<qsizetype> hit = geometry.shapeAt(holedLayer(), GetParam().point, 0.25);
    EXPECT_EQ(hit.value_or(-1), GetParam().shape);
}

// The point (3.5, 3.5) lies in both rings of record 0 and so in its hole, but outside the island
// that starts at 4. The point (9, 9) lies in records 0 and 2, and the one drawn last wins. The
// point (11, 1) is within the common bounds but a whole unit from the line.
INSTANTIATE_TEST_SUITE_P(
    Points, ShapeAt,
    ::testing::Values(HitCase{"inside the outer ring", {1, 1}, 0},
                      HitCase{"in the hole", {3.5, 3.5}, -1},
                      HitCase{"on the island in the hole", {5, 5}, 2},
                      HitCase{"where a later record overlaps", {9, 9}, 3},
                      HitCase{"in the later record only", {10.5, 10.5}, 3},
                      HitCase{"near the polyline", {12.2, 5}, 4},
                      HitCase{"too far from the polyline", {12.4, 5}, -1},
                      HitCase{"inside the box of everything, in no shape", {11, 1}, -1},
                      HitCase{"outside everything", {20, 20}, -1}));

// Enough records for the grid: under a field of holed squares lies one wide
// record, and over one corner another, drawn last.
TEST(LayerGeometry, TheGridFindsWhatAWalkOverEveryRecordWould) {
    // This makes 1 + 2 * 1600 + 1 = 3202 shapes in 1602 records.
    MapLayer layer;
    constexpr int side = 40;
    layer.addShape(square(0, 0, side, side), true, QStringLiteral("under"), 0, 0);
    qsizetype record = 1;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j, ++record) {
            // Both rings get the same record, so the smaller one is a hole through which the wide
            // record below must be found.
            layer.addShape(square(i + 0.1, j + 0.1, i + 0.9, j + 0.9), true, {}, 1, record);
            layer.addShape(square(i + 0.4, j + 0.4, i + 0.6, j + 0.6), true, {}, 1, record);
        }
    layer.addShape(square(30, 30, side, side), true, QStringLiteral("over"), 2, record);
    const LayerGeometry geometry(layer);
    const qsizetype over = layer.count() - 1;

    int checked = 0;
    // The starts and steps keep the samples off every ring edge: x always ends in 3 thousandths
    // and y in 9, while the edges lie on whole tenths. No expected answer hangs on how a point
    // exactly on an edge is counted.
    for (double x = 0.013; x < side; x += 0.37)
        for (double y = 0.029; y < side; y += 0.41) {
            const double fx = x - std::floor(x), fy = y - std::floor(y);
            // Shape 0 is the wide record, seen in the gaps between the squares and through their
            // holes.
            qsizetype expected = 0;
            // Tested first because the record drawn last covers the small squares as well.
            if (x > 30 && y > 30)
                expected = over;
            else if (fx > 0.1 && fx < 0.9 && fy > 0.1 && fy < 0.9 &&
                     !(fx > 0.4 && fx < 0.6 && fy > 0.4 && fy < 0.6))
                expected = 1 + 2 * (qsizetype(std::floor(x)) * side + qsizetype(std::floor(y)));
            // For example x = 2.233 and y = 1.259 fall in cell (2, 1), outside its hole. The
            // cell's outer ring is shape 1 + 2 * (2 * 40 + 1) = 163.
            ASSERT_EQ(geometry.shapeAt(layer, {x, y}).value_or(-1), expected) << x << ", " << y;
            ++checked;
        }
    // Guards against a loop that checks too little: 109 values of x times 98 of y make 10682
    // points.
    EXPECT_GT(checked, 10000);
    // Points beyond the bounds, left and above, must find nothing rather than the nearest cell of
    // the grid.
    EXPECT_FALSE(geometry.shapeAt(layer, {-1, 5}));
    EXPECT_FALSE(geometry.shapeAt(layer, {5, side + 1}));
}

TEST(LayerGeometry, GroupsRingsByRecordAndPlacesLabelsInTheLargest) {
    const LayerGeometry geometry(holedLayer());
    // Five shapes but four records, so the two rings of record 0 fall into one group.
    ASSERT_EQ(geometry.groups().size(), 4);
    EXPECT_EQ(geometry.groups()[0].shapeCount, 2);
    EXPECT_FALSE(geometry.groups()[0].path.isEmpty()); // drawn with its hole open
    // A record of a single ring needs no combined path, so its group leaves the path empty.
    EXPECT_TRUE(geometry.groups()[1].path.isEmpty());
    EXPECT_EQ(geometry.groups()[1].labelAnchor, QPointF(5, 5));
    // The bounds join all records: the polyline sets the right side at 12, the corner square the
    // upper one at 11.
    EXPECT_EQ(geometry.bounds(), QRectF(QPointF(0, 0), QPointF(12, 11)));
    EXPECT_EQ(geometry.minValue(), 1);
    EXPECT_EQ(geometry.maxValue(), 4);
}

TEST(LayerGeometry, EveryDetachedPartOfARecordIsLabelledAndNoHole) {
    MapLayer layer;
    // Record 0: a mainland with a lake, an island in the lake, and a
    // detached part out at sea; record 1: one ring.
    layer.addShape(square(0, 0, 10, 10), true, QStringLiteral("Coast"), 1, 0);
    // Nesting decides what each ring is. The lake lies in one other ring and is a hole; the island
    // at 7 to 8 lies in two, the mainland and the lake, and is land again.
    layer.addShape(square(6, 6, 9, 9), true, QStringLiteral("Coast"), 1, 0);
    layer.addShape(square(7, 7, 8, 8), true, QStringLiteral("Coast"), 1, 0);
    layer.addShape(square(20, 0, 24, 4), true, QStringLiteral("Coast"), 1, 0);
    layer.addShape(square(30, 0, 32, 2), true, QStringLiteral("Inland"), 2, 1);
    const LayerGeometry geometry(layer);
    ASSERT_EQ(geometry.groups().size(), 2);
    const LayerGeometry::Group& coast = geometry.groups()[0];
    EXPECT_EQ(coast.labelAnchor, QPointF(5, 5)); // the mainland's middle
    // Sorted in a copy by x, because the order in which the parts are listed is not part of what
    // is tested.
    QList<QPointF> parts = coast.partAnchors;
    std::sort(parts.begin(), parts.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    // The island and the detached part; the lake is a hole, with no label.
    EXPECT_EQ(parts, (QList<QPointF>{QPointF(7.5, 7.5), QPointF(22, 2)}));
    // The only ring already has the main label, so there is no further part to name.
    EXPECT_TRUE(geometry.groups()[1].partAnchors.isEmpty());
}

// ---- axes and palette

TEST(AxisScale, StepsOfAtLeastTwoTenthsThatLeaveRoomForTheLabels) {
    // The arguments are the axis range, its length in pixels and the room one label needs. Here
    // 5000 labels would fit, and the lower limit of 0.2 takes effect.
    EXPECT_DOUBLE_EQ(AxisScale::labelStep({-33, -21}, 100000, 20), 0.2);
    // Room for 600 / 20 = 30 labels over 12 degrees asks for at least 0.4, rounded up to 0.5. With
    // 200 pixels it is 1.2, rounded up to 2.
    EXPECT_DOUBLE_EQ(AxisScale::labelStep({-33, -21}, 600, 20), 0.5);
    EXPECT_DOUBLE_EQ(AxisScale::labelStep({-33, -21}, 200, 20), 2);
    EXPECT_DOUBLE_EQ(AxisScale::labelStep({15.5, 31}, 500, 50), 2);
    // The labels are multiples of the step within the range, not steps counted from its lower end:
    // -27.0, -26.8, -26.6, -26.4 and -26.2.
    const QList<double> ticks = AxisScale::labelValues({-27.05, -26.15}, 0.2);
    ASSERT_EQ(ticks.size(), 5);
    EXPECT_EQ(AxisScale::text(ticks[0]), QStringLiteral("-27.0"));
    EXPECT_EQ(AxisScale::text(ticks[4]), QStringLiteral("-26.2"));
    EXPECT_EQ(AxisScale::text(15.5), QStringLiteral("15.5"));
    // Rounded to one decimal, with the thousands set apart.
    EXPECT_EQ(AxisScale::text(-1234.56), QStringLiteral("-1 234.6"));
}

TEST(RainbowPalette, ThirtySevenStepsFromTheSmallestValueToTheLargest) {
    // A set drops duplicates, so a size of 37 also proves that no two steps share a colour.
    QSet<QRgb> colors;
    for (int step = 0; step < RainbowPalette::steps; ++step)
        colors.insert(RainbowPalette::color(step).rgb());
    EXPECT_EQ(colors.size(), 37);
    EXPECT_EQ(RainbowPalette::stepOf(10, 10, 20), 0);
    EXPECT_EQ(RainbowPalette::stepOf(20, 10, 20), 36);
    // Halfway between the ends is step 0.5 * 36 = 18.
    EXPECT_EQ(RainbowPalette::stepOf(15, 10, 20), 18);
    // With all values equal the range is 0 and cannot be divided by; the middle step stands in.
    EXPECT_EQ(RainbowPalette::stepOf(5, 5, 5), 18);
}

// ---- the widget

class MapWidgetTest : public ::testing::Test {
protected:
    // The layers are handed to the widget while still empty and filled afterwards, so every test
    // also relies on the widget noticing later changes to a layer. Values 0 and 100 put A and B at
    // the two ends of the palette.
    void SetUp() override {
        LayerStyle areas;
        areas.filled = true;
        areas.showLabels = true;
        area = widget.addLayer(&areaLayer, areas);
        LayerStyle outlines;
        outlines.outlineColor = QColor(204, 0, 204);
        outlines.outlineWidth = 2;
        outline = widget.addLayer(&outlineLayer, outlines);
        areaLayer.addShape(square(1, 1, 9, 9), true, QStringLiteral("A"), 0, 0);
        areaLayer.addShape(square(4, 4, 6, 6), true, QStringLiteral("A"), 0, 0);
        areaLayer.addShape(square(11, 1, 19, 9), true, QStringLiteral("B"), 100, 1);
        outlineLayer.addShape(square(0, 0, 10, 10), true, {}, 5);
        widget.setExtent(home);
        // The extent a drag from right to left goes back to.
        widget.setHomeExtent(home);
        widget.setTipLayer(area);
        widget.setTipDelay(10);
        widget.resize(640, 400);
        widget.show();
        // Positions are converted through the widget's laid-out plot, so the tests wait until the
        // window is really there. A failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }

    // The map point is turned into pixels with the extent of this moment, before the event is
    // handled. The buttons are those held after the event, as Qt reports them: left for a press,
    // none for a release.
    void send(QEvent::Type type, const QPointF& mapPoint, Qt::MouseButtons buttons) {
        const QPointF at = widget.pixelPosition(mapPoint);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
        // Delivered directly, not queued, so the widget has handled the event when this returns.
        QApplication::sendEvent(&widget, &event);
    }
    void drag(const QPointF& from, const QPointF& to) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void moveTo(const QPointF& mapPoint) { send(QEvent::MouseMove, mapPoint, Qt::NoButton); }

    const MapExtent home{{0, 20}, {0, 10}};
    // Declared before the widget, which holds pointers to both layers: members are destroyed in
    // reverse order, so the widget goes first.
    MapLayer areaLayer, outlineLayer;
    MapWidget widget;
    int area = -1, outline = -1;
};

TEST_F(MapWidgetTest, DrawsFilledAreasWithTheirHolesOpenAndOutlinesOnTop) {
    const QImage image = widget.renderImage();
    const auto pixel = [&](const QPointF& map) {
        return image.pixel(widget.pixelPosition(map).toPoint());
    };
    const LayerGeometry& geometry = widget.layerGeometry(area);
    EXPECT_EQ(pixel({2.5, 2.5}),
              RainbowPalette::colorOf(0, geometry.minValue(), geometry.maxValue()).rgb());
    EXPECT_EQ(pixel({15, 2.5}), RainbowPalette::color(36).rgb());
    // White is the chart's background, so the hole is left unpainted.
    EXPECT_EQ(pixel({4.5, 4.5}), qRgb(255, 255, 255)); // the hole
    // The gap between the outline at x = 10 and area B, which starts at 11.
    EXPECT_EQ(pixel({10.5, 5}), qRgb(255, 255, 255));
    // The outline, 2 pixels wide, in its colour somewhere across its edge.
    const QPoint edge = widget.pixelPosition({10, 7}).toPoint();
    bool magenta = false;
    // Five columns are searched because rounding may shift the line by a pixel to either side.
    for (int dx = -2; dx <= 2; ++dx)
        magenta = magenta || image.pixelColor(edge + QPoint(dx, 0)) == QColor(204, 0, 204);
    EXPECT_TRUE(magenta);
    // Dotted grid lines in the chart colour darkened by 16, on the whole degrees.
    const int gridX = widget.pixelPosition({2, 0}).toPoint().x();
    int gridPixels = 0;
    // Each match adds 1. The colour is white less 16 in each channel, 255 - 16 = 239; as the line
    // is dotted, only part of the column can match.
    for (int y = widget.plotRect().top(); y <= widget.plotRect().bottom(); ++y)
        gridPixels += image.pixelColor(gridX, y) == QColor(239, 239, 239);
    EXPECT_GT(gridPixels, 10);
}

TEST_F(MapWidgetTest, DragLeftToRightZoomsToTheRectangleRightToLeftZoomsOut) {
    QSignalSpy zoomed(&widget, &MapWidget::zoomed);
    // Rounded to whole pixels and back, since the zoom follows the pixels of the mouse: the new
    // limits are near 2 and 7 but not exactly those.
    const QPointF from = widget.mapPosition(widget.pixelPosition({2, 8}).toPoint());
    const QPointF to = widget.mapPosition(widget.pixelPosition({7, 3}).toPoint());
    drag({2, 8}, {7, 3});
    ASSERT_EQ(zoomed.count(), 1);
    EXPECT_NEAR(widget.extent().x.min, from.x(), 1e-9);
    EXPECT_NEAR(widget.extent().x.max, to.x(), 1e-9);
    // Pixels count downwards and the map upwards, so the drag's end gives the lower limit of y and
    // its start the upper one.
    EXPECT_NEAR(widget.extent().y.min, to.y(), 1e-9);
    EXPECT_NEAR(widget.extent().y.max, from.y(), 1e-9);

    const MapExtent zoomedIn = widget.extent();
    // Two pixels across is taken as no zoom although the drag is 40 pixels high: the extent stays
    // and no signal is sent. The points are given in pixels because the extent has changed by now.
    drag(widget.mapPosition({100, 100}), widget.mapPosition({102, 140})); // too narrow
    EXPECT_EQ(widget.extent(), zoomedIn);
    EXPECT_EQ(zoomed.count(), 1);

    // Going left, only the direction counts; this drag has no height at all.
    drag(widget.mapPosition({300, 100}), widget.mapPosition({200, 100}));
    EXPECT_EQ(widget.extent(), home);
    EXPECT_EQ(zoomed.count(), 2);
}

TEST_F(MapWidgetTest, TheTipChangesOnlyWhenTheShapeUnderTheMouseChanges) {
    QSignalSpy shown(&widget, &MapWidget::tipShown);
    moveTo({2, 2});
    ASSERT_TRUE(shown.wait(1000));
    EXPECT_EQ(widget.shownTip(), QStringLiteral("A"));
    // Both points lie in the ring of A and outside its hole, so the tip stays without being shown
    // anew.
    moveTo({3, 2});
    moveTo({8, 8});
    // Five times the tip delay, enough for a wrongly started second tip to appear and be counted.
    QTest::qWait(50);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(widget.shownTip(), QStringLiteral("A"));

    moveTo({5, 5}); // the hole: no shape, no tip
    // Checked without waiting: leaving the shape withdraws the tip at once, only showing one is
    // delayed.
    EXPECT_TRUE(widget.shownTip().isEmpty());
    moveTo({15, 5});
    EXPECT_TRUE(widget.shownTip().isEmpty()); // not before the mouse rests
    ASSERT_TRUE(shown.wait(1000));
    EXPECT_EQ(widget.shownTip(), QStringLiteral("B"));
    // Only A and B were counted, so withdrawing a tip sends no signal.
    EXPECT_EQ(shown.count(), 2);
}

TEST_F(MapWidgetTest, AClickShowsTheHintAndANewHintWithdrawsIt) {
    // Without a tip layer no shape can supply a text, so what is shown can only be the hint.
    widget.setTipLayer(-1);
    widget.setHint(QStringLiteral(" ID: 0"));
    send(QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton);
    // Press and release at the same point make a click, not a drag, and the hint shows without the
    // tip delay.
    send(QEvent::MouseButtonRelease, {2, 2}, Qt::NoButton);
    EXPECT_EQ(widget.shownTip(), QStringLiteral(" ID: 0"));
    // Setting the same text again must leave the shown hint alone; only a different one, here the
    // empty text, withdraws it.
    widget.setHint(QStringLiteral(" ID: 0"));
    EXPECT_EQ(widget.shownTip(), QStringLiteral(" ID: 0"));
    widget.setHint(QString());
    EXPECT_TRUE(widget.shownTip().isEmpty());
}

TEST_F(MapWidgetTest, ATipThatLooksLikeMarkupShowsAsTyped) {
    const QString hint = QStringLiteral("<h1>Big</h1> <s>struck</s>");
    widget.setTipLayer(-1);
    widget.setHint(hint);
    send(QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {2, 2}, Qt::NoButton);
    ASSERT_EQ(widget.shownTip(), hint);
    // The text from shownTip() would be the same either way, so the label that draws it is
    // examined. The test needs it to be the widget's only QLabel.
    const QList<QLabel*> labels = widget.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    const QLabel& tip = *labels.first();
    // QLabel renders tags under RichText, and under AutoText, its default, whenever the text looks
    // like markup, as this hint does.
    const bool markup = tip.textFormat() == Qt::RichText ||
                        (tip.textFormat() == Qt::AutoText && Qt::mightBeRichText(tip.text()));
    EXPECT_FALSE(markup) << "the tip shows its text as markup";
}

TEST_F(MapWidgetTest, RedrawsWhenALayerChanges) {
    // Shape 2 is B, after the two rings of A.
    EXPECT_EQ(widget.shapeAt(area, {15, 5}).value_or(-1), 2);
    MapLayer replacement;
    replacement.addShape(square(14, 4, 16, 6), true, QStringLiteral("C"), 1);
    // The layer object stays the same and only its shapes change, so the widget must drop the
    // geometry it built from the old ones. C is then shape 0, and A is gone from (2, 2).
    areaLayer.swapShapes(replacement);
    EXPECT_EQ(widget.shapeAt(area, {15, 5}).value_or(-1), 0);
    EXPECT_FALSE(widget.shapeAt(area, {2, 2}));
}

} // namespace
} // namespace fl

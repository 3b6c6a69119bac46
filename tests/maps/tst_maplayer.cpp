/*
 * Checks a map layer on its own, without files or a widget: how shapes share one list of points,
 * how records get their numbers and when the changed signal goes out. The tests fill layers with
 * addShape() and read them back by shape index. Update guards nest, and the signal waits for the
 * outermost one to end; it stays away if nothing changed meanwhile.
 */
#include "maps/reader/maplayer.h"
#include "maps/reader/maplayerupdate.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace fl {
namespace {

// Four points here and two in the line: added in this order, the second shape starts at point 4
// and the layer holds 6.
const QList<QPointF> triangle{QPointF(0, 0), QPointF(1, 1), QPointF(2, 0), QPointF(0, 0)};
const QList<QPointF> line{QPointF(5, 5), QPointF(6, 7)};

// Copies the view into a list, because std::span has no comparison of its own for EXPECT_EQ to
// use.
QList<QPointF> listOf(std::span<const QPointF> points) {
    return {points.begin(), points.end()};
}

TEST(MapLayer, KeepsEachShapesPointsApart) {
    MapLayer layer;
    layer.reserve(1, 2); // less room than needed: the lists grow
    layer.addShape(triangle, true, QStringLiteral("A"), 7);
    layer.addShape(line, false, QStringLiteral("B"), 8);
    ASSERT_EQ(layer.count(), 2);
    EXPECT_EQ(listOf(layer.points(0)), triangle);
    EXPECT_EQ(listOf(layer.points(1)), line);
    EXPECT_EQ(layer.shape(1).firstPoint, 4);
    EXPECT_EQ(layer.shape(1).label, QStringLiteral("B"));
    EXPECT_FALSE(layer.shape(1).closed);
    EXPECT_EQ(layer.allPoints().size(), 6);
    layer.clear();
    EXPECT_EQ(layer.count(), 0);
    EXPECT_TRUE(layer.allPoints().isEmpty());
}

TEST(MapLayer, ShapesWithoutARecordNumberEachStartARecord) {
    MapLayer layer;
    layer.addShape(triangle, true, {}, 0, 4);
    layer.addShape(line, true, {}, 0, 4);
    // Without a number a shape takes the last record plus one, here 5 and then 6, so two such
    // shapes never become rings of one record.
    layer.addShape(line, true, {}, 0);
    layer.addShape(line, true, {}, 0);
    EXPECT_EQ(layer.shape(1).record, 4);
    EXPECT_EQ(layer.shape(2).record, 5);
    EXPECT_EQ(layer.shape(3).record, 6);
}

// A load into a layer of its own is shown by swapping: both sides redraw.
TEST(MapLayer, SwapsItsShapesWithAnotherLayer) {
    MapLayer shown, loaded;
    shown.addShape(triangle, true, QStringLiteral("old"), 1);
    loaded.addShape(line, false, QStringLiteral("new"), 2);
    loaded.addShape(triangle, true, QStringLiteral("new"), 2);
    // The spies start after the layers are filled, so they count the swap alone.
    QSignalSpy shownChanged(&shown, &MapLayer::changed);
    QSignalSpy loadedChanged(&loaded, &MapLayer::changed);
    shown.swapShapes(loaded);
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(listOf(shown.points(1)), triangle);
    EXPECT_EQ(shown.shape(0).label, QStringLiteral("new"));
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(listOf(loaded.points(0)), triangle);
    EXPECT_EQ(shownChanged.count(), 1);
    EXPECT_EQ(loadedChanged.count(), 1);
}

TEST(MapLayer, AnnouncesChangesOnceWhenTheOutermostUpdateEnds) {
    MapLayer layer;
    QSignalSpy changed(&layer, &MapLayer::changed);
    {
        const MapLayerUpdate outer(layer);
        {
            const MapLayerUpdate inner(layer);
            layer.addShape(triangle, true, {}, 0);
            layer.addShape(line, false, {}, 0);
        }
        EXPECT_EQ(changed.count(), 0);
        // The inner guard has gone and only the outer one still holds the signal back.
        EXPECT_EQ(layer.updateDepth(), 1);
    }
    EXPECT_EQ(changed.count(), 1);
    { const MapLayerUpdate unchanged(layer); }
    EXPECT_EQ(changed.count(), 1); // nothing changed, nothing to redraw
    layer.clear();
    layer.clear();
    EXPECT_EQ(changed.count(), 2); // clearing an empty layer changes nothing
}

TEST(MapLayer, AnUpdateLeftByAnExceptionStillEnds) {
    MapLayer layer;
    QSignalSpy changed(&layer, &MapLayer::changed);
    try {
        const MapLayerUpdate update(layer);
        layer.addShape(line, false, {}, 0);
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error&) {
    }
    // Unwinding destroys the guard before the handler runs, so the update is closed by now. The
    // guard undoes nothing: the shape added before the throw stays.
    EXPECT_FALSE(layer.isUpdating());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(layer.count(), 1);
}

} // namespace
} // namespace fl

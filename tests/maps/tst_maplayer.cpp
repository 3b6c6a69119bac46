#include "maps/maplayer.h"
#include "maps/maplayerupdate.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace fl {
namespace {

TEST(MapLayer, AnnouncesChangesOnceWhenTheOutermostUpdateEnds) {
    MapLayer layer;
    QSignalSpy changed(&layer, &MapLayer::changed);
    {
        const MapLayerUpdate outer(layer);
        {
            const MapLayerUpdate inner(layer);
            layer.addShape({});
            layer.addShape({});
        }
        EXPECT_EQ(changed.count(), 0);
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
        layer.addShape({});
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(layer.isUpdating());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(layer.count(), 1);
}

} // namespace
} // namespace fl

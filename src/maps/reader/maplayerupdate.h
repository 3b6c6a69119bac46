#pragma once

#include "maps/reader/maplayer.h"

namespace fl {

/// Holds a layer's update open for one scope: redrawing resumes however the
/// scope is left, an exception included.
class MapLayerUpdate {
public:
    explicit MapLayerUpdate(MapLayer& layer) noexcept
        : m_layer(layer) {
        m_layer.beginUpdate();
    }
    ~MapLayerUpdate() { m_layer.endUpdate(); }
    MapLayerUpdate(const MapLayerUpdate&) = delete;
    MapLayerUpdate& operator=(const MapLayerUpdate&) = delete;

private:
    MapLayer& m_layer;
};

} // namespace fl

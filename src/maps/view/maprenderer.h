#pragma once

#include "maps/view/mapextent.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>

class QPainter;

namespace fl {

class LayerGeometry;
class MapLayer;

/// How a layer is drawn.
struct LayerStyle {
    /// Filled from the rainbow palette by each shape's value; else not filled.
    bool filled = false;
    QColor outlineColor = Qt::blue;
    /// In pixels, whatever the zoom.
    qreal outlineWidth = 1;
    /// Each record's label drawn on it, without a frame.
    bool showLabels = false;
};

/// One layer to draw: its shapes, their geometry and the style.
struct RenderLayer {
    const MapLayer* layer = nullptr;
    const LayerGeometry* geometry = nullptr;
    LayerStyle style;
};

/// Draws a map chart: white, the left axis latitude and the bottom axis
/// longitude labelled "# ### ##0.0" with steps of at least 0.2, dotted grid
/// lines in the chart colour darkened by 16 in each of red, green and blue,
/// and the layers in order, later ones on top, clipped to the plot area.
/// No title, no legend.
class MapRenderer {
public:
    explicit MapRenderer(const QFont& font = QFont());

    /// The plot area of a chart of @p size: the chart less fixed margins for
    /// the axis labels, the same at every zoom.
    QRect plotRect(QSize size) const;

    void render(QPainter& painter, QSize size, const MapExtent& extent,
                const QList<RenderLayer>& layers) const;

    static QColor chartColor() { return Qt::white; }
    static QColor gridColor();

private:
    void drawAxes(QPainter& painter, const QRect& plot, const MapExtent& extent) const;
    void drawLayer(QPainter& painter, const MapTransform& transform,
                   const RenderLayer& layer) const;
    void drawLabels(QPainter& painter, const MapTransform& transform,
                    const RenderLayer& layer) const;

    QFont m_font;
    int m_left, m_bottom, m_top, m_right;
};

} // namespace fl

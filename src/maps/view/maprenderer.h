#pragma once

#include "maps/view/mapextent.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;

namespace fl {

class LayerGeometry;
class MapLayer;

/// How a layer is drawn.
struct LayerStyle {
    /// Filled from the rainbow palette by each shape's value (or from
    /// recordColors); else not filled.
    bool filled = false;
    /// When not empty, a filled layer takes its colours from here, one per
    /// record (MapShape::record), in place of the palette; a record past the
    /// end or with an invalid colour is filled with noValueColor.
    QList<QColor> recordColors;
    QColor noValueColor = QColor(205, 205, 205);
    QColor outlineColor = Qt::blue;
    /// In pixels, whatever the zoom.
    qreal outlineWidth = 1;
    /// Each record's label drawn on it, without a frame.
    bool showLabels = false;
};

/// A key drawn at the right of the chart, beside the plot: a title (its
/// lines broken at "\n"), then one colour box and text per entry, top down.
struct MapLegend {
    struct Entry {
        QColor color;
        QString text;
    };
    QString title;
    QList<Entry> entries;

    bool isEmpty() const { return title.isEmpty() && entries.isEmpty(); }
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
/// No title; a legend only when one is set (setLegend), drawn in a column
/// of its own at the right, so that the plot never hides under it.
///
/// Outline widths are in pixels of the painter's device as it comes in: a
/// painter scaled up for print (a picture at 300 dpi) widens them alike.
class MapRenderer {
public:
    explicit MapRenderer(const QFont& font = QFont());

    /// The plot area of a chart of @p size: the chart less fixed margins for
    /// the axis labels (and the legend's column), the same at every zoom.
    QRect plotRect(QSize size) const;

    /// The legend drawn beside the plot; an empty one takes no room.
    void setLegend(const MapLegend& legend);
    const MapLegend& legend() const { return m_legend; }
    /// The width of the legend's column, 0 without a legend.
    int legendWidth() const { return m_legendWidth; }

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
    void drawLegend(QPainter& painter, QSize size) const;

    QFont m_font;
    int m_left, m_bottom, m_top, m_right;
    MapLegend m_legend;
    int m_legendWidth = 0;
};

} // namespace fl

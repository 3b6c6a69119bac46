#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QStaticText>

#include <optional>

namespace fl {

class MapLayer;

/// What drawing and hit testing need of a map layer, worked out once per
/// change of its shapes: the bounding box and area of every shape, the
/// shapes grouped by record (a polygon's outer rings and its holes), where
/// each record's label goes, and the range of the layer's values.
///
/// The geometry refers to the layer's points; rebuild it whenever the layer
/// announces a change.
class LayerGeometry {
public:
    /// The shapes of one record: consecutive shapes with the same record number.
    struct Group {
        qsizetype firstShape = 0;
        qsizetype shapeCount = 0;
        QRectF bounds;
        /// Where the record's label is drawn: the middle of its largest ring.
        QPointF labelAnchor;
        bool closed = false;
        /// More than one ring: drawn as one path with the even-odd rule, so
        /// that holes stay open.
        QPainterPath path;
        /// The label laid out once, at its first drawing (laying text out
        /// again at every repaint is most of what labels cost).
        mutable QStaticText labelText{};
        /// Where the label is drawn again: the middle of every other ring
        /// that is no hole (a detached part of the record, an island).
        QList<QPointF> partAnchors{};
    };

    LayerGeometry() = default;
    explicit LayerGeometry(const MapLayer& layer) { rebuild(layer); }

    void rebuild(const MapLayer& layer);

    const QList<Group>& groups() const { return m_groups; }
    /// The bounding box of shape @p shape.
    const QRectF& shapeBounds(qsizetype shape) const { return m_shapeBounds.at(shape); }
    /// The box around every shape; empty for an empty layer.
    const QRectF& bounds() const { return m_bounds; }
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }

    /// The shape under @p point (map coordinates), or none. A polygon record
    /// is hit inside an odd number of its rings, so a point in a hole misses
    /// it; the ring reported is the smallest that holds the point. Polylines
    /// are hit within @p lineTolerance (map units) of a segment. Where
    /// records overlap, the one drawn last (on top) wins. A grid over the
    /// layer's box names the records whose boxes reach each cell, so a test
    /// looks only at the few records near the point, and at their rings'
    /// boxes before their points.
    std::optional<qsizetype> shapeAt(const MapLayer& layer, const QPointF& point,
                                     double lineTolerance = 0) const;

private:
    /// Records in cells of a uniform grid over bounds(), in drawing order
    /// within each cell; records whose box spans very many cells are kept
    /// apart in m_wide and tried at every point.
    struct Grid {
        int columns = 0, rows = 0;
        double cellWidth = 1, cellHeight = 1;
        QList<qsizetype> cellStart; // columns * rows + 1 offsets into items
        QList<qsizetype> items;
    };

    void buildGrid();
    std::optional<qsizetype> hitGroup(const MapLayer& layer, qsizetype group, const QPointF& point,
                                      double lineTolerance) const;
    std::optional<qsizetype> hitPolygon(const MapLayer& layer, const Group& group,
                                        const QPointF& point) const;
    std::optional<qsizetype> hitPolyline(const MapLayer& layer, const Group& group,
                                         const QPointF& point, double tolerance) const;

    /// The anchors of a record's detached parts (see Group::partAnchors).
    void placePartLabels(const MapLayer& layer, Group& group);

    QList<Group> m_groups;
    QList<QRectF> m_shapeBounds;
    QList<double> m_shapeAreas; // absolute ring areas
    QRectF m_bounds;
    Grid m_grid;
    QList<qsizetype> m_wide;
    double m_minValue = 0;
    double m_maxValue = 0;
};

} // namespace fl

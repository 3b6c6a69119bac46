#pragma once

#include "maps/reader/mapshape.h"

#include <QList>
#include <QObject>
#include <QPointF>

#include <span>

namespace fl {

/// The ordered shapes of one map layer, with the points of all of them in
/// one list (X is the longitude, Y the latitude), in shape order.
///
/// Changes made between beginUpdate() and the matching endUpdate() are
/// announced once, by a single changed() when the last update ends, so a view
/// redraws a whole load at once instead of shape by shape. Updates nest.
class MapLayer : public QObject {
    Q_OBJECT

public:
    explicit MapLayer(QObject* parent = nullptr);

    const QList<MapShape>& shapes() const noexcept { return m_shapes; }
    qsizetype count() const noexcept { return m_shapes.size(); }
    /// The shape at @p index, counted from 0; @p index must be below count().
    const MapShape& shape(qsizetype index) const { return m_shapes.at(index); }
    /// The points of the shape at @p index, in file order. The span is valid
    /// until the layer next changes.
    std::span<const QPointF> points(qsizetype index) const;
    /// Every point of every shape.
    const QList<QPointF>& allPoints() const noexcept { return m_points; }

    /// Removes every shape and releases their memory.
    void clear();
    /// Marks a shape added without a record number as a record of its own.
    static constexpr qsizetype newRecord = -1;

    /// Adds a shape with a copy of @p points, as part of @p record (see
    /// MapShape::record); newRecord makes it the first shape of the record
    /// after the last shape's.
    void addShape(std::span<const QPointF> points, bool closed, const QString& label, double value,
                  qsizetype record = newRecord);
    /// Adds a shape whose points are read from @p first up to @p last.
    template <typename PointIterator>
    void addShape(PointIterator first, PointIterator last, bool closed, const QString& label,
                  double value, qsizetype record = newRecord);
    /// Exchanges every shape and point with @p other; both announce the change.
    /// A load into a layer of its own that fails leaves the shown layer as it was.
    void swapShapes(MapLayer& other);
    /// Makes room for @p shapes shapes and @p points points in all, so that a
    /// load does not regrow the lists.
    void reserve(qsizetype shapes, qsizetype points);

    /// Suspends change announcements until the matching endUpdate().
    void beginUpdate() noexcept { ++m_updateDepth; }
    /// Ends one beginUpdate(); the last one emits changed() if anything changed meanwhile.
    void endUpdate();
    /// How many beginUpdate() calls are still open.
    int updateDepth() const noexcept { return m_updateDepth; }
    bool isUpdating() const noexcept { return m_updateDepth > 0; }

signals:
    /// The shapes changed and no update is open: time to redraw.
    void changed();

private:
    void appendShape(qsizetype firstPoint, bool closed, const QString& label, double value,
                     qsizetype record);
    void touch();

    QList<MapShape> m_shapes;
    QList<QPointF> m_points;
    int m_updateDepth = 0;
    bool m_changedWhileUpdating = false;
};

template <typename PointIterator>
void MapLayer::addShape(PointIterator first, PointIterator last, bool closed, const QString& label,
                        double value, qsizetype record) {
    const qsizetype start = m_points.size();
    for (; first != last; ++first)
        m_points.append(*first);
    appendShape(start, closed, label, value, record);
}

} // namespace fl

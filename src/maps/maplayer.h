#pragma once

#include "maps/mapshape.h"

#include <QList>
#include <QObject>

namespace fl {

/// The ordered shapes of one map layer.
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

    void clear();
    void addShape(MapShape shape);
    /// Makes room for @p count shapes in all, so a long load does not regrow the list.
    void reserve(qsizetype count) { m_shapes.reserve(count); }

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
    void touch();

    QList<MapShape> m_shapes;
    int m_updateDepth = 0;
    bool m_changedWhileUpdating = false;
};

} // namespace fl

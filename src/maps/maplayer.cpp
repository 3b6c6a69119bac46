/*
 * Edits a list of shapes; clear() and addShape() report through touch(), which signals at once or
 * leaves a flag for the outermost endUpdate().
 */
#include "maps/maplayer.h"

#include <utility>

namespace fl {

MapLayer::MapLayer(QObject* parent)
    : QObject(parent) {}

void MapLayer::clear() {
    if (m_shapes.isEmpty())
        return;
    m_shapes.clear();
    touch();
}

void MapLayer::addShape(MapShape shape) {
    m_shapes.append(std::move(shape));
    touch();
}

void MapLayer::endUpdate() {
    Q_ASSERT(m_updateDepth > 0);
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    // The flag is reset before the signal, so a slot may open a new update.
    if (std::exchange(m_changedWhileUpdating, false))
        emit changed();
}

void MapLayer::touch() {
    if (m_updateDepth > 0)
        m_changedWhileUpdating = true;
    else
        emit changed();
}

} // namespace fl

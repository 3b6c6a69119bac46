/*
 * Stores shapes as ranges in one shared point list. A new shape's points go in first, then
 * appendShape() records their range and calls touch(). That emits changed() at once, or inside an
 * update leaves a flag for the outermost endUpdate().
 */
#include "maps/reader/maplayer.h"

#include <utility>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace fl {

namespace {

// Asks for huge pages under a large point list: filling it then takes a
// handful of page faults instead of one per 4 KiB, which is most of the time
// a large load would otherwise take.
void adviseHugePages([[maybe_unused]] const void* data, [[maybe_unused]] qsizetype bytes) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr qsizetype worthIt = qsizetype(32) << 20;
    if (bytes < worthIt)
        return;
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    // madvise() needs a page-aligned start, so begin rounds up and end rounds down to stay inside
    // the buffer: with 4096-byte pages, data at 5000 gives begin 8192.
    const auto begin = (reinterpret_cast<quintptr>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<quintptr>(data) + quintptr(bytes)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

} // namespace

MapLayer::MapLayer(QObject* parent)
    : QObject(parent) {}

std::span<const QPointF> MapLayer::points(qsizetype index) const {
    const MapShape& s = m_shapes.at(index);
    return {m_points.constData() + s.firstPoint, static_cast<size_t>(s.pointCount)};
}

void MapLayer::clear() {
    const bool hadShapes = !m_shapes.isEmpty();
    // Assigning empty lists gives up the capacity too, which QList::clear() would keep.
    m_shapes = {};
    m_points = {};
    if (hadShapes)
        touch();
}

void MapLayer::addShape(std::span<const QPointF> points, bool closed, const QString& label,
                        double value, qsizetype record) {
    addShape(points.begin(), points.end(), closed, label, value, record);
}

// Only the lists change places; each layer keeps its own update depth and pending flag.
void MapLayer::swapShapes(MapLayer& other) {
    m_shapes.swap(other.m_shapes);
    m_points.swap(other.m_points);
    touch();
    other.touch();
}

void MapLayer::reserve(qsizetype shapes, qsizetype points) {
    m_shapes.reserve(shapes);
    if (points > m_points.capacity()) {
        m_points.reserve(points);
        adviseHugePages(m_points.constData(), points * qsizetype(sizeof(QPointF)));
    }
}

void MapLayer::appendShape(qsizetype firstPoint, bool closed, const QString& label, double value,
                           qsizetype record) {
    // After a last shape of record 4 the new one gets 5.
    if (record == newRecord)
        record = m_shapes.isEmpty() ? 0 : m_shapes.constLast().record + 1;
    // The points are already in the list, so the count is its growth since firstPoint: from 10 to
    // 14 points gives 4.
    m_shapes.append(
        MapShape{firstPoint, m_points.size() - firstPoint, closed, label, value, record});
    touch();
}

void MapLayer::endUpdate() {
    Q_ASSERT(m_updateDepth > 0);
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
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

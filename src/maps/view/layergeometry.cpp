#include "maps/view/layergeometry.h"

#include "maps/reader/maplayer.h"

#include <cmath>
#include <limits>

namespace fl {

namespace {

QRectF boundsOf(std::span<const QPointF> points) {
    if (points.empty())
        return {};
    double x0 = points.front().x(), x1 = x0, y0 = points.front().y(), y1 = y0;
    for (const QPointF& p : points) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Twice the signed area and the centroid of a ring (closed implicitly).
struct RingMeasure {
    double area = 0;
    QPointF centroid;
};

RingMeasure measure(std::span<const QPointF> ring) {
    RingMeasure m;
    const size_t n = ring.size();
    if (n < 3)
        return m;
    // About the first point, so that far-off coordinates lose no precision.
    const QPointF o = ring[0];
    double a = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < n; ++i) {
        const QPointF p = ring[i] - o;
        const QPointF q = ring[(i + 1) % n] - o;
        const double cross = p.x() * q.y() - q.x() * p.y();
        a += cross;
        cx += (p.x() + q.x()) * cross;
        cy += (p.y() + q.y()) * cross;
    }
    m.area = a / 2;
    if (a != 0)
        m.centroid = o + QPointF(cx / (3 * a), cy / (3 * a));
    return m;
}

// Crossing-number test; a ring need not repeat its first point at its end.
bool ringContains(std::span<const QPointF> ring, const QPointF& p) {
    bool inside = false;
    const size_t n = ring.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

double segmentDistance(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// The box around both, also where one has no width or height (QRectF::united
// would drop it).
QRectF spanning(const QRectF& a, const QRectF& b) {
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

bool boxHolds(const QRectF& box, const QPointF& p, double margin = 0) {
    return p.x() >= box.left() - margin && p.x() <= box.right() + margin &&
           p.y() >= box.top() - margin && p.y() <= box.bottom() + margin;
}

} // namespace

void LayerGeometry::rebuild(const MapLayer& layer) {
    m_groups.clear();
    m_shapeBounds.clear();
    m_shapeAreas.clear();
    m_bounds = {};
    m_minValue = m_maxValue = 0;
    const qsizetype count = layer.count();
    m_shapeBounds.reserve(count);
    m_shapeAreas.reserve(count);
    bool anyBounds = false;
    double largest = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const MapShape& shape = layer.shape(i);
        const std::span<const QPointF> points = layer.points(i);
        const QRectF box = boundsOf(points);
        const RingMeasure ring = measure(points);
        m_shapeBounds.append(box);
        m_shapeAreas.append(std::abs(ring.area));
        if (!points.empty()) {
            m_bounds = anyBounds ? spanning(m_bounds, box) : box;
            anyBounds = true;
        }
        if (i == 0) {
            m_minValue = m_maxValue = shape.value;
        } else {
            m_minValue = std::min(m_minValue, shape.value);
            m_maxValue = std::max(m_maxValue, shape.value);
        }

        if (m_groups.isEmpty() || layer.shape(i - 1).record != shape.record) {
            m_groups.append(Group{i, 0, box, box.center(), shape.closed, {}});
            largest = -1;
        }
        Group& group = m_groups.last();
        if (group.shapeCount > 0 && !points.empty())
            group.bounds = spanning(group.bounds, box);
        ++group.shapeCount;
        // The label sits in the largest ring: at its centroid when that lies
        // inside it, else at the middle of its box.
        const double size =
            std::abs(ring.area) > 0 ? std::abs(ring.area) : box.width() * box.height();
        if (size > largest) {
            largest = size;
            group.labelAnchor =
                shape.closed && ring.area != 0 && ringContains(points, ring.centroid)
                    ? ring.centroid
                    : box.center();
        }
    }
    for (Group& group : m_groups) {
        if (!group.closed || group.shapeCount < 2)
            continue;
        group.path.setFillRule(Qt::OddEvenFill);
        for (qsizetype i = group.firstShape; i < group.firstShape + group.shapeCount; ++i) {
            const std::span<const QPointF> points = layer.points(i);
            if (points.empty())
                continue;
            group.path.moveTo(points.front());
            for (size_t k = 1; k < points.size(); ++k)
                group.path.lineTo(points[k]);
            group.path.closeSubpath();
        }
    }
}

std::optional<qsizetype> LayerGeometry::shapeAt(const MapLayer& layer, const QPointF& point,
                                                double lineTolerance) const {
    for (qsizetype g = m_groups.size() - 1; g >= 0; --g) {
        const Group& group = m_groups[g];
        if (!boxHolds(group.bounds, point, group.closed ? 0 : lineTolerance))
            continue;
        const std::optional<qsizetype> hit = group.closed
                                                 ? hitPolygon(layer, group, point)
                                                 : hitPolyline(layer, group, point, lineTolerance);
        if (hit)
            return hit;
    }
    return std::nullopt;
}

std::optional<qsizetype> LayerGeometry::hitPolygon(const MapLayer& layer, const Group& group,
                                                   const QPointF& point) const {
    int rings = 0;
    qsizetype smallest = -1;
    double smallestArea = std::numeric_limits<double>::infinity();
    for (qsizetype i = group.firstShape; i < group.firstShape + group.shapeCount; ++i) {
        if (!boxHolds(m_shapeBounds[i], point) || !ringContains(layer.points(i), point))
            continue;
        ++rings;
        if (m_shapeAreas[i] < smallestArea) {
            smallestArea = m_shapeAreas[i];
            smallest = i;
        }
    }
    if (rings % 2 == 0)
        return std::nullopt;
    return smallest;
}

std::optional<qsizetype> LayerGeometry::hitPolyline(const MapLayer& layer, const Group& group,
                                                    const QPointF& point, double tolerance) const {
    for (qsizetype i = group.firstShape; i < group.firstShape + group.shapeCount; ++i) {
        if (!boxHolds(m_shapeBounds[i], point, tolerance))
            continue;
        const std::span<const QPointF> points = layer.points(i);
        if (points.size() == 1 && segmentDistance(point, points[0], points[0]) <= tolerance)
            return i;
        for (size_t k = 1; k < points.size(); ++k)
            if (segmentDistance(point, points[k - 1], points[k]) <= tolerance)
                return i;
    }
    return std::nullopt;
}

} // namespace fl

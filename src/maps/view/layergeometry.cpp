/*
 * Works out the geometry that drawing and hit testing share, and answers which shape lies under a
 * point. A rebuild measures every shape, gathers neighbouring shapes of one record into groups,
 * chooses label anchors, builds paths for polygons with several rings and last fills a grid of
 * records. Hit testing takes candidates from that grid, or from all groups when there is none, and
 * passes each through a box test to the polygon or polyline test. Groups and grid hold indices
 * into the layer, so hit tests must be given the same unchanged layer as the last rebuild.
 */
#include "maps/view/layergeometry.h"

#include "maps/reader/maplayer.h"

#include <cmath>
#include <limits>

namespace fl {

namespace {

// No points give a null rectangle at the origin, which callers must not join to other boxes as if
// it were a place.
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
    // Signed by the ring's direction. It stays 0 for fewer than three points or a flat ring, and
    // the centroid is then not set, so check the area before using it.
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
    // Each edge forms a triangle with the origin, and cross is twice its signed area. For the unit
    // square the sums are a = 2 and cx = 3, so the area is 1 and the centroid's x is 3 / 6 = 0.5.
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
    // j trails i by one point and starts at the last, so the closing edge is tested too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[j];
        // The strict comparison on both ends counts a corner shared by two edges once, and it
        // skips horizontal edges, so the division never meets a zero height.
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

double segmentDistance(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // Clamping keeps the nearest point between a and b. A segment of no length takes t = 0 and
    // gives the distance to a.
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

// The edges belong to the box, so a box without width or height still holds the points on it, as a
// straight horizontal line needs.
bool boxHolds(const QRectF& box, const QPointF& p, double margin = 0) {
    return p.x() >= box.left() - margin && p.x() <= box.right() + margin &&
           p.y() >= box.top() - margin && p.y() <= box.bottom() + margin;
}

} // namespace

// Needs the boxes of all the record's shapes and its final labelAnchor, so rebuild calls it only
// after its loop over the shapes.
void LayerGeometry::placePartLabels(const MapLayer& layer, Group& group) {
    // A ring inside another ring of its record is a hole (and a ring inside
    // that hole an island, which is a part again): count how many rings of
    // the record hold its first point.
    const qsizetype last = group.firstShape + group.shapeCount;
    for (qsizetype i = group.firstShape; i < last; ++i) {
        const std::span<const QPointF> points = layer.points(i);
        if (points.empty())
            continue;
        int around = 0;
        for (qsizetype j = group.firstShape; j < last; ++j)
            if (j != i && m_shapeBounds[j].contains(points.front()) &&
                ringContains(layer.points(j), points.front()))
                ++around;
        // An outer ring has 0 rings around it, a hole 1 and an island in that hole 2, so an odd
        // count marks a hole.
        if (around % 2 != 0)
            continue;
        const RingMeasure ring = measure(points);
        // The centroid of a crescent can lie outside the ring; the middle of the box then stands
        // in.
        const QPointF anchor = ring.area != 0 && ringContains(points, ring.centroid)
                                   ? ring.centroid
                                   : m_shapeBounds[i].center();
        // The main label's anchor follows the same rule from the same ring, so an exact comparison
        // recognises it and keeps that ring from being labelled twice.
        if (anchor != group.labelAnchor)
            group.partAnchors.append(anchor);
    }
}

void LayerGeometry::rebuild(const MapLayer& layer) {
    // Cleared here because buildGrid may return without setting a grid, and cells of the former
    // layer would then still be searched.
    m_grid = {};
    m_wide.clear();
    m_groups.clear();
    m_shapeBounds.clear();
    m_shapeAreas.clear();
    m_bounds = {};
    m_minValue = m_maxValue = 0;
    const qsizetype count = layer.count();
    m_shapeBounds.reserve(count);
    m_shapeAreas.reserve(count);
    bool anyBounds = false;
    // Starting below zero lets a record's first shape set the anchor even when its size is 0.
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
        // The range starts from the first value; starting from 0 would wrongly include 0 in a
        // layer whose values run from 5 to 9.
        if (i == 0) {
            m_minValue = m_maxValue = shape.value;
        } else {
            m_minValue = std::min(m_minValue, shape.value);
            m_maxValue = std::max(m_maxValue, shape.value);
        }

        // Only neighbours are compared: a record number that returns after another record starts a
        // group of its own. The previous shape is read only once a group exists, so i is at least
        // 1 there.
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
        // A shape without ring area, such as a straight line, is compared by its box. Of equally
        // large shapes the first keeps the label.
        if (size > largest) {
            largest = size;
            group.labelAnchor =
                shape.closed && ring.area != 0 && ringContains(points, ring.centroid)
                    ? ring.centroid
                    : box.center();
        }
    }
    // A second pass, since the part labels need every ring of the record. Open records and single
    // rings get no path.
    for (Group& group : m_groups) {
        if (!group.closed || group.shapeCount < 2)
            continue;
        placePartLabels(layer, group);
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
    // Comes last, as the grid is laid over the finished m_bounds and the finished group boxes.
    buildGrid();
}

namespace {

// Below this many records a plain walk over their boxes is as quick.
constexpr qsizetype gridFrom = 64;
// A record whose box covers more cells than this is tried everywhere instead.
constexpr qsizetype wideCells = 256;

} // namespace

// Fills the grid in two passes: the first counts the records per cell, the running sum turns the
// counts into start offsets, and the second writes the record indices into one flat list.
void LayerGeometry::buildGrid() {
    const qsizetype count = m_groups.size();
    // A layer without width or height would give cells of size 0 to divide by. Returning here
    // leaves the grid at 0 columns, which tells shapeAt to walk all records.
    if (count < gridFrom || !(m_bounds.width() > 0) || !(m_bounds.height() > 0))
        return;
    // About one cell per record, shaped like the layer's box.
    const double aspect = m_bounds.width() / m_bounds.height();
    Grid grid;
    // 200 records in a box twice as wide as high give sqrt(400) = 20 columns and 200 / 20 = 10
    // rows.
    grid.columns = std::clamp(int(std::ceil(std::sqrt(double(count) * aspect))), 1, 4096);
    grid.rows = std::clamp(int(std::ceil(double(count) / grid.columns)), 1, 4096);
    grid.cellWidth = m_bounds.width() / grid.columns;
    grid.cellHeight = m_bounds.height() / grid.rows;
    const auto column = [&](double x) {
        // The right edge of the layer works out as one column too many; clamping puts it into the
        // last one.
        return std::clamp(int((x - m_bounds.left()) / grid.cellWidth), 0, grid.columns - 1);
    };
    const auto row = [&](double y) {
        return std::clamp(int((y - m_bounds.top()) / grid.cellHeight), 0, grid.rows - 1);
    };
    const qsizetype cells = qsizetype(grid.columns) * grid.rows;
    QList<qsizetype> counts(cells + 1, 0);
    const auto eachCell = [&](const QRectF& box, auto&& visit) {
        for (int r = row(box.top()); r <= row(box.bottom()); ++r)
            for (int c = column(box.left()); c <= column(box.right()); ++c)
                visit(qsizetype(r) * grid.columns + c);
    };
    const auto spans = [&](const QRectF& box) {
        return qsizetype(row(box.bottom()) - row(box.top()) + 1) *
               (column(box.right()) - column(box.left()) + 1);
    };
    for (qsizetype g = 0; g < count; ++g) {
        // Such a record would be entered in hundreds of cells, so it goes to m_wide instead.
        if (spans(m_groups[g].bounds) > wideCells)
            m_wide.append(g);
        else
            eachCell(m_groups[g].bounds, [&](qsizetype cell) { ++counts[cell + 1]; });
    }
    // Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: cell 0 owns items 0 and
    // 1, cell 1 none and cell 2 items 2 to 4.
    for (qsizetype cell = 0; cell < cells; ++cell)
        counts[cell + 1] += counts[cell];
    // Copied before the second pass, which moves the entries of counts forward as it fills the
    // cells.
    grid.cellStart = counts;
    grid.items.resize(counts[cells]);
    // Going through the records in ascending order keeps each cell in drawing order. The test for
    // wide records must match the first pass, or a cell would receive more items than were counted
    // for it.
    for (qsizetype g = 0; g < count; ++g)
        if (spans(m_groups[g].bounds) <= wideCells)
            eachCell(m_groups[g].bounds, [&](qsizetype cell) { grid.items[counts[cell]++] = g; });
    m_grid = std::move(grid);
}

std::optional<qsizetype> LayerGeometry::shapeAt(const MapLayer& layer, const QPointF& point,
                                                double lineTolerance) const {
    // Without a grid the walk runs from the last record back, so the first hit is already the
    // topmost.
    if (m_grid.columns == 0) {
        for (qsizetype g = m_groups.size() - 1; g >= 0; --g)
            if (const std::optional<qsizetype> hit = hitGroup(layer, g, point, lineTolerance))
                return hit;
        return std::nullopt;
    }
    // The record drawn last among those that hold the point wins, so every
    // candidate near the point is tried and the latest hit kept.
    qsizetype best = -1;
    std::optional<qsizetype> shape;
    const auto consider = [&](qsizetype g) {
        // A record listed in several cells comes by more than once, and one drawn before the best
        // hit cannot win, so both skip the costly test.
        if (g <= best)
            return;
        if (const std::optional<qsizetype> hit = hitGroup(layer, g, point, lineTolerance)) {
            best = g;
            shape = hit;
        }
    };
    for (const qsizetype g : m_wide)
        consider(g);
    const QRectF near(point - QPointF(lineTolerance, lineTolerance),
                      point + QPointF(lineTolerance, lineTolerance));
    // Clamping would send a point far outside the layer to the cells at its edge; this test spares
    // that search.
    if (near.right() >= m_bounds.left() && near.left() <= m_bounds.right() &&
        near.bottom() >= m_bounds.top() && near.top() <= m_bounds.bottom()) {
        // Must place coordinates exactly as buildGrid does, or records would be looked for in
        // cells where they were not entered.
        const auto column = [&](double x) {
            return std::clamp(int((x - m_bounds.left()) / m_grid.cellWidth), 0, m_grid.columns - 1);
        };
        const auto row = [&](double y) {
            return std::clamp(int((y - m_bounds.top()) / m_grid.cellHeight), 0, m_grid.rows - 1);
        };
        for (int r = row(near.top()); r <= row(near.bottom()); ++r)
            for (int c = column(near.left()); c <= column(near.right()); ++c) {
                const qsizetype cell = qsizetype(r) * m_grid.columns + c;
                for (qsizetype i = m_grid.cellStart[cell]; i < m_grid.cellStart[cell + 1]; ++i)
                    consider(m_grid.items[i]);
            }
    }
    return shape;
}

std::optional<qsizetype> LayerGeometry::hitGroup(const MapLayer& layer, qsizetype g,
                                                 const QPointF& point, double lineTolerance) const {
    const Group& group = m_groups[g];
    // The tolerance widens only the boxes of lines; a polygon must hold the point itself.
    if (!boxHolds(group.bounds, point, group.closed ? 0 : lineTolerance))
        return std::nullopt;
    return group.closed ? hitPolygon(layer, group, point)
                        : hitPolyline(layer, group, point, lineTolerance);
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
        // In an island the point lies in the outer ring, the hole and the island: three rings, an
        // odd number, and the island as the smallest is reported.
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
    // The first shape within the tolerance is returned, even if a later one of the record lies
    // nearer.
    for (qsizetype i = group.firstShape; i < group.firstShape + group.shapeCount; ++i) {
        if (!boxHolds(m_shapeBounds[i], point, tolerance))
            continue;
        const std::span<const QPointF> points = layer.points(i);
        // A line of one point has no segment for the loop below, so it is tested as a segment of
        // no length.
        if (points.size() == 1 && segmentDistance(point, points[0], points[0]) <= tolerance)
            return i;
        for (size_t k = 1; k < points.size(); ++k)
            if (segmentDistance(point, points[k - 1], points[k]) <= tolerance)
                return i;
    }
    return std::nullopt;
}

} // namespace fl

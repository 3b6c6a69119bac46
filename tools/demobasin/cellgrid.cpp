/*
 * Builds a grid of slightly irregular cells as one table of points and traces the outline of a
 * group of them. The constructor places the corners first, then the side points, which start from
 * the corners already moved. A cell is only a list of indices into that table, so neighbours name
 * the same points and a common side is found by comparing integers. An outline is what remains
 * once common sides cancel, chained into closed rings.
 */
#include "demobasin/cellgrid.h"

#include "core/error.h"
#include "demobasin/splitmix64.h"

#include <QString>

#include <cmath>
#include <map>
#include <set>

namespace fl {

namespace {

/// A number that grows with the direction's angle from east, counter-clockwise,
/// in [0, 4): compares like atan2 with the basic operations only.
double pseudoAngle(double dx, double dy) {
    // East gives 0, north 1, west 2 and south 3; (1, 1) gives 0.5. A zero vector would divide 0 by
    // 0, so callers need two distinct points.
    const double p = dx / (std::fabs(dx) + std::fabs(dy));
    return dy < 0 ? 3 + p : 1 - p;
}

} // namespace

CellGrid::CellGrid(int columns, int rows, const Box& box, double jitter, SplitMix64& random)
    : m_columns(columns)
    , m_rows(rows)
    , m_box(box) {
    if (columns < 1 || rows < 1)
        throw Error(QStringLiteral("A cell grid needs at least one column and one row."));
    const double width = (box.east - box.west) / columns;
    const double height = (box.north - box.south) / rows;

    // Corners come first, then the points on horizontal sides, then those on vertical sides. With
    // 2 columns and 1 row that is 6 + 4 + 3 = 13 points: indices 0 to 5, 6 to 9 and 10 to 12.
    m_points.resize(
        size_t((columns + 1) * (rows + 1) + columns * (rows + 1) + (columns + 1) * rows));
    // The order of the draws, x before y and point by point, is part of the result: changing it
    // gives another grid for the same seed.
    for (int line = 0; line <= rows; ++line) {
        for (int column = 0; column <= columns; ++column) {
            const double x = box.west + column * width + random.between(-jitter, jitter) * width;
            const double y = box.north - line * height + random.between(-jitter, jitter) * height;
            m_points[size_t(corner(column, line))] = {x, y};
        }
    }
    // Side points: near the middle of the jittered side, pushed a little across it.
    for (int line = 0; line <= rows; ++line) {
        for (int column = 0; column < columns; ++column) {
            const GeoPoint& a = m_points[size_t(corner(column, line))];
            const GeoPoint& b = m_points[size_t(corner(column + 1, line))];
            const double x = (a.x + b.x) / 2 + random.between(-0.08, 0.08) * width;
            const double y = (a.y + b.y) / 2 + random.between(-0.12, 0.12) * height;
            m_points[size_t(horizontalMid(column, line))] = {x, y};
        }
    }
    // The shares swap for vertical sides: up to 12 % of the width across the side, 8 % of the
    // height along it.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            const GeoPoint& a = m_points[size_t(corner(column, row))];
            const GeoPoint& b = m_points[size_t(corner(column, row + 1))];
            const double x = (a.x + b.x) / 2 + random.between(-0.12, 0.12) * width;
            const double y = (a.y + b.y) / 2 + random.between(-0.08, 0.08) * height;
            m_points[size_t(verticalMid(column, row))] = {x, y};
        }
    }
}

int CellGrid::corner(int column, int line) const {
    return line * (m_columns + 1) + column;
}

int CellGrid::horizontalMid(int column, int line) const {
    return (m_columns + 1) * (m_rows + 1) + line * m_columns + column;
}

int CellGrid::verticalMid(int column, int row) const {
    return (m_columns + 1) * (m_rows + 1) + m_columns * (m_rows + 1) + row * (m_columns + 1) +
           column;
}

GeoPoint CellGrid::centre(const Cell& cell) const {
    const double width = (m_box.east - m_box.west) / m_columns;
    const double height = (m_box.north - m_box.south) / m_rows;
    return {m_box.west + (cell.first + 0.5) * width, m_box.north - (cell.second + 0.5) * height};
}

std::vector<int> CellGrid::cellVertices(const Cell& cell) const {
    const auto [c, r] = cell;
    // Indices run on from one line to the next, so a column too far east would otherwise yield
    // vertices of the next line instead of an error.
    if (c < 0 || c >= m_columns || r < 0 || r >= m_rows)
        throw Error(QStringLiteral("Cell %1, %2 lies outside the grid.").arg(c).arg(r));
    return {corner(c, r),         horizontalMid(c, r),     corner(c + 1, r), verticalMid(c + 1, r),
            corner(c + 1, r + 1), horizontalMid(c, r + 1), corner(c, r + 1), verticalMid(c, r)};
}

GeoRing CellGrid::ringOf(const std::vector<int>& vertices) const {
    GeoRing ring;
    ring.reserve(vertices.size() + 1);
    for (int vertex : vertices)
        ring.push_back(m_points[size_t(vertex)]);
    // Closes the ring by repeating its first point. This needs at least one vertex, which both
    // callers supply.
    ring.push_back(ring.front());
    return ring;
}

GeoRing CellGrid::ring(const Cell& cell) const {
    return ringOf(cellVertices(cell));
}

std::vector<GeoRing> CellGrid::outline(const std::vector<Cell>& cells) const {
    // Every side of every cell as a directed edge; a side shared by two of the
    // cells appears once in each direction and is inside the union.
    std::vector<std::pair<int, int>> edges;
    std::set<std::pair<int, int>> present;
    std::set<Cell> seen;
    for (const Cell& cell : cells) {
        // A repeated cell would enter its outer sides twice and leave surplus edges to trace.
        if (!seen.insert(cell).second)
            continue;
        const std::vector<int> vertices = cellVertices(cell);
        for (size_t i = 0; i < vertices.size(); ++i) {
            const std::pair<int, int> edge{vertices[i], vertices[(i + 1) % vertices.size()]};
            edges.push_back(edge);
            present.insert(edge);
        }
    }
    // With 2 columns and 1 row, cells (0, 0) and (1, 0) share a side that runs 1, 11, 4 in the
    // first and 4, 11, 1 in the second. Those four edges drop out and 12 of the 16 remain.
    std::vector<std::pair<int, int>> boundary;
    for (const auto& edge : edges)
        if (!present.count({edge.second, edge.first}))
            boundary.push_back(edge);

    std::map<int, std::vector<size_t>> outgoing;
    for (size_t i = 0; i < boundary.size(); ++i)
        outgoing[boundary[i].first].push_back(i);

    std::vector<bool> used(boundary.size(), false);
    std::vector<GeoRing> rings;
    for (size_t start = 0; start < boundary.size(); ++start) {
        if (used[start])
            continue;
        std::vector<int> vertices;
        size_t current = start;
        while (true) {
            used[current] = true;
            vertices.push_back(boundary[current].first);
            const int at = boundary[current].second;
            if (at == boundary[start].first)
                break;
            // Where the outline touches itself at a vertex, take the sharpest
            // right turn: with the inside on the right that stays on this part.
            const GeoPoint& from = m_points[size_t(boundary[current].first)];
            const GeoPoint& here = m_points[size_t(at)];
            // Turns count counter-clockwise from the way back. Where cells (0, 0) and (1, 1)
            // touch, arriving southwards on undisturbed lines gives back = 1; west is then 2 - 1 =
            // 1 and east 0 - 1 + 4 = 3, so west wins and the first cell closes alone.
            const double back = pseudoAngle(from.x - here.x, from.y - here.y);
            size_t best = boundary.size();
            double bestTurn = 5;
            for (size_t candidate : outgoing[at]) {
                if (used[candidate])
                    continue;
                const GeoPoint& to = m_points[size_t(boundary[candidate].second)];
                double turn = pseudoAngle(to.x - here.x, to.y - here.y) - back;
                if (turn <= 0)
                    turn += 4;
                if (turn < bestTurn) {
                    bestTurn = turn;
                    best = candidate;
                }
            }
            if (best == boundary.size())
                throw Error(QStringLiteral("The outline of the cells does not close."));
            current = best;
        }
        rings.push_back(ringOf(vertices));
    }
    return rings;
}

// Shoelace sum over a closed ring: negative when it runs clockwise, positive otherwise. The unit
// square taken clockwise gives -2.
double signedDoubleArea(const GeoRing& ring) {
    double sum = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        sum += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    return sum;
}

} // namespace fl

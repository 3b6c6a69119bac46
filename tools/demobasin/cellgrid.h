#pragma once

#include "demobasin/basingeometry.h"

#include <utility>
#include <vector>

namespace fl {

class SplitMix64;

/// A rectangular grid of map cells with jittered vertices. Each cell is an
/// eight-point polygon: its four corners and a point near the middle of each
/// side. A vertex belongs to the grid, not to a cell, so neighbouring cells
/// share their corners and side points exactly and the union of any set of
/// cells can be traced from the cell sides alone.
class CellGrid {
public:
    /// Rectangle of the grid's undisturbed lines, in degrees.
    struct Box {
        double west = 0;
        double east = 0;
        double south = 0;
        double north = 0;
    };

    /// A cell by column (from the west) and row (from the north), from 0.
    using Cell = std::pair<int, int>;

    /// jitter: how far a corner may move, as a share of the cell's width and
    /// height (below 0.35 keeps every cell a simple polygon).
    CellGrid(int columns, int rows, const Box& box, double jitter, SplitMix64& random);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

    /// The centre of a cell on the undisturbed grid.
    GeoPoint centre(const Cell& cell) const;

    /// The cell's closed ring, clockwise, nine points.
    GeoRing ring(const Cell& cell) const;

    /// The outline of the union of the cells, one ring per part: traced from
    /// the cell sides that belong to one of the cells only. Outer rings run
    /// clockwise and holes counter-clockwise; parts that touch at a single
    /// vertex come out as separate rings. Rings appear in the order of the
    /// first cell that each one borders.
    std::vector<GeoRing> outline(const std::vector<Cell>& cells) const;

private:
    int corner(int column, int line) const;
    int horizontalMid(int column, int line) const;
    int verticalMid(int column, int row) const;
    /// The eight vertex indices of a cell, clockwise from its north-west corner.
    std::vector<int> cellVertices(const Cell& cell) const;
    GeoRing ringOf(const std::vector<int>& vertices) const;

    int m_columns;
    int m_rows;
    Box m_box;
    std::vector<GeoPoint> m_points;
};

} // namespace fl

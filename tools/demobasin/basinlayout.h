#pragma once

#include "demobasin/basingeometry.h"
#include "demobasin/cellgrid.h"

#include <QtGlobal>

#include <vector>

namespace fl {

/// Where a basin's zones lie: one grid cell per zone, in the order of the
/// basin's zones, each with the index of its region in the basin's region
/// list. The region of a zone is fixed here, so that every region's shape is
/// the union of its zones' cells.
class BasinLayout {
public:
    struct Cell {
        int column = 0;
        int row = 0;
        int region = 0;
    };

    /// The seed of the demo basin's every pseudo-random choice.
    static constexpr quint64 demoSeed = 0x48616C76'6F726E31ull; // "Halvorn1"

    /// The demo basin: 50 zones in nine regions, drawn from a fixed map. The
    /// ninth region is the cross-border one; the third has two parts.
    static BasinLayout demo();

    /// A basin of any size: cells on a grid in boustrophedon order (each cell
    /// beside the one before it), each region a run of consecutive cells and so
    /// always in one piece.
    static BasinLayout synthetic(int zones, int regions);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    const CellGrid::Box& box() const { return m_box; }
    const std::vector<Cell>& cells() const { return m_cells; }
    int regionCount() const { return m_regionCount; }

    /// The jittered grid the cells are drawn on.
    CellGrid grid(quint64 seed) const;

    /// Zone rings in cell order and region outlines in region order.
    BasinGeometry geometry(const CellGrid& grid) const;

private:
    BasinLayout(int columns, int rows, int regionCount, std::vector<Cell> cells);

    int m_columns;
    int m_rows;
    int m_regionCount;
    CellGrid::Box m_box;
    std::vector<Cell> m_cells;
};

} // namespace fl

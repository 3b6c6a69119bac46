#include "demobasin/basinlayout.h"

#include "core/error.h"
#include "demobasin/splitmix64.h"

#include <QString>

#include <array>
#include <cmath>

namespace fl {

namespace {

// The demo basin seen from above, north at the top: one letter per zone,
// A to H the regions 1 to 8 and X the cross-border region; "." is no zone.
// Region C lies in two pieces that do not touch.
constexpr std::array<const char*, 7> demoMap = {
    ". . . . E E E . . . .", //
    ". . . D D E E F F . .", //
    ". B B C D D F F G G .", //
    "A A B C C H H F G G G", //
    "A A B B H H H C G G .", //
    ". A A X X H H C C G .", //
    ". . . X . . . . . G .", //
};

// The undisturbed grid lies well inside latitudes -33 to -21 and longitudes
// 15.5 to 31, so that jittered vertices stay inside too.
constexpr CellGrid::Box basinBox{16.5, 30.0, -31.5, -22.5};

constexpr double cornerJitter = 0.28;

constexpr quint64 geometryTopic = 1;

} // namespace

BasinLayout::BasinLayout(int columns, int rows, int regionCount, std::vector<Cell> cells)
    : m_columns(columns)
    , m_rows(rows)
    , m_regionCount(regionCount)
    , m_box(basinBox)
    , m_cells(std::move(cells)) {}

BasinLayout BasinLayout::demo() {
    std::vector<Cell> cells;
    int columns = 0;
    for (int row = 0; row < int(demoMap.size()); ++row) {
        const QString line = QString::fromLatin1(demoMap[size_t(row)]).remove(QLatin1Char(' '));
        columns = std::max(columns, int(line.size()));
        for (int column = 0; column < line.size(); ++column) {
            const QChar mark = line.at(column);
            if (mark == QLatin1Char('.'))
                continue;
            const int region = mark == QLatin1Char('X') ? 8 : mark.toLatin1() - 'A';
            cells.push_back({column, row, region});
        }
    }
    return BasinLayout(columns, int(demoMap.size()), 9, std::move(cells));
}

BasinLayout BasinLayout::synthetic(int zones, int regions) {
    if (zones < 1 || regions < 1 || regions > zones)
        throw Error(
            QStringLiteral("A basin needs at least one zone per region (%1 zones, %2 regions).")
                .arg(zones)
                .arg(regions));
    // About as many columns per row as the box is wider than high.
    const double aspect = (basinBox.east - basinBox.west) / (basinBox.north - basinBox.south);
    const int columns = std::max(1, int(std::ceil(std::sqrt(zones * aspect))));
    const int rows = (zones + columns - 1) / columns;
    std::vector<Cell> cells;
    cells.reserve(size_t(zones));
    for (int k = 0; k < zones; ++k) {
        const int row = k / columns;
        const int along = k % columns;
        const int column = row % 2 == 0 ? along : columns - 1 - along;
        const int region = int(qint64(k) * regions / zones);
        cells.push_back({column, row, region});
    }
    return BasinLayout(columns, rows, regions, std::move(cells));
}

CellGrid BasinLayout::grid(quint64 seed) const {
    SplitMix64 random = SplitMix64::stream(seed, geometryTopic);
    return CellGrid(m_columns, m_rows, m_box, cornerJitter, random);
}

BasinGeometry BasinLayout::geometry(const CellGrid& grid) const {
    BasinGeometry geometry;
    std::vector<std::vector<CellGrid::Cell>> regionCells(static_cast<size_t>(m_regionCount));
    geometry.zones.reserve(m_cells.size());
    for (const Cell& cell : m_cells) {
        geometry.zones.push_back(grid.ring({cell.column, cell.row}));
        regionCells[size_t(cell.region)].push_back({cell.column, cell.row});
    }
    for (const auto& cells : regionCells)
        geometry.regions.push_back(grid.outline(cells));
    return geometry;
}

const BasinGeometry& demoBasinGeometry() {
    static const BasinGeometry geometry = [] {
        const BasinLayout layout = BasinLayout::demo();
        return layout.geometry(layout.grid(BasinLayout::demoSeed));
    }();
    return geometry;
}

} // namespace fl

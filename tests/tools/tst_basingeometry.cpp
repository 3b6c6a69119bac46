// The demo basin's map shapes: cells that share their vertices, regions that
// are the unions of their zones' cells, rings as shapefiles want them.
#include "demobasin/basingeometry.h"
#include "demobasin/basinlayout.h"
#include "demobasin/splitmix64.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace fl;

namespace {

bool segmentsCross(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d) {
    auto side = [](const GeoPoint& p, const GeoPoint& q, const GeoPoint& r) {
        const double cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return (cross > 0) - (cross < 0);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

/// True when no two sides of the ring that do not follow each other cross
/// and no vertex repeats (apart from the closing one).
bool isSimple(const GeoRing& ring) {
    const size_t n = ring.size() - 1;
    std::set<std::pair<double, double>> vertices;
    for (size_t i = 0; i < n; ++i)
        if (!vertices.insert({ring[i].x, ring[i].y}).second)
            return false;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (segmentsCross(ring[i], ring[i + 1], ring[j], ring[j + 1]))
                return false;
        }
    return true;
}

double area(const GeoRing& ring) {
    return -signedDoubleArea(ring) / 2;
}

} // namespace

TEST(BasinGeometry, demoShapesAreClosedClockwiseSimpleRingsInsideTheBasin) {
    const BasinGeometry& geometry = demoBasinGeometry();
    ASSERT_EQ(geometry.zones.size(), BasinLayout::demo().cells().size());
    ASSERT_EQ(geometry.regions.size(), 9u);
    std::vector<const GeoRing*> rings;
    for (const GeoRing& ring : geometry.zones)
        rings.push_back(&ring);
    for (const auto& parts : geometry.regions)
        for (const GeoRing& ring : parts)
            rings.push_back(&ring);
    for (const GeoRing* ring : rings) {
        ASSERT_GE(ring->size(), 4u);
        EXPECT_EQ(ring->front(), ring->back());
        EXPECT_LT(signedDoubleArea(*ring), 0) << "not clockwise";
        EXPECT_TRUE(isSimple(*ring));
        for (const GeoPoint& p : *ring) {
            EXPECT_GT(p.x, 15.5);
            EXPECT_LT(p.x, 31.0);
            EXPECT_GT(p.y, -33.0);
            EXPECT_LT(p.y, -21.0);
        }
    }
}

TEST(BasinGeometry, neighbouringZonesShareTheirSidesExactly) {
    // Every side of every zone is either on the basin's edge or the reverse
    // of exactly one side of another zone.
    const BasinGeometry& geometry = demoBasinGeometry();
    std::map<std::pair<std::pair<double, double>, std::pair<double, double>>, int> sides;
    for (const GeoRing& ring : geometry.zones)
        for (size_t i = 0; i + 1 < ring.size(); ++i)
            ++sides[{{ring[i].x, ring[i].y}, {ring[i + 1].x, ring[i + 1].y}}];
    int shared = 0;
    for (const auto& [side, count] : sides) {
        EXPECT_EQ(count, 1);
        if (sides.count({side.second, side.first}))
            ++shared;
    }
    // Two cells side by side share two segments, each seen from both cells.
    const BasinLayout layout = BasinLayout::demo();
    std::set<std::pair<int, int>> cells;
    for (const BasinLayout::Cell& cell : layout.cells())
        cells.insert({cell.column, cell.row});
    int neighbours = 0;
    for (const auto& [column, row] : cells)
        neighbours += int(cells.count({column + 1, row}) + cells.count({column, row + 1}));
    EXPECT_EQ(shared, 4 * neighbours);
}

TEST(BasinGeometry, eachRegionCoversExactlyTheAreaOfItsZones) {
    const BasinLayout layout = BasinLayout::demo();
    const BasinGeometry& geometry = demoBasinGeometry();
    std::vector<double> zoneArea(9, 0.0);
    for (size_t i = 0; i < layout.cells().size(); ++i)
        zoneArea[size_t(layout.cells()[i].region)] += area(geometry.zones[i]);
    for (size_t region = 0; region < 9; ++region) {
        double regionArea = 0;
        for (const GeoRing& part : geometry.regions[region])
            regionArea += area(part);
        EXPECT_NEAR(regionArea, zoneArea[region], 1e-9) << "region " << region;
    }
}

TEST(BasinGeometry, theThirdRegionHasTwoPartsAndEveryOtherOne) {
    const BasinGeometry& geometry = demoBasinGeometry();
    for (size_t region = 0; region < geometry.regions.size(); ++region)
        EXPECT_EQ(geometry.regions[region].size(), region == 2 ? 2u : 1u) << "region " << region;
}

struct OutlineCase {
    const char* name;
    std::vector<CellGrid::Cell> cells;
    std::vector<int> ringSides;   ///< sides of each ring, in order
    std::vector<int> orientation; ///< -1 clockwise, +1 counter-clockwise
};

void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

class CellGridOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(CellGridOutline, tracesTheUnion) {
    SplitMix64 random(7);
    const CellGrid grid(5, 5, {0, 5, 0, 5}, 0.25, random);
    const std::vector<GeoRing> rings = grid.outline(GetParam().cells);
    ASSERT_EQ(rings.size(), GetParam().ringSides.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        EXPECT_EQ(int(rings[i].size()) - 1, GetParam().ringSides[i]) << "ring " << i;
        EXPECT_EQ(signedDoubleArea(rings[i]) < 0 ? -1 : 1, GetParam().orientation[i])
            << "ring " << i;
        EXPECT_TRUE(isSimple(rings[i])) << "ring " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellGridOutline,
    ::testing::Values(OutlineCase{"OneCell", {{1, 1}}, {8}, {-1}},
                      OutlineCase{"TwoSideBySide", {{1, 1}, {2, 1}}, {12}, {-1}},
                      OutlineCase{"CellListedTwice", {{1, 1}, {1, 1}}, {8}, {-1}},
                      OutlineCase{"TwoApart", {{0, 0}, {3, 3}}, {8, 8}, {-1, -1}},
                      // Two cells that touch at one corner only: two rings, each simple.
                      OutlineCase{"TouchingAtACorner", {{1, 1}, {2, 2}}, {8, 8}, {-1, -1}},
                      OutlineCase{"LShape", {{1, 1}, {1, 2}, {2, 2}}, {16}, {-1}},
                      // A ring of eight cells around a hole: the hole runs the other way.
                      OutlineCase{"RingAroundAHole",
                                  {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}},
                                  {24, 8},
                                  {-1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

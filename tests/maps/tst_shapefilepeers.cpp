// The reader against GDAL and shapelib: files written by ogr2ogr from small
// GeoJSON fixtures, every part and point compared with what shpdump reads.
#include "core/error.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"
#include "shapetestsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace fl {
namespace {

using Points = std::vector<std::pair<double, double>>;

// Both sides of a point comparison go through this function because operator== of QPointF is
// fuzzy, whereas pairs of doubles compare exactly. A coordinate that differs in its last bit
// therefore fails the test.
template <typename PointRange>
Points exact(const PointRange& points) {
    Points out;
    for (const QPointF& p : points)
        out.emplace_back(p.x(), p.y());
    return out;
}

// One fixture and what its load must give. The flag closed holds for the whole layer, so a fixture
// can't mix polygons with polylines.
struct PeerCase {
    const char* fixture;
    bool closed;
    std::optional<int> nullRecord; // where GDAL wrote a null shape, counted from 0
};

// GoogleTest finds this overload through the type's namespace and shows the fixture's name for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const PeerCase& c, std::ostream* os) {
    *os << c.fixture;
}

class ShapeFilePeer : public ::testing::TestWithParam<PeerCase> {};

TEST_P(ShapeFilePeer, GivesEveryPartAndPointAsShapelibReadsThem) {
    const PeerCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shp = dir.filePath(QStringLiteral("layer.shp"));
    test::ogrToShapefile(test::fixturePath(QStringLiteral("shapes/") + c.fixture), shp);
    const QList<test::DumpedRecord> records = test::shpdump(shp);
    ASSERT_FALSE(records.isEmpty());

    MapLayer layer;
    // Number of leading records whose parts must be in the layer. Without a null record that is
    // the full count; with nullRecord 2 only records 0 and 1 are expected, since the load throws
    // at the third and keeps what it had.
    const qsizetype recordsRead = c.nullRecord.value_or(records.size());
    if (c.nullRecord) {
        ASSERT_EQ(records.at(*c.nullRecord).type, QStringLiteral("NullShape"));
        try {
            LoadShapeFile(layer, shp, nullptr, {}, {}, nullptr);
            // FAIL() returns from the test, so the comparison below runs only after the expected
            // exception.
            FAIL() << "a null shape was accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid ShapeType 0"));
        }
    } else {
        LoadShapeFile(layer, shp, nullptr, {}, {}, nullptr);
    }

    // The layer holds one shape per part, not per record, so the parts are flattened in record
    // order: a record of four parts followed by one of a single part gives five expected shapes.
    QList<QList<QPointF>> expectedParts;
    for (qsizetype r = 0; r < recordsRead; ++r)
        expectedParts += records.at(r).parts;
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(layer.count(), expectedParts.size());
    for (qsizetype i = 0; i < layer.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layer.shape(i).closed, c.closed);
        EXPECT_EQ(exact(layer.points(i)), exact(expectedParts.at(i)));
    }
}

INSTANTIATE_TEST_SUITE_P(OgrWritten, ShapeFilePeer,
                         ::testing::Values(PeerCase{"polygons.geojson", true, std::nullopt},
                                           PeerCase{"multipolygons.geojson", true, std::nullopt},
                                           PeerCase{"polylines.geojson", false, std::nullopt},
                                           PeerCase{"nullgeometry.geojson", true, 2}));

// The parts of a multi-part record are consecutive shapes with its one value.
TEST(ShapeFilePeer, PartsOfOneRecordShareItsValue) {
    QTemporaryDir dir;
    const QString shp = dir.filePath(QStringLiteral("islands.shp"));
    test::ogrToShapefile(test::fixturePath(QStringLiteral("shapes/multipolygons.geojson")), shp);
    MapLayer layer;
    LoadShapeFile(layer, shp, nullptr, {}, {}, nullptr);
    ASSERT_EQ(layer.count(), 5); // four parts of "three islands", then "single"
    // Without a table the values are pseudo-random, so the test can only compare shapes of one
    // record with each other. Shape 4 belongs to the next record and is left out.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(layer.shape(i).value, layer.shape(0).value);
}

} // namespace
} // namespace fl

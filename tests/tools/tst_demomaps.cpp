// The map files shipped with the demo basin: the committed zone and region
// files are what the generator writes now, record for row, and all three
// files load without error.
#include "basinmapfiles.h"
#include "demobasin/demobasin.h"
#include "maps/maplayer.h"
#include "maps/shapefilereader.h"
#include "shapetestsupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace fl {
namespace {

const QString mapsDir = QStringLiteral(FL_SOURCE_DIR "/data/demo/Maps/");

QByteArray committed(const QString& name) {
    QFile file(mapsDir + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

struct LayerCase {
    const char* name;
    ShapeFileWriter (*write)(const BasinGeometry&);
};

void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

class DemoMapFile : public ::testing::TestWithParam<LayerCase> {};

TEST_P(DemoMapFile, IsWhatTheGeneratorWritesNow) {
    const ShapeFileWriter writer = GetParam().write(demoBasin().geometry);
    const QString name = QLatin1String(GetParam().name);
    EXPECT_TRUE(committed(name + QStringLiteral(".shp")) == writer.mainBytes())
        << "rewrite the map files: cmake --build BUILD --target demo-maps";
    EXPECT_TRUE(committed(name + QStringLiteral(".shx")) == writer.indexBytes());
}

INSTANTIATE_TEST_SUITE_P(Layers, DemoMapFile,
                         ::testing::Values(LayerCase{zoneMapName, zoneMapFile},
                                           LayerCase{regionMapName, regionMapFile}));

// Every record takes the label of its map table row, each part a shape.
TEST(DemoMapFiles, LoadWithTheLabelsOfTheirMapTables) {
    const Basin& basin = demoBasin();
    QList<QHash<QString, QString>> zoneRows, regionRows;
    for (const Basin::MapZone& row : basin.mapZones)
        zoneRows.append({{QStringLiteral("HVZONE"), row.hvZone}});
    for (const Basin::MapRegion& row : basin.mapRegions)
        regionRows.append({{QStringLiteral("AGROZONE"), row.agroZone}});
    ASSERT_EQ(basin.geometry.zones.size(), basin.mapZones.size());
    ASSERT_EQ(basin.geometry.regions.size(), basin.mapRegions.size());

    MapLayer layer;
    test::RowTable zones(zoneRows);
    LoadShapeFile(layer, mapsDir + QLatin1String(zoneMapName), &zones, QStringLiteral("HVZONE"), {},
                  nullptr);
    ASSERT_EQ(layer.count(), qsizetype(basin.mapZones.size()));
    for (size_t n = 0; n < basin.mapZones.size(); ++n) {
        EXPECT_EQ(layer.shape(n).label, basin.mapZones[n].hvZone);
        EXPECT_EQ(layer.shape(n).pointCount, qsizetype(basin.geometry.zones[n].size()));
    }

    test::RowTable regions(regionRows);
    LoadShapeFile(layer, mapsDir + QLatin1String(regionMapName), &regions,
                  QStringLiteral("AGROZONE"), {}, nullptr);
    qsizetype shape = 0;
    for (size_t n = 0; n < basin.mapRegions.size(); ++n) {
        for (size_t k = 0; k < basin.geometry.regions[n].size(); ++k, ++shape) {
            ASSERT_LT(shape, layer.count());
            EXPECT_EQ(layer.shape(shape).label, basin.mapRegions[n].agroZone);
        }
    }
    EXPECT_EQ(shape, layer.count());
}

// Natural Earth's outlines of South Africa (with the hole of Lesotho and the
// Prince Edward Islands), Lesotho, Eswatini, Namibia, Botswana, Zimbabwe and
// Mozambique (with two islands of Malawi cut out).
TEST(DemoMapFiles, CountryOutlinesLoad) {
    MapLayer layer;
    LoadShapeFile(layer, mapsDir + QStringLiteral("Countries_geo.shp"), nullptr, {}, {}, nullptr);
    EXPECT_EQ(layer.count(), 11);
    for (qsizetype i = 0; i < layer.count(); ++i) {
        EXPECT_TRUE(layer.shape(i).closed);
        EXPECT_EQ(layer.points(i).front(), layer.points(i).back());
    }
}

} // namespace
} // namespace fl

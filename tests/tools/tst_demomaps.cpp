// The map files shipped with the demo basin: the committed zone and region
// files are what the generator writes now, record for row, they line up with
// the rows of the map tables in a database the generator fills, and all three
// files load without error.
#include "basinmapfiles.h"
#include "data/tableview.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "maps/reader/attributetable.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"
#include "shapetestsupport.h"
#include "support/testdatabase.h"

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

// A data set as the reader's attribute table: next() on the last row stays
// there, as the reader expects.
class DataSetRows : public AttributeTable {
public:
    explicit DataSetRows(DataSet& dataSet)
        : m_dataSet(dataSet) {}
    bool isOpen() const override { return m_dataSet.isActive(); }
    QString text(const QString& column) const override {
        return m_dataSet.field(column).asString();
    }
    double number(const QString& column) const override {
        return m_dataSet.field(column).asFloat();
    }
    void next() override { m_dataSet.next(); }

private:
    DataSet& m_dataSet;
};

struct MapTableCase {
    bool zones; ///< the zone layer, else the region layer
    const char* file;
    const char* table;
    const char* labelColumn;
    const char* keyColumn;
};

// The map tables as the generator writes them into a database, read in their
// stored order: row n labels record n, every part of it.
class DemoMapTables : public test::BackendTest {};

TEST_P(DemoMapTables, LabelTheRecordsOfTheMapFilesRowForRow) {
    const Basin& basin = demoBasin();
    BasinWriter(connection()).write(basin);
    for (const MapTableCase& c :
         {MapTableCase{true, zoneMapName, "Map_HVZones", "HVZONE", "ZoneID"},
          MapTableCase{false, regionMapName, "Map_HVAgroEconRegions", "AGROZONE", "AgroEconID"}}) {
        SCOPED_TRACE(c.table);
        QStringList expectedLabels;
        QList<double> expectedKeys;
        if (c.zones) {
            for (const Basin::MapZone& row : basin.mapZones) {
                expectedLabels.append(row.hvZone);
                expectedKeys.append(row.zoneId);
            }
        } else {
            for (size_t n = 0; n < basin.mapRegions.size(); ++n)
                for (size_t k = 0; k < basin.geometry.regions[n].size(); ++k) {
                    expectedLabels.append(basin.mapRegions[n].agroZone);
                    expectedKeys.append(basin.mapRegions[n].agroEconId);
                }
        }

        TableView rows(connection(), QLatin1String(c.table));
        rows.open();
        rows.first();
        DataSetRows attributes(rows);
        MapLayer layer;
        LoadShapeFile(layer, mapsDir + QLatin1String(c.file), &attributes,
                      QLatin1String(c.labelColumn), QLatin1String(c.keyColumn), nullptr);
        QStringList labels;
        QList<double> keys;
        for (const MapShape& shape : layer.shapes()) {
            labels.append(shape.label);
            keys.append(shape.value);
        }
        EXPECT_EQ(labels, expectedLabels);
        EXPECT_EQ(keys, expectedKeys);
        // One row per record: the last record moved the table past its last row.
        EXPECT_TRUE(rows.eof());
        EXPECT_EQ(rows.currentRow(), rows.recordCount() - 1);
    }
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(DemoMapTables);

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

// A basin's own maps: looked up beside its SQLite file before the
// installation's, checked against the label tables and copied by an import.
#include "basin/basinexport.h"
#include "basin/basinimport.h"
#include "basin/basinmapcheck.h"
#include "basin/basinmapfolder.h"
#include "basintestfolder.h"
#include "csvedit.h"
#include "support/storedrows.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// FL_SOURCE_DIR has to be defined by the build as a string literal, since it is joined to the rest
// of the path at compile time.
const QString demoMaps = QStringLiteral(FL_SOURCE_DIR "/data/demo/Maps");

// Copies the map files the demo has and passes over names it lacks. An existing target is removed
// first, because QFile::copy does not overwrite. A failed ASSERT leaves this helper but not the
// test that called it.
void copyMaps(const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : BasinExport::mapFileNames())
        if (QFileInfo::exists(QDir(demoMaps).filePath(name)) &&
            (!QFileInfo::exists(QDir(to).filePath(name)) || QFile::remove(QDir(to).filePath(name))))
            ASSERT_TRUE(QFile::copy(QDir(demoMaps).filePath(name), QDir(to).filePath(name)));
}

// Goes through the states of the folder in turn: absent, holding one file, and complete. Each step
// builds on the one before, so their order matters.
TEST(BasinMapFolder, TheFolderBesideTheDatabaseWinsWhenItHoldsTheMapFiles) {
    QTemporaryDir basin;
    const QString database = basin.filePath(QStringLiteral("mine.db"));
    const QString installed = QStringLiteral("/opt/furrowline/Maps");
    EXPECT_EQ(BasinMapFolder::of(database, installed), installed); // no Maps there
    const QString beside = basin.filePath(QStringLiteral("Maps"));
    QDir().mkpath(beside);
    // One map file is not enough for the folder to be chosen. copyMaps replaces this dummy
    // afterwards.
    writeFile(QDir(beside).filePath(QStringLiteral("HVZones.shp")), "only one");
    EXPECT_EQ(BasinMapFolder::of(database, installed), installed); // not all of them
    copyMaps(beside);
    EXPECT_EQ(BasinMapFolder::of(database, installed), beside);
    EXPECT_EQ(BasinMapFolder::of(QString(), installed), installed); // PostgreSQL
}

// In a shapefile's index a header of 100 bytes is followed by 8 bytes per record, so 50 zones make
// 500 bytes and can be counted without the shapes.
TEST(BasinMapCheck, CountsTheRecordsOfAShapefileByItsIndex) {
    EXPECT_EQ(BasinMapCheck::recordCount(QDir(demoMaps).filePath("HVZones.shx")), 50);
    EXPECT_EQ(BasinMapCheck::recordCount(QDir(demoMaps).filePath("HVAgroEconRegions.shx")), 9);
    // A file that is no index gives no count at all, which differs from a count of 0.
    EXPECT_EQ(BasinMapCheck::recordCount(QDir(demoMaps).filePath("Countries_geo.prj")),
              std::nullopt);
}

// The basin folder gets a Maps folder of its own, and import() names a second one under target as
// the place to copy to. That one does not exist until a test or the import makes it.
class BasinImportMaps : public ::testing::Test {
protected:
    void SetUp() override { copyMaps(folder.file(QStringLiteral("Maps"))); }
    BasinImport::Outcome import() {
        BasinImport::Options options;
        options.mapsTarget = target.filePath(QStringLiteral("Maps"));
        return BasinImport(database.connection()).run(folder.path(), options);
    }
    QString copied(const char* name) const {
        return QDir(target.filePath(QStringLiteral("Maps"))).filePath(QLatin1String(name));
    }

    DemoBasinFolder folder;
    QTemporaryDir target; // where the database file is
    TestDatabase database{Backend::SQLite};
};

TEST_F(BasinImportMaps, CopiesTheMapFilesBesideTheDatabaseReplacingTheOldOnes) {
    QDir().mkpath(target.filePath(QStringLiteral("Maps")));
    // The demo has no file of this name, so it would survive a plain copy and leave the old
    // basin's data beside the new shapes.
    writeFile(copied("HVZones.dbf"), "of the old basin");
    writeFile(copied("notes.txt"), "the user's own");
    const auto outcome = import();
    ASSERT_TRUE(outcome.stored) << outcome.problems.errorLines().join('\n').toStdString();
    EXPECT_EQ(outcome.mapFiles, 8);
    EXPECT_EQ(readFile(copied("HVZones.shx")),
              readFile(QDir(demoMaps).filePath(QStringLiteral("HVZones.shx"))));
    // Old map files go even when nothing takes their place, while notes.txt, which is not a map
    // file name, stays.
    EXPECT_FALSE(QFileInfo::exists(copied("HVZones.dbf")));
    EXPECT_TRUE(QFileInfo::exists(copied("notes.txt")));
    EXPECT_TRUE(BasinMapFolder::holdsMapFiles(target.filePath(QStringLiteral("Maps"))));
}

TEST_F(BasinImportMaps, ALabelTableWithAnotherRowCountIsRefusedAndNothingCopied) {
    // Leaves 49 labels for the 50 records of the shapefile.
    editRecords(folder.file(QStringLiteral("Map_HVZones.csv")),
                [](QList<QStringList>& records) { records.removeLast(); });
    const auto outcome = import();
    EXPECT_FALSE(outcome.stored);
    EXPECT_TRUE(outcome.problems.errorLines().contains(
        "Map_HVZones.csv: 49 rows, but Maps/HVZones.shp has 50 records"))
        << outcome.problems.errorLines().join('\n').toStdString();
    // The target folder is not even created, so the maps must be checked before copying begins.
    EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("Maps"))));
    EXPECT_EQ(storedColumn(database.connection(), "SELECT Count(*) FROM Zones").first(), 0);
}

TEST_F(BasinImportMaps, AMissingIndexIsAnErrorAndALabelNamingNoZoneAWarning) {
    // An error and a warning are caused together, to show that the first does not keep the second
    // from being reported.
    QFile::remove(folder.file(QStringLiteral("Maps/HVAgroEconRegions.shx")));
    setField(folder.file(QStringLiteral("Map_HVZones.csv")), 3, QStringLiteral("HVZONE"),
             QStringLiteral("Nowhere"));
    const auto outcome = import();
    EXPECT_FALSE(outcome.stored);
    EXPECT_TRUE(outcome.problems.errorLines().contains(
        "Maps/HVAgroEconRegions.shx: missing: every reference table's file is required (a "
        "header line alone is an empty table)"))
        << outcome.problems.errorLines().join('\n').toStdString();
    EXPECT_TRUE(outcome.problems.warningLines().contains(
        "Map_HVZones.csv:3: column HVZONE: the label names no row of Zones.csv (value "
        "\"Nowhere\")"))
        << outcome.problems.warningLines().join('\n').toStdString();
}

} // namespace

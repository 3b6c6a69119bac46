// A database's basin written as a folder of CSV files, and the empty template.
#include "basin/basinexport.h"
#include "basin/basintables.h"
#include "basin/basintemplate.h"
#include "basintestfolder.h"
#include "core/error.h"
#include "data/schema.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// Tests the export of a basin to a folder, and the empty template, by what ends up on disk. The
// demo basin goes into a test database and is exported below a temporary parent folder; the files
// are then compared with the table definitions and with a few known rows. The parent is inspected
// too, so that leftovers beside the target are noticed. Refused calls must leave the disk as it
// was.
QStringList headerOf(const TableDef& table) {
    QStringList names;
    for (const ColumnDef& column : table.columns)
        names << column.name;
    return names;
}

class BasinExportTest : public BackendTest {};

TEST_P(BasinExportTest, WritesEveryBasinTableWithItsHeaderAndRowsInStoredOrder) {
    writeDemoBasin(connection());
    QTemporaryDir parent;
    // This folder does not exist yet, so write() has to create it.
    const QString folder = parent.filePath(QStringLiteral("basin"));
    const BasinExport::Summary summary = BasinExport(connection()).write(folder);
    EXPECT_EQ(summary.tables, 22);
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // Together with the header check on each table below, the count rules out a stray extra file.
    EXPECT_EQ(files.size(), 22);
    for (const char* notBasin : {"Users.csv", "Logins.csv", "ScenarioResults.csv"})
        EXPECT_FALSE(files.contains(QLatin1String(notBasin))) << notBasin;
    for (const TableDef* table : basintables::all()) {
        const QByteArray bytes = readFile(QDir(folder).filePath(basintables::fileName(*table)));
        const QByteArray header = headerOf(*table).join(QLatin1Char(',')).toUtf8() + "\r\n";
        EXPECT_TRUE(bytes.startsWith(header)) << table->name.toStdString();
        // Every line ends with CR LF, none with a bare LF.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << table->name.toStdString();
    }
    const QByteArray zones = readFile(QDir(folder).filePath(QStringLiteral("Zones.csv")));
    // The line ends on both sides pin the whole row, so neither an extra column nor a longer
    // number could slip through.
    EXPECT_TRUE(zones.contains("\r\n1,Swartrand,Botswana,Boreholes in the Northern Pans "
                               "aquifer,5,699.1,725,5.88\r\n"));
    // Quoted where a value holds a comma; the date-times in the storage form.
    const QByteArray scenarios = readFile(QDir(folder).filePath(QStringLiteral("Scenarios.csv")));
    // The two commas after the date-time enclose an empty field without quotes, which reads back
    // as null.
    EXPECT_TRUE(scenarios.contains(",\"Flood irrigation gives way to drip, centre pivots and "
                                   "micro-sprinklers.\",1,2024-02-12 10:14:27.350,,0,1,1\r\n"));
    // Row n of a label table labels shape n: the stored order is the file's.
    const QByteArray labels = readFile(QDir(folder).filePath(QStringLiteral("Map_HVZones.csv")));
    EXPECT_TRUE(labels.startsWith("HVZONE,ZoneID\r\nSwartrand,1\r\nVaalpan,2\r\n"));
    // The target's name "basin" has no dot, so a dot in the joined names would come from another
    // folder. Hidden entries are listed because a name may start with a dot, and "." and ".." are
    // left out as they would fail the check themselves.
    EXPECT_FALSE(QDir(parent.path())
                     .entryList(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot)
                     .join(',')
                     .contains(QLatin1Char('.')))
        << "the temporary folder is gone";
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(BasinExportTest);

TEST(BasinExport, RefusesAFolderThatHoldsAnythingOrIsAFile) {
    TestDatabase db(Backend::SQLite);
    writeDemoBasin(db.connection());
    QTemporaryDir parent;
    const QString full = parent.filePath(QStringLiteral("full"));
    QDir().mkpath(full);
    writeFile(QDir(full).filePath(QStringLiteral("keep.txt")), "mine");
    const QString file = writeFileIn(parent, QStringLiteral("plain"), "x");
    // Export and template must both refuse both targets: a folder that holds a file, and a path
    // that is itself a file.
    for (const QString& folder : {full, file}) {
        EXPECT_THROW(BasinExport(db.connection()).write(folder), Error);
        EXPECT_THROW(BasinTemplate::write(folder), Error);
    }
    // A refusal must not add, remove or change anything at the target.
    EXPECT_EQ(QDir(full).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
    EXPECT_EQ(readFile(file), "x");
    // An empty folder is taken.
    const QString empty = parent.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    BasinExport(db.connection()).write(empty);
    EXPECT_TRUE(QFileInfo::exists(QDir(empty).filePath(QStringLiteral("Zones.csv"))));
}

TEST(BasinExport, CopiesTheMapFilesOnlyWhenAllAreThere) {
    TestDatabase db(Backend::SQLite);
    writeDemoBasin(db.connection());
    QTemporaryDir maps;
    // Each file holds its own name, so a copy under the wrong name would show in its content.
    for (const QString& name : BasinExport::requiredMapFileNames())
        writeFileIn(maps, name, name.toUtf8());
    // Holds "dbf" instead of its name, and must arrive in Maps along with the required files.
    writeFileIn(maps, QStringLiteral("HVZones.dbf"), "dbf");
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("basin"));
    const BasinExport::Summary summary = BasinExport(db.connection()).write(folder, maps.path());
    EXPECT_EQ(summary.mapFiles, 7);
    EXPECT_EQ(readFile(QDir(folder).filePath(QStringLiteral("Maps/HVZones.dbf"))), "dbf");
    EXPECT_EQ(readFile(QDir(folder).filePath(QStringLiteral("Maps/HVZones.shx"))), "HVZones.shx");

    // One index missing: nothing is written at all.
    QFile::remove(QDir(maps.path()).filePath(QStringLiteral("HVZones.shx")));
    const QString second = parent.filePath(QStringLiteral("second"));
    // The missing file has to be found before the target is created, as the next check allows no
    // folder at all.
    EXPECT_THROW(BasinExport(db.connection()).write(second, maps.path()), Error);
    EXPECT_FALSE(QFileInfo::exists(second));
    // The one entry is "basin" from the first export; a half-written second folder or a temporary
    // one, hidden or not, would make it two.
    EXPECT_EQ(QDir(parent.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              1);
}

TEST(BasinTemplate, WritesEveryFileWithItsHeaderOnlyAndAReadme) {
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("template"));
    // 23 is one file for each of the 22 basin tables plus the readme.
    EXPECT_EQ(BasinTemplate::write(folder), 23);
    // Compares the whole content and not just its start, so a row after the header would fail.
    for (const TableDef* table : basintables::all())
        EXPECT_EQ(readFile(QDir(folder).filePath(basintables::fileName(*table))),
                  headerOf(*table).join(QLatin1Char(',')).toUtf8() + "\r\n")
            << table->name.toStdString();
    EXPECT_TRUE(readFile(QDir(folder).filePath(QStringLiteral("README.txt")))
                    .contains("docs/basin-data.md"));
}

} // namespace

// furrowline-db copy run as a program: what it says, its exit codes, and the
// map files beside a SQLite database.
#include "support/testdatabase.h"
#include "support/testfiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// Each test builds throwaway basins, runs the real command-line program against them and compares
// its exit code, its output and the files left on disk. SQLiteBasin supplies a connection file in
// its own temporary folder, writeMaps puts map files beside the database, and furrowlineDb runs
// the program and returns a CopyRun. A SQLite basin has no database until the program's demo or
// init has run on it, so those runs come before a copy that should succeed. The exit code starts
// at -1, a value no test expects.
struct CopyRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, for at most 120000 ms, which is two minutes. A timeout or a
// failed start marks the test as failed but still returns, so callers use ASSERT on the exit code
// where later steps depend on the run.
CopyRun furrowlineDb(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(FL_DB_TOOL), arguments);
    // With its input closed, a program that reads from it gets end of file instead of waiting for
    // an answer until the timeout.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000)) << "furrowline-db did not finish";
    CopyRun run;
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1
    // and can't pass for 0, 1 or 2.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

/// A folder with a connection file "NAME.CON" naming "NAME.db" beside it.
class SQLiteBasin {
public:
    // Writes only the connection file; the database it names doesn't exist yet, which the
    // missing-target test relies on. The name goes in as it stands, without escaping.
    explicit SQLiteBasin(const QString& name)
        : m_name(name) {
        writeFile(conFile(), "[HalvornIrrigation]\r\nProvider=SQLite\r\nData^Source=" +
                                 name.toUtf8() + ".db\r\n");
    }
    QString conFile() const { return m_folder.filePath(m_name + ".CON"); }
    QString file() const { return m_folder.filePath(m_name + ".db"); }
    QString maps() const { return m_folder.filePath("Maps"); }
    // The wording the program uses for this database in its messages, so the expected texts are
    // built from it.
    QString description() const { return "SQLite file " + file(); }

private:
    // Removed with everything in it when the basin goes out of scope. Each basin has its own, so
    // the source's and the target's Maps folders never coincide.
    QTemporaryDir m_folder;
    QString m_name;
};

// Makes three files, the number the copy messages report. Only HVZones.shp depends on the
// argument, so two folders written with different zones differ in that file alone, and a refusal
// has to name it.
void writeMaps(const QString& folder, const QByteArray& zones) {
    QDir().mkpath(folder);
    writeFile(folder + "/HVZones.shp", zones);
    writeFile(folder + "/HVZones.shx", "index");
    writeFile(folder + "/Countries_geo.prj", "GEOGCS[\"WGS 84\"]");
}

TEST(FurrowlineDbCopy, copiesTheMapFilesBesideASQLiteTargetAndSaysSo) {
    SQLiteBasin source("source"), target("target");
    ASSERT_EQ(furrowlineDb({"demo", source.conFile()}).exitCode, 0);
    ASSERT_EQ(furrowlineDb({"init", target.conFile()}).exitCode, 0);
    writeMaps(source.maps(), "zones of the source");
    // A different file of the same name is not replaced unasked.
    writeMaps(target.maps(), "zones of another basin");

    const CopyRun refused = furrowlineDb({"copy", source.conFile(), target.conFile()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.toStdString(),
              ("furrowline-db: The map file \"" + target.maps() +
               "/HVZones.shp\" is there already and differs from the source's; give --replace "
               "to replace it.\nfurrowline-db: Nothing was copied; the " +
               target.description() + " is as it was.\n")
                  .toStdString());
    // The refused run must leave the target's own bytes in place, not just report an error.
    EXPECT_EQ(readFile(target.maps() + "/HVZones.shp"), "zones of another basin");

    const CopyRun copied = furrowlineDb({"copy", source.conFile(), target.conFile(), "--replace"});
    ASSERT_EQ(copied.exitCode, 0) << copied.err.toStdString();
    const QStringList lines = copied.out.split('\n', Qt::SkipEmptyParts);
    // Must stop the test on a mismatch, since the lines are indexed up to 2 below. Skipping empty
    // parts drops the piece after the final newline.
    ASSERT_EQ(lines.size(), 3) << copied.out.toStdString();
    EXPECT_EQ(lines[0].toStdString(), ("Copied the basin of the " + source.description() +
                                       " to the " + target.description() + ": 25 tables, 949 rows.")
                                          .toStdString());
    // Only the start is compared; what follows "together" is left open.
    EXPECT_TRUE(lines[1].startsWith("Verified: 25 tables, 949 rows; every table has the same row "
                                    "count and checksum in the source and the copy (together "))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2].toStdString(),
              ("Copied the 3 map files of \"" + source.maps() + "\" to \"" + target.maps() + "\".")
                  .toStdString());
    // QProcess connects the error stream to a pipe, so the program isn't writing to a terminal
    // here.
    EXPECT_TRUE(copied.err.isEmpty())
        << "quiet when not on a terminal: " << copied.err.toStdString();
    for (const QString& file : {"HVZones.shp", "HVZones.shx", "Countries_geo.prj"})
        EXPECT_EQ(readFile(target.maps() + "/" + file), readFile(source.maps() + "/" + file));
    // No folder named like .Maps-* may remain beside the database. On Unix a leading dot hides a
    // name, so without QDir::Hidden the count would be 0 even if one were left.
    EXPECT_EQ(QDir(QFileInfo(target.file()).absolutePath())
                  .entryList({".Maps-*"}, QDir::Dirs | QDir::Hidden)
                  .size(),
              0);
}

TEST(FurrowlineDbCopy, saysWhereTheMapFilesGoForAServer) {
    SQLiteBasin source("source");
    ASSERT_EQ(furrowlineDb({"demo", source.conFile()}).exitCode, 0);
    writeMaps(source.maps(), "zones");
    TestDatabase server(Backend::PostgreSQL);
    QTemporaryDir folder;
    const QString serverFile =
        writeFileIn(folder, "server.CON", connectionFileOf(server.connectionString()));

    const CopyRun copied = furrowlineDb({"copy", source.conFile(), serverFile});
    ASSERT_EQ(copied.exitCode, 0) << copied.err.toStdString();
    EXPECT_TRUE(copied.out.endsWith("The basin's 3 map files in \"" + source.maps() +
                                    "\" are not kept in a PostgreSQL database: copy them into the "
                                    "folder \"Maps\" beside the program (furrowline) on every "
                                    "computer that works on this database.\n"))
        << copied.out.toStdString();

    // The server's basin goes into a file again, without map files to copy.
    SQLiteBasin back("back");
    ASSERT_EQ(furrowlineDb({"init", back.conFile()}).exitCode, 0);
    const CopyRun home = furrowlineDb({"copy", serverFile, back.conFile()});
    EXPECT_EQ(home.exitCode, 0) << home.err.toStdString();
    // One line fewer than the three of a copy with map files: there is no line about maps.
    EXPECT_EQ(home.out.split('\n', Qt::SkipEmptyParts).size(), 2);
}

TEST(FurrowlineDbCopy, aMissingTargetFileIsNotMadeAndATargetWithRowsIsRefused) {
    SQLiteBasin source("source"), target("target");
    ASSERT_EQ(furrowlineDb({"demo", source.conFile()}).exitCode, 0);

    const CopyRun missing = furrowlineDb({"copy", source.conFile(), target.conFile()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.toStdString(),
              ("furrowline-db: The database file \"" + target.file() +
               "\" does not exist; make it with furrowline-db init first.\nfurrowline-db: "
               "Nothing was copied; the " +
               target.description() + " is as it was.\n")
                  .toStdString());
    // SQLite by default creates a missing file when it opens it, so a refused copy could otherwise
    // leave an empty database behind.
    EXPECT_FALSE(QFileInfo::exists(target.file()));

    // Now the target exists and holds rows, so the next refusal comes from its contents rather
    // than from a missing file.
    ASSERT_EQ(furrowlineDb({"demo", target.conFile()}).exitCode, 0);
    const CopyRun holding = furrowlineDb({"copy", source.conFile(), target.conFile()});
    EXPECT_EQ(holding.exitCode, 1);
    EXPECT_TRUE(holding.err.startsWith("furrowline-db: The " + target.description() +
                                       " is not empty (Zones 50, "))
        << holding.err.toStdString();
}

TEST(FurrowlineDbCopy, aServersBasinIsNotReplacedWhileOthersAreConnected) {
    SQLiteBasin source("source");
    ASSERT_EQ(furrowlineDb({"demo", source.conFile()}).exitCode, 0);
    TestDatabase server(Backend::PostgreSQL);
    QTemporaryDir folder;
    const QString serverFile =
        writeFileIn(folder, "server.CON", connectionFileOf(server.connectionString()));
    server.connection(); // another program connected

    // Even --replace doesn't override the refusal while the test's own connection is open.
    const CopyRun refused = furrowlineDb({"copy", source.conFile(), serverFile, "--replace"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.indexOf("is in use by 1 other connection(s)"), -1)
        << refused.err.toStdString();
    // Closing that connection is the only change before the same command is run again, so its
    // success ties the refusal to the connection.
    server.connection().close();
    EXPECT_EQ(furrowlineDb({"copy", source.conFile(), serverFile, "--replace"}).exitCode, 0);
}

TEST(FurrowlineDbCopy, takesTwoConnectionFiles) {
    // The file only.CON is never created; the run ends on the argument count, with exit code 2
    // where refused copies give 1.
    const CopyRun run = furrowlineDb({"copy", "only.CON"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith("furrowline-db: copy takes two connection files: the source "
                                   "and the target\nUsage: "))
        << run.err.toStdString();
}

} // namespace

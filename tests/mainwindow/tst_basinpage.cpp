// The basin box of the System tab on a real main window: an administrator
// imports a basin into an empty database and every page shows it without a
// restart; a broken folder lists its problems, copyably, and stores nothing.
#include "basin/basinexport.h"
#include "basinpage/tfrmbasin.h"
#include "basinpage/tfrmbasinproblems.h"
#include "core/tsession.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "engine/calculationrunreport.h"
#include "mainwindow/pagecontrol.h"
#include "mainwindowparts.h"
#include "maps/page/tfrmmap.h"
#include "support/recordingprogress.h"
#include "support/storedrows.h"
#include "support/testdatabase.h"
#include "support/testfiles.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// The database under test starts without a basin, and the folder to import comes from a second
// database, so an import is the only way rows reach the first one. The tests click the page's real
// buttons and answer its folder questions through the queue in messages.
class BasinPage : public ::testing::Test {
protected:
    // Logs the administrator in before the modules and the window are made, so that whatever they
    // read from Session while starting already finds that user.
    void SetUp() override {
        // The schema only, and its administrator logged in.
        database.run("INSERT INTO Users (UserRoleID, UserRoleCode, Username, Password, Active) "
                     "VALUES (1, 'ADMIN', 'boss', 'x', True)");
        // Session outlives a single test, so its user is kept here and put back in TearDown.
        saved = Session.User;
        // The insert names no UserID, so the one the database gave is read back instead of
        // assumed.
        Session.User.UserID =
            storedColumn(database.connection(), "SELECT Max(UserID) FROM Users").first().toInt();
        Session.User.Valid = true;
        // A failed ASSERT leaves only the function it stands in. The macro makes SetUp stop too,
        // before showMain dereferences modules that were not made.
        ASSERT_NO_FATAL_FAILURE(parts.makeModules(database.connection(), messages, progress,
                                                  logFolder.filePath("errors.log")));
        parts.showMain(messages);
        parts.main->pcMain()->setCurrentWidget(parts.main->tsSystem());
        QApplication::processEvents();
        page = parts.main->frmBasin();
        // Drops what the start reported, so that a test can count only the messages it causes
        // itself.
        messages.clear();

        // A basin folder with its maps, from the demo basin.
        TestDatabase source(Backend::SQLite);
        // The demo basin goes into the source database and from there to files. The source ends
        // with SetUp and only the folder remains.
        BasinWriter(source.connection()).write(demoBasin());
        BasinExport(source.connection())
            .write(basinFolder(), QStringLiteral(FL_SOURCE_DIR "/data/demo/Maps"));
    }
    // Also runs after a SetUp that stopped early; releasing parts that were never made does
    // nothing.
    void TearDown() override {
        parts.releaseParts();
        Session.User = saved;
    }
    QString basinFolder() const { return folders.filePath(QStringLiteral("basin")); }
    // Counts in the database itself, not in the page's open tables, so it tells what was really
    // stored.
    qint64 zones() {
        return storedColumn(database.connection(), "SELECT Count(*) FROM Zones")
            .first()
            .toLongLong();
    }

    // Members are destroyed in reverse order, so the database, messages and progress that the
    // parts refer to must stay declared before them.
    TestDatabase database{Backend::SQLite};
    ScriptedMessages messages;
    RecordingProgressFactory progress;
    QTemporaryDir logFolder;
    QTemporaryDir folders;
    MainWindowParts parts;
    // Taken from the main window, so it must not be used once the parts are released.
    TfrmBasin* page = nullptr;
    TUser saved;
};

TEST_F(BasinPage, OnAnEmptyDatabaseOffersTheImportAndTellsHowAtTheStart) {
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->btnImport()->isEnabled());
    EXPECT_FALSE(page->btnExport()->isEnabled());
    parts.main->tellWhenNoBasin();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("This database holds no basin yet"));
}

TEST_F(BasinPage, ABrokenFolderListsItsProblemsCopyablyAndStoresNothing) {
    QByteArray file = readFile(QDir(basinFolder()).filePath("Zones.csv"));
    file.replace(",699.1,", ",699,1,"); // a comma-decimal spreadsheet's save
    writeFile(QDir(basinFolder()).filePath("Zones.csv"), file);
    // The answer must be queued before the click, because the import asks for its folder while the
    // click is being handled.
    messages.queueFile(basinFolder());
    QTest::mouseClick(page->btnImport(), Qt::LeftButton);
    TfrmBasinProblems* problems = page->problemsWindow();
    ASSERT_NE(problems, nullptr);
    EXPECT_TRUE(problems->isVisible());
    EXPECT_TRUE(problems->heading().endsWith("was not imported: 1 errors. Nothing was stored."))
        << problems->heading().toStdString();
    EXPECT_TRUE(problems->listText().contains("Zones.csv:2: 9 fields where the header has 8"))
        << problems->listText().toStdString();
    EXPECT_TRUE(problems->listText().contains("warnings:"));
    QTest::mouseClick(problems->btnCopy(), Qt::LeftButton);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Zones.csv:2:"));
    EXPECT_EQ(zones(), 0);
    EXPECT_TRUE(page->btnImport()->isEnabled());
}

TEST_F(BasinPage, AnImportShowsOnEveryPageAndItsMapsWithoutARestart) {
    messages.queueFile(basinFolder());
    QTest::mouseClick(page->btnImport(), Qt::LeftButton);
    ASSERT_EQ(zones(), 50) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(
        messages.texts().last().contains("was imported: 949 rows in 22 tables, 8 map files"))
        << messages.texts().join('\n').toStdString();
    // The pages' tables and lists read the new rows.
    EXPECT_EQ(parts.irrigation->tblZones().recordCount(), 50);
    EXPECT_EQ(parts.irrigation->tblScenarios().recordCount(), 6);
    EXPECT_EQ(parts.irrigation->qryMapAreas().value(QStringLiteral("AreaTypeID")).toInt(), 2);
    EXPECT_EQ(parts.irrigation->tblResultTypes().value(QStringLiteral("ResultTypeID")).toInt(), 3);
    // The maps beside the database are the basin's.
    const QString beside =
        QFileInfo(database.location()).absoluteDir().filePath(QStringLiteral("Maps"));
    // The expected folder is built from the database file's own directory, not from the folder
    // that was imported.
    EXPECT_EQ(parts.main->frmMap()->mapFolder(), beside);
    // It calculates.
    parts.scenarios->CalculateScenarios();
    EXPECT_GT(storedColumn(database.connection(), "SELECT Count(*) FROM ScenarioResults")
                  .first()
                  .toLongLong(),
              0)
        << parts.scenarios->lastRun().error.toStdString();
    // A basin there now: exported, not imported again.
    EXPECT_FALSE(page->btnImport()->isEnabled());
    EXPECT_TRUE(page->btnExport()->isEnabled());

    const QString exported = folders.filePath(QStringLiteral("again"));
    messages.queueFile(exported);
    QTest::mouseClick(page->btnExport(), Qt::LeftButton);
    EXPECT_TRUE(messages.texts().last().contains("949 rows in 22 tables, 8 map files"))
        << messages.texts().join('\n').toStdString();
    // Compares the bytes after a full round trip: files to database and back to files. Equal row
    // counts alone would miss a changed value, number format or row order.
    EXPECT_EQ(readFile(QDir(exported).filePath("Zones.csv")),
              readFile(QDir(basinFolder()).filePath("Zones.csv")));
}

} // namespace

// The error report dialog: what it shows, "Copy to clipboard", and the
// general error report presenting through it while the program goes on.
#include "core/error.h"
#include "core/scriptedmessages.h"
#include "sharedwindows/dialogerrorpresenter.h"
#include "sharedwindows/tfrmerrorreport.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the error report dialog on one fixed entry, first for what it displays, then for copying
// and closing, and last runs a general error report that reaches the same kind of dialog through a
// presenter. The entry's fixed time and the tags in its message give the first two tests exact
// texts to compare. In the last test the report call opens the dialog itself, so a callback set on
// the presenter beforehand has to read it and close it.
fl::ErrorReportEntry sampleEntry() {
    fl::ErrorReportEntry entry;
    entry.time = QDateTime(QDate(2026, 3, 4), QTime(9, 15, 2, 250));
    entry.version = "2.0.1.5";
    entry.message = "UNIQUE constraint failed: <b>Zones</b>.ZoneID";
    entry.kind = "Database engine error";
    entry.context = "Store zone";
    entry.logFilePath = "/home/user/.local/share/furrowline-errors.log";
    return entry;
}

TEST(TfrmErrorReport, ShowsTheMessageTheDetailsAndTheLogFile) {
    const fl::ErrorReportEntry entry = sampleEntry();
    fl::TfrmErrorReport dialog(entry);
    EXPECT_EQ(dialog.windowTitle(), "Error");
    EXPECT_EQ(dialog.message(), entry.message) << "plain text, never markup";
    EXPECT_EQ(dialog.details(), entry.details());
    EXPECT_TRUE(dialog.details().contains("What failed: Store zone"));
    // The 250 ms given to QTime in the sample entry come out as .250, so the details keep the
    // milliseconds.
    EXPECT_TRUE(dialog.details().contains("Time: 2026-03-04T09:15:02.250"));
    EXPECT_TRUE(dialog.logFileText().contains(entry.logFilePath));
    EXPECT_EQ(dialog.copyButton()->text(), "Copy to clipboard");
    EXPECT_TRUE(dialog.okButton()->isDefault());
}

TEST(TfrmErrorReport, CopyPutsTheWholeReportOnTheClipboard) {
    const fl::ErrorReportEntry entry = sampleEntry();
    fl::TfrmErrorReport dialog(entry);
    // Other text goes on the clipboard first, so the comparison after the click passes only if the
    // click replaced it.
    QApplication::clipboard()->setText("something else");
    dialog.show();
    QTest::mouseClick(dialog.copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), entry.details());
    EXPECT_TRUE(dialog.isVisible()) << "copying does not close the report";
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DialogErrorPresenter, TheGeneralReportShowsTheDialogAndReturns) {
    QTemporaryDir folder;
    fl::ScriptedMessages messages;
    fl::ErrorReport report(messages, folder.filePath("errors.log"));
    fl::DialogErrorPresenter presenter;
    QStringList seen;
    presenter.whileShown = [&](fl::TfrmErrorReport& dialog) {
        seen << dialog.message() << dialog.logFileText();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.isModal());
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    };
    report.setPresenter(&presenter);
    report.report(fl::DbError("no such table: Zones"), "Calculate scenarios");
    // Stops here if the callback did not run, as the indexing below needs both texts. One showing
    // adds two, so a second showing would make four.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], "no such table: Zones");
    EXPECT_TRUE(seen[1].contains(folder.filePath("errors.log")));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing is left blocking input";
}

} // namespace

/*
 * Checks how messages and file dialogs are recorded and answered without a window, and how errors
 * are shown and logged. ScriptedMessages keeps the requests in order and takes its answers from
 * queues filled beforehand. ErrorReport turns an exception and a context into an entry, hands it
 * to the message box or, when one is set, to a presenter, and appends one line to the log file.
 * The logs lie in temporary folders, so nothing is left behind.
 */
#include "core/error.h"
#include "core/errorreport.h"
#include "core/scriptedmessages.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Messages, EachKindHasItsCaptionAndButtons) {
    fl::ScriptedMessages messages;
    messages.notice("n");
    messages.information("i");
    messages.error("e");
    // Answers are taken in turn by the boxes that follow.
    messages.queueAnswer(fl::Answer::Cancel);
    messages.queueAnswer(fl::Answer::No);
    messages.queueAnswer(fl::Answer::Yes);
    // Cancel goes to this box, No to the next and Yes to the question after it, which leaves the
    // queue empty for the fourth.
    EXPECT_FALSE(messages.confirmOkCancel("c1"));
    EXPECT_FALSE(messages.confirmYesNo("c2"));
    EXPECT_TRUE(messages.question("q"));
    EXPECT_TRUE(messages.confirmOkCancel("c3")); // queue empty: the positive answer

    const auto& shown = messages.shown();
    // Three messages and four questions make seven. A fatal check is needed because the lines
    // below index the list.
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown[0].request.title, "Halvorn Irrigation");
    EXPECT_EQ(shown[1].request.title, "Information");
    EXPECT_EQ(shown[1].request.kind, fl::MessageKind::Information);
    EXPECT_EQ(shown[2].request.title, "Error");
    EXPECT_EQ(shown[3].request.buttons, fl::Buttons::OkCancel);
    EXPECT_EQ(shown[4].request.buttons, fl::Buttons::YesNo);
    EXPECT_EQ(shown[4].request.title, "Confirm");
    EXPECT_EQ(shown[5].request.title, "Question");
    EXPECT_EQ(messages.texts(), QStringList({"n", "i", "e", "c1", "c2", "q", "c3"}));
}

// One file is queued for two calls: the first gets the path and the second an empty text, as if
// the user had cancelled. Both requests are recorded.
TEST(Messages, FileDialogsAnswerFromTheQueueElseCancel) {
    fl::ScriptedMessages messages;
    messages.queueFile("/tmp/a.csv");
    fl::FileRequest request;
    request.title = "Export to CSV";
    EXPECT_EQ(messages.chooseFile(request), "/tmp/a.csv");
    EXPECT_EQ(messages.chooseFile(request), QString());
    ASSERT_EQ(messages.fileRequests().size(), 2);
    EXPECT_EQ(messages.fileRequests()[0].title, "Export to CSV");
}

TEST(ErrorReport, ShowsTheMessageAndAppendsItToTheLog) {
    QTemporaryDir folder;
    // The folder "sub" does not exist yet, so the report has to create it before it can open the
    // log.
    const QString logPath = folder.filePath("sub/errors.log");
    fl::ScriptedMessages messages;
    fl::ErrorReport report(messages, logPath);

    report.report(fl::DbError("no such table: Zones"), "Calculate scenarios");
    report.report(std::runtime_error("plain"), "click");

    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].request.kind, fl::MessageKind::Error);
    EXPECT_EQ(messages.shown()[0].request.text, "no such table: Zones");
    EXPECT_EQ(messages.shown()[1].request.text, "plain");

    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Only the end is compared, because what comes before it changes with the time of the run.
    EXPECT_TRUE(lines[0].endsWith("\tCalculate scenarios\tno such table: Zones"));
}

/// Takes the reports the dialog would show.
class RecordingPresenter : public fl::ErrorReportPresenter {
public:
    // The entry is copied, so the test can look at it after report() has returned.
    void present(const fl::ErrorReportEntry& entry) noexcept override { entries.append(entry); }
    QList<fl::ErrorReportEntry> entries;
};

TEST(ErrorReport, APresenterShowsEveryReportAndEachIsAppendedWithTimeAndVersion) {
    QTemporaryDir folder;
    const QString logPath = folder.filePath("errors.log");
    fl::ScriptedMessages messages;
    RecordingPresenter presenter;
    fl::ErrorReport report(messages, logPath);
    // The report is given only the address. The presenter is declared first and so is destroyed
    // after the report that uses it.
    report.setPresenter(&presenter);
    report.setVersion("1.4.2.7");

    report.report(fl::DbError("UNIQUE constraint failed: Zones.ZoneID"), "Store zone");
    report.report(std::out_of_range("index 7"), "Grid, KeyPress");
    // Stands for something caught that is no std::exception: there is no text to take over, so the
    // entry says "Unknown error".
    report.reportUnknown("Timer");

    EXPECT_TRUE(messages.shown().isEmpty()) << "the presenter shows them instead";
    ASSERT_EQ(presenter.entries.size(), 3);
    const fl::ErrorReportEntry& first = presenter.entries[0];
    EXPECT_EQ(first.message, "UNIQUE constraint failed: Zones.ZoneID");
    // The program's own database error gets a kind in words, while a standard exception is named
    // by its type, as in the second entry.
    EXPECT_EQ(first.kind, "Database engine error");
    EXPECT_EQ(first.context, "Store zone");
    EXPECT_EQ(first.version, "1.4.2.7");
    EXPECT_EQ(first.logFilePath, logPath);
    EXPECT_TRUE(first.time.isValid());
    const QString details = first.details();
    // Each line is looked for on its own, so neither the order of the details nor further lines
    // are fixed here.
    for (const QString& line : {QString("What failed: Store zone"),
                                QString("Message: UNIQUE constraint failed: Zones.ZoneID"),
                                QString("Kind: Database engine error"), QString("Version: 1.4.2.7"),
                                "Log file: " + logPath})
        EXPECT_TRUE(details.contains(line)) << line.toStdString() << "\n" << details.toStdString();
    EXPECT_EQ(presenter.entries[1].kind, "std::out_of_range");
    EXPECT_EQ(presenter.entries[2].message, "Unknown error");

    // Appended, never overwritten: a second report object adds to the same file.
    fl::ErrorReport again(messages, logPath);
    again.setPresenter(&presenter);
    again.setVersion("1.4.2.7");
    again.report(fl::Error("multi\nline\ttabbed"), "Later");

    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    // Three lines come from the first report object and one from the second.
    ASSERT_EQ(lines.size(), 4);
    for (const QString& line : lines) {
        const QStringList parts = line.split('\t');
        // Tabs separate time, version, context and message. A raw tab in a message would add a
        // field, and a raw line break would add a line.
        ASSERT_EQ(parts.size(), 4) << line.toStdString();
        EXPECT_TRUE(QDateTime::fromString(parts[0], Qt::ISODateWithMs).isValid());
        EXPECT_EQ(parts[1], "1.4.2.7");
    }
    // The line break is written as a backslash and an n, and the tab as a space. Time and version
    // are taken from the line itself because the time cannot be predicted, so this compares only
    // the last two fields.
    EXPECT_EQ(lines[3], lines[3].section('\t', 0, 1) + "\tLater\tmulti\\nline tabbed");
}

// The second argument of fl::Error, the place of the fault, is added in brackets to the context,
// and the message stays as it was thrown.
TEST(ErrorReport, WhatFailedSaysWhereAnErrorLies) {
    QTemporaryDir folder;
    fl::ScriptedMessages messages;
    RecordingPresenter presenter;
    fl::ErrorReport report(messages, folder.filePath("errors.log"));
    report.setPresenter(&presenter);

    report.report(fl::Error("Invalid ShapeType 0", "record 3 of Maps/HVZones.shp"),
                  "Map, area type");

    ASSERT_EQ(presenter.entries.size(), 1);
    EXPECT_EQ(presenter.entries[0].message, "Invalid ShapeType 0");
    EXPECT_EQ(presenter.entries[0].context, "Map, area type (record 3 of Maps/HVZones.shp)");
}

} // namespace

#include "core/error.h"
#include "core/errorreport.h"
#include "core/scriptedmessages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    EXPECT_FALSE(messages.confirmOkCancel("c1"));
    EXPECT_FALSE(messages.confirmYesNo("c2"));
    EXPECT_TRUE(messages.question("q"));
    EXPECT_TRUE(messages.confirmOkCancel("c3")); // queue empty: the positive answer

    const auto& shown = messages.shown();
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
    EXPECT_TRUE(lines[0].endsWith("\tCalculate scenarios\tno such table: Zones"));
}

} // namespace

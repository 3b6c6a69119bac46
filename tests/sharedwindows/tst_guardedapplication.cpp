/*
 * Throws exceptions out of slots and checks what the process's application object makes of them: a
 * message, a log line and an event loop that carries on. The fixture hands that application a
 * report before a test and takes it away afterwards, so the scripted messages and the log in the
 * temporary folder belong to one test. A test queues timers or clicks, runs the event loop by
 * hand, and then reads the messages, and mostly the log, back. The last test works without the
 * fixture and expects the text on standard error instead.
 */
#include "sharedwindows/guardedapplication.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "core/scriptedmessages.h"

#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

fl::GuardedApplication& application() {
    // The cast is unchecked and holds only where main() created a GuardedApplication;
    // Guard::SetUp() proves that with qobject_cast before it calls this.
    return *static_cast<fl::GuardedApplication*>(QCoreApplication::instance());
}

// Installs an error report answered by ScriptedMessages, logging to a
// temporary folder, for one test.
class Guard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(qobject_cast<fl::GuardedApplication*>(QCoreApplication::instance()), nullptr);
        application().setErrorReport(&report);
    }
    // The application outlives the fixture while the report is a member of it, so the pointer must
    // be cleared before the members go. GuardWithoutReport also counts on finding it null.
    void TearDown() override { application().setErrorReport(nullptr); }

    QStringList logLines() const {
        QFile log(report.logFilePath());
        // A log that was never written reads as no lines, so the size assertions fail cleanly.
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Runs the event loop until the queued events so far (and those they
    // post at once) have been delivered.
    static void runEventLoop() {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // The order of these members matters: the report is built from the messages and the folder, so
    // they come before it and are destroyed after it.
    QTemporaryDir folder;
    fl::ScriptedMessages messages;
    fl::ErrorReport report{messages, folder.filePath("errors.log")};
};

struct ThrowCase {
    const char* name;
    std::function<void()> thrower;
    QString shown;
};

// GoogleTest finds this by its name and uses it to print the parameter of a failing case.
void PrintTo(const ThrowCase& c, std::ostream* out) {
    *out << c.name;
}

class GuardedSlots : public Guard, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(GuardedSlots, ATimerSlotThatThrowsIsReportedAndTheLoopGoesOn) {
    const ThrowCase& c = GetParam();
    int later = 0;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, c.thrower);
    timer.start(0);
    QTimer::singleShot(0, [&later] { ++later; });
    runEventLoop();
    runEventLoop();

    EXPECT_EQ(later, 1); // the event after the failing one was delivered
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].request.kind, fl::MessageKind::Error);
    EXPECT_EQ(messages.shown()[0].request.text, c.shown);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    // Tabs separate the fields of a log line. One field names the class of the receiver and the
    // type of the event, here a QTimer getting its Timer event, and the message comes last.
    EXPECT_TRUE(lines[0].endsWith("\t" + c.shown)) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[0].contains("\tQTimer, Timer\t")) << qPrintable(lines[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GuardedSlots,
    ::testing::Values(ThrowCase{"DbError", [] { throw fl::DbError("no such table: Zones"); },
                                "no such table: Zones"},
                      ThrowCase{"StdException", [] { throw std::runtime_error("plain failure"); },
                                "plain failure"},
                      ThrowCase{"Anything", [] { throw 42; }, "Unknown error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Guard, AButtonWhoseClickThrowsStaysUsable) {
    QPushButton button("Calculate scenarios");
    button.resize(160, 30);
    button.show();
    QCoreApplication::processEvents();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        ++clicks;
        throw fl::Error(QStringLiteral("Cannot open table \"Areas\""));
    });

    // Through the window system, as a user's clicks come.
    for (int i = 0; i < 2; ++i) {
        // The point is the middle of the 160 by 30 button. The release emits clicked(), which is
        // why the log names MouseButtonRelease.
        QTest::mouseClick(button.windowHandle(), Qt::LeftButton, {}, QPoint(80, 15));
        runEventLoop();
    }

    EXPECT_EQ(clicks, 2);
    // The exception passes through the button's own release handling, which must not leave it
    // pressed.
    EXPECT_FALSE(button.isDown());
    EXPECT_EQ(messages.texts(),
              QStringList({"Cannot open table \"Areas\"", "Cannot open table \"Areas\""}));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("\tQPushButton, MouseButtonRelease\t")) << qPrintable(lines[0]);
}

TEST_F(Guard, AnExceptionInsideANestedLoopStaysThere) {
    // A handler that runs inside another event's handling (as handlers do
    // during a progress report) fails alone; the outer handler completes.
    bool outerCompleted = false;
    QTimer::singleShot(0, [&outerCompleted] {
        // This timer fires inside processEvents() below. If its exception unwound as far as the
        // outer handler, outerCompleted would stay false.
        QTimer::singleShot(0, [] { throw fl::Error("inner"); });
        QCoreApplication::processEvents();
        outerCompleted = true;
    });
    runEventLoop();
    runEventLoop();

    EXPECT_TRUE(outerCompleted);
    EXPECT_EQ(messages.texts(), QStringList{"inner"});
}

TEST(GuardWithoutReport, WritesToStandardErrorAndGoesOn) {
    ASSERT_EQ(application().errorReport(), nullptr);
    int later = 0;
    testing::internal::CaptureStderr();
    QTimer::singleShot(0, [] { throw std::runtime_error("nobody listens"); });
    QTimer::singleShot(0, [&later] { ++later; });
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    // Ends the capture before the checks, so that their own failure output is not swallowed.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(later, 1);
    EXPECT_NE(err.find("nobody listens"), std::string::npos) << err;
}

} // namespace

#include "sharedwindows/progresswindowfactory.h"
#include "sharedwindows/tfrmprogress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts its paint events: proof that a window repainted.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(ProgressWindow, StartsWithItsLayoutAndInitialText) {
    fl::TfrmProgress window;
    EXPECT_EQ(window.windowTitle(), "Progress");
    EXPECT_EQ(window.size(), QSize(446, 81));
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.allowClose());

    window.show();
    auto* label = window.findChild<QLabel*>("lbMsg");
    auto* bar = window.findChild<QProgressBar*>("pb");
    auto* picture = window.findChild<QWidget*>("imgClock");
    ASSERT_TRUE(label && bar && picture);
    EXPECT_EQ(label->text(), "Preparing .....");
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->text(), "0%");

    // Upper area of 60 pixels (picture at its left edge, 57 wide), bar along the bottom.
    EXPECT_EQ(picture->width(), 57);
    EXPECT_EQ(picture->mapTo(&window, QPoint(0, 0)).x(), 1); // inside the one-pixel border
    EXPECT_EQ(bar->geometry().top(), 60);
    EXPECT_EQ(bar->width(), 446);
    EXPECT_EQ(label->mapTo(&window, QPoint(0, 0)).x(), 58);
}

struct ReportCase {
    QString msg;
    int step;
    int stepCount;
    int position;
};

class ProgressReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ProgressReports, ShowTheMessageUnchangedAndTheRoundedPosition) {
    const ReportCase c = GetParam();
    fl::TfrmProgress window;
    window.show();
    window.updateProgress(c.msg, c.step, c.stepCount);
    EXPECT_EQ(window.message(), c.msg);
    EXPECT_EQ(window.findChild<QLabel*>("lbMsg")->text(), c.msg);
    EXPECT_EQ(window.position(), c.position);
    EXPECT_EQ(window.findChild<QProgressBar*>("pb")->text(), QString::number(c.position) + "%");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressReports,
    ::testing::Values(ReportCase{"Preparing...", 0, 10, 0},
                      ReportCase{"Building crop mixes (1/3)", 1, 8, 12},
                      ReportCase{"Building method mixes (2/3)", 3, 8, 38},
                      ReportCase{"Zone 7 (1/1)", 2, 3, 67}, ReportCase{"Done (3/3)", 10, 10, 100},
                      ReportCase{"No steps", 4, 0, 0}, ReportCase{"Negative count", 4, -1, 0},
                      ReportCase{"  spaces kept  ", 1, 2, 50},
                      ReportCase{"<b>not markup</b> & more", 1, 4, 25},
                      ReportCase{"two\nlines", 1, 3, 33}, ReportCase{"", 1, 1, 100}));

TEST(ProgressWindow, TheCaptionSaysWhereARunOfSeveralScenariosIs) {
    fl::TfrmProgress window;
    window.runPosition(1, 1);
    EXPECT_EQ(window.windowTitle(), "Progress") << "one scenario: the bar says it all";
    window.runPosition(42, 200);
    window.updateProgress("Calculating irrigation demands (42/200)", 3, 8);
    EXPECT_EQ(window.windowTitle(), "Progress - scenario 42 of 200");
    EXPECT_EQ(window.position(), 38) << "the bar stays the scenario's own";
}

TEST(ProgressWindow, SuccessiveReportsAlwaysShowTheLatest) {
    // What the label shows is coalesced, but the latest report is never lost.
    fl::TfrmProgress window;
    window.show();
    for (int step = 0; step <= 200; ++step) {
        const QString msg = QStringLiteral("Zone %1 (2/3)").arg(step);
        window.updateProgress(msg, step, 200);
        ASSERT_EQ(window.message(), msg);
        ASSERT_EQ(window.position(), fl::progressPosition(step, 200));
    }
}

// Reports in quick succession change the label and bar at most every 40 ms,
// never stopping their repaints (a window whose parts are held back from
// repainting showed frames on a real X server with only the label in them;
// see x_progressframes): the latest of them is shown once the 40 ms are over.
TEST(ProgressWindow, QuickReportsShowTheirLatestAtTheIntervalsEnd) {
    fl::TfrmProgress window;
    window.show();
    auto* label = window.findChild<QLabel*>("lbMsg");
    auto* bar = window.findChild<QProgressBar*>("pb");
    window.updateProgress("Zone 0 (1/2)", 0, 1000);
    EXPECT_EQ(label->text(), "Zone 0 (1/2)"); // the first at once
    bool held = false;
    for (int step = 1; step < 1000 && !held; ++step) {
        window.updateProgress(QStringLiteral("Zone %1 (1/2)").arg(step), step, 1000);
        held = label->text() != window.message();
        for (QWidget* part : window.findChildren<QWidget*>())
            ASSERT_TRUE(part->updatesEnabled()) << part->metaObject()->className();
    }
    ASSERT_TRUE(held) << "no report was held back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == window.message(); }, 5000));
    EXPECT_EQ(bar->value(), window.position());
    // A phase's last report is shown at once.
    window.updateProgress("Zone 999 (1/2)", 999, 1000);
    window.updateProgress("Done (1/2)", 1000, 1000);
    EXPECT_EQ(label->text(), "Done (1/2)");
    EXPECT_EQ(bar->value(), 100);
}

TEST(ProgressWindow, RefusesTheUserUntilClosingIsAllowed) {
    fl::TfrmProgress window;
    window.show();
    window.updateProgress("Running (1/2)", 1, 2);

    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    // A refused close leaves the report as it was.
    EXPECT_EQ(window.message(), "Running (1/2)");
    EXPECT_EQ(window.position(), 50);

    window.setAllowClose(true);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindow, ProcessesPendingEventsAtTheFirstAndLastReportsAndAfterAFewMilliseconds) {
    fl::TfrmProgress window;
    window.show();
    // Whether a report let an event posted before it run.
    const auto runsEvents = [&window](int step, int stepCount) {
        bool ran = false;
        QMetaObject::invokeMethod(
            &window, [&ran] { ran = true; }, Qt::QueuedConnection);
        window.updateProgress("Step", step, stepCount);
        QApplication::removePostedEvents(&window, QEvent::MetaCall); // not left for later
        return ran;
    };
    EXPECT_TRUE(runsEvents(0, 5)) << "the first report";
    QElapsedTimer clock;
    clock.start();
    const bool backToBack = runsEvents(1, 5);
    if (clock.elapsed() < 4) { // a machine this busy would make the check meaningless
        EXPECT_FALSE(backToBack) << "a report right after the events ran";
    }
    EXPECT_TRUE(runsEvents(5, 5)) << "a phase's last report";
    QTest::qSleep(20);
    EXPECT_TRUE(runsEvents(2, 5)) << "a report once the interval has passed";
}

TEST(ProgressWindow, OtherWindowsRepaintDuringARun) {
    PaintCounter other;
    other.resize(100, 50);
    other.show();
    QApplication::processEvents();

    fl::ProgressWindowFactory factory;
    auto progress = factory.createProgress();
    for (int report = 0; report < 3; ++report) {
        const int before = other.paints;
        other.update();
        // Reports further apart than the interval in which events wait.
        if (report > 0)
            QTest::qSleep(20);
        progress->updateProgress("Step", report, 3);
        EXPECT_GT(other.paints, before) << "report " << report;
    }
}

TEST(ProgressWindow, ARunBlocksInputToEveryOtherWindow) {
    QPushButton calculate("Calculate scenarios");
    calculate.resize(160, 30);
    calculate.show();
    QApplication::processEvents();
    QSignalSpy clicks(&calculate, &QPushButton::clicked);
    // Through the window system, as the user's click would come.
    const auto click = [&calculate] {
        QTest::mouseClick(calculate.windowHandle(), Qt::LeftButton, {}, QPoint(80, 15));
        QApplication::processEvents();
    };

    fl::ProgressWindowFactory factory;
    {
        auto progress = factory.createProgress();
        auto* window = dynamic_cast<fl::TfrmProgress*>(progress.get());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), window);
        EXPECT_FALSE(window->allowClose());

        progress->updateProgress("Preparing...", 0, 10);
        click();
        EXPECT_EQ(clicks.count(), 0);
        progress->setAllowClose(true);
    } // released: the window goes, without a close request

    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    click();
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ProgressWindow, EachRunGetsItsOwnWindow) {
    fl::ProgressWindowFactory factory;
    auto first = factory.createProgress();
    first->updateProgress("First run", 1, 2);
    first.reset();
    auto second = factory.createProgress();
    auto* window = dynamic_cast<fl::TfrmProgress*>(second.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->message(), "Preparing .....");
    EXPECT_EQ(window->position(), 0);
}

} // namespace

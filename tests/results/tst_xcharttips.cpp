// The summary chart's bar tip on a real X server, on the results page as the
// main window shows it: the pointer is moved by the X server itself (a
// warp), so that the events reach the chart as they do from a mouse, the
// application's own tool-tip events among them. Run by x_charttips.sh under
// xvfb-run; on another platform it is skipped.
#include "resultspagetest.h"

#include "resultsbasin.h"

#include "results/resultschart.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

class ChartTipOnX : public ResultsPageTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (run by x_charttips.sh under xvfb-run)";
        ResultsPageTest::SetUp();
        db().run(resultsBasinSql);
        db().run(resultsBasinResultsSql());
        createModules();
        createPage(1200, 800);
        page->move(20, 0);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        refresh();
        QTest::qWait(200);
        chart = page->findChild<TResultsChart*>(QStringLiteral("ch"));
        ASSERT_NE(chart, nullptr);
        ASSERT_FALSE(chart->bars().isEmpty());
    }

    /// Moves the pointer on the X server in a few steps to a point of the
    /// chart's viewport, and lets it rest there.
    void pointTo(const QPointF& at) {
        const QPoint target = chart->viewport()->mapToGlobal(at.toPoint());
        const QPoint from = QCursor::pos();
        for (int step = 1; step <= 5; ++step) {
            QCursor::setPos(from + (target - from) * step / 5);
            QTest::qWait(20);
        }
    }

    TResultsChart* chart = nullptr;
};

TEST_P(ChartTipOnX, RestingOnAFirstSeriesBarShowsItsAreaAndTheTipStays) {
    for (int c = 0; c < int(chart->bars().categories.size()); ++c) {
        SCOPED_TRACE(c);
        pointTo(chart->barRect(0, c).center());
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 3000);
        EXPECT_EQ(QToolTip::text(), chart->tipText(c));
        // A hand on a mouse is never quite still: the tip stays while the
        // pointer trembles on the bar, and nothing of the view's own tip
        // handling takes it down a while later.
        for (const QPoint nudge : {QPoint(1, 0), QPoint(0, 1), QPoint(-1, -1)}) {
            QCursor::setPos(QCursor::pos() + nudge);
            QTest::qWait(150);
            EXPECT_TRUE(QToolTip::isVisible());
        }
        EXPECT_EQ(QToolTip::text(), chart->tipText(c));
        pointTo(chart->barRect(1, c).center()); // the second series: no tip
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 3000);
    }
}

INSTANTIATE_TEST_SUITE_P(SQLite, ChartTipOnX, ::testing::Values(Backend::SQLite), backendName);

} // namespace

// The tab control that asks before a page shows, and the results sub-tab's
// rule, without a database.
#include "mainwindow/pagecontrol.h"
#include "mainwindow/resultspagerule.h"

#include "core/error.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks that a page change can be vetoed by a callback whichever way the user or the code asks
// for it, and that the results rule runs both its callbacks under a wait cursor. The first test
// drives one shown control through refusals and then grants; the second builds a fresh rule for
// each outcome, including a throw from either callback.
TEST(PageControl, ARefusedChangeLeavesThePageAndTheBarWhereTheyWere) {
    fl::PageControl tabs;
    for (const char* caption : {"&One", "&Two", "T&hree"})
        tabs.addTab(new QLabel(caption), caption);
    QList<int> asked;
    bool allow = false;
    // Captures by reference, so setting allow later turns the same callback from refusing to
    // granting.
    tabs.setPageChanging([&](int index) {
        asked.append(index);
        return allow;
    });
    tabs.resize(400, 200);
    tabs.show();
    // Qt matches shortcuts against the active window, which the Alt+H steps depend on.
    QApplication::setActiveWindow(&tabs);
    QApplication::processEvents();
    EXPECT_EQ(tabs.tabText(2), "Three");

    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(1).center());
    EXPECT_FALSE(tabs.setCurrentIndex(2));
    QTest::keyClick(tabs.currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(&tabs, Qt::Key_H, Qt::AltModifier);
    // Page 0 stays current throughout, so the click asks for 1, the call for 2, Ctrl+Tab for 0 + 1
    // = 1, and Alt+H for 2, the page captioned "T&hree".
    EXPECT_EQ(asked, QList<int>({1, 2, 1, 2}));
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(tabs.tabBar()->currentIndex(), 0);
    EXPECT_TRUE(tabs.widget(0)->isVisible());

    allow = true;
    QTest::keyClick(&tabs, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_TRUE(tabs.widget(2)->isVisible());
    QTest::keyClick(tabs.currentWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST(ResultsPageRule, RefreshesWhetherOrNotAllowedUnderTheHourglassRestoredAlsoOnFailure) {
    for (const bool allowed : {true, false}) {
        int refreshed = 0;
        Qt::CursorShape during = Qt::ArrowCursor;
        const fl::ResultsPageRule rule(
            [&] {
                during = QApplication::overrideCursor()->shape();
                return allowed;
            },
            [&] { ++refreshed; });
        EXPECT_EQ(rule.allows(), allowed);
        EXPECT_EQ(refreshed, 1);
        EXPECT_EQ(during, Qt::WaitCursor);
        // Null means that no override cursor is left on the application's stack.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    const fl::ResultsPageRule failingCheck([]() -> bool { throw fl::DbError("gone"); }, [] {});
    EXPECT_THROW(failingCheck.allows(), fl::DbError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The check passes here, so the exception can only come from the refresh.
    const fl::ResultsPageRule failingRefresh([] { return true; },
                                             [] { throw fl::Error("no chart"); });
    EXPECT_THROW(failingRefresh.allows(), fl::Error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

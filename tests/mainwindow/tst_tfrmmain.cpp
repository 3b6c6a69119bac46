// The main window and its contents page on the small hand-made basin, on both
// backends: the tabs, their rules whichever way a tab is asked for, the links.
#include "mainwindow/tfrmmain.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "cropmix/tfrmcropmix.h"
#include "data/tdmirrigation.h"
#include "engine/calculationtexts.h"
#include "engine/tdmscenarios.h"
#include "mainwindow/contentslink.h"
#include "mainwindow/homepicture.h"
#include "mainwindow/pagecontrol.h"
#include "mainwindow/tfrazonedata.h"
#include "mainwindow/tfrmcontents.h"
#include "mainwindowparts.h"
#include "results/tfrmresults.h"
#include "sharedwindows/helpdesk.h"
#include "sharedwindows/helpsections.h"
#include "sharedwindows/tdgabout.h"
#include "sharedwindows/tfrmhelp.h"
#include "sharedwindows/ttlxpanel.h"
#include "support/recordingprogress.h"
#include "support/testdatabase.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using fl::TfrmContents;
using fl::TfrmMain;

// Joins the test database with the application's modules and main window, which MainWindowParts
// holds. SetUp leaves the window shown with no messages recorded, so whatever a test finds in
// `messages` comes from its own steps.
class MainWindow : public fl::test::BackendTest, public fl::test::MainWindowParts {
protected:
    void SetUp() override {
        fl::test::BackendTest::SetUp();
        db().runFile("engine/basin.sql");
        // A fatal assertion inside makeModules only leaves makeModules. The wrapper makes it end
        // SetUp as well, before a window is built on incomplete modules.
        ASSERT_NO_FATAL_FAILURE(
            makeModules(connection(), messages, progress, logFolder.filePath("errors.log")));
        showMain(messages);
        // Drops whatever starting up has reported; many tests assert that the list is empty or
        // holds exactly one text.
        messages.clear();
    }

    void TearDown() override {
        // The parts live in a base class, so without this call they would be destroyed after this
        // class's own members, the messages and progress they were made with, and after the
        // database was torn down.
        releaseParts();
        fl::test::BackendTest::TearDown();
    }

    fl::PageControl& pcMain() { return *main->pcMain(); }
    fl::PageControl& pcScenarios() { return *main->pcScenarios(); }
    fl::ContentsLink& link(TfrmContents::Link which) { return *main->frmContents()->link(which); }
    QTabWidget& pcZoneData() { return *main->fraZoneData()->pcZoneData(); }

    // Sends a real click to the tab bar, so the change takes the user's route; setCurrentWidget()
    // elsewhere is the program's route.
    void clickTab(fl::PageControl& tabs, int index) {
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                          tabs.tabBar()->tabRect(index).center());
    }
    void clickLink(TfrmContents::Link which) { QTest::mouseClick(&link(which), Qt::LeftButton); }

    QTemporaryDir logFolder;
    fl::ScriptedMessages messages;
    fl::test::RecordingProgressFactory progress;
};

TEST_P(MainWindow, IsMadeWithEveryPageDockedByNumberAndHomeShown) {
    EXPECT_EQ(main->windowTitle(), "Halvorn Irrigation");
    QStringList names;
    // The position in PageList is the page's number, so this order is what pageNumber() and the
    // checks below count by.
    for (const auto& entry : main->PageList())
        names.append(entry.first);
    EXPECT_EQ(names, QStringList({"frmScenarios", "fraZoneData", "frmMap", "frmResults",
                                  "frmCropMix", "frmContents", "frmUsers"}));
    const QList<QWidget*> sheets{main->tsSList(), main->tsIrrigation(), main->tsMaps(),
                                 main->tsResults(), main->tsSCropMixes()};
    for (int number = 0; number < sheets.size(); ++number) {
        // The five sheets take numbers 0 to 4 in this order. A docked page is a child of its sheet
        // and no longer a window of its own.
        EXPECT_EQ(main->pageNumber(sheets[number]), number);
        EXPECT_EQ(main->PageList()[number].second->parentWidget(), sheets[number]) << number;
        EXPECT_FALSE(main->PageList()[number].second->isWindow()) << number;
    }
    // Number 5 is skipped because frmContents sits in the scroll box of the Home tab instead of
    // directly on a sheet; frmUsers, number 6, is on the System tab.
    EXPECT_EQ(main->pageNumber(main->tsSystem()), 6);
    EXPECT_EQ(main->PageList()[6].second->parentWidget(), main->tsSystem());
    // -1 marks a sheet that is not the dock of a numbered page: Home has the scroll box and
    // Scenarios has the sub-tabs.
    EXPECT_EQ(main->pageNumber(main->tsHome()), -1);
    EXPECT_EQ(main->pageNumber(main->tsScenarios()), -1);

    QStringList captions;
    // The captions of both controls go into one list: the first five are main tabs, the last three
    // the sub-tabs of Scenarios.
    for (fl::PageControl* tabs : {&pcMain(), &pcScenarios()})
        for (int i = 0; i < tabs->count(); ++i)
            captions.append(tabs->tabText(i));
    EXPECT_EQ(captions, QStringList({"Home", "Scenarios", "Maps", "Irrigation Data", "System",
                                     "Scenario list", "Scenario crop mixes", "Results"}));
    EXPECT_EQ(pcMain().currentWidget(), main->tsHome());
    EXPECT_EQ(pcScenarios().currentWidget(), main->tsSList());
    EXPECT_EQ(pcZoneData().currentIndex(), 0); // InitFrame ran

    TfrmContents& contents = *main->frmContents();
    EXPECT_EQ(contents.parentWidget(), main->ScrollBox()->widget());
    EXPECT_EQ(contents.geometry(), QRect(10, 10, 420, 772));
    EXPECT_EQ(main->btnExit()->geometry().size(), QSize(75, 24));
    EXPECT_EQ(main->btnExit()->text(), "E&xit");
    EXPECT_EQ(main->actExit()->toolTip(), "Exit");
    EXPECT_EQ(main->actExit()->statusTip(), "Quits the application");
    EXPECT_EQ(main->panTop()->height(), 57);

    // Asking for less than the minimum gives the minimum, 600 by 600, which the scrolling and
    // title tests use as their smallest size.
    main->resize(300, 300);
    EXPECT_EQ(main->size(), QSize(600, 600));
}

TEST_P(MainWindow, TheHomeButtonShowsExactlyWhileAnotherTabIsShown) {
    // isHidden() reads the button's own state, so the result does not depend on whether its
    // parents are on screen.
    EXPECT_TRUE(main->btnHome()->isHidden());
    for (int tab : {1, 2, 3}) {
        clickTab(pcMain(), tab);
        EXPECT_EQ(pcMain().currentIndex(), tab);
        EXPECT_FALSE(main->btnHome()->isHidden()) << tab;
        QTest::mouseClick(main->btnHome(), Qt::LeftButton);
        EXPECT_EQ(pcMain().currentWidget(), main->tsHome());
        EXPECT_TRUE(main->btnHome()->isHidden()) << tab;
    }
    // The contents links pass the same rule.
    clickLink(TfrmContents::lbMaps);
    EXPECT_FALSE(main->btnHome()->isHidden());
    // The action must lead back just as the button does, since both have to apply the same rule.
    main->actHome()->trigger();
    EXPECT_TRUE(main->btnHome()->isHidden());
}

// A fixture of its own for the rule on the "Results" sub-tab: the same check runs after each way
// of asking for it, so no way can slip past the rule.
class MainWindowWays : public MainWindow {
protected:
    /// Scenarios shown with "Scenario crop mixes" as the sub-tab.
    void startOnCropMixes() {
        // Also undoes the previous round, which may have ended on "Results". The messages are
        // cleared last, so anything this move itself reports is not counted against the way being
        // tried.
        pcMain().setCurrentWidget(main->tsScenarios());
        pcScenarios().setCurrentWidget(main->tsSCropMixes());
        QApplication::processEvents();
        messages.clear();
    }

    void askForResultsEveryWay(const std::function<void(const char* way)>& check) {
        // Every way a user or the program can ask for the "Results" sub-tab.
        const char* const ways[] = {"mouse", "arrow key", "Ctrl+Tab", "mnemonic", "link"};
        for (const char* way : ways) {
            startOnCropMixes();
            const QString name = QString::fromLatin1(way);
            if (name == "mouse") {
                // Index 2 is "Results"; startOnCropMixes() has left the control on index 1, which
                // is also why a single Right arrow is enough in the next branch.
                clickTab(pcScenarios(), 2);
            } else if (name == "arrow key") {
                pcScenarios().tabBar()->setFocus();
                QTest::keyClick(pcScenarios().tabBar(), Qt::Key_Right);
            } else if (name == "Ctrl+Tab") {
                // From inside the page shown, as a user working on it does.
                main->frmCropMix()->setFocus();
                // If nothing has the focus, the page itself receives the key. From either place
                // the key has to travel up to the tab control around the page.
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : main->frmCropMix(), Qt::Key_Tab,
                                Qt::ControlModifier);
            } else if (name == "mnemonic") {
                // Sent to the window, not to the tab bar, because a mnemonic works wherever the
                // focus is.
                QTest::keyClick(main.get(), Qt::Key_R, Qt::AltModifier);
            } else {
                // The links are on the Home tab, so that tab is shown first; the sub-tab stays on
                // the crop mixes meanwhile. The messages are cleared again so that this detour
                // does not count.
                pcMain().setCurrentWidget(main->tsHome());
                messages.clear();
                clickLink(TfrmContents::lbSResults);
                // The link brings up Scenarios even when the rule then refuses "Results"; only the
                // sub-tab stays behind.
                EXPECT_EQ(pcMain().currentWidget(), main->tsScenarios());
            }
            QApplication::processEvents();
            check(way);
        }
    }
};

TEST_P(MainWindowWays, ResultsWithStaleScenariosWarnsKeepsTheSubTabAndIsAskedEveryWay) {
    askForResultsEveryWay([this](const char* way) {
        SCOPED_TRACE(way);
        // Comparing the whole list also proves that the warning came once only. Each stale
        // scenario's name is preceded by a line break, so two names give two lines after the text.
        EXPECT_EQ(messages.texts(), QStringList({fl::calculationtexts::resultsNotUpToDate(
                                        "\nDrip 30%\nNever calculated")}));
        EXPECT_EQ(pcScenarios().currentWidget(), main->tsSCropMixes());
        // The bar is checked apart from the page, because a refused change must not leave the
        // "Results" tab marked above the crop mixes.
        EXPECT_EQ(pcScenarios().tabBar()->currentIndex(), 1);
        // No override cursor, such as a wait cursor, may remain after the refusal.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
}

TEST_P(MainWindowWays, ResultsWithNothingStaleAndNothingCalculatedShowsNothingAndKeepsTheSubTab) {
    // With both flags off no scenario is stale, so there is nothing to warn about, and none has
    // results, so there is nothing to open. The request is refused without a word.
    db().run("UPDATE Scenarios SET CalcResults = False, IsCalculated = False");
    askForResultsEveryWay([this](const char* way) {
        SCOPED_TRACE(way);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(pcScenarios().currentWidget(), main->tsSCropMixes());
    });
}

TEST_P(MainWindowWays, ResultsOpenWhenNothingIsStaleAndSomeResultsAreCurrent) {
    // Clearing the flag on these two leaves nothing stale, while the rest of the basin keeps its
    // calculated results. The tests that need "Results" to open start with the same update.
    db().run("UPDATE Scenarios SET CalcResults = False WHERE ScenarioID IN (2, 3)");
    askForResultsEveryWay([this](const char* way) {
        SCOPED_TRACE(way);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(pcScenarios().currentWidget(), main->tsResults());
    });
}

// The numbers are tab positions in pcMain, pcScenarios and pcZoneData. With -1 the test compares
// with the position read just before the click.
struct LinkCase {
    TfrmContents::Link link;
    const char* name;
    int mainTab;
    int subTab;   ///< -1: whatever it was
    int innerTab; ///< -1: whatever it was
};

TEST_P(MainWindow, EveryContentsLinkLandsOnItsPage) {
    // Without this the stale scenarios would block lbSResults, and sub-tab 2 would never be
    // reached.
    db().run("UPDATE Scenarios SET CalcResults = False WHERE ScenarioID IN (2, 3)");
    const QList<LinkCase> cases{
        {TfrmContents::lbScenarios, "lbScenarios", 1, -1, -1},
        {TfrmContents::lbSList, "lbSList", 1, 0, -1},
        {TfrmContents::lbSCropMixes, "lbSCropMixes", 1, 1, -1},
        {TfrmContents::lbSResults, "lbSResults", 1, 2, -1},
        {TfrmContents::lbMaps, "lbMaps", 2, -1, -1},
        {TfrmContents::lbIData, "lbIData", 3, -1, -1},
        {TfrmContents::lbEvap, "lbEvap", 3, -1, 1},
        {TfrmContents::lbRain, "lbRain", 3, -1, 2},
        {TfrmContents::lbCropF, "lbCropF", 3, -1, 3},
        {TfrmContents::lbCropM, "lbCropM", 3, -1, 4},
        {TfrmContents::lbIZones, "lbIZones", 3, -1, 0},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(link(c.link).objectName(), c.name);
        pcMain().setCurrentWidget(main->tsHome());
        // Read after the return to Home and before the click, so that a -1 case proves the link
        // left that control alone. lbMaps, for example, comes after lbSResults and must find the
        // sub-tab still at 2.
        const int subBefore = pcScenarios().currentIndex();
        const int innerBefore = pcZoneData().currentIndex();
        clickLink(c.link);
        EXPECT_EQ(pcMain().currentIndex(), c.mainTab);
        EXPECT_EQ(pcScenarios().currentIndex(), c.subTab < 0 ? subBefore : c.subTab);
        EXPECT_EQ(pcZoneData().currentIndex(), c.innerTab < 0 ? innerBefore : c.innerTab);
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();

    // "Irrigation data" after "Rainfall" shows the rainfall again.
    clickLink(TfrmContents::lbRain);
    pcMain().setCurrentWidget(main->tsHome());
    clickLink(TfrmContents::lbIData);
    EXPECT_EQ(pcMain().currentWidget(), main->tsIrrigation());
    // In the table lbIData ran while the inner tab was still 0, which could not tell "kept" from
    // "reset to the first". Here 2 can.
    EXPECT_EQ(pcZoneData().currentIndex(), 2);
}

TEST_P(MainWindow, AnInnerPageLinkFailsWithAnInvalidTypeWhenPcZoneDataIsNoTabControl) {
    // The contents page looks the control up by its object name. Renaming the real one and giving
    // its name to a plain widget makes the lookup find something of the wrong type.
    pcZoneData().setObjectName("pcZoneDataTabs");
    auto* impostor = new QWidget(main->fraZoneData());
    impostor->setObjectName("pcZoneData");
    // Called directly, the method lets the exception out to the caller and shows no message, so
    // the single message counted below belongs to the click.
    EXPECT_THROW(main->frmContents()->lbClick(TfrmContents::lbRain), fl::InvalidTypeError);
    // A click reaches the error report instead.
    clickLink(TfrmContents::lbRain);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().request.kind, fl::MessageKind::Error);
}

TEST_P(MainWindow, ALinkTurnsRedWithTheHandPointerUntilThePointerLeavesOrAButtonIsPressed) {
    fl::ContentsLink& maps = link(TfrmContents::lbMaps);
    const QColor linkColour = fl::ContentsLink::linkColour();
    EXPECT_EQ(maps.textColour(), linkColour);
    // The enter event is made by hand, so the test does not depend on where the real pointer is.
    // ASSERT_NE protects the shape() call; it leaves only this lambda, not the test.
    const auto enter = [&] {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), maps.mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(&maps, &event);
        EXPECT_EQ(maps.textColour(), QColor(Qt::red));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    };
    // Override cursors form one stack for the whole application. A null cursor after each round
    // shows that every one set on entering was also taken off.
    const auto restored = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(maps.textColour(), linkColour);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    };
    enter();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&maps, &leave);
    restored("leave");

    enter();
    // Press and release are tried apart, each after a fresh enter, because either alone must
    // restore the link.
    QTest::mousePress(&maps, Qt::LeftButton);
    restored("press");
    enter();
    QTest::mouseRelease(&maps, Qt::LeftButton);
    restored("release");

    enter();
    // The panel's focus change brings back the pointer; the colour stays
    // until the pointer leaves the link.
    main->frmContents()->panContents()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(maps.textColour(), QColor(Qt::red));
    // The pointer is already back to normal here, so this leave has only the colour to restore; it
    // readies the link for the last round.
    QApplication::sendEvent(&maps, &leave);

    // A click restores both before the page changes.
    pcMain().setCurrentWidget(main->tsHome());
    enter();
    QTest::mouseClick(&maps, Qt::LeftButton);
    restored("click");
    EXPECT_EQ(pcMain().currentWidget(), main->tsMaps());
}

TEST_P(MainWindow, AHomeTabShorterThanTheContentsScrolls) {
    main->resize(963, 700);
    QApplication::processEvents();
    // 782 is the contents page's top of 10 plus its height of 772: a lower viewport cannot show
    // the whole page.
    EXPECT_LT(main->ScrollBox()->viewport()->height(), 782);
    EXPECT_GT(main->ScrollBox()->verticalScrollBar()->maximum(), 0);
}

// The box fits the page beside a vertical scroll bar: never a sideways one,
// however tall the Home tab is.
TEST_P(MainWindow, TheContentsPageNeverScrollsSideways) {
    // Three heights: a tall window, one where the contents no longer fit, and the window's minimum
    // size, where the width is smallest too.
    for (const QSize size : {QSize(963, 1000), QSize(963, 700), QSize(600, 600)}) {
        main->resize(size);
        QApplication::processEvents();
        QScrollArea& box = *main->ScrollBox();
        EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0) << size.height();
        EXPECT_FALSE(box.horizontalScrollBar()->isVisible()) << size.height();
        EXPECT_GE(box.viewport()->width(), box.widget()->width()) << size.height();
    }
    // The loop ends at 600 by 600, so this shows that a vertical bar was needed there and the page
    // still fitted beside it.
    EXPECT_GT(main->ScrollBox()->verticalScrollBar()->maximum(), 0);
}

// A link reached with Tab shows a focus mark around it; the text stays where
// the page places it.
TEST_P(MainWindow, ALinkReachedWithTabShowsAFocusMark) {
    // Counts the pixels in the link's leftmost column that are neither transparent nor white. The
    // focus mark runs down that edge while the text starts further in, so an unfocused link gives
    // 0.
    const auto markPixels = [](fl::ContentsLink& link) {
        const QImage image = link.grab().toImage();
        int marked = 0;
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(0, y)) > 0 && QColor(image.pixel(0, y)) != QColor(Qt::white))
                ++marked;
        return marked;
    };
    fl::ContentsLink& scenarios = link(TfrmContents::lbScenarios);
    // Measured from the contents rectangle, not the widget's corner, so the room left for the mark
    // does not count as a shift of the text.
    EXPECT_EQ(scenarios.mapTo(main->frmContents(), scenarios.contentsRect().topLeft()),
              QPoint(16, 66));
    EXPECT_EQ(markPixels(scenarios), 0);
    main->activateWindow();
    main->frmContents()->panContents()->setFocus();
    // The limit of 30 keeps a broken tab order from looping for ever; the assertion after the loop
    // then reports it.
    for (int tab = 0; tab < 30 && QApplication::focusWidget() != &scenarios; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &scenarios);
    // The dots leave gaps, so a quarter of the height is enough: a link 20 pixels high needs 5
    // marked pixels.
    EXPECT_GE(markPixels(scenarios), scenarios.height() / 4); // a dotted line
    // Gone with the focus.
    QTest::keyClick(&scenarios, Qt::Key_Tab);
    EXPECT_EQ(markPixels(scenarios), 0);
}

TEST_P(MainWindow, EveryFocusableControlHasAnAccessibleName) {
    // Each tab in turn, so that every page has been shown and laid out.
    for (int i = 0; i < pcMain().count(); ++i)
        pcMain().setCurrentIndex(i);
    pcScenarios().setCurrentIndex(1);
    QStringList unnamed;
    for (QWidget* widget : main->findChildren<QWidget*>()) {
        // Drop-down lists belong to their selectors and viewports to their
        // views, named there.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled() ||
            widget->window() != main.get())
            continue;
        if (auto* view = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
            view && view->viewport() == widget)
            continue;
        // A widget without an accessible interface counts as unnamed and is reported like one with
        // a blank name.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        if (!name.trimmed().isEmpty())
            continue;
        // Named by its place: the widget and its named ancestors.
        QStringList path;
        // Built from the widget outwards by prepending, so the outermost ancestor comes first and
        // the main window is left out. An object without a name appears under its class name.
        for (QObject* at = widget; at && at != main.get(); at = at->parent())
            path.prepend(at->objectName().isEmpty() ? at->metaObject()->className()
                                                    : at->objectName());
        unnamed.append(path.join('/'));
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join('\n').toStdString();
}

// Looks only at visible windows, so one that was closed but still exists is passed over; null
// means that no guide is open.
fl::TfrmHelp* shownHelpWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<fl::TfrmHelp*>(top); help && help->isVisible())
            return help;
    return nullptr;
}

TEST_P(MainWindow, F1OnEveryPageOpensTheGuideAtItsSection) {
    db().run("UPDATE Scenarios SET CalcResults = False WHERE ScenarioID IN (2, 3)");
    fl::HelpDesk desk(FL_USER_GUIDE);
    main->setHelpDesk(&desk);
    // Installed on the application, the filter sees F1 whichever widget receives it. `desk` is a
    // local object, so it has to be withdrawn from both places before the test returns.
    qApp->installEventFilter(&desk);
    struct Case {
        QWidget* tab;
        QWidget* subTab;
        const char* section;
    };
    const QList<Case> cases{
        {main->tsHome(), nullptr, "the-home-tab"},
        {main->tsScenarios(), main->tsSList(), "scenarios-the-tree-inheriting-and-locking"},
        {main->tsScenarios(), main->tsSCropMixes(), "alternative-crop-mixes-and-their-totals"},
        {main->tsScenarios(), main->tsResults(), "results-chart-tables-and-the-results-rule"},
        {main->tsMaps(), nullptr, "maps"},
        {main->tsIrrigation(), nullptr, "irrigation-data"},
        {main->tsSystem(), nullptr, "your-account-system-tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // The results are asserted because a tab change can be refused; F1 would then answer for
        // the page that stayed.
        ASSERT_TRUE(pcMain().setCurrentWidget(c.tab));
        if (c.subTab)
            ASSERT_TRUE(pcScenarios().setCurrentWidget(c.subTab));
        // The help window of the previous round was the active one, so the main window is made
        // active again before the focus is read.
        QApplication::setActiveWindow(main.get());
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
        QTest::keyClick(focus, Qt::Key_F1);
        fl::TfrmHelp* help = shownHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->section(), c.section);
        // Closed in each round, so that the next search cannot take this window for a newly opened
        // one.
        help->close();
    }
    // The results page's inner tabs each have theirs.
    auto* pcResults = main->frmResults()->findChild<QTabWidget*>("pcResults");
    ASSERT_NE(pcResults, nullptr);
    ASSERT_TRUE(pcMain().setCurrentWidget(main->tsScenarios()));
    ASSERT_TRUE(pcScenarios().setCurrentWidget(main->tsResults()));
    const QStringList inner{"results-chart-tables-and-the-results-rule", "detailed-results",
                            "comparing-two-scenarios", "the-results-map"};
    // value(i) gives an empty string beyond the fourth entry, so an additional inner tab makes the
    // comparison fail instead of reading out of range.
    for (int i = 0; i < pcResults->count(); ++i) {
        pcResults->setCurrentIndex(i);
        // Asks for the section directly instead of opening the guide; the loop above has already
        // covered the way from F1 to the window.
        EXPECT_EQ(fl::helpsections::forWindow(main.get()).toStdString(),
                  inner.value(i).toStdString());
    }
    qApp->removeEventFilter(&desk);

    // "Help" on the System tab: the guide from its start.
    pcMain().setCurrentWidget(main->tsSystem());
    ASSERT_TRUE(main->btnHelp()->isVisible());
    QTest::mouseClick(main->btnHelp(), Qt::LeftButton);
    fl::TfrmHelp* help = shownHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->browser()->toPlainText().isEmpty());
    help->close();
    main->setHelpDesk(nullptr);
}

TEST_P(MainWindow, AboutOnTheSystemTabNamesTheDatabaseInUse) {
    pcMain().setCurrentWidget(main->tsSystem());
    ASSERT_TRUE(main->btnAbout()->isVisible());
    EXPECT_EQ(main->btnAbout()->text(), "A&bout Halvorn Irrigation");
    QTest::mouseClick(main->btnAbout(), Qt::LeftButton);
    auto* about = main->findChild<fl::TdgAbout*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // An empty file name stands for PostgreSQL, which lets one test serve both backends.
    const QString file = connection().databaseFile();
    const QString database = file.isEmpty() ? "PostgreSQL database" : "SQLite file " + file;
    // The label holds HTML, so the name must be sought in its escaped form: a path with "&"
    // appears there as "&amp;".
    EXPECT_TRUE(about->lbFacts()->text().contains(database.toHtmlEscaped()))
        << about->lbFacts()->text().toStdString();
    about->close();
}

// Every title a shown grid cuts, as "grid: title (width < needed)".
QStringList cutTitles(QWidget& window) {
    // Grids on hidden tabs are left out because their layout may not be settled. The caller
    // therefore has to bring up each tab and call this again.
    QStringList cut;
    for (QTableView* grid : window.findChildren<QTableView*>()) {
        QHeaderView* header = grid->horizontalHeader();
        if (!grid->isVisible() || !header->isVisible() || !grid->model())
            continue;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            // The hint is the width the title needs. A section of 48 with a hint of 60 ends up in
            // the list as "(48 < 60)".
            const int needed = header->sectionSizeHint(c);
            if (header->sectionSize(c) < needed)
                cut.append(QString("%1: %2 (%3 < %4)")
                               .arg(grid->objectName(),
                                    grid->model()->headerData(c, Qt::Horizontal).toString())
                               .arg(header->sectionSize(c))
                               .arg(needed));
        }
    }
    return cut;
}

TEST_P(MainWindow, NoGridCutsATitleAtTheDesignedSizeOrAt600By600) {
    db().run("UPDATE Scenarios SET CalcResults = False WHERE ScenarioID IN (2, 3)");
    for (const QSize size : {QSize(963, 776), QSize(600, 600)}) {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        main->showNormal();
        main->resize(size);
        QStringList cut;
        int grids = 0;
        // Pending events are handled first, so the widths are those of the tab just shown. A grid
        // seen at several stops is counted, and reported if cut, once for each.
        const auto walk = [&](const QString& where) {
            QApplication::processEvents();
            for (const QString& title : cutTitles(*main))
                cut.append(where + " " + title);
            for (QTableView* grid : main->findChildren<QTableView*>())
                grids += grid->isVisible() ? 1 : 0;
        };
        for (int tab = 0; tab < pcMain().count(); ++tab) {
            ASSERT_TRUE(pcMain().setCurrentIndex(tab));
            if (pcMain().currentWidget() == main->tsScenarios()) {
                for (int sub = 0; sub < pcScenarios().count(); ++sub) {
                    ASSERT_TRUE(pcScenarios().setCurrentIndex(sub));
                    // Null for a sub-tab without inner tabs; the loop condition tests for that,
                    // and the walk after the loop still covers such a page.
                    auto* inner = pcScenarios().currentWidget()->findChild<QTabWidget*>();
                    for (int i = 0; inner && i < inner->count(); ++i) {
                        inner->setCurrentIndex(i);
                        walk(inner->tabText(i));
                    }
                    walk(pcScenarios().tabText(sub));
                }
            } else if (pcMain().currentWidget() == main->tsIrrigation()) {
                for (int i = 0; i < pcZoneData().count(); ++i) {
                    pcZoneData().setCurrentIndex(i);
                    walk(pcZoneData().tabText(i));
                }
            } else {
                walk(pcMain().tabText(tab));
            }
        }
        // Guards against an empty success: if no grid were visible there would be no cut titles
        // either. The irrigation tabs alone account for five.
        EXPECT_GE(grids, 12);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    }
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(MainWindow);
// A derived fixture is a suite of its own and needs its own instantiation. It does not repeat the
// tests written for MainWindow.
FL_INSTANTIATE_ON_BOTH_BACKENDS(MainWindowWays);

// A plain TEST, since the geometry is worked out from the area's size alone and needs neither a
// window nor a database.
TEST(HomePicture, IsPlacedByTheThreeStepRule) {
    struct Case {
        QSize area;
        QRect frame;
    };
    // The frame is centred, with halves dropped. In 530 by 692 a frame of 450 by 337 gets x = (530
    // - 450) / 2 = 40 and y = (692 - 337) / 2 = 177. In the widths 1500 and 600 it is 599 wide, at
    // x = 450 and 0. Without room it shrinks to an empty rectangle at the centre, 25 and 20.
    const QList<Case> cases{
        {{530, 692}, {40, 177, 450, 337}},
        {{1500, 900}, {450, 225, 599, 450}},
        {{600, 600}, {0, 75, 599, 450}},
        {{50, 40}, {25, 20, 0, 0}}, // no room for a frame: none, rather than a negative one
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmMain::pictureFrameGeometry(c.area), c.frame) << c.area.width();
    EXPECT_EQ(fl::homePicture().size(), QSize(962, 722));
}

} // namespace

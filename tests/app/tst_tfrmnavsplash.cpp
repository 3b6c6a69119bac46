// The splash window offscreen: its texts from AppInfo, its layout, the
// start-up steps it reports, the login window over its lower panel, and
// the whole start and end of the connection module through it.

#include "loginfixtures.h"

#include "app/splashlink.h"
#include "app/tfrmnavlogin.h"
#include "app/tfrmnavsplash.h"
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/tdmnav.h"
#include "data/userlogin.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace fl;
using namespace fl::test;

const QColor navy(0, 0, 128);

// The name becomes the end of the test's name through the generator below, so it may hold letters,
// digits and underscores but no spaces, and must be unique in the list.
struct TextCase {
    const char* name;
    QString version;
    QString versionLabel;
};

class SplashTexts : public ::testing::TestWithParam<TextCase> {
protected:
    // Declared first in the fixture, so it is constructed before anything that touches the
    // process-wide records and destroyed after it. The tests here write to AppInfo, Debug and
    // Session, which outlive a single test.
    ProcessRecordsGuard records;
};

TEST_P(SplashTexts, LabelsComeFromAppInfo) {
    AppInfo.Name = QStringLiteral("Halvorn");
    AppInfo.Module = QStringLiteral("Furrowline");
    AppInfo.Version = GetParam().version;
    // The window is constructed after AppInfo is filled, and nothing is called on it before the
    // labels are compared. Its constructor must therefore be what reads the records; moving this
    // line above the assignments would break the test.
    TfrmNavSplash splash;
    EXPECT_EQ(splash.labAppName()->text(), "Halvorn");
    EXPECT_EQ(splash.labModule()->text(), "Furrowline");
    EXPECT_EQ(splash.labVersion()->text(), GetParam().versionLabel);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplashTexts,
                         ::testing::Values(TextCase{"Version", "1.1.1.0", "Version: 1.1.1.0"},
                                           TextCase{"NoVersion", "", "Version: "}),
                         [](const auto& info) { return std::string(info.param.name); });

class Splash : public ::testing::Test {
protected:
    ProcessRecordsGuard records;
    ScriptedMessages messages;
    TfrmNavSplash splash;
};

TEST_F(Splash, Layout) {
    EXPECT_EQ(splash.size(), QSize(427, 264));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(Qt::white));

    struct Label {
        QLabel* label;
        QPoint at;
        const char* family;
        int pixels;
    };
    for (const Label& l : {Label{splash.labAppName(), {100, 16}, "Arial", 32},
                           Label{splash.labModule(), {103, 54}, "Arial", 16},
                           Label{splash.labVersion(), {103, 74}, "Tahoma", 11}}) {
        EXPECT_EQ(l.label->pos(), l.at) << l.family << l.pixels;
        EXPECT_EQ(l.label->font().family(), l.family);
        EXPECT_EQ(l.label->font().pixelSize(), l.pixels);
        EXPECT_EQ(l.label->palette().color(QPalette::WindowText), navy);
    }
    // The picture is found by its object name, so renaming the widget fails here. ASSERT stops the
    // test at a null pointer because the next lines dereference it.
    auto* picture = splash.findChild<QWidget*>("imgSeedling");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(15, 18, 64, 64));
    // The point is in the picture's own coordinates: the middle column of the 64-pixel square, in
    // the eighth row from the bottom.
    EXPECT_EQ(picture->grab().toImage().pixelColor(32, 56).alpha(), 255); // the soil is drawn

    // The lower panel, 5 pixels of margin and the 116-pixel header above it.
    const QRect panel(splash.panClient()->mapTo(&splash, QPoint()), splash.panClient()->size());
    EXPECT_GE(panel.width(), 380);
    EXPECT_GE(panel.height(), 130);
    // mapTo expressed the panel's corner in window coordinates, whatever parents lie between, so
    // it can be held against the margin and header: 5 + 116 = 121 is the highest row the panel may
    // start in.
    EXPECT_GE(panel.top(), 5 + 116);
    EXPECT_LE(panel.bottom(), 264 - 5);
    EXPECT_EQ(splash.labSplashInfo()->geometry(), QRect(79, 9, 326, 19));
    EXPECT_EQ(splash.memSplashInfo()->geometry(), QRect(79, 42, 326, 68));
    EXPECT_TRUE(splash.labSplashInfo()->isReadOnly());
    EXPECT_TRUE(splash.memSplashInfo()->isReadOnly());
    EXPECT_EQ(splash.labSplashInfo()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(splash.memSplashInfo()->palette().color(QPalette::Text), QColor(Qt::gray));
    EXPECT_EQ(splash.memSplashInfo()->font().pixelSize(), 11);
}

TEST_F(Splash, StepsFillTheListAndTheStatusLineHoldsTheLatest) {
    splash.show();
    splash.ShowSplashInfo("Get database information ...");
    // ShowSplashInfo puts a space before the step's text, in the status line and in the list
    // alike.
    EXPECT_EQ(splash.labSplashInfo()->text(), " Get database information ...");
    splash.ShowSplashInfo("Connected");
    EXPECT_EQ(splash.labSplashInfo()->text(), " Connected");
    // Steps are joined by a line break with none after the last, so splitting the text at line
    // breaks yields one entry per step. The start-up test below counts on this.
    EXPECT_EQ(splash.memSplashInfo()->toPlainText(), " Get database information ...\n Connected");

    // Closed, the window reports nothing more.
    splash.close();
    splash.ShowSplashInfo("later");
    EXPECT_EQ(splash.labSplashInfo()->text(), " Connected");
}

TEST_F(Splash, LoginWindowLiesOverTheLowerPanel) {
    splash.show();
    // The window must really be on the screen before its panel's global position is compared with
    // the login window's.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    Connection closed;
    UserLogin login(closed, messages);
    const auto window = splash.createLoginWindow(login, messages);
    // Without a parent the login window is a top-level window and its geometry is in screen
    // coordinates. That is why the panel's corner goes through mapToGlobal below.
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->geometry(),
              QRect(splash.panClient()->mapToGlobal(QPoint(0, 0)), splash.panClient()->size()));
}

TEST_F(Splash, CancelledLoginReturnsFalse) {
    splash.show();
    Connection closed;
    UserLogin login(closed, messages);
    // Set beforehand so that the false expected after ShowLogin proves it was written there, not
    // merely left at its initial value.
    Session.LoggedIn = true;
    QRect shownAt;
    // Acts as the user would once the modal window runs.
    QTimer::singleShot(0, [&] {
        if (auto* window = qobject_cast<TfrmNavLogin*>(QApplication::activeModalWidget())) {
            shownAt = window->geometry();
            window->btnCancel()->click();
        }
    });
    EXPECT_FALSE(splash.ShowLogin(login, messages));
    EXPECT_FALSE(Session.LoggedIn);
    // shownAt is filled only when the timer found the login window, so a null rectangle here also
    // tells that no such window was modal.
    EXPECT_EQ(shownAt,
              QRect(splash.panClient()->mapToGlobal(QPoint(0, 0)), splash.panClient()->size()));
}

/// The start-up's own pieces: the splash window behind its link, the
/// connection module reading the connection file of a test database, the
/// login window submitting the filled login by itself.
class StartThroughTheSplash : public BackendTest {
protected:
    ProcessRecordsGuard records;
    ScriptedMessages messages;
    QTemporaryDir programFolder;
};

TEST_P(StartThroughTheSplash, ConnectsLogsInAndRecordsTheLogoutAtTheEnd) {
    const int id = addUser(connection(), {"ida", hashOf("tulip")});
    // The connection file and the path given to TdmNav below share folder and base name; TdmNav
    // gets the path without the .CON ending.
    writeTextFile(programFolder.filePath("furrowline.CON"),
                  connectionFileFor(db().connectionString()));
    // With both switches on, the login window fills in ida's name and password and submits them,
    // so the modal loop ends without a user.
    Debug.AutoFillLogin = Debug.AutoSubmitLogin = true;
    Debug.LoginUserName = "ida";
    Debug.LoginPassword = "tulip";

    // The window lives on the heap and is not deleted by this test. QPointer turns null when the
    // object is destroyed, which is how the end of the test sees that the window is gone.
    QPointer<TfrmNavSplash> splash = new TfrmNavSplash;
    splash->show();
    SplashLink link(splash, messages);
    // Should the login ever fail, the safety closes it so the test ends.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        if (auto* window = qobject_cast<TfrmNavLogin*>(QApplication::activeModalWidget()))
            window->reject();
    });
    // The timer fires inside the login window's modal loop. Rejecting the window after ten seconds
    // lets the constructor below go on, so a broken login shows as failed expectations instead of
    // a hanging test.
    safety.start(10000);
    {
        // The constructor runs the whole start, login included, so the results are checked right
        // after it. The link is declared outside this block and therefore outlives nav, which
        // holds on to it until the logout.
        TdmNav nav(programFolder.filePath("furrowline"), &link, link, messages);
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_TRUE(Session.SessionValid);
        EXPECT_FALSE(nav.endRequested());
        EXPECT_EQ(Session.User.UserID, id);
        const QStringList lines = splash->memSplashInfo()->toPlainText().split('\n');
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], " Get database information ...");
        EXPECT_EQ(lines[1], " Locate and read connection file ...");
        // Just the beginning of this line is fixed; the rest is printed if the check fails.
        EXPECT_TRUE(lines[2].startsWith(" Connecting to database ")) << lines[2].toStdString();
        EXPECT_EQ(lines[3], " Connected");
        EXPECT_EQ(splash->labSplashInfo()->text(), " Connected");
        ASSERT_EQ(storedLogins(connection()).size(), 1);
        // The end time is still null while nav lives. Leaving the block destroys nav, and the same
        // row is read again below with its end time set.
        EXPECT_TRUE(storedLogins(connection())[0].timeEnd.isNull());
    }
    // The window was still in use at the end of the block above, so it was destroyed during nav's
    // end. The link must then report no window rather than a dangling pointer.
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(link.splash(), nullptr);
    EXPECT_FALSE(storedLogins(connection())[0].timeEnd.isNull());
    EXPECT_FALSE(Session.User.Valid);
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(StartThroughTheSplash);

} // namespace

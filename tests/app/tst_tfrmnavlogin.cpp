// The login window offscreen: its layout and texts, the filled fields and
// the one automatic attempt, the buttons, and what a failure leaves behind.

#include "loginfixtures.h"

#include "app/tfrmnavlogin.h"
#include "core/error.h"
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/passwordhash.h"
#include "data/statement.h"
#include "data/userlogin.h"
#include "support/testdatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace fl;
using namespace fl::test;

// Types into a TfrmNavLogin, presses its buttons or waits for its timer, then checks the fields,
// the message boxes, the dialog's result, Session and the Logins table. Layout, filling and
// cancelling are tested on a connection that was never opened; real logins run against a database
// that holds the user "ida". Showing the window is what fills the fields and starts the timer, so
// the global Debug settings must be set before show(). The finished signal tells the outcomes
// apart: none means that the window is still open for another try.
const QString failureBoxStart =
    QStringLiteral("Your attempt to login failed. Please Try again.\n\nError: ");

// Goes by the label's buddy and not by its text or place, so a caption that is not tied to its
// field counts as missing and gives null.
QLabel* captionOf(const TfrmNavLogin& window, const QWidget* field) {
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

/// A login window whose checks run on a connection that was never opened:
/// enough for everything that does not press Login.
class LoginWindowAlone : public ::testing::Test {
protected:
    ProcessRecordsGuard records;
    ScriptedMessages messages;
    // The order of these members matters: login is built from closed and messages, and window from
    // login. Destruction runs the other way, so the window goes first.
    Connection closed;
    UserLogin login{closed, messages};
    std::unique_ptr<TfrmNavLogin> window = std::make_unique<TfrmNavLogin>(login, messages);
};

TEST_F(LoginWindowAlone, LayoutAndTexts) {
    EXPECT_EQ(window->size(), QSize(385, 161));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::white));

    QLabel* heading = nullptr;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text() == "Please Login :")
            heading = label;
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->pos(), QPoint(24, 8));
    EXPECT_EQ(heading->font().family(), "Tahoma");
    // A font set in points has a pixelSize() of -1, so this also checks that the size is fixed in
    // pixels, like the rest of the layout.
    EXPECT_EQ(heading->font().pixelSize(), 15);
    EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(Qt::gray));

    struct Field {
        QLineEdit* edit;
        const char* caption;
        QRect geometry;
    };
    for (const Field& f : {Field{window->labUser(), "Username", QRect(83, 35, 274, 19)},
                           Field{window->labPass(), "Password", QRect(83, 62, 274, 19)}}) {
        EXPECT_EQ(f.edit->geometry(), f.geometry) << f.caption;
        QLabel* caption = captionOf(*window, f.edit);
        ASSERT_NE(caption, nullptr) << f.caption;
        EXPECT_EQ(caption->text(), f.caption);
        // QRect::right() is the last column inside the rectangle, so a caption may reach column
        // 83, where the field begins, but go no further.
        EXPECT_LE(caption->geometry().right(), f.geometry.left());
        EXPECT_EQ(f.edit->text(), QString());
    }
    EXPECT_EQ(window->labUser()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(window->labPass()->echoMode(), QLineEdit::Password);

    EXPECT_EQ(window->btnLogin()->text(), "Login");
    EXPECT_EQ(window->btnLogin()->geometry(), QRect(192, 96, 75, 25));
    EXPECT_EQ(window->btnCancel()->text(), "Cancel");
    // The button ends where the fields end: 282 + 75 and 83 + 274 are both 357. Moving or widening
    // one means adjusting the other.
    EXPECT_EQ(window->btnCancel()->geometry(), QRect(282, 96, 75, 25));

    EXPECT_EQ(window->autoSubmitTimer()->interval(), 500);
    EXPECT_TRUE(window->autoSubmitTimer()->isSingleShot());
    // Building the window must not start the timer; that is left to showing it.
    EXPECT_FALSE(window->autoSubmitTimer()->isActive());
}

TEST_F(LoginWindowAlone, PasswordShowsEveryCharacterAsAStar) {
    window->show();
    QTest::keyClicks(window->labPass(), "a'b c");
    EXPECT_EQ(window->labPass()->text(), "a'b c");
    // The stars are asked for by the window; by default the style chooses the character, often a
    // dot.
    EXPECT_EQ(window->labPass()->displayText(), "*****");
}

TEST_F(LoginWindowAlone, CancelClosesWithTheCancelResult) {
    window->show();
    // The spy has to exist before the click, as it records just the signals sent after its
    // creation. In at(0).at(0) the first index is the emission, the second its argument.
    QSignalSpy finished(window.get(), &QDialog::finished);
    QTest::mouseClick(window->btnCancel(), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Rejected);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(LoginWindowAlone, DatabaseErrorLeavesTheClickAndTheWindowOpen) {
    window->show();
    window->labUser()->setText("ida");
    window->labPass()->setText("tulip");
    QSignalSpy finished(window.get(), &QDialog::finished);
    // The handler is called directly and not through a mouse click, because an exception must not
    // travel through Qt's event handling. It throws here since the connection was never opened.
    EXPECT_THROW(window->btnClickExecute(window->btnLogin()), Error);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(finished.count(), 0);
    // The window shows no box for a database error; it lets the error out to its caller and stays
    // open.
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(window->labUser()->text(), "ida");
}

struct FillCase {
    const char* name;
    bool autoFill;
    bool autoSubmit;
    QString userName;
    QString password;
    bool filled;
    // Whether the timer starts, not whether a login takes place: the window is destroyed before
    // the timer's 500 ms are over.
    bool submits;
};

class LoginWindowFill : public LoginWindowAlone, public ::testing::WithParamInterface<FillCase> {};

TEST_P(LoginWindowFill, FillsWhenShownAndStartsTheTimerOnlyWithSomethingToSubmit) {
    const FillCase& c = GetParam();
    // The fixture has already built the window, so these settings take effect because it reads
    // them when it is shown, not when it is made.
    Debug.AutoFillLogin = c.autoFill;
    Debug.AutoSubmitLogin = c.autoSubmit;
    Debug.LoginUserName = c.userName;
    Debug.LoginPassword = c.password;

    EXPECT_EQ(window->labUser()->text(), QString()); // not before it shows
    window->show();
    EXPECT_EQ(window->labUser()->text(), c.filled ? c.userName : QString());
    EXPECT_EQ(window->labPass()->text(), c.filled ? c.password : QString());
    EXPECT_EQ(window->autoSubmitTimer()->isActive(), c.submits);
    window.reset(); // before the timer could fire
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Submitting depends on filling: SubmitWithoutFill starts no timer. An empty user name stops the
// attempt, but an empty password does not, as an account may have one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginWindowFill,
    ::testing::Values(FillCase{"FillAndSubmit", true, true, "ida", "tulip", true, true},
                      FillCase{"FillOnly", true, false, "ida", "tulip", true, false},
                      FillCase{"SubmitWithoutFill", false, true, "ida", "tulip", false, false},
                      FillCase{"NeitherFillNorSubmit", false, false, "ida", "tulip", false, false},
                      // Nothing to submit: no automatic attempt at all.
                      FillCase{"EmptyUserName", true, true, "", "tulip", true, false},
                      FillCase{"EmptyPasswordStillSubmits", true, true, "ida", "", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

/// A login window over a test database with the user "ida", password "tulip".
class LoginWindow : public BackendTest {
protected:
    ProcessRecordsGuard records;
    ScriptedMessages messages;
    std::unique_ptr<UserLogin> login;
    std::unique_ptr<TfrmNavLogin> window;
    int idaId = 0;

    void SetUp() override {
        // Comes first, since addUser and UserLogin need the connection that the base class
        // provides.
        BackendTest::SetUp();
        idaId = addUser(connection(), {"ida", hashOf("tulip")});
        login = std::make_unique<UserLogin>(connection(), messages);
        window = std::make_unique<TfrmNavLogin>(*login, messages);
    }
    void TearDown() override {
        // Undoes SetUp backwards: the window uses login, and login uses the connection, which the
        // base class may take away afterwards.
        window.reset();
        login.reset();
        BackendTest::TearDown();
    }

    void type(const QString& user, const QString& password) {
        // A failed try leaves its text in the fields, and keyClicks adds to what is there. Without
        // clearing, "ida" followed by "Ida" would become "idaIda".
        window->labUser()->clear();
        window->labPass()->clear();
        QTest::keyClicks(window->labUser(), user);
        QTest::keyClicks(window->labPass(), password);
    }

    void expectFailureBoxes(const QStringList& errors) {
        // Has to stop here on a mismatch, because the loop uses the positions of errors to index
        // the boxes shown. It leaves just this helper; the calling test goes on.
        ASSERT_EQ(messages.shown().size(), errors.size());
        for (int i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(messages.shown()[i].request.kind, MessageKind::Error);
            EXPECT_EQ(messages.shown()[i].request.text, failureBoxStart + errors[i]);
        }
    }
};

TEST_P(LoginWindow, AutoSubmitTriesOnceAndAFailureKeepsTheFilledFields) {
    Debug.AutoFillLogin = Debug.AutoSubmitLogin = true;
    Debug.LoginUserName = "ida";
    Debug.LoginPassword = "wrong";
    QSignalSpy finished(window.get(), &QDialog::finished);
    window->show();
    EXPECT_TRUE(window->autoSubmitTimer()->isActive());
    EXPECT_TRUE(messages.shown().isEmpty()); // nothing tried until the timer fires

    // Waiting runs the event loop, without which the timer could not fire. The 5000 ms are an
    // upper limit; the wait ends as soon as a box appears, normally soon after 500 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.shown().isEmpty(); }, 5000));
    expectFailureBoxes({"Username/Password not found."});
    EXPECT_FALSE(window->autoSubmitTimer()->isActive());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(window->labUser()->text(), "ida");
    EXPECT_EQ(window->labPass()->text(), "wrong");
    // A refused login leaves no row behind; rows are written for successful ones.
    EXPECT_TRUE(storedLogins(connection()).isEmpty());

    // Shown again, it does not try again.
    window->hide();
    window->show();
    EXPECT_FALSE(window->autoSubmitTimer()->isActive());
}

TEST_P(LoginWindow, AutoSubmitLogsInAndClosesWithTheOkResult) {
    Debug.AutoFillLogin = Debug.AutoSubmitLogin = true;
    Debug.LoginUserName = "ida";
    Debug.LoginPassword = "tulip";
    QSignalSpy finished(window.get(), &QDialog::finished);
    window->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 5000));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(Session.User.UserID, idaId);
    ASSERT_EQ(storedLogins(connection()).size(), 1);
}

TEST_P(LoginWindow, SecondPressAfterAFailureWritesNoLogout) {
    // A row with key 0 is what a logout without an open record would find.
    addLoginRowZero(connection());
    window->show();
    type("ida", "wrong");
    QTest::mouseClick(window->btnLogin(), Qt::LeftButton);
    // The password is right this time, but "Ida" is not "ida": user names are compared with their
    // letter case, so this try fails too.
    type("Ida", "tulip");
    QTest::mouseClick(window->btnLogin(), Qt::LeftButton);

    expectFailureBoxes({"Username/Password not found.", "Username/Password not found."});
    const QList<LoginRow> logins = storedLogins(connection());
    // The one row is the prepared row with key 0. If the second press had written a logout for
    // LoginID 0, that row would now have an end time.
    ASSERT_EQ(logins.size(), 1);
    EXPECT_TRUE(logins[0].timeEnd.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->labUser()->text(), "Ida");
    EXPECT_EQ(window->labPass()->text(), "tulip");
}

TEST_P(LoginWindow, LoginPressClosesAnOpenLoginRecordFirst) {
    Statement earlier(connection(), "INSERT INTO Logins (UserID, TimeStart, Version) VALUES "
                                    "(:UserID, GetDate(), '1.0')");
    earlier.bind("UserID", idaId);
    // Puts the row into the session by hand, so that the window finds a login still open, as if
    // one had succeeded before.
    Session.User.LoginID = static_cast<int>(earlier.insertReturningKey("LoginID"));
    Session.User.UserID = idaId;
    Session.User.Valid = true;
    window->show();
    type("ida", "wrong");
    QTest::mouseClick(window->btnLogin(), Qt::LeftButton);

    expectFailureBoxes({"Username/Password not found."});
    const QList<LoginRow> logins = storedLogins(connection());
    ASSERT_EQ(logins.size(), 1);
    // The new attempt failed, yet the old record has its end: the logout is written before the
    // name and password are checked. Whoever presses Login gives up the earlier login in any case.
    EXPECT_FALSE(logins[0].timeEnd.isNull());
    EXPECT_EQ(Session.User.LoginID, 0);
    EXPECT_FALSE(Session.User.Valid);
}

TEST_P(LoginWindow, InactiveUserIsToldSoAndMayTryAgain) {
    UserRow sam{"sam", hashOf("rain")};
    sam.active = false;
    addUser(connection(), sam);
    QSignalSpy finished(window.get(), &QDialog::finished);
    window->show();
    type("sam", "rain");
    QTest::keyClick(window->labPass(), Qt::Key_Return); // the default button
    type("ida", "tulip");
    QTest::mouseClick(window->btnLogin(), Qt::LeftButton);

    expectFailureBoxes({"Username is not active."});
    // One signal for two presses: the refused one did not close the window.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
    EXPECT_EQ(Session.User.Username, "ida");
}

// While the password is still the default one from the settings, the login
// asks for a new one (with the users page's rules) before it lets anybody in.
TEST_P(LoginWindow, DefaultPasswordMustBeChangedBeforeTheWindowCloses) {
    Debug.DefaultAdminUserName = "Admin";
    Debug.DefaultAdminPassword = "Admin";
    QSignalSpy finished(window.get(), &QDialog::finished);
    window->show();
    // Unlike ordinary user names, the default account is recognised in any letter case. It is made
    // here because the table holds just "ida", who is no such administrator.
    type("admin", "ADMIN"); // makes the default administrator
    QTest::mouseClick(window->btnLogin(), Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1); // the default account's information box
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(finished.count(), 0);
    ASSERT_TRUE(window->asksNewPassword());
    EXPECT_FALSE(window->labUser()->isVisible());
    EXPECT_TRUE(window->labNewPass()->isVisible());
    EXPECT_TRUE(window->labRepeatPass()->isVisible());
    EXPECT_EQ(window->labNewPass()->echoMode(), QLineEdit::Password);
    // The same button now confirms the new password, so the tries below press btnLogin again.
    EXPECT_EQ(window->btnLogin()->text(), "OK");

    struct Try {
        QString first, second, refusal;
    };
    // "short" and "Admin" have 5 characters and fail on length, even though both entries match.
    // "long enough 1" has 13, so it gets past that rule and fails on the comparison.
    for (const Try& t : {Try{"short", "short", "at least 8"},
                         Try{"long enough 1", "long enough 2", "do not match"},
                         Try{"Admin", "Admin", "at least 8"}}) {
        QTest::keyClicks(window->labNewPass(), t.first);
        QTest::keyClicks(window->labRepeatPass(), t.second);
        QTest::mouseClick(window->btnLogin(), Qt::LeftButton);
        ASSERT_EQ(messages.shown().last().request.kind, MessageKind::Error);
        EXPECT_TRUE(messages.shown().last().request.text.contains(t.refusal))
            << messages.shown().last().request.text.toStdString();
        EXPECT_EQ(finished.count(), 0);
        EXPECT_EQ(window->labNewPass()->text(), QString()); // emptied after every try
    }
    const QString stored = storedUsers(connection(), "Password").last().toString();
    // The refused tries have changed nothing. What is stored is the password as the settings spell
    // it, "Admin", not the typed "ADMIN".
    EXPECT_TRUE(PasswordHash::verify(stored, "Admin"));

    QTest::keyClicks(window->labNewPass(), "green fields");
    QTest::keyClicks(window->labRepeatPass(), "green fields");
    QTest::mouseClick(window->btnLogin(), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
    EXPECT_TRUE(PasswordHash::verify(storedUsers(connection(), "Password").last().toString(),
                                     "green fields"));
    EXPECT_EQ(Session.User.Username, "Admin");
    const QList<LoginRow> logins = storedLogins(connection());
    // The refused passwords added no further login rows, and the single row stays open because the
    // session now begins.
    ASSERT_EQ(logins.size(), 1);
    EXPECT_TRUE(logins[0].timeEnd.isNull());
}

TEST_P(LoginWindow, CancelInsteadOfANewPasswordLetsNobodyIn) {
    Debug.DefaultAdminUserName = "Admin";
    Debug.DefaultAdminPassword = "Admin pw";
    // It is the password that calls for the change, not the account: "boss" is not the default
    // user name but is asked all the same.
    UserRow boss{"boss", hashOf("Admin pw")}; // reset to the default by an administrator
    boss.roleCode = "ADMIN";
    addUser(connection(), boss);
    QSignalSpy finished(window.get(), &QDialog::finished);
    window->show();
    type("boss", "Admin pw");
    QTest::mouseClick(window->btnLogin(), Qt::LeftButton);
    ASSERT_TRUE(window->asksNewPassword());
    QTest::mouseClick(window->btnCancel(), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Rejected);
    EXPECT_FALSE(Session.User.Valid);
    const QList<LoginRow> logins = storedLogins(connection());
    ASSERT_EQ(logins.size(), 1);
    // The login had been recorded before the new password was asked for, so cancelling has to
    // close that record as well as clear the session's user.
    EXPECT_FALSE(logins[0].timeEnd.isNull());
}

TEST_P(LoginWindow, AnAutomaticLoginWithTheDefaultPasswordStopsWithAMessage) {
    Debug.DefaultAdminUserName = "Admin";
    Debug.DefaultAdminPassword = "Admin";
    Debug.AutoFillLogin = Debug.AutoSubmitLogin = true;
    Debug.LoginUserName = "Admin";
    Debug.LoginPassword = "Admin";
    QSignalSpy finished(window.get(), &QDialog::finished);
    window->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 5000));
    ASSERT_EQ(finished.count(), 1);
    // Nobody may be there to type a new password, so the window closes as cancelled instead of
    // waiting for one.
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Rejected);
    ASSERT_EQ(messages.shown().size(), 2); // the default account's box, then why it ends
    EXPECT_EQ(messages.shown()[1].request.kind, MessageKind::Error);
    // The message names the command that changes the password, as this way in stays shut until
    // that is done.
    EXPECT_TRUE(messages.shown()[1].request.text.contains("furrowline-db passwd"));
    EXPECT_FALSE(Session.User.Valid);
    const QList<LoginRow> logins = storedLogins(connection());
    ASSERT_EQ(logins.size(), 1);
    // As with Cancel, the login row already written gets its end time.
    EXPECT_FALSE(logins[0].timeEnd.isNull());
}

// Runs each LoginWindow test once per backend; a TEST_P that is not instantiated does not run.
FL_INSTANTIATE_ON_BOTH_BACKENDS(LoginWindow);

} // namespace

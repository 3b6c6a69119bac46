// The users page offscreen on both backends, driven like a user drives it:
// typing into its fields and clicking its buttons, then logging in for real
// with what it stored.

#include "app/loginfixtures.h"

#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "data/passwordhash.h"
#include "data/statement.h"
#include "data/tdmirrigation.h"
#include "data/userlogin.h"
#include "support/testdatabase.h"
#include "users/tfrmusers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace fl;
using namespace fl::test;

// Drives the users page with key presses and mouse clicks, then checks the messages it gave, the
// tables it shows, the stored rows and whether a login succeeds. SetUp() stores an administrator,
// boss, and an ordinary user, ida; openPageAs() logs one of them in before it creates the page,
// because what the page shows depends on Session.User. logsIn() tries a password through a second
// login without disturbing the page's session. All message boxes land in one ScriptedMessages,
// which tests clear between steps so that they can compare the whole list.
const QString adminPassword = QStringLiteral("admin pass 1");
const QString idaPassword = QStringLiteral("tulip tulip");

class UsersPage : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        db().runFile("engine/basin.sql");
        UserRow admin{"boss", hashOf(adminPassword)};
        // Only boss gets the role explicitly; ida is added with the defaults of UserRow. The tests
        // on the last administrator depend on boss being the only active one at the start.
        admin.roleCode = "ADMIN";
        admin.roleId = 1;
        admin.firstname = "Bongani";
        adminId = addUser(connection(), admin);
        idaId = addUser(connection(), {"ida", hashOf(idaPassword)});
        // Fixed before any login, because the login list shows the version and a test expects
        // exactly this text.
        AppInfo.Version = QStringLiteral("1.1.1.0");
        irrigation = std::make_unique<TdmIrrigation>(connection(), messages);
        report = std::make_unique<ErrorReport>(messages, logFolder.filePath("errors.log"));
    }

    // Takes things down in the reverse order of their use: the page was given references to
    // irrigation and report, so it goes first. The logout needs the connection and therefore comes
    // before BackendTest::TearDown(). login is null if a test never opened the page.
    void TearDown() override {
        page.reset();
        if (login)
            login->Logout();
        login.reset();
        report.reset();
        irrigation.reset();
        BackendTest::TearDown();
    }

    // Logs in for real (Session.User, a Logins row) and shows the page.
    void openPageAs(const QString& name, const QString& password) {
        login = std::make_unique<UserLogin>(connection(), messages);
        ASSERT_TRUE(login->CheckLogin(name, password).succeeded);
        page = std::make_unique<TfrmUsers>(*irrigation, messages, *report);
        page->resize(1000, 700);
        page->show();
        QApplication::processEvents();
        // Tests compare the complete list of messages, so anything said while logging in or
        // opening must not remain in it.
        messages.clear();
    }

    // Answers whether a name and password are accepted now, by a real check against the stored
    // row. The refusal text of a failed attempt goes to a separate ScriptedMessages, so calling
    // this between a click and a check of messages does no harm.
    bool logsIn(const QString& name, const QString& password) {
        ScriptedMessages quiet;
        UserLogin other(connection(), quiet);
        // CheckLogin() works on the global Session.User. Without the copy, the page would go on
        // under the user tried here.
        const TUser saved = Session.User;
        const bool succeeded = other.CheckLogin(name, password).succeeded;
        Session.User = saved; // the page's user stays logged in
        return succeeded;
    }

    // Sends single key events, as a keyboard does. Text already in the field stays, so a field
    // that was not emptied beforehand would end up with both texts.
    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Finds a row by the exact user name in column 0, or gives -1. The row is looked up anew for
    // each check because the list can be refilled by a change. In the tests below column 2 holds
    // the role, 3 whether the user is active and 4 the login time.
    int userRow(const QString& username) const {
        for (int row = 0; row < page->dbgUsers()->rowCount(); ++row)
            if (page->dbgUsers()->item(row, 0)->text() == username)
                return row;
        return -1;
    }

    // Every check that passwords are cleared and masked goes through this list; a password field
    // added to the page has to be added here to be covered.
    QList<QLineEdit*> passwordEdits() const {
        return {page->edtCurrentPassword(), page->edtNewPassword(), page->edtRepeatPassword(),
                page->edtResetPassword(),   page->edtResetRepeat(), page->edtNewUserPassword(),
                page->edtNewUserRepeat()};
    }
    // Called after successes and refusals alike: the fields must be emptied either way, and still
    // hide what is typed next.
    void expectPasswordFieldsEmpty() const {
        for (QLineEdit* edit : passwordEdits()) {
            EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << edit->objectName().toStdString();
        }
    }
    // Every text the page showed or logged: no password may be among them.
    QString everythingShownOrLogged() const {
        // The log may not exist if nothing was reported; open() then fails and the logged part is
        // empty.
        QFile log(logFolder.filePath("errors.log"));
        const QString logged =
            log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        return messages.texts().join('\n') + '\n' + logged;
    }

    ProcessRecordsGuard records;
    QTemporaryDir logFolder;
    ScriptedMessages messages;
    // Held by pointer so that TearDown() can choose the order of destruction and openPageAs() can
    // create the page after the login.
    std::unique_ptr<TdmIrrigation> irrigation;
    std::unique_ptr<ErrorReport> report;
    std::unique_ptr<UserLogin> login;
    std::unique_ptr<TfrmUsers> page;
    int adminId = 0;
    int idaId = 0;
};

TEST_P(UsersPage, AUserChangesTheirPasswordAndLogsInWithTheNewOne) {
    openPageAs("ida", idaPassword);
    EXPECT_TRUE(page->gbUsers()->isHidden()); // no user list for a user
    EXPECT_EQ(page->dbgUsers()->rowCount(), 0);
    EXPECT_EQ(page->edtFirstname()->text(), "Ida");
    // The single row is the login openPageAs() has just made: its version is the one from SetUp()
    // and its end is still empty.
    ASSERT_EQ(page->dbgLogins()->rowCount(), 1);
    EXPECT_EQ(page->dbgLogins()->item(0, 2)->text(), "1.1.1.0");
    EXPECT_TRUE(page->dbgLogins()->item(0, 1)->text().isEmpty()); // this login is open

    // Refused first: the repetition differs. Nothing stored, fields empty.
    type(page->edtCurrentPassword(), idaPassword);
    type(page->edtNewPassword(), "daffodil 9");
    type(page->edtRepeatPassword(), "daffodil 8");
    click(page->btnChangePassword());
    EXPECT_EQ(messages.texts(), QStringList{"The two new passwords do not match."});
    expectPasswordFieldsEmpty();
    // The message alone does not prove that nothing was stored; the old password still has to open
    // a login.
    EXPECT_TRUE(logsIn("ida", idaPassword));

    messages.clear();
    type(page->edtCurrentPassword(), idaPassword);
    type(page->edtNewPassword(), "daffodil 9");
    type(page->edtRepeatPassword(), "daffodil 9");
    QTest::keyClick(page->edtRepeatPassword(), Qt::Key_Return); // Return submits too
    EXPECT_EQ(messages.texts(), QStringList{"Your password has been changed."});
    expectPasswordFieldsEmpty();
    EXPECT_TRUE(page->edtCurrentPassword()->hasFocus());
    EXPECT_TRUE(logsIn("ida", "daffodil 9"));
    // Both directions matter: the new password works and the old one no longer does.
    EXPECT_FALSE(logsIn("ida", idaPassword));
    // Reads the column directly, past the page and the login code, to see that an Argon2id hash is
    // stored and not the password itself.
    const QString stored =
        Statement(connection(), "SELECT Password FROM Users WHERE Username = 'ida'")
            .open()
            .field(0)
            .toString();
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    // The shared word covers both the accepted "daffodil 9" and the refused "daffodil 8".
    EXPECT_FALSE(everythingShownOrLogged().contains("daffodil"));
}

TEST_P(UsersPage, AUserChangesTheirOwnNames) {
    openPageAs("ida", idaPassword);
    page->edtFirstname()->setText("Ída");
    // The apostrophe would end a string literal if the name were pasted into the SQL text, and the
    // accented letters check that the text survives both backends.
    page->edtLastname()->setText("O'Brien");
    page->edtInitials()->setText("ÍO");
    click(page->btnSaveDetails());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    // The session's copy must follow the stored names at once, without a new login.
    EXPECT_EQ(Session.User.FullName, "Ída O'Brien");
    // last() is ida's row, as SetUp() adds her after the users already there.
    EXPECT_EQ(storedUsers(connection(), "Lastname").last(), "O'Brien");

    page->edtInitials()->setText("A\tB");
    click(page->btnSaveDetails());
    EXPECT_EQ(messages.texts(), QStringList{"The initials may not hold control characters."});
    // The refused value must not replace the initials saved a moment ago.
    EXPECT_EQ(storedUsers(connection(), "Initials").last(), "ÍO");
}

TEST_P(UsersPage, AnAdministratorAddsAUserWhoCanLogIn) {
    openPageAs("boss", adminPassword);
    ASSERT_FALSE(page->gbUsers()->isHidden());
    EXPECT_EQ(page->dbgUsers()->rowCount(), 3); // boss, ida, thandi
    const int boss = userRow("boss");
    // item() gives null for row -1, so a missing name has to stop the test before the row is used.
    ASSERT_GE(boss, 0);
    EXPECT_EQ(page->dbgUsers()->item(boss, 2)->text(), "Administrator");
    EXPECT_FALSE(page->dbgUsers()->item(boss, 4)->text().isEmpty()); // logged in now
    EXPECT_EQ(page->dbgUsers()->item(userRow("thandi"), 4)->text(), "2024-05-01 08:00:00");

    type(page->edtNewUsername(), "sam");
    type(page->edtNewFirstname(), "Sam");
    type(page->edtNewUserPassword(), "rainy days");
    type(page->edtNewUserRepeat(), "rainy days");
    click(page->btnAddUser());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    expectPasswordFieldsEmpty();
    EXPECT_TRUE(page->edtNewUsername()->text().isEmpty());
    ASSERT_EQ(page->dbgUsers()->rowCount(), 4);
    // The page offers no role in these steps: a new user starts as an ordinary, active one.
    EXPECT_EQ(page->dbgUsers()->item(userRow("sam"), 2)->text(), "User");
    EXPECT_EQ(page->dbgUsers()->item(userRow("sam"), 3)->text(), "Yes");
    // The new user is also the selected one, so a following action on the list applies to sam.
    EXPECT_EQ(page->dbgUsers()->item(page->dbgUsers()->currentRow(), 0)->text(), "sam");
    EXPECT_TRUE(logsIn("sam", "rainy days"));

    // The same name again, in other letter case: refused, the rest kept.
    type(page->edtNewUsername(), "SAM");
    type(page->edtNewUserPassword(), "rainy days");
    type(page->edtNewUserRepeat(), "rainy days");
    click(page->btnAddUser());
    EXPECT_EQ(messages.texts(), QStringList{"The user name \"SAM\" is taken already."});
    // After a refusal the name stays for correction, while the passwords are cleared and must be
    // typed again.
    EXPECT_EQ(page->edtNewUsername()->text(), "SAM");
    expectPasswordFieldsEmpty();
    EXPECT_EQ(page->dbgUsers()->rowCount(), 4);
    EXPECT_FALSE(everythingShownOrLogged().contains("rainy"));
}

TEST_P(UsersPage, TheLastActiveAdministratorCanBeNeitherDeactivatedNorDemoted) {
    openPageAs("boss", adminPassword);
    page->selectUser(adminId);
    // The button texts follow the state of the selected user: they name what a click would do, not
    // what is the case now.
    EXPECT_EQ(page->btnToggleActive()->text(), "Deactivate");
    EXPECT_EQ(page->btnToggleAdmin()->text(), "Remove administrator role");
    click(page->btnToggleActive());
    click(page->btnToggleAdmin());
    const QString why = ": without an active administrator nobody could manage the user "
                        "accounts any more.";
    // One message for each click, in click order. The list is compared as a whole, so an extra
    // message would fail too.
    EXPECT_EQ(messages.texts(),
              QStringList({"boss is the last active administrator and cannot be deactivated" + why,
                           "boss is the last active administrator and cannot be deprived of the "
                           "administrator role" +
                               why}));
    EXPECT_EQ(page->dbgUsers()->item(userRow("boss"), 3)->text(), "Yes");
    EXPECT_EQ(page->dbgUsers()->item(userRow("boss"), 2)->text(), "Administrator");
    // The refusal must not move the selection, or the next click would act on another user.
    EXPECT_EQ(page->selectedUserId(), adminId);

    // Another user is deactivated and activated again, then given the role.
    messages.clear();
    page->selectUser(idaId);
    click(page->btnToggleActive());
    EXPECT_EQ(page->dbgUsers()->item(userRow("ida"), 3)->text(), "No");
    EXPECT_EQ(page->btnToggleActive()->text(), "Activate");
    // Deactivation has to reach the login, not just the list.
    EXPECT_FALSE(logsIn("ida", idaPassword));
    // No new selectUser() here: ida must still be selected after the list was updated, for both
    // this click and the next.
    click(page->btnToggleActive());
    click(page->btnToggleAdmin());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(page->dbgUsers()->item(userRow("ida"), 2)->text(), "Administrator");
    EXPECT_TRUE(logsIn("ida", idaPassword));

    // With ida an administrator, boss may give up the role, and then sees
    // the list no more.
    page->selectUser(adminId);
    click(page->btnToggleAdmin());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(page->gbUsers()->isHidden());
    // The page's own user was demoted, so the session's role has to change with the stored one;
    // SetUp() gave boss role 1.
    EXPECT_EQ(Session.User.RoleID, "2");
}

TEST_P(UsersPage, AnAdministratorResetsAPassword) {
    openPageAs("boss", adminPassword);
    page->selectUser(idaId);
    type(page->edtResetPassword(), "fresh start");
    type(page->edtResetRepeat(), "fresh start");
    click(page->btnResetPassword());
    EXPECT_EQ(messages.texts(), QStringList{"The password of ida has been reset."});
    expectPasswordFieldsEmpty();
    EXPECT_TRUE(logsIn("ida", "fresh start"));

    // A long password is taken whole, as the login window takes it.
    messages.clear();
    // 301 characters, with the only different one at the end. A password cut anywhere before it
    // would be a row of x, so the login with the first 255 has to fail for the whole text to have
    // been used.
    const QString longPassword = QString(300, 'x') + "!";
    page->selectUser(idaId);
    // Set at once instead of typed; QLineEdit applies its maximum length to setText() as well, so
    // a limit that is too short would still show.
    page->edtResetPassword()->setText(longPassword);
    page->edtResetRepeat()->setText(longPassword);
    click(page->btnResetPassword());
    EXPECT_TRUE(logsIn("ida", longPassword));
    EXPECT_FALSE(logsIn("ida", longPassword.left(255)));

    // Too short: refused, stored one kept.
    messages.clear();
    // Five characters, below the minimum of eight. The long password set before must still be
    // accepted afterwards.
    type(page->edtResetPassword(), "short");
    type(page->edtResetRepeat(), "short");
    click(page->btnResetPassword());
    EXPECT_EQ(messages.texts(), QStringList{"The new password must have at least 8 characters."});
    EXPECT_TRUE(logsIn("ida", longPassword));
}

TEST_P(UsersPage, AnAdministratorDemotedElsewhereLosesTheListAtTheNextLook) {
    openPageAs("boss", adminPassword);
    ASSERT_FALSE(page->gbUsers()->isHidden());
    // Changes the role behind the page's back, as another administrator would; neither the page
    // nor Session.User is told.
    connection().execute("UPDATE Users SET UserRoleCode = 'USER' WHERE UserID = :UserID",
                         {{"UserID", adminId}});
    // Makes the page look at the stored role again, which hides the list and empties it.
    page->pageBroughtForward();
    EXPECT_TRUE(page->gbUsers()->isHidden());
    EXPECT_EQ(page->dbgUsers()->rowCount(), 0);
    // A change the page still offers is checked against what is stored.
    type(page->edtNewUsername(), "sam");
    type(page->edtNewUserPassword(), "rainy days");
    type(page->edtNewUserRepeat(), "rainy days");
    // Calls the handler directly, since the list is hidden by now. The refusal must come from the
    // check against the database, not from a button being out of reach.
    page->btnAddUserClick();
    EXPECT_EQ(messages.texts(),
              QStringList{"Only an active administrator can manage user accounts."});
    // Still the three users from the start: sam was not stored.
    EXPECT_EQ(storedUsers(connection(), "Username").size(), 3);
}

TEST_P(UsersPage, ADatabaseFailureIsReportedWithoutThePassword) {
    openPageAs("ida", idaPassword);
    // The page is already open, so the first statement to meet the missing table is one of the
    // password change itself.
    db().run("DROP TABLE Users");
    type(page->edtCurrentPassword(), idaPassword);
    type(page->edtNewPassword(), "daffodil 9");
    type(page->edtRepeatPassword(), "daffodil 9");
    click(page->btnChangePassword());
    expectPasswordFieldsEmpty();
    // An ASSERT, since the search below for passwords proves little if no error was reported at
    // all.
    ASSERT_EQ(messages.shown().size(), 1); // the error report's box
    const QString everything = everythingShownOrLogged();
    // The report has to name the action that failed, and may contain neither the new password nor
    // the current one.
    EXPECT_TRUE(everything.contains("Change password")) << everything.toStdString();
    EXPECT_FALSE(everything.contains("daffodil"));
    EXPECT_FALSE(everything.contains(idaPassword));
}

// The tests above are TEST_P, so they run only through an instantiation such as this.
FL_INSTANTIATE_ON_BOTH_BACKENDS(UsersPage);

} // namespace

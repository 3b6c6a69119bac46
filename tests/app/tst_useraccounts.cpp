// The user accounts behind the users page and furrowline-db passwd, on SQLite
// and PostgreSQL: own password and names, the administrator's changes, the
// last active administrator, refusals that store nothing, and the login
// history.

#include "loginfixtures.h"

#include "core/scriptedmessages.h"
#include "data/passwordhash.h"
#include "data/statement.h"
#include "data/useraccounts.h"
#include "data/userlogin.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace fl;
using namespace fl::test;

// Gives the tests two known users: boss, the one active administrator, and ida, a plain user.
// Changes go through UserAccounts, and their effect is checked from outside it, by a real login or
// by reading the table directly. Tests that count users or administrators rely on there being
// exactly these two at the start.
class Accounts : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        UserRow admin{"boss", hashOf("old admin pass")};
        admin.roleCode = "ADMIN";
        // The same role id is expected later on an administrator added through UserAccounts.
        admin.roleId = 1;
        adminId = addUser(connection(), admin);
        idaId = addUser(connection(), {"ida", hashOf("tulip tulip")});
    }

    // Runs a complete login and logout through the process-wide Session, so it must not be called
    // while a test still needs an open session of its own. The answer is taken before the logout,
    // which is harmless after a refused login because no login record is open then. A successful
    // call leaves one closed row in Logins.
    bool logsIn(const QString& name, const QString& password, QString* error = nullptr) {
        ScriptedMessages messages;
        UserLogin login(connection(), messages);
        const LoginCheck check = login.CheckLogin(name, password);
        if (error)
            *error = check.errorText;
        login.Logout();
        return check.succeeded;
    }

    // Reads the column past UserAccounts, so a test sees the text that is really stored, hash or
    // not.
    QString storedPassword(int userId) {
        Statement query(connection(), "SELECT Password FROM Users WHERE UserID = :UserID");
        query.bind("UserID", userId);
        return query.open().field("Password").toString();
    }

    ProcessRecordsGuard records;
    int adminId = 0;
    int idaId = 0;
};

TEST_P(Accounts, OwnPasswordChangedLogsInWithTheNewOneOnly) {
    UserAccounts accounts(connection());
    // The arguments after the user are the current password, the new one and its repetition.
    accounts.changeOwnPassword(idaId, "tulip tulip", "daffodil 9", "daffodil 9");
    // This is the prefix of the standard text form of an argon2id hash, so the password was not
    // stored as typed.
    EXPECT_TRUE(storedPassword(idaId).startsWith("$argon2id$"));
    EXPECT_TRUE(logsIn("ida", "daffodil 9"));
    EXPECT_FALSE(logsIn("ida", "tulip tulip"));
}

// One refused attempt: the three entries of the password form and the exact answer expected for
// them.
struct Refusal {
    const char* name;
    QString current;
    QString next;
    QString repeated;
    QString message;
};

TEST_P(Accounts, RefusedOwnPasswordChangesSayWhyAndStoreNothing) {
    // The entries break one rule at a time so that the message identifies the check that refused.
    // "seven 7" has 7 characters, one below the minimum, while its current password is right and
    // its repetition matches.
    const QList<Refusal> refusals{
        {"WrongCurrent", "tulip", "daffodil 9", "daffodil 9",
         "The current password is not correct."},
        {"Mismatch", "tulip tulip", "daffodil 9", "daffodil 8",
         "The two new passwords do not match."},
        {"TooShort", "tulip tulip", "seven 7", "seven 7",
         "The new password must have at least 8 characters."},
        {"SameAsCurrent", "tulip tulip", "tulip tulip", "tulip tulip",
         "The new password must differ from the current one."},
    };
    UserAccounts accounts(connection());
    const QString before = storedPassword(idaId);
    for (const Refusal& r : refusals) {
        try {
            accounts.changeOwnPassword(idaId, r.current, r.next, r.repeated);
            // Reached only when no exception came. ADD_FAILURE lets the loop go on, so the
            // remaining cases still run.
            ADD_FAILURE() << r.name << " was accepted";
        } catch (const AccountRefusal& refusal) {
            EXPECT_EQ(refusal.message(), r.message) << r.name;
            // The answer may be shown or logged, so it must not repeat the password that was
            // entered.
            EXPECT_FALSE(refusal.message().contains(r.next)) << r.name;
        }
        EXPECT_EQ(storedPassword(idaId), before) << r.name;
        // The next case uses the same connection; a transaction left open by a refusal would carry
        // over into it.
        EXPECT_FALSE(connection().inTransaction()) << r.name;
    }
    // Eight characters, counted as characters, not bytes.
    accounts.changeOwnPassword(idaId, "tulip tulip", "ÅÄÖåäöéè", "ÅÄÖåäöéè");
    // These are eight letters of two UTF-8 bytes each. Logging in with them shows that storing and
    // checking treat the text alike.
    EXPECT_TRUE(logsIn("ida", "ÅÄÖåäöéè"));
}

TEST_P(Accounts, OwnNamesTakeAnyPrintableCharacters) {
    UserAccounts accounts(connection());
    // The apostrophe and the SQL text must travel as bound data. Reading the user back below shows
    // both that they were kept unchanged and that the table still exists.
    accounts.changeOwnNames(idaId, "Ída-Marié", "O'Brien; DROP TABLE Users", "Í.O'B");
    const UserAccount ida = accounts.user(idaId);
    EXPECT_EQ(ida.firstname, "Ída-Marié");
    EXPECT_EQ(ida.lastname, "O'Brien; DROP TABLE Users");
    EXPECT_EQ(ida.initials, "Í.O'B");

    // The limits are tried one step beyond: 11 initials against 10 and 51 letters against 50.
    // U+202E, which reverses the writing direction, is no classic control code but is refused with
    // the same message as the line break.
    const QList<std::pair<QStringList, QString>> refused{
        {{"Ida", "Hal\nvorsen", "IH"}, "The last name may not hold control characters."},
        {{"Ida\u202e", "Halvorsen", "IH"}, "The first name may not hold control characters."},
        {{"Ida", "Halvorsen", "ABCDEFGHIJK"}, "The initials may have at most 10 characters."},
        {{QString(51, 'a'), "Halvorsen", "IH"}, "The first name may have at most 50 characters."},
    };
    for (const auto& [names, message] : refused) {
        try {
            accounts.changeOwnNames(idaId, names[0], names[1], names[2]);
            ADD_FAILURE() << message.toStdString();
        } catch (const AccountRefusal& refusal) {
            EXPECT_EQ(refusal.message(), message);
        }
    }
    // Three of the refused attempts carried the acceptable last name "Halvorsen". Finding the
    // earlier name here shows that a refusal stores none of the three names, not even the valid
    // ones.
    EXPECT_EQ(accounts.user(idaId).lastname, "O'Brien; DROP TABLE Users");
}

TEST_P(Accounts, AnAddedUserLogsInAndNamesStayUnique) {
    UserAccounts accounts(connection());
    // The entries are user name, password, repetition, administrator or not, first name, last name
    // and initials. With false the user gets the role code USER.
    NewAccount sam{"sam", "rainy days", "rainy days", false, "Sam", "Dube", "SD"};
    const int samId = accounts.addUser(adminId, sam);
    const UserAccount stored = accounts.user(samId);
    EXPECT_EQ(stored.username, "sam");
    EXPECT_EQ(stored.roleCode, "USER");
    EXPECT_TRUE(stored.active);
    EXPECT_TRUE(storedPassword(samId).startsWith("$argon2id$"));
    EXPECT_TRUE(logsIn("sam", "rainy days"));

    // "SAM" collides with "sam" although a login tells the two apart by letter case. Two spaces
    // count as no name at all, so that check must come before the one for spaces at the ends.
    const QList<std::pair<NewAccount, QString>> refused{
        {{"SAM", "rainy days", "rainy days"}, "The user name \"SAM\" is taken already."},
        {{"  ", "rainy days", "rainy days"}, "Please enter a user name."},
        {{" tom", "rainy days", "rainy days"}, "A user name may not begin or end with a space."},
        {{"tom", "rainy", "rainy"}, "The new password must have at least 8 characters."},
        {{"tom", "rainy days", "rainy dayz"}, "The two new passwords do not match."},
    };
    for (const auto& [account, message] : refused) {
        try {
            accounts.addUser(adminId, account);
            ADD_FAILURE() << message.toStdString();
        } catch (const AccountRefusal& refusal) {
            EXPECT_EQ(refusal.message(), message);
        }
    }
    // A user who is no administrator manages nothing.
    EXPECT_THROW(accounts.addUser(idaId, {"tom", "rainy days", "rainy days"}), AccountRefusal);
    EXPECT_THROW(accounts.setActive(idaId, samId, false), AccountRefusal);
    // "mine now!" has nine characters and matches its repetition, so the role of the acting user
    // is the reason for the refusal, not the password.
    EXPECT_THROW(accounts.resetPassword(idaId, samId, "mine now!", "mine now!"), AccountRefusal);
    EXPECT_THROW(accounts.setAdministrator(idaId, idaId, true), AccountRefusal);
    // boss, ida and sam: none of the refused additions left a row.
    EXPECT_EQ(storedUsers(connection(), "Username").size(), 3);

    // An administrator's new user is an administrator with the role's id.
    const int annId = accounts.addUser(adminId, {"ann", "12345678", "12345678", true});
    EXPECT_TRUE(accounts.isActiveAdministrator(annId));
    // ann was added last, so her row is the last one read.
    EXPECT_EQ(storedUsers(connection(), "UserRoleID").last().toInt(), 1);
}

TEST_P(Accounts, TheLastActiveAdministratorStays) {
    UserAccounts accounts(connection());
    // Both refusals end with this same reason; only the part before it names what was tried.
    const QString why = "without an active administrator nobody could manage the user accounts "
                        "any more.";
    try {
        accounts.setActive(adminId, adminId, false);
        ADD_FAILURE() << "the last administrator was deactivated";
    } catch (const AccountRefusal& refusal) {
        EXPECT_EQ(refusal.message(),
                  "boss is the last active administrator and cannot be deactivated: " + why);
    }
    try {
        accounts.setAdministrator(adminId, adminId, false);
        ADD_FAILURE() << "the last administrator was demoted";
    } catch (const AccountRefusal& refusal) {
        EXPECT_EQ(refusal.message(), "boss is the last active administrator and cannot be "
                                     "deprived of the administrator role: " +
                                         why);
    }
    // A refusal must leave both the role and the active flag of boss as they were.
    EXPECT_TRUE(accounts.isActiveAdministrator(adminId));

    // With a second one either may go, and then the other is the last.
    accounts.setAdministrator(adminId, idaId, true);
    // The first argument is the acting user. ida may do this because the line above made her an
    // administrator, and from here on she is the last one.
    accounts.setAdministrator(idaId, adminId, false);
    EXPECT_FALSE(accounts.isActiveAdministrator(adminId));
    EXPECT_THROW(accounts.setActive(idaId, idaId, false), AccountRefusal);
    // An inactive administrator does not count: promoted, boss is no help
    // until active.
    accounts.setAdministrator(idaId, adminId, true);
    // boss now has the role but is inactive, so ida remains the only administrator that counts and
    // cannot give up the role.
    accounts.setActive(idaId, adminId, false);
    EXPECT_THROW(accounts.setAdministrator(idaId, idaId, false), AccountRefusal);
    accounts.setActive(idaId, adminId, true);
    // The order matters: boss must be active again before he can act, and before ida may be
    // deactivated without leaving nobody.
    accounts.setActive(adminId, idaId, false);
    EXPECT_FALSE(accounts.user(idaId).active);
}

TEST_P(Accounts, ADeactivatedUserIsRefusedAtTheNextLogin) {
    UserAccounts accounts(connection());
    ScriptedMessages messages;
    // This session stays open across the deactivation. It shares Session with logsIn, so logsIn is
    // called only after its logout.
    UserLogin session(connection(), messages);
    ASSERT_TRUE(session.CheckLogin("ida", "tulip tulip").succeeded);
    const int loginId = Session.User.LoginID;

    // A separate object makes the change, as an administrator elsewhere would. The open session is
    // not told of it.
    UserAccounts(connection()).setActive(adminId, idaId, false);
    // The session that is open keeps going; its logout still closes it.
    EXPECT_EQ(Session.User.LoginID, loginId);
    session.Logout();
    EXPECT_FALSE(storedLogins(connection()).last().timeEnd.isNull());

    QString error;
    EXPECT_FALSE(logsIn("ida", "tulip tulip", &error));
    // The password is right here, which is why the answer speaks of the inactive account and not
    // of an unknown name or password.
    EXPECT_EQ(error, "Username is not active.");
    accounts.setActive(adminId, idaId, true);
    EXPECT_TRUE(logsIn("ida", "tulip tulip"));
}

TEST_P(Accounts, ResetAndTerminalPasswordsAreHashed) {
    UserAccounts accounts(connection());
    accounts.resetPassword(adminId, idaId, "fresh start", "fresh start");
    EXPECT_TRUE(PasswordHash::verify(storedPassword(idaId), "fresh start"));
    // This way in names the user directly and asks for neither an acting administrator nor the
    // current password.
    accounts.setPasswordOf("boss", "let me in again", "let me in again");
    EXPECT_TRUE(storedPassword(adminId).startsWith("$argon2id$"));
    EXPECT_TRUE(logsIn("boss", "let me in again"));

    try {
        accounts.setPasswordOf("nobody", "let me in again", "let me in again");
        ADD_FAILURE();
    } catch (const AccountRefusal& refusal) {
        EXPECT_EQ(refusal.message(), "No user is named \"nobody\".");
    }
    // The second ida is inserted straight into the table, since UserAccounts refuses a taken name.
    // With two rows the name no longer picks out one user, so setPasswordOf must refuse instead of
    // choosing one.
    addUser(connection(), {"ida", hashOf("tulip tulip")});
    EXPECT_THROW(accounts.setPasswordOf("ida", "let me in again", "let me in again"),
                 AccountRefusal);
}

TEST_P(Accounts, TheLoginHistoryIsTheLatestTenNewestFirst) {
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 0));
    // Rows are written oldest first, for days 0 to 11, so the expected order cannot come from the
    // order of insertion. The newest one, day 11, has a null end like a session still open.
    for (int day = 0; day < 12; ++day) {
        Statement insert(connection(), "INSERT INTO Logins (UserID, TimeStart, TimeEnd, Version) "
                                       "VALUES (:UserID, :TimeStart, :TimeEnd, :Version)");
        insert.bind("UserID", idaId);
        insert.bind("TimeStart", start.addDays(day));
        insert.bind("TimeEnd", day == 11 ? QVariant() : QVariant(start.addDays(day).addSecs(60)));
        insert.bind("Version", QStringLiteral("1.1.%1.0").arg(day));
        insert.execute();
    }
    UserAccounts accounts(connection());
    const QList<LoginEntry> logins = accounts.recentLogins(idaId);
    ASSERT_EQ(logins.size(), 10);
    EXPECT_EQ(logins.first().timeStart, start.addDays(11));
    EXPECT_TRUE(logins.first().timeEnd.isNull());
    EXPECT_EQ(logins.first().version, "1.1.11.0");
    // Of twelve rows the ten newest are days 11 down to 2; days 0 and 1 fall out.
    EXPECT_EQ(logins.last().timeStart, start.addDays(2));
    EXPECT_EQ(logins.last().timeEnd, start.addDays(2).addSecs(60));
    EXPECT_TRUE(accounts.recentLogins(adminId).isEmpty());

    const QList<UserAccount> users = accounts.users();
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users[0].username, "boss");
    // A user without any login is still listed, with a null last login. For ida it is the newest
    // start time, day 11, even though that login has not ended.
    EXPECT_TRUE(users[0].lastLogin.isNull());
    EXPECT_EQ(users[1].lastLogin, start.addDays(11));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(Accounts);

} // namespace

namespace {

// Another session demotes the second administrator and has not committed
// yet: the last-administrator check must wait for it rather than count that
// administrator, or both demotions would succeed and leave none.
TEST(AccountsOnPostgreSQL, TheLastAdministratorCheckWaitsForAnotherSessionsChange) {
    ProcessRecordsGuard records;
    // The test needs two sessions and PostgreSQL's row locks, so it makes its own database instead
    // of running on both backends.
    TestDatabase db(Backend::PostgreSQL);
    UserRow boss{"boss", hashOf("old admin pass")};
    boss.roleCode = "ADMIN";
    UserRow ann{"ann", hashOf("tulip tulip")};
    ann.roleCode = "ADMIN";
    const int bossId = addUser(db.connection(), boss);
    const int annId = addUser(db.connection(), ann);

    Connection other;
    other.setConnectionString(db.connectionString());
    other.open();
    // PostgreSQL gives up waiting for a lock after this time and reports an error. Both sessions
    // run in this one thread and the commit comes later, so without the limit the wait below would
    // never end.
    other.execute("SET lock_timeout = '300ms'");

    db.connection().beginTransaction();
    // Until the commit, this uncommitted update keeps ann's row locked and other sessions still
    // see her as an administrator.
    db.connection().execute("UPDATE Users SET UserRoleCode = 'USER' WHERE UserID = :UserID",
                            {{"UserID", annId}});
    // The kind of exception is the point. DbError means the check waited for ann's row and ran
    // into the time limit; had it simply counted her, the demotion would have gone through.
    EXPECT_THROW(UserAccounts(other).setAdministrator(bossId, bossId, false), DbError);
    // The failed attempt must end its own transaction, or the next call on this connection could
    // not work.
    EXPECT_FALSE(other.inTransaction());
    db.connection().commit();

    // Now the other change is in: boss is the last one.
    EXPECT_THROW(UserAccounts(other).setAdministrator(bossId, bossId, false), AccountRefusal);
    // After the commit the check sees boss alone and refuses with AccountRefusal, so he keeps the
    // role.
    EXPECT_TRUE(UserAccounts(other).isActiveAdministrator(bossId));
}

} // namespace

// The login against the Users table and its record in Logins, on SQLite and
// PostgreSQL: who gets in and with which answer, the default administrator,
// passwords kept as plain text by an older database, and the start and end
// times of the login record.

#include "loginfixtures.h"

#include "core/error.h"
#include "core/scriptedmessages.h"
#include "data/passwordhash.h"
#include "data/statement.h"
#include "data/userlogin.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace fl;
using namespace fl::test;

// A wrong password and an unknown name get the same words, so the answer does not reveal which of
// the two was wrong.
const QString notFound = QStringLiteral("Username/Password not found.");
const QString notActive = QStringLiteral("Username is not active.");
// Compared character by character with the message shown, so wording and line breaks must match
// exactly.
const QString defaultAccountBox = QStringLiteral(
    "You have been assigned a default account with Administrator rights.\n"
    "This allows you to modify the Administrator details, which will be used for future "
    "logins.\n\n"
    "On closing this window, please go to the System/Users page and\n"
    "modify the Adminstator details accordingly.");

const QString quotedName = QStringLiteral("O'Brien");
// Holds quotes, a statement end and a comment mark, so it would change any SQL text it was pasted
// into.
const QString quotedPassword = QStringLiteral("it's'; DROP TABLE Users; --");

// The users every check case starts with, in UserID order.
QList<UserRow> seededUsers() {
    // The position in this list is what CheckCase::userRow refers to: 0 is ida, 2 and 3 are the
    // twins, 4 is the quoted name and 5 is legacy. Add new users at the end, or the numbers in the
    // cases must change too.
    QList<UserRow> users;
    users.append({"ida", hashOf("tulip")});
    UserRow sam{"sam", hashOf("rain")};
    sam.active = false;
    users.append(sam);
    // Two users share one name and differ by password, names and role, so a test can tell which of
    // them was logged in.
    UserRow twin1{"twin", hashOf("first")};
    twin1.firstname = "Ann";
    users.append(twin1);
    UserRow twin2{"twin", hashOf("second")};
    twin2.firstname = "Bo";
    twin2.roleId = 7;
    users.append(twin2);
    users.append({quotedName, hashOf(quotedPassword)});
    users.append({"legacy", QStringLiteral("old secret")});
    // A null password is different from an empty one; no entry may match it.
    users.append({"ghost", QVariant()});
    return users;
}

struct CheckCase {
    const char* name;
    QString userName;
    QString password;
    QString errorText; ///< empty: the login succeeds
    // The default of -1 suits the refused cases, where the test returns before it uses the row.
    int userRow = -1;  ///< on success: the seeded row that logs in
};

// Runs each case on a database of its own for each backend. The tuple holds the backend first and
// the case second; the members below and the name generator read them by these positions.
class CheckLoginCases : public ::testing::TestWithParam<std::tuple<Backend, CheckCase>> {
protected:
    ProcessRecordsGuard records;
    TestDatabase db{std::get<0>(GetParam())};
    ScriptedMessages messages;
};

TEST_P(CheckLoginCases, AnswersAndFillsTheSessionUser) {
    const CheckCase& c = std::get<1>(GetParam());
    Connection& connection = db.connection();
    const QList<UserRow> users = seededUsers();
    // ids runs parallel to users: ids.at(3) is the UserID the database gave to users.at(3). This
    // way the cases need no fixed keys.
    QList<int> ids;
    for (const UserRow& user : users)
        ids.append(addUser(connection, user));
    AppInfo.Version = QStringLiteral("1.1.1.0");
    // No seeded user is an administrator, so entering these values would create one. None of the
    // cases does, which is why no message and no additional user are expected below.
    Debug.DefaultAdminUserName = QStringLiteral("Admin");
    Debug.DefaultAdminPassword = QStringLiteral("Admin");

    UserLogin login(connection, messages);
    const LoginCheck check = login.CheckLogin(c.userName, c.password);

    // An empty expected text stands for success, so the flag and the text must agree in both
    // directions.
    EXPECT_EQ(check.succeeded, c.errorText.isEmpty());
    EXPECT_EQ(check.errorText, c.errorText);
    EXPECT_TRUE(messages.shown().isEmpty());
    // A check never adds a user here, whether it succeeds or fails.
    EXPECT_EQ(storedUsers(connection, "Username").size(), users.size());

    const TUser& u = Session.User;
    const QList<LoginRow> logins = storedLogins(connection);
    if (!check.succeeded) {
        EXPECT_FALSE(u.Valid);
        EXPECT_EQ(u.UserID, 0);
        EXPECT_EQ(u.LoginID, 0);
        EXPECT_TRUE(logins.isEmpty());
        // A refused case ends here. Going on would look up row -1 in the list.
        return;
    }
    const UserRow& row = users.at(c.userRow);
    EXPECT_TRUE(u.Valid);
    EXPECT_EQ(u.UserID, ids.at(c.userRow));
    EXPECT_EQ(u.Username, row.username);
    EXPECT_EQ(u.Firstname, row.firstname);
    EXPECT_EQ(u.Lastname, row.lastname);
    EXPECT_EQ(u.FullName, row.firstname + " " + row.lastname);
    EXPECT_EQ(u.Initials, row.initials);
    // The role id arrives as text: the second twin's 7 must read "7".
    EXPECT_EQ(u.RoleID, row.roleId.toString());
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(u.LoginID, logins[0].loginId);
    EXPECT_EQ(logins[0].userId, u.UserID);
    EXPECT_EQ(logins[0].version, "1.1.1.0");
    // The record of a login that has just begun has no end yet; the logout fills it in.
    EXPECT_TRUE(logins[0].timeEnd.isNull());
}

// Combine pairs both backends with the fifteen cases, which makes thirty tests. Where two users
// share a name, the second one's password must also get in, so the check may not stop at the first
// row with that name. The plain text case logs in too, but with the exact letter case only.
INSTANTIATE_TEST_SUITE_P(
    Backends, CheckLoginCases,
    ::testing::Combine(
        ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
        ::testing::Values(CheckCase{"KnownUser", "ida", "tulip", {}, 0},
                          CheckCase{"WrongPassword", "ida", "Tulip", notFound},
                          CheckCase{"UnknownUser", "nobody", "tulip", notFound},
                          CheckCase{"UserNameInOtherLetterCase", "IDA", "tulip", notFound},
                          CheckCase{"InactiveUser", "sam", "rain", notActive},
                          // Without the password nobody learns that the name exists.
                          CheckCase{"InactiveUserWrongPassword", "sam", "wrong", notFound},
                          CheckCase{"SharedNameFirstRowsPassword", "twin", "first", {}, 2},
                          CheckCase{"SharedNameSecondRowsPassword", "twin", "second", {}, 3},
                          CheckCase{
                              "QuotesAndSqlInNameAndPassword", quotedName, quotedPassword, {}, 4},
                          CheckCase{"SqlTextAsUserName", "' OR '1'='1", "' OR '1'='1", notFound},
                          CheckCase{"PlainTextPassword", "legacy", "old secret", {}, 5},
                          CheckCase{"PlainTextPasswordOtherCase", "legacy", "Old Secret", notFound},
                          CheckCase{"NullPasswordTakesNoEmptyEntry", "ghost", "", notFound},
                          CheckCase{"EmptyEntries", "", "", notFound},
                          // The stored hash itself is no way in.
                          CheckCase{"HashTextAsPassword", "ida", hashOf("tulip"), notFound})),
    [](const auto& info) {
        // The name is the backend's name, an underscore and the case's name, which keeps the tests
        // of the two backends apart.
        return backendName({std::get<0>(info.param), info.index}) + "_" +
               std::get<1>(info.param).name;
    });

class UserLogins : public BackendTest {
protected:
    ProcessRecordsGuard records;
    ScriptedMessages messages;

    void fixClock(const QDateTime& when) {
        // The time is captured by value because the connection keeps the function after this call
        // returns. A later call replaces it, which is how a test moves time forward between login
        // and logout.
        connection().setClock([when] { return when; });
    }
};

TEST_P(UserLogins, PlainTextPasswordIsReplacedByItsHashAtLogin) {
    const int id = addUser(connection(), {"legacy", QStringLiteral("old secret")});
    UserLogin login(connection(), messages);
    ASSERT_TRUE(login.CheckLogin("legacy", "old secret").succeeded);

    // legacy is the only user, so row 0 is the one whose password was replaced during the login.
    const QString stored = storedUsers(connection(), "Password").at(0).toString();
    EXPECT_TRUE(PasswordHash::isHash(stored)) << stored.toStdString();
    EXPECT_TRUE(PasswordHash::verify(stored, "old secret"));
    EXPECT_EQ(Session.User.UserID, id);

    // The next login goes through the hash.
    login.Logout();
    EXPECT_TRUE(login.CheckLogin("legacy", "old secret").succeeded);
    // The second login finds a hash and leaves it untouched; the replacement happens once.
    EXPECT_EQ(storedUsers(connection(), "Password").at(0).toString(), stored);
    // Once stored, the hash text must not work as a password, or anyone able to read the table
    // could log in with it.
    EXPECT_FALSE(login.CheckLogin("legacy", stored).succeeded);
}

// The cost part of an argon2 hash text: "$argon2id$v=19$m=65536,t=2,p=1".
QString costsOf(const QString& hash) {
    // The text starts with a dollar sign, so section 0 is empty, 1 is the algorithm, 2 the version
    // and 3 the costs. The salt and the hash that follow are cut off, as they differ between
    // passwords.
    return hash.section(QLatin1Char('$'), 0, 3);
}

// Every failed login runs one argon2 verification of the entered password at
// the costs of a real hash, whether or not the name exists: the answer's time
// tells nothing about the account.
TEST_P(UserLogins, EveryFailedNameRunsTheSameHashVerification) {
    addUser(connection(), {"ida", hashOf("tulip")});
    UserRow sam{"sam", hashOf("rain")};
    sam.active = false;
    addUser(connection(), sam);
    addUser(connection(), {"legacy", QStringLiteral("old secret")});
    addUser(connection(), {"ghost", QVariant()});
    // Taken from a freshly made hash rather than written out, so the test keeps working when the
    // costs are changed.
    const QString realCosts = costsOf(PasswordHash::hash("any"));

    struct Verification {
        QString hash;
        QString password;
    };
    QList<Verification> verified;
    // The third argument replaces the verification. The function notes what it was asked and
    // passes the call on, so the login behaves as usual while the test counts the calls. The list
    // is declared before the login because the function refers to it.
    UserLogin login(connection(), messages, [&](const QString& hash, const QString& password) {
        verified.append({hash, password});
        return PasswordHash::verify(hash, password);
    });

    // Five reasons to fail with one wrong password: a hash that does not match, an unknown name,
    // an inactive user, a password kept as plain text and a null password.
    const QList<std::pair<QString, QString>> attempts{{"ida", "wrong"},
                                                      {"nobody", "wrong"},
                                                      {"sam", "wrong"},
                                                      {"legacy", "wrong"},
                                                      {"ghost", "wrong"}};
    for (const auto& [name, password] : attempts) {
        verified.clear();
        EXPECT_EQ(login.CheckLogin(name, password).errorText, notFound) << name.toStdString();
        // ASSERT guards the access to the first entry below. One call is required, not at least
        // one, since a second would take noticeably longer.
        ASSERT_EQ(verified.size(), 1) << name.toStdString();
        // For nobody, legacy and ghost there is no stored hash to verify, so the login must use a
        // substitute made at the same costs.
        EXPECT_EQ(costsOf(verified[0].hash), realCosts) << name.toStdString();
        EXPECT_EQ(verified[0].password, password);
    }
    EXPECT_TRUE(storedLogins(connection()).isEmpty());
}

TEST_P(UserLogins, InactivePlainTextUserKeepsTheStoredText) {
    UserRow row{"legacy", QStringLiteral("old secret")};
    row.active = false;
    addUser(connection(), row);
    UserLogin login(connection(), messages);
    EXPECT_EQ(login.CheckLogin("legacy", "old secret").errorText, notActive);
    // The entered password was right, yet the replacement by a hash belongs to a successful login,
    // and this one was refused.
    EXPECT_EQ(storedUsers(connection(), "Password"), QVariantList{"old secret"});
}

TEST_P(UserLogins, DefaultAdministratorInOtherLetterCaseCreatesTheFirstAdministrator) {
    Debug.DefaultAdminUserName = QStringLiteral("Admin");
    Debug.DefaultAdminPassword = QStringLiteral("Secret-Pw");
    addUser(connection(), {"ida", hashOf("tulip")});
    UserLogin login(connection(), messages);

    // Both entries differ from the settings in letter case alone, and the database holds no
    // administrator. These two conditions together open this path.
    const LoginCheck check = login.CheckLogin("ADMIN", "sECRET-pW");
    EXPECT_TRUE(check.succeeded);
    EXPECT_EQ(check.errorText, QString());
    // ASSERT, because the next lines read the first message.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].request.kind, MessageKind::Information);
    EXPECT_EQ(messages.shown()[0].request.text, defaultAccountBox);

    // The stored row holds the settings' values, not the typed ones, and the
    // password only as its hash.
    EXPECT_EQ(storedUsers(connection(), "Username"), (QVariantList{"ida", "Admin"}));
    EXPECT_EQ(storedUsers(connection(), "UserRoleCode"), (QVariantList{"USER", "ADMIN"}));
    EXPECT_EQ(storedUsers(connection(), "Active"), (QVariantList{true, true}));
    for (const char* column : {"Lastname", "Firstname", "Initials"})
        EXPECT_EQ(storedUsers(connection(), column).at(1), "Default") << column;
    const QString hash = storedUsers(connection(), "Password").at(1).toString();
    EXPECT_TRUE(PasswordHash::verify(hash, "Secret-Pw"));
    // Had the typed password been hashed, the later login with the settings' own spelling would
    // fail.
    EXPECT_FALSE(PasswordHash::verify(hash, "sECRET-pW"));

    const TUser& u = Session.User;
    EXPECT_TRUE(u.Valid);
    EXPECT_EQ(u.UserID, storedUsers(connection(), "UserID").at(1).toInt());
    EXPECT_EQ(u.Username, "Admin");
    EXPECT_EQ(u.FullName, "Default Default");
    EXPECT_EQ(u.Initials, "Default");
    EXPECT_EQ(u.RoleID, QString()); // no role row is named for it
    // Creating the administrator also logs him in, with a login record like any other.
    ASSERT_EQ(storedLogins(connection()).size(), 1);
    EXPECT_EQ(storedLogins(connection())[0].userId, u.UserID);

    // Now that an administrator exists the typed variant is refused, and the
    // settings' own values log in like any user's.
    login.Logout();
    // Clears the earlier box so that the empty list below speaks for the next two logins.
    messages.clear();
    // Ignoring letter case belongs to the creation of the first administrator. With one stored,
    // only the ordinary check is left, and it is exact.
    EXPECT_EQ(login.CheckLogin("ADMIN", "sECRET-pW").errorText, notFound);
    EXPECT_TRUE(login.CheckLogin("Admin", "Secret-Pw").succeeded);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(storedUsers(connection(), "Username").size(), 2);
}

TEST_P(UserLogins, DefaultAdministratorIsRefusedWhileAnAdministratorExists) {
    Debug.DefaultAdminUserName = QStringLiteral("Admin");
    Debug.DefaultAdminPassword = QStringLiteral("Admin");
    UserRow boss{"boss", hashOf("tulip")};
    boss.roleCode = "ADMIN";
    addUser(connection(), boss);
    UserLogin login(connection(), messages);

    // Any user with the role code ADMIN closes this path, whatever the name: boss has nothing in
    // common with the settings. Neither the other letter case nor the exact values get in.
    EXPECT_EQ(login.CheckLogin("admin", "admin").errorText, notFound);
    EXPECT_EQ(login.CheckLogin("Admin", "Admin").errorText, notFound);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(storedUsers(connection(), "Username"), QVariantList{"boss"});
    EXPECT_FALSE(Session.User.Valid);
}

TEST_P(UserLogins, DefaultAdministratorAnswersTheInactiveUsersCaseToo) {
    // The settings name an inactive user: its own check fails, and with no
    // administrator in the database the default one is created.
    Debug.DefaultAdminUserName = QStringLiteral("Admin");
    Debug.DefaultAdminPassword = QStringLiteral("Admin");
    UserRow old{"Admin", hashOf("Admin")};
    old.active = false;
    addUser(connection(), old);
    UserLogin login(connection(), messages);
    EXPECT_TRUE(login.CheckLogin("Admin", "Admin").succeeded);
    // The old inactive row is kept as it was, a plain user, and a second row of the same name is
    // added for the administrator. The session must belong to the new row, not to the old one.
    EXPECT_EQ(storedUsers(connection(), "UserRoleCode"), (QVariantList{"USER", "ADMIN"}));
    EXPECT_EQ(Session.User.UserID, storedUsers(connection(), "UserID").at(1).toInt());
}

TEST_P(UserLogins, EmptyDefaultAdministratorSettingCreatesNobody) {
    Debug.DefaultAdminUserName = QString();
    Debug.DefaultAdminPassword = QString();
    UserLogin login(connection(), messages);
    // Empty entries would equal the empty settings, and the table holds no administrator. Without
    // a check for an empty setting this login would create a nameless one.
    EXPECT_EQ(login.CheckLogin("", "").errorText, notFound);
    EXPECT_TRUE(storedUsers(connection(), "Username").isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(UserLogins, LoginRecordGetsItsStartAndEndTimes) {
    AppInfo.Version = QStringLiteral("9.8.7.6");
    const int id = addUser(connection(), {"ida", hashOf("tulip")});
    // The two times cross a leap day and carry 7 and 250 milliseconds, so a storage format that
    // drops fractions or shifts the date fails the comparisons.
    const QDateTime start(QDate(2024, 2, 29), QTime(23, 59, 58, 7));
    const QDateTime end(QDate(2024, 3, 1), QTime(8, 15, 0, 250));
    // The clock must be set before the login, which takes the start time from it.
    fixClock(start);
    UserLogin login(connection(), messages);
    ASSERT_TRUE(login.CheckLogin("ida", "tulip").succeeded);

    QList<LoginRow> logins = storedLogins(connection());
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].loginId, Session.User.LoginID);
    EXPECT_GT(logins[0].loginId, 0);
    EXPECT_EQ(logins[0].userId, id);
    EXPECT_EQ(logins[0].timeStart, start);
    EXPECT_TRUE(logins[0].timeEnd.isNull());
    EXPECT_EQ(logins[0].version, "9.8.7.6");

    fixClock(end);
    login.Logout();
    logins = storedLogins(connection());
    // The logout writes the end time and must leave the start as it was, although the clock has
    // moved on.
    EXPECT_EQ(logins[0].timeStart, start);
    EXPECT_EQ(logins[0].timeEnd.toDateTime(), end);
    EXPECT_FALSE(Session.User.Valid);
    // LoginID 0 means that no login record is open; the second logout below relies on it.
    EXPECT_EQ(Session.User.LoginID, 0);
    EXPECT_EQ(Session.User.FullName, QString());

    // Nothing is open any more: a second logout writes nothing.
    fixClock(end.addDays(1));
    // The clock stands a day later now, so a second write would show as a changed end time.
    login.Logout();
    EXPECT_EQ(storedLogins(connection())[0].timeEnd.toDateTime(), end);
}

TEST_P(UserLogins, EveryLoginGetsARecordOfItsOwn) {
    addUser(connection(), {"ida", hashOf("tulip")});
    UserLogin login(connection(), messages);
    ASSERT_TRUE(login.CheckLogin("ida", "tulip").succeeded);
    const int first = Session.User.LoginID;
    login.Logout();
    ASSERT_TRUE(login.CheckLogin("ida", "tulip").succeeded);
    // The same user and the same UserLogin object get a new row each time, with a higher key, and
    // the earlier row stays as the history.
    EXPECT_GT(Session.User.LoginID, first);
    const QList<LoginRow> logins = storedLogins(connection());
    ASSERT_EQ(logins.size(), 2);
    EXPECT_FALSE(logins[0].timeEnd.isNull());
    EXPECT_TRUE(logins[1].timeEnd.isNull());
}

TEST_P(UserLogins, LogoutWithoutALoginRecordLeavesEveryRowAlone) {
    // A row with key 0 would be the one a stray logout finds.
    addLoginRowZero(connection());
    UserLogin login(connection(), messages);
    // A mark to recognise: this test never logs in, so LoginID is not set, and the logout should
    // return before it clears the session.
    Session.User.Username = QStringLiteral("left over");
    login.Logout();
    EXPECT_TRUE(storedLogins(connection())[0].timeEnd.isNull());
    EXPECT_EQ(Session.User.Username, "left over"); // not cleared either
}

TEST_P(UserLogins, DatabaseErrorReachesTheCallerWithoutAHalfLoggedInUser) {
    addUser(connection(), {"ida", hashOf("tulip")});
    // With Logins gone the password check still succeeds and the failure comes later, when the
    // login record is written. The session must be empty even then, though the user was already
    // known.
    db().run("DROP TABLE Logins;");
    UserLogin login(connection(), messages);
    EXPECT_THROW(login.CheckLogin("ida", "tulip"), DbError);
    EXPECT_FALSE(Session.User.Valid);
    EXPECT_EQ(Session.User.UserID, 0);

    // Now the first query fails as well, and that error must reach the caller too instead of
    // turning into "not found".
    db().run("DROP TABLE Users;");
    EXPECT_THROW(login.CheckLogin("ida", "tulip"), DbError);
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(UserLogins);

TEST(UserLogout, TouchesTheDatabaseOnlyWithAnOpenLoginRecord) {
    ProcessRecordsGuard records;
    ScriptedMessages messages;
    // This connection was never opened, so any use of it throws. The quiet logout below therefore
    // proves that nothing was sent to the database.
    Connection closed;
    UserLogin login(closed, messages);
    EXPECT_NO_THROW(login.Logout());

    // The number only pretends that a record is open. It makes the logout try to write the end
    // time, which must fail on the closed connection.
    Session.User.LoginID = 5;
    EXPECT_THROW(login.Logout(), Error);
    // The session is cleared after the end time has been written, not before, so a failed logout
    // can be tried again.
    EXPECT_EQ(Session.User.LoginID, 5); // the end was not written: still open
}

} // namespace

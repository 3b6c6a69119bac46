#include "data/userlogin.h"

#include "core/messages.h"
#include "core/tappinfo.h"
#include "core/tdebug.h"
#include "core/tsession.h"
#include "data/connection.h"
#include "data/datatexts.h"
#include "data/passwordhash.h"
#include "data/queryview.h"
#include "data/statement.h"

namespace fl {

namespace {

const QString usersOfNameSql =
    QStringLiteral("SELECT UserID, UserRoleID, Firstname, Lastname, Username, Password, Initials, "
                   "Active FROM Users WHERE Username = :Username ORDER BY UserID");
const QString administratorsSql =
    QStringLiteral("SELECT * FROM Users WHERE UserRoleCode = 'ADMIN'");
const QString newLoginSql = QStringLiteral(
    "SELECT LoginID, UserID, TimeStart, Version FROM Logins WHERE TimeStart > GetDate()");
const QString logoutSql =
    QStringLiteral("UPDATE Logins SET TimeEnd = GetDate() WHERE (LoginID = :LoginID)");

// Replaces a password kept as plain text by its hash.
void hashPlainPassword(DataSet& users, const QString& password) {
    if (PasswordHash::isHash(users.field(QStringLiteral("Password")).asString()))
        return;
    users.edit();
    users.setValue(QStringLiteral("Password"), PasswordHash::hash(password));
    users.post();
}

void fillUser(TUser& user, DataSet& row) {
    user.ClearUser();
    user.UserID = row.field(QStringLiteral("UserID")).asInteger();
    user.Lastname = row.field(QStringLiteral("Lastname")).asString();
    user.Firstname = row.field(QStringLiteral("Firstname")).asString();
    user.FullName = user.Firstname + QLatin1Char(' ') + user.Lastname;
    user.Initials = row.field(QStringLiteral("Initials")).asString();
    user.Username = row.field(QStringLiteral("Username")).asString();
    user.RoleID = row.field(QStringLiteral("UserRoleID")).asString();
    user.Valid = true;
}

// The entered password has just verified, so it is the stored one: it is
// the default when it equals the settings' password exactly.
bool isDefaultPassword(const QString& password) {
    return !Debug.DefaultAdminPassword.isEmpty() && password == Debug.DefaultAdminPassword;
}

} // namespace

UserLogin::UserLogin(Connection& connection, Messages& messages)
    : UserLogin(connection, messages, &PasswordHash::verify) {}

UserLogin::UserLogin(Connection& connection, Messages& messages, PasswordVerifier verifier)
    : m_connection(connection)
    , m_messages(messages)
    , m_verify(std::move(verifier)) {}

// A Password value of a Users row against the entered password. A hash is
// verified; a value kept as plain text by an older database is compared as
// it is; a null password matches nothing.
bool UserLogin::passwordMatches(const QString& stored, const QString& entered) {
    if (PasswordHash::isHash(stored))
        return m_verify(stored, entered);
    return stored == entered;
}

// Moves users to the first row whose password matches; false when none does.
// When no row had a hash to verify (an unknown name among them), the entered
// password is verified against the dummy hash all the same: the answer then
// takes as long as for a known name with a wrong password.
bool UserLogin::locateMatchingRow(DataSet& users, const QString& password) {
    bool verifiedAHash = false;
    for (users.first(); !users.eof(); users.next()) {
        const Field stored = users.field(QStringLiteral("Password"));
        if (stored.isNull())
            continue;
        const QString value = stored.asString();
        verifiedAHash = verifiedAHash || PasswordHash::isHash(value);
        if (passwordMatches(value, password))
            return true;
    }
    if (!verifiedAHash)
        m_verify(PasswordHash::dummyHash(), password);
    return false;
}

LoginCheck UserLogin::CheckLogin(const QString& userName, const QString& password) {
    try {
        return checkLogin(userName, password);
    } catch (...) {
        m_databaseFailed = true;
        throw;
    }
}

LoginCheck UserLogin::checkLogin(const QString& userName, const QString& password) {
    QueryView users(m_connection, usersOfNameSql);
    users.setUpdateTable(QStringLiteral("Users"), QStringLiteral("UserID"));
    users.setParameter(QStringLiteral("Username"), userName);
    users.open();

    LoginCheck check;
    if (!locateMatchingRow(users, password)) {
        check.errorText = datatexts::notFound;
    } else if (!users.field(QStringLiteral("Active")).asBoolean()) {
        check.errorText = datatexts::notActive;
    } else {
        hashPlainPassword(users, password);
        fillUser(Session.User, users);
        recordLoginOrClearUser();
        check.succeeded = true;
        check.defaultPassword = isDefaultPassword(password);
        return check;
    }

    if (Debug.matchesDefaultAdmin(userName, password) && createDefaultAdministrator()) {
        recordLoginOrClearUser();
        m_defaultAccountCreated = true;
        check = LoginCheck{true, {}, true};
    }
    return check;
}

bool UserLogin::createDefaultAdministrator() {
    QueryView administrators(m_connection, administratorsSql);
    administrators.setUpdateTable(QStringLiteral("Users"), QStringLiteral("UserID"));
    administrators.open();
    if (!administrators.isEmpty())
        return false;

    const QString defaultName = QStringLiteral("Default");
    administrators.append();
    administrators.setValue(QStringLiteral("Lastname"), defaultName);
    administrators.setValue(QStringLiteral("Firstname"), defaultName);
    administrators.setValue(QStringLiteral("Initials"), defaultName);
    administrators.setValue(QStringLiteral("Username"), Debug.DefaultAdminUserName);
    administrators.setValue(QStringLiteral("Password"),
                            PasswordHash::hash(Debug.DefaultAdminPassword));
    administrators.setValue(QStringLiteral("UserRoleCode"), QStringLiteral("ADMIN"));
    administrators.setValue(QStringLiteral("Active"), true);
    administrators.post();

    m_messages.information(datatexts::defaultAccount);
    fillUser(Session.User, administrators);
    return true;
}

void UserLogin::recordLogin() {
    QueryView logins(m_connection, newLoginSql);
    logins.setUpdateTable(QStringLiteral("Logins"), QStringLiteral("LoginID"));
    logins.open();
    logins.append();
    logins.setValue(QStringLiteral("UserID"), Session.User.UserID);
    logins.setValue(QStringLiteral("TimeStart"), m_connection.now());
    logins.setValue(QStringLiteral("Version"), AppInfo.Version);
    logins.post();
    Session.User.LoginID = logins.field(QStringLiteral("LoginID")).asInteger();
}

void UserLogin::recordLoginOrClearUser() {
    // The user counts as logged in only with a login record: a failure to
    // write it leaves nobody logged in.
    try {
        recordLogin();
    } catch (...) {
        Session.User.ClearUser();
        throw;
    }
}

void UserLogin::Logout() {
    if (Session.User.LoginID <= 0)
        return;
    Statement logout(m_connection, logoutSql);
    logout.bind(QStringLiteral("LoginID"), Session.User.LoginID);
    logout.execute();
    Session.User.ClearUser();
}

} // namespace fl

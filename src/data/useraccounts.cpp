/*
 * Runs parameterised SQL on the Users and Logins tables to list accounts and logins and to change
 * names, passwords, roles and the active flag. The text checks at the top throw AccountRefusal on
 * bad input, and inTransaction wraps the database part of each change, so a throw inside it undoes
 * that change. Changes made on behalf of an administrator first read the acting user's stored row,
 * inside that same transaction. Passwords pass through storePassword or addUser, which hash them
 * before they are bound. An update that does not hit exactly one row is treated as a vanished
 * account.
 */
#include "data/useraccounts.h"

#include "data/connection.h"
#include "data/datatexts.h"
#include "data/passwordhash.h"
#include "data/statement.h"

#include <QVariant>

namespace fl {

namespace {

// The column names here and in userSql must cover what accountOf reads. UserID settles the order
// of users whose names are equal.
const QString usersSql = QStringLiteral(
    "SELECT UserID, Username, Firstname, Lastname, Initials, UserRoleCode, Active FROM Users "
    "ORDER BY Username, UserID");
const QString userSql = QStringLiteral(
    "SELECT UserID, Username, Firstname, Lastname, Initials, UserRoleCode, Active FROM Users "
    "WHERE UserID = :UserID");
// Newest first, with LoginID deciding between equal start times. users() takes only the first row
// as the last login, and recentLogins takes the first few. Both read the columns by position, so
// their order matters.
const QString loginsOfUserSql =
    QStringLiteral("SELECT TimeStart, TimeEnd, Version FROM Logins WHERE UserID = :UserID "
                   "ORDER BY TimeStart DESC, LoginID DESC");
const QString passwordSql = QStringLiteral("SELECT Password FROM Users WHERE UserID = :UserID");
// Fetches every name because addUser compares them in code, without regard to letter case.
const QString userNamesSql = QStringLiteral("SELECT Username FROM Users");
const QString usersOfNameSql =
    QStringLiteral("SELECT UserID FROM Users WHERE Username = :Username ORDER BY UserID");
const QString setPasswordSql =
    QStringLiteral("UPDATE Users SET Password = :Password WHERE UserID = :UserID");
const QString setNamesSql =
    QStringLiteral("UPDATE Users SET Firstname = :Firstname, Lastname = :Lastname, "
                   "Initials = :Initials WHERE UserID = :UserID");
const QString setActiveSql =
    QStringLiteral("UPDATE Users SET Active = :Active WHERE UserID = :UserID");
// The role ID and the role code are written together so that they stay in step; the administrator
// checks here read only the code.
const QString setRoleSql =
    QStringLiteral("UPDATE Users SET UserRoleID = :UserRoleID, UserRoleCode = :UserRoleCode "
                   "WHERE UserID = :UserID");
// UserID is left out of the column list; addUser gets it back from the insert.
const QString addUserSql = QStringLiteral(
    "INSERT INTO Users (UserRoleID, UserRoleCode, Firstname, Lastname, Initials, Username, "
    "Password, Active) VALUES (:UserRoleID, :UserRoleCode, :Firstname, :Lastname, :Initials, "
    ":Username, :Password, True)");
// Touching every active administrator's row locks them all until the
// transaction ends, so the count that follows cannot be overtaken by another
// session's change to one of them.
const QString lockAdministratorsSql = QStringLiteral(
    "UPDATE Users SET Active = Active WHERE UserRoleCode = 'ADMIN' AND Active = True");
// Leaves out the user about to lose the role or the active flag, so an empty result means nobody
// else could manage the accounts.
const QString otherActiveAdministratorsSql =
    QStringLiteral("SELECT UserID FROM Users WHERE UserRoleCode = 'ADMIN' AND Active = True "
                   "AND UserID <> :UserID");

// The column widths of the Users table.
constexpr int usernameWidth = 50;
constexpr int nameWidth = 50;
constexpr int initialsWidth = 10;

// Runs work between begin and commit. A refusal, a database error or a failing commit all lead to
// the rollback and are then passed on to the caller. The begin stands outside the try, so a
// transaction that never started is not rolled back.
template <typename Work>
void inTransaction(Connection& connection, Work work) {
    connection.beginTransaction();
    try {
        work();
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

// Counts code points rather than UTF-16 units: a letter followed by one emoji has a size() of 3
// but counts as 2 characters here.
qsizetype characterCount(const QString& text) {
    return text.toUcs4().size();
}

// A name may hold any printable character; control and formatting
// characters would only hide or disorder what the lists and tools show.
void checkName(const QString& label, const QString& text, int width) {
    for (const QChar ch : text) {
        // A character beyond the 16-bit range is stored as two surrogates, which are not printable
        // when looked at singly. They are let through, or such characters would be refused.
        if (!ch.isPrint() && !ch.isSurrogate())
            throw AccountRefusal(datatexts::controlCharacters(label));
    }
    if (characterCount(text) > width)
        throw AccountRefusal(datatexts::tooLong(label, width));
}

void checkNames(const QString& firstname, const QString& lastname, const QString& initials) {
    checkName(datatexts::firstNameLabel, firstname, nameWidth);
    checkName(datatexts::lastNameLabel, lastname, nameWidth);
    checkName(datatexts::initialsLabel, initials, initialsWidth);
}

// The empty check comes first, so a name of blanks alone asks for a user name, while " ann" is
// refused for its outer spaces. Inner spaces pass.
void checkUsername(const QString& username) {
    if (username.trimmed().isEmpty())
        throw AccountRefusal(datatexts::enterUserName);
    if (username.trimmed() != username)
        throw AccountRefusal(datatexts::userNameSpaces);
    checkName(datatexts::userNameLabel, username, usernameWidth);
}

// The two entries are compared before the length is looked at, so differing entries are reported
// as such even when both are short. With a minimum of 8, seven characters are refused and eight
// pass.
void checkNewPassword(const QString& password, const QString& repeated) {
    if (password != repeated)
        throw AccountRefusal(datatexts::passwordsDiffer);
    if (characterCount(password) < UserAccounts::minimumPasswordLength)
        throw AccountRefusal(UserAccounts::passwordRuleText());
}

// A stored Password value against a password: a hash is verified, a value
// kept as plain text by an older database compared as it is.
bool passwordMatches(const FieldValue& stored, const QString& password) {
    // An account with no stored password matches nothing, not even an empty entry.
    if (stored.isNull())
        return false;
    const QString value = stored.toString();
    if (PasswordHash::isHash(value))
        return PasswordHash::verify(value, password);
    return value == password;
}

// Builds an account from the row set's current row. lastLogin is not among the columns and stays
// null; only users() fills it in.
UserAccount accountOf(const RowSet& row) {
    UserAccount account;
    account.userId = row.field(QStringLiteral("UserID")).toInt();
    account.username = row.field(QStringLiteral("Username")).toString();
    account.firstname = row.field(QStringLiteral("Firstname")).toString();
    account.lastname = row.field(QStringLiteral("Lastname")).toString();
    account.initials = row.field(QStringLiteral("Initials")).toString();
    account.roleCode = row.field(QStringLiteral("UserRoleCode")).toString();
    account.active = row.field(QStringLiteral("Active")).toBool();
    return account;
}

} // namespace

// The comparison is exact, including letter case, and the role ID plays no part.
bool UserAccount::isAdministrator() const {
    return roleCode == UserAccounts::administratorRole;
}

UserAccounts::UserAccounts(Connection& connection)
    : m_connection(connection) {}

QString UserAccounts::passwordRuleText() {
    return datatexts::passwordRule(minimumPasswordLength);
}

// The same moment is bound under two names, once against the start and once against the end. Both
// bounds are inclusive, so a login that ended exactly then still counts. DISTINCT reduces several
// open logins of one user to a single entry.
QStringList UserAccounts::loggedInAt(const QDateTime& moment, int exceptLoginId) const {
    Statement query(
        m_connection,
        QStringLiteral("SELECT DISTINCT u.Username, u.Firstname, u.Lastname FROM Logins l "
                       "INNER JOIN Users u ON u.UserID = l.UserID "
                       "WHERE l.TimeStart <= :Began AND (l.TimeEnd IS NULL OR "
                       "l.TimeEnd >= :Ended) AND l.LoginID <> :LoginID "
                       "ORDER BY u.Username"));
    query.bind(QStringLiteral("Began"), moment);
    query.bind(QStringLiteral("Ended"), moment);
    query.bind(QStringLiteral("LoginID"), exceptLoginId);
    RowSet rows = query.open();
    QStringList names;
    for (rows.first(); !rows.eof(); rows.next()) {
        // Trimming removes the joining space when either name is missing: "Ann" without a last
        // name gives "Ann (ann1)". With both missing, the bare user name is listed.
        const QString name =
            (rows.field(1).toString() + QLatin1Char(' ') + rows.field(2).toString()).trimmed();
        const QString user = rows.field(0).toString();
        names.append(name.isEmpty() ? user : name + QStringLiteral(" (") + user + QLatin1Char(')'));
    }
    return names;
}

QList<UserAccount> UserAccounts::users() const {
    Statement query(m_connection, usersSql);
    RowSet rows = query.open();
    // One statement serves all users and is bound anew on each turn, which means one login query
    // per user. The cursor ends with the loop body, before the next bind.
    Statement lastLogin(m_connection, loginsOfUserSql);
    QList<UserAccount> accounts;
    for (rows.first(); !rows.eof(); rows.next()) {
        UserAccount account = accountOf(rows);
        lastLogin.bind(QStringLiteral("UserID"), account.userId);
        Cursor logins = lastLogin.openCursor();
        // A user without logins yields no row, and lastLogin stays null.
        if (logins.next())
            account.lastLogin = logins.value(0).toDateTime();
        accounts.append(account);
    }
    return accounts;
}

UserAccount UserAccounts::user(int userId) const {
    Statement query(m_connection, userSql);
    query.bind(QStringLiteral("UserID"), userId);
    const RowSet row = query.open();
    if (row.isEmpty())
        throw Error(datatexts::accountGone(userId));
    return accountOf(row);
}

QList<LoginEntry> UserAccounts::recentLogins(int userId, int count) const {
    Statement query(m_connection, loginsOfUserSql);
    query.bind(QStringLiteral("UserID"), userId);
    Cursor logins = query.openCursor();
    QList<LoginEntry> entries;
    // The count is tested before the cursor moves, so no row past the limit is fetched, and a
    // count of zero or less gives an empty list.
    while (entries.size() < count && logins.next())
        entries.append({logins.value(0).toDateTime(), logins.value(1).toDateTime(),
                        logins.value(2).toString()});
    return entries;
}

// A missing user is simply not an administrator here, whereas user() throws for one.
bool UserAccounts::isActiveAdministrator(int userId) const {
    Statement query(m_connection, userSql);
    query.bind(QStringLiteral("UserID"), userId);
    const RowSet row = query.open();
    if (row.isEmpty())
        return false;
    const UserAccount account = accountOf(row);
    return account.active && account.isAdministrator();
}

void UserAccounts::changeOwnPassword(int userId, const QString& currentPassword,
                                     const QString& newPassword, const QString& repeatedPassword) {
    inTransaction(m_connection, [&] {
        Statement stored(m_connection, passwordSql);
        stored.bind(QStringLiteral("UserID"), userId);
        const RowSet row = stored.open();
        // A missing account gets the same refusal as a wrong password. This test precedes those on
        // the new password, so somebody who does not know the current one learns nothing else.
        if (row.isEmpty() ||
            !passwordMatches(row.field(QStringLiteral("Password")), currentPassword))
            throw AccountRefusal(datatexts::currentPasswordWrong);
        checkNewPassword(newPassword, repeatedPassword);
        // Comparing the typed texts is enough, since currentPassword has just matched the stored
        // value. Two hashes could not be compared this way because each carries its own salt.
        if (newPassword == currentPassword)
            throw AccountRefusal(datatexts::passwordUnchanged);
        storePassword(userId, newPassword);
    });
}

void UserAccounts::changeOwnNames(int userId, const QString& firstname, const QString& lastname,
                                  const QString& initials) {
    // Checked before the transaction starts, so a refused name never touches the database.
    checkNames(firstname, lastname, initials);
    inTransaction(m_connection, [&] {
        Statement update(m_connection, setNamesSql);
        update.bind(QStringLiteral("Firstname"), firstname);
        update.bind(QStringLiteral("Lastname"), lastname);
        update.bind(QStringLiteral("Initials"), initials);
        update.bind(QStringLiteral("UserID"), userId);
        // Zero updated rows means that the UserID no longer exists.
        if (update.execute() != 1)
            throw Error(datatexts::accountGone(userId));
    });
}

// Checks the typed values first, then opens the transaction for the administrator check, the
// search for a taken name and the insert. The new key is carried out of the lambda through userId,
// which it captures by reference.
int UserAccounts::addUser(int actingUserId, const NewAccount& account) {
    checkUsername(account.username);
    checkNames(account.firstname, account.lastname, account.initials);
    checkNewPassword(account.password, account.repeatedPassword);
    int userId = 0;
    inTransaction(m_connection, [&] {
        requireAdministrator(actingUserId);
        Statement names(m_connection, userNamesSql);
        Cursor stored = names.openCursor();
        while (stored.next()) {
            // "Ann" and "ANN" compare as 0, so either one blocks the other.
            if (stored.value(0).toString().compare(account.username, Qt::CaseInsensitive) == 0)
                throw AccountRefusal(datatexts::userNameTaken(account.username));
        }
        Statement insert(m_connection, addUserSql);
        insert.bind(QStringLiteral("UserRoleID"),
                    account.administrator ? administratorRoleId : userRoleId);
        insert.bind(QStringLiteral("UserRoleCode"),
                    account.administrator ? administratorRole : userRole);
        insert.bind(QStringLiteral("Firstname"), account.firstname);
        insert.bind(QStringLiteral("Lastname"), account.lastname);
        insert.bind(QStringLiteral("Initials"), account.initials);
        insert.bind(QStringLiteral("Username"), account.username);
        insert.bind(QStringLiteral("Password"), PasswordHash::hash(account.password));
        userId = static_cast<int>(insert.insertReturningKey(QStringLiteral("UserID")));
    });
    return userId;
}

void UserAccounts::setActive(int actingUserId, int userId, bool active) {
    inTransaction(m_connection, [&] {
        requireAdministrator(actingUserId);
        // Only deactivating can use up the last administrator, so activating skips the check. It
        // runs in the same transaction as the update, which keeps the rows it locks held until the
        // commit.
        if (!active)
            requireAnotherActiveAdministrator(userId, datatexts::deactivated);
        Statement update(m_connection, setActiveSql);
        update.bind(QStringLiteral("Active"), active);
        update.bind(QStringLiteral("UserID"), userId);
        if (update.execute() != 1)
            throw Error(datatexts::accountGone(userId));
    });
}

void UserAccounts::setAdministrator(int actingUserId, int userId, bool administrator) {
    inTransaction(m_connection, [&] {
        requireAdministrator(actingUserId);
        // Granting the role cannot reduce the number of administrators; only taking it away needs
        // the check.
        if (!administrator)
            requireAnotherActiveAdministrator(userId, datatexts::deprivedOfAdministratorRole);
        Statement update(m_connection, setRoleSql);
        update.bind(QStringLiteral("UserRoleID"), administrator ? administratorRoleId : userRoleId);
        update.bind(QStringLiteral("UserRoleCode"), administrator ? administratorRole : userRole);
        update.bind(QStringLiteral("UserID"), userId);
        if (update.execute() != 1)
            throw Error(datatexts::accountGone(userId));
    });
}

// Unlike changeOwnPassword, this asks for no current password; the acting user's stored role takes
// its place. Setting the same password again is not refused.
void UserAccounts::resetPassword(int actingUserId, int userId, const QString& newPassword,
                                 const QString& repeatedPassword) {
    checkNewPassword(newPassword, repeatedPassword);
    inTransaction(m_connection, [&] {
        requireAdministrator(actingUserId);
        storePassword(userId, newPassword);
    });
}

void UserAccounts::setPasswordOf(const QString& username, const QString& newPassword,
                                 const QString& repeatedPassword) {
    checkNewPassword(newPassword, repeatedPassword);
    inTransaction(m_connection, [&] {
        Statement query(m_connection, usersOfNameSql);
        query.bind(QStringLiteral("Username"), username);
        const RowSet rows = query.open();
        if (rows.isEmpty())
            throw AccountRefusal(datatexts::noSuchUser(username));
        // With several rows of that name it would be unclear whose password to set, so nothing is
        // changed and the refusal gives their number.
        if (rows.recordCount() > 1)
            throw AccountRefusal(datatexts::usersShareName(rows.recordCount(), username));
        storePassword(rows.field(QStringLiteral("UserID")).toInt(), newPassword);
    });
}

// Call this inside the transaction and before any write, as the callers here do, so that the
// decision rests on the stored row and not on what a window last showed.
void UserAccounts::requireAdministrator(int actingUserId) const {
    if (!isActiveAdministrator(actingUserId))
        throw AccountRefusal(datatexts::administratorsOnly);
}

// Must run inside the caller's transaction, before its update. With users 1 and 2 as the active
// administrators, demoting 2 finds 1 and passes; demoting 1 afterwards finds no other row and is
// refused. The lock comes before both reads, so they see the state that the update will act on.
void UserAccounts::requireAnotherActiveAdministrator(int userId, const QString& why) const {
    m_connection.execute(lockAdministratorsSql);
    if (!isActiveAdministrator(userId))
        return; // not an active administrator: losing it leaves the others
    Statement others(m_connection, otherActiveAdministratorsSql);
    others.bind(QStringLiteral("UserID"), userId);
    if (others.open().isEmpty())
        throw AccountRefusal(datatexts::lastAdministrator(user(userId).username, why));
}

// Hashes and writes without checking length or repetition, so callers run checkNewPassword first.
// It opens no transaction of its own and relies on theirs; its error for a missing account rolls
// that back.
void UserAccounts::storePassword(int userId, const QString& newPassword) {
    Statement update(m_connection, setPasswordSql);
    update.bind(QStringLiteral("Password"), PasswordHash::hash(newPassword));
    update.bind(QStringLiteral("UserID"), userId);
    if (update.execute() != 1)
        throw Error(datatexts::accountGone(userId));
}

} // namespace fl

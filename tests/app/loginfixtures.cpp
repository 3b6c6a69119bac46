/*
 * Supplies the login tests with database rows, files and a clean process state.
 * ProcessRecordsGuard brackets a test's use of the global records, while the free functions write
 * users and logins through the given connection and read them back in key order. A typical test
 * stores a user with addUser and hashOf, writes a connection file, runs the program, then compares
 * storedLogins before and after.
 */
#include "loginfixtures.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/passwordhash.h"
#include "data/statement.h"

#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace fl::test {

// The initializers copy the globals before the body resets them, so the destructor brings back the
// state from before the guard. AppInfo is saved but not reset here.
ProcessRecordsGuard::ProcessRecordsGuard()
    : m_appInfo(AppInfo)
    , m_session(Session)
    , m_debug(Debug) {
    Session.ResetSession();
    Debug = TDebug{};
}

ProcessRecordsGuard::~ProcessRecordsGuard() {
    AppInfo = m_appInfo;
    Session = m_session;
    Debug = m_debug;
}

// The password goes in as given, without hashing; a test that wants a hashed one passes the result
// of hashOf.
int addUser(Connection& connection, const UserRow& row) {
    Statement insert(connection,
                     QStringLiteral("INSERT INTO Users (UserRoleID, UserRoleCode, Firstname, "
                                    "Lastname, Initials, Username, Password, Active) VALUES "
                                    "(:UserRoleID, :UserRoleCode, :Firstname, :Lastname, "
                                    ":Initials, :Username, :Password, :Active)"));
    insert.bind(QStringLiteral("UserRoleID"), row.roleId);
    insert.bind(QStringLiteral("UserRoleCode"), row.roleCode);
    insert.bind(QStringLiteral("Firstname"), row.firstname);
    insert.bind(QStringLiteral("Lastname"), row.lastname);
    insert.bind(QStringLiteral("Initials"), row.initials);
    insert.bind(QStringLiteral("Username"), row.username);
    insert.bind(QStringLiteral("Password"), row.password);
    insert.bind(QStringLiteral("Active"), row.active);
    return static_cast<int>(insert.insertReturningKey(QStringLiteral("UserID")));
}

QString hashOf(const QString& password) {
    // The cache lives as long as the process and has no lock, so calls must come from one thread
    // at a time.
    static QHash<QString, QString> made;
    auto found = made.constFind(password);
    if (found != made.constEnd())
        return *found;
    return *made.insert(password, PasswordHash::hash(password));
}

QList<LoginRow> storedLogins(Connection& connection) {
    RowSet rows = Statement(connection, QStringLiteral("SELECT LoginID, UserID, TimeStart, "
                                                       "TimeEnd, Version FROM Logins ORDER BY "
                                                       "LoginID"))
                      .open();
    QList<LoginRow> logins;
    for (rows.first(); !rows.eof(); rows.next()) {
        LoginRow row;
        row.loginId = rows.field(QStringLiteral("LoginID")).variant().toInt();
        row.userId = rows.field(QStringLiteral("UserID")).variant().toInt();
        row.timeStart = rows.field(QStringLiteral("TimeStart")).toDateTime();
        // TimeEnd stays a variant so that a test can tell a null, meaning a login still open, from
        // a stored time.
        row.timeEnd = rows.field(QStringLiteral("TimeEnd")).variant();
        row.version = rows.field(QStringLiteral("Version")).variant().toString();
        logins.append(row);
    }
    return logins;
}

void addLoginRowZero(Connection& connection) {
    QSqlQuery insert(connection.database());
    // exec reports failure only by its return value, so the error is thrown by hand. TimeEnd is
    // not given, which leaves the login open.
    if (!insert.exec(QStringLiteral("INSERT INTO Logins (LoginID, UserID, TimeStart) VALUES "
                                    "(0, 1, '2024-01-01 10:00:00.000')")))
        throw DbError(insert.lastError().text());
}

QVariantList storedUsers(Connection& connection, const QString& column) {
    // A column name cannot be a bound parameter, so it is pasted into the statement; pass only
    // fixed names from the test's own code.
    RowSet rows =
        Statement(connection, QStringLiteral("SELECT %1 FROM Users ORDER BY UserID").arg(column))
            .open();
    QVariantList values;
    for (rows.first(); !rows.eof(); rows.next())
        values.append(rows.field(0).variant());
    return values;
}

QByteArray connectionFileFor(const QString& connectionString) {
    QString text = connectionString;
    // For example, "Provider=SQLite;Data Source=a.db" becomes the lines Provider=SQLite and
    // Data^Source=a.db. Spaces inside values change as well.
    text.replace(QLatin1Char(' '), QLatin1Char('^'));
    text.replace(QLatin1Char(';'), QLatin1Char('\n'));
    return "[HalvornIrrigation]\n" + text.toUtf8() + "\n";
}

void writeTextFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    // An existing file is replaced, which lets a test write the same connection file again. A
    // short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        throw Error(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}

} // namespace fl::test

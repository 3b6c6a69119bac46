#pragma once

// Shared pieces of the login and connection-module tests: a guard that gives
// the process-wide records back, users written straight into a test
// database, and the stored Logins rows read back.

#include "core/tappinfo.h"
#include "core/tdebug.h"
#include "core/tsession.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace fl {
class Connection;
}

namespace fl::test {

/// Saves AppInfo, Session and Debug and puts them back when it goes; a new
/// guard starts from a reset session and login settings with both switches
/// off, so that no test depends on another's leftovers.
class ProcessRecordsGuard {
public:
    ProcessRecordsGuard();
    ~ProcessRecordsGuard();
    ProcessRecordsGuard(const ProcessRecordsGuard&) = delete;
    ProcessRecordsGuard& operator=(const ProcessRecordsGuard&) = delete;

private:
    TAppInfo m_appInfo;
    TSession m_session;
    TDebug m_debug;
};

/// A Users row as a test writes it.
struct UserRow {
    QString username;
    QVariant password; ///< stored as it is: a hash, plain text or null
    bool active = true;
    QString roleCode = QStringLiteral("USER");
    QVariant roleId = 2;
    QString firstname = QStringLiteral("Ida");
    QString lastname = QStringLiteral("Halvorsen");
    QString initials = QStringLiteral("IH");
};

/// Inserts the row with parameters; returns its UserID.
int addUser(Connection& connection, const UserRow& row);

/// The PasswordHash of a password, made once per process and password (a
/// hash takes a noticeable moment).
QString hashOf(const QString& password);

/// A Logins row as stored.
struct LoginRow {
    int loginId = 0;
    int userId = 0;
    QDateTime timeStart;
    QVariant timeEnd;
    QString version;
};

/// Every Logins row in LoginID order.
QList<LoginRow> storedLogins(Connection& connection);

/// Stores an open Logins row with LoginID 0: the row a logout without an
/// open login record would find if it ran its statement. Written past the
/// engine layer, which keeps auto-numbers of 1 and above.
void addLoginRowZero(Connection& connection);

/// The stored Users values of one column, in UserID order.
QVariantList storedUsers(Connection& connection, const QString& column);

/// A connection file (header and one element a line, spaces as "^") for
/// the connection string of a test database.
QByteArray connectionFileFor(const QString& connectionString);

/// Writes text into a new file at path (Error when it cannot).
void writeTextFile(const QString& path, const QByteArray& text);

} // namespace fl::test

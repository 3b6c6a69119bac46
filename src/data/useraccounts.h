#pragma once

#include "core/error.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace fl {

class Connection;

/// An account change the rules do not allow (a wrong current password, a
/// password too short, a user name taken, the last active administrator
/// demoted). message() says why, for the user; nothing was stored.
class AccountRefusal : public Error {
public:
    using Error::Error;
};

/// One Users row as the accounts page shows it, with the start of its last
/// login (null when it never logged in).
struct UserAccount {
    int userId = 0;
    QString username;
    QString firstname;
    QString lastname;
    QString initials;
    QString roleCode; ///< "ADMIN" for an administrator
    bool active = false;
    QDateTime lastLogin;

    bool isAdministrator() const;
};

/// One Logins row: when it started and ended (null while it is open) and
/// the program version that wrote it.
struct LoginEntry {
    QDateTime timeStart;
    QDateTime timeEnd;
    QString version;
};

/// What an administrator gives for a new account.
struct NewAccount {
    QString username;
    QString password;
    QString repeatedPassword;
    bool administrator = false;
    QString firstname{};
    QString lastname{};
    QString initials{};
};

/// The user accounts of the Users table and the login history of Logins:
/// reading them, and every change the accounts page and the furrowline-db
/// tool make.
///
/// Every change runs in one transaction of its own on the connection (none
/// may be open already) and either stores all of it or nothing. A rule the
/// change breaks is an AccountRefusal; a database failure a DbError.
/// Passwords are checked, hashed (PasswordHash, argon2id) and only the hash
/// is written; no password text reaches a statement, a message or a log.
///
/// The administrator changes take the acting user's UserID and refuse unless
/// that user is, as stored now, an active administrator: the page hides what
/// a user may not do, and this is the check behind it. The last active
/// administrator can neither be deactivated nor lose the role, so that
/// someone can always manage the accounts; the check locks the
/// administrators' rows first, so two administrators demoting each other at
/// the same time cannot both succeed.
class UserAccounts {
public:
    static constexpr int minimumPasswordLength = 8;
    static inline const QString administratorRole = QStringLiteral("ADMIN");
    static inline const QString userRole = QStringLiteral("USER");
    /// The UserRoleID stored with each role code.
    static constexpr int administratorRoleId = 1;
    static constexpr int userRoleId = 2;

    explicit UserAccounts(Connection& connection);

    /// Every user in user name order (then UserID), with the last login.
    QList<UserAccount> users() const;
    /// The user of a UserID; an Error when there is none.
    UserAccount user(int userId) const;
    /// The user's latest logins, newest first, at most count.
    QList<LoginEntry> recentLogins(int userId, int count = 10) const;
    /// Who was logged in at a moment, by the login records (a login that had
    /// begun and not yet ended then), other than the login exceptLoginId:
    /// "Firstname Lastname (Username)" each, once, in user name order. Empty
    /// when the records know nobody.
    QStringList loggedInAt(const QDateTime& moment, int exceptLoginId) const;
    /// Whether the stored user is an administrator and active.
    bool isActiveAdministrator(int userId) const;

    /// Changes a user's own password: the current one must verify, the new
    /// one be typed twice alike, have at least minimumPasswordLength
    /// characters and differ from the current one.
    void changeOwnPassword(int userId, const QString& currentPassword, const QString& newPassword,
                           const QString& repeatedPassword);
    /// Changes a user's own first name, last name and initials.
    void changeOwnNames(int userId, const QString& firstname, const QString& lastname,
                        const QString& initials);

    /// Adds a user (active); returns the new UserID. The user name must be
    /// new, also without regard to letter case.
    int addUser(int actingUserId, const NewAccount& account);
    void setActive(int actingUserId, int userId, bool active);
    void setAdministrator(int actingUserId, int userId, bool administrator);
    /// Gives a user a new password (typed twice alike, long enough).
    void resetPassword(int actingUserId, int userId, const QString& newPassword,
                       const QString& repeatedPassword);

    /// Sets the password of the one user with this user name, without any
    /// other check: for an administrator locked out, from a terminal that
    /// can reach the database anyway (furrowline-db passwd).
    void setPasswordOf(const QString& username, const QString& newPassword,
                       const QString& repeatedPassword);

    /// The refusal texts, for the windows and tools that show them.
    static QString passwordRuleText();

private:
    void requireAdministrator(int actingUserId) const;
    void requireAnotherActiveAdministrator(int userId, const QString& why) const;
    void storePassword(int userId, const QString& newPassword);

    Connection& m_connection;
};

} // namespace fl

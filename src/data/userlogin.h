#pragma once

#include <QString>

#include <functional>

namespace fl {

class Connection;
class DataSet;
class Messages;

/// What CheckLogin answers: success, or the reason it failed.
struct LoginCheck {
    bool succeeded = false;
    /// "Username/Password not found." or "Username is not active."; empty on
    /// success.
    QString errorText;
    /// On success: the password entered is still the default one from the
    /// settings (Debug.DefaultAdminPassword), which must be changed before
    /// the program opens.
    bool defaultPassword = false;
};

/// The login against the Users table and the record of it in Logins, for the
/// session's user (Session.User). Every statement runs on the connection it
/// is given; user names and passwords travel as parameters, never as SQL
/// text. A database error in a statement is not caught here.
///
/// Passwords are kept as argon2id hashes (PasswordHash). A row that still
/// holds its password as plain text logs its user in once with that text,
/// and the password is replaced by its hash at that login.
class UserLogin {
public:
    /// How a stored hash is verified against an entered password
    /// (PasswordHash::verify); tests put a recorder in its place.
    using PasswordVerifier = std::function<bool(const QString& hash, const QString& password)>;

    UserLogin(Connection& connection, Messages& messages);
    UserLogin(Connection& connection, Messages& messages, PasswordVerifier verifier);

    /// Checks an entered user name and password and, on success, fills
    /// Session.User and records the login.
    ///
    /// 1. The Users rows of that user name (the name compared as the engine
    ///    compares text: letter case counts), in UserID order: the first
    ///    whose Password verifies counts. None: "Username/Password not
    ///    found."; that row not Active: "Username is not active." (answered
    ///    only after the password verified, so that it tells nothing to
    ///    someone without the password). A name without any hash to verify
    ///    (unknown, or only plain-text or null passwords) verifies the entered
    ///    password against PasswordHash::dummyHash(), so that every failed
    ///    name costs the same work as a wrong password.
    /// 2. If that failed and the entries are the default administrator
    ///    credentials (Debug.matchesDefaultAdmin) while the database holds no
    ///    administrator (UserRoleCode "ADMIN"), a Users row "Default" is
    ///    added with the settings' user name and the hash of their password,
    ///    an information box tells the user so, and the check succeeds.
    /// 3. On success Session.User is cleared and filled from the row, and a
    ///    Logins row is added (UserID, TimeStart := Connection::now(),
    ///    Version := AppInfo.Version); Session.User.LoginID is its key.
    LoginCheck CheckLogin(const QString& userName, const QString& password);

    /// Closes the open login record: if Session.User.LoginID > 0, its TimeEnd
    /// becomes the current time and Session.User is cleared. Does nothing
    /// without one.
    void Logout();

    Connection& connection() const { return m_connection; }

    /// Whether a CheckLogin of this object added the default administrator
    /// (and told the user so): the program then opens on the users page.
    bool defaultAccountCreated() const { return m_defaultAccountCreated; }

    /// Whether a CheckLogin of this object failed with a database error
    /// (thrown on to the caller): a login ended after one ended in failure.
    bool databaseFailed() const { return m_databaseFailed; }

private:
    LoginCheck checkLogin(const QString& userName, const QString& password);
    bool passwordMatches(const QString& stored, const QString& entered);
    bool locateMatchingRow(DataSet& users, const QString& password);
    bool createDefaultAdministrator();
    void recordLogin();
    void recordLoginOrClearUser();

    Connection& m_connection;
    Messages& m_messages;
    PasswordVerifier m_verify;
    bool m_defaultAccountCreated = false;
    bool m_databaseFailed = false;
};

} // namespace fl

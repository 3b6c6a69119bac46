#pragma once

#include "data/connection.h"
#include "data/userlogin.h"

#include <QObject>
#include <QString>

namespace fl {

class LoginRunner;
class Messages;
class SplashSink;

/// The connection module: the one database connection con1 of the program,
/// the connection file that describes it, and the login that follows.
///
/// Creating the module is the start of the program's session:
///
/// 1. Session's DatabaseInUse, Connected, LoggedIn and SessionValid become
///    false, then DatabaseInUse true.
/// 2. Connected := ConnectDatabase().
/// 3. If connected, the login runs (LoginRunner::showLogin) and sets
///    LoggedIn.
/// 4. SessionValid := LoggedIn and DatabaseInUse.
/// 5. If the session is not valid the module asks for the process to end
///    (endRequested()); the start-up then creates nothing further.
///
/// Releasing it is the end: the splash window is released, then an open
/// login record gets its end time (UserLogin::Logout) while con1 is still
/// open. The connection stays open from its start to its release.
///
/// The splash window and the login window are reached through SplashSink
/// and LoginRunner, which the caller keeps alive as long as the module.
class TdmCustomNav : public QObject {
    Q_OBJECT

public:
    /// executablePath: the program whose connection file is read (the file
    /// beside it, named by connectionFilePath()). splash may be null (no
    /// splash window). Runs the start described above.
    TdmCustomNav(const QString& executablePath, SplashSink* splash, LoginRunner& loginRunner,
                 Messages& messages, QObject* parent = nullptr);
    /// The end described above. A database error while recording the logout
    /// is written to the warning log; the process is ending.
    ~TdmCustomNav() override;

    /// Builds the connection string from the connection file and opens con1,
    /// showing each step on the splash window. Returns true when the
    /// connection is open. Every failure is reported here in an error box
    /// and leaves con1 closed:
    ///
    /// - no file: "Database connection file not found. " + the full path in
    ///   double quotes + ".";
    /// - a file that cannot be read or a connection the engine refuses:
    ///   "Error connecting to database: " + two line breaks + the error's
    ///   text with a line break after every "]".
    ///
    /// Sets Session.DataSource and Session.DatabaseName from the file (spaces
    /// as "_") once it has been read.
    bool ConnectDatabase();

    /// The program's one database connection.
    Connection& con1() { return m_connection; }
    /// The login on con1 (CheckLogin, Logout).
    UserLogin& login() { return m_login; }

    /// The connection string read from the connection file; empty before.
    const QString& connectionString() const { return m_connectionString; }
    /// The connection file this module reads.
    const QString& connectionFilePath() const { return m_connectionFilePath; }

    /// True when the start left the session invalid: the process should end
    /// without the main window.
    bool endRequested() const { return m_endRequested; }

private:
    void showSplashInfo(const QString& text);

    QString m_connectionFilePath;
    SplashSink* m_splash;
    Messages& m_messages;
    Connection m_connection;
    UserLogin m_login;
    QString m_connectionString;
    bool m_endRequested = false;
};

} // namespace fl

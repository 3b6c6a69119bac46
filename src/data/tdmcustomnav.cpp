/*
 * Starts and ends the program's session around one database connection. The constructor connects,
 * runs the login only if that worked, and leaves the outcome in the global Session and in
 * m_endRequested; it reports a failed connection through Messages instead of throwing. The
 * destructor releases the splash window and then records the logout while the connection member
 * still exists.
 */
#include "data/tdmcustomnav.h"

#include "core/error.h"
#include "core/messages.h"
#include "core/tsession.h"
#include "data/connectionfile.h"
#include "data/datatexts.h"
#include "data/loginrunner.h"
#include "data/splashsink.h"

#include <QFileInfo>
#include <QtDebug>

namespace fl {

namespace {

// A driver message names its sources in brackets ("[engine][driver] text"):
// each bracketed prefix goes on a line of its own.
QString connectionErrorText(const QString& error) {
    QString text = error;
    // "[a][b] text" becomes "[a]", "[b]" and " text" on three lines.
    text.replace(QLatin1Char(']'), QStringLiteral("]\n"));
    return datatexts::errorConnecting.text() + text;
}

} // namespace

TdmCustomNav::TdmCustomNav(const QString& executablePath, SplashSink* splash,
                           LoginRunner& loginRunner, Messages& messages, QObject* parent)
    : QObject(parent)
    , m_connectionFilePath(fl::connectionFilePath(executablePath))
    , m_splash(splash)
    , m_messages(messages)
    , m_login(m_connection, messages) {
    // m_login is built on m_connection, so the connection must stay declared before it in the
    // class.
    Session.DatabaseInUse = false;
    Session.Connected = false;
    Session.LoggedIn = false;
    Session.SessionValid = false;
    Session.DatabaseInUse = true;

    Session.Connected = ConnectDatabase();
    if (Session.Connected)
        Session.LoggedIn = loginRunner.showLogin(m_login);
    Session.SessionValid = Session.LoggedIn && Session.DatabaseInUse;
    m_endRequested = !Session.SessionValid;
}

TdmCustomNav::~TdmCustomNav() {
    if (m_splash) {
        m_splash->releaseSplash();
        m_splash = nullptr;
    }
    // A session whose server went is still asked to record the logout: the
    // attempt fails at once with the lost connection's text, which is only
    // logged, and the process goes on to its end.
    if (Session.User.LoginID > 0 && (m_connection.isOpen() || m_connection.isLost())) {
        // An exception leaving a destructor would end the process at once, so it must be caught
        // here.
        try {
            m_login.Logout();
        } catch (const std::exception& e) {
            qWarning().noquote() << "The end of the login could not be recorded:" << messageOf(e);
        }
    }
}

bool TdmCustomNav::ConnectDatabase() {
    showSplashInfo(datatexts::getDatabaseInformation);
    m_connection.close();
    // Cleared before the file is looked for, so a missing file leaves no earlier connection string
    // on the closed connection.
    m_connection.setConnectionString(QString());

    showSplashInfo(datatexts::locateConnectionFile);
    if (!QFileInfo::exists(m_connectionFilePath)) {
        m_messages.error(datatexts::connectionFileNotFound(m_connectionFilePath));
        return false;
    }

    try {
        const ConnectionFile file = ConnectionFile::read(m_connectionFilePath);
        m_connectionString = file.connectionString();
        // Set before opening because the splash text below shows them; they keep these values even
        // if the open fails.
        Session.DataSource = file.dataSource();
        Session.DatabaseName = file.databaseName();

        showSplashInfo(datatexts::connectingTo(Session.DatabaseName, Session.DataSource));
        m_connection.close();
        m_connection.setConnectionString(m_connectionString,
                                         QFileInfo(m_connectionFilePath).absolutePath());
        m_connection.open();
    } catch (const std::exception& e) {
        // Closed before the error box is shown, so the connection is no longer in use while the
        // message is up.
        m_connection.close();
        m_messages.error(connectionErrorText(messageOf(e)));
        return false;
    }

    showSplashInfo(datatexts::connected);
    return true;
}

void TdmCustomNav::showSplashInfo(const QString& text) {
    if (m_splash)
        m_splash->showSplashInfo(text);
}

} // namespace fl

/*
 * Passes start-up steps and the login on to the splash window while it exists, and runs a login
 * window of its own once it is gone.
 */
#include "app/splashlink.h"

#include "app/tfrmnavlogin.h"
#include "app/tfrmnavsplash.h"
#include "core/tsession.h"

namespace fl {

SplashLink::SplashLink(TfrmNavSplash* splash, Messages& messages)
    : m_splash(splash)
    , m_messages(messages) {}

SplashLink::~SplashLink() {
    releaseSplash();
}

void SplashLink::showSplashInfo(const QString& text) {
    if (m_splash)
        m_splash->ShowSplashInfo(text);
}

void SplashLink::releaseSplash() {
    if (!m_splash)
        return;
    TfrmNavSplash* splash = m_splash;
    // Cleared before the close, so a call that arrives during it finds no splash window.
    m_splash = nullptr;
    splash->close();
    delete splash;
}

bool SplashLink::showLogin(UserLogin& login) {
    if (m_splash)
        return m_splash->ShowLogin(login, m_messages);
    TfrmNavLogin window(login, m_messages);
    Session.LoggedIn = window.exec() == QDialog::Accepted;
    return Session.LoggedIn;
}

} // namespace fl

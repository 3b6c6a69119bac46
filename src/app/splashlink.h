#pragma once

#include "data/loginrunner.h"
#include "data/splashsink.h"

#include <QPointer>

namespace fl {

class Messages;
class TfrmNavSplash;

/// The splash window behind the connection module's two interfaces: start-up
/// steps go to TfrmNavSplash::ShowSplashInfo, the login runs with
/// TfrmNavSplash::ShowLogin.
///
/// The link owns the splash window (created with new, without a parent):
/// releaseSplash() or the link's own end closes and deletes it, unless it
/// has gone already. Without a splash window the steps are dropped and the
/// login window is shown centred in its designed size.
class SplashLink : public SplashSink, public LoginRunner {
public:
    SplashLink(TfrmNavSplash* splash, Messages& messages);
    ~SplashLink() override;
    SplashLink(const SplashLink&) = delete;
    SplashLink& operator=(const SplashLink&) = delete;

    void showSplashInfo(const QString& text) override;
    void releaseSplash() override;
    bool showLogin(UserLogin& login) override;

    /// The splash window; null once released.
    TfrmNavSplash* splash() const { return m_splash; }

private:
    QPointer<TfrmNavSplash> m_splash;
    Messages& m_messages;
};

} // namespace fl

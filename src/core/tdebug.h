#pragma once

#include <QString>

namespace fl {

/// The login settings. A new record has both switches off and every text
/// empty; start-up applies the start-up settings (StartupSettings).
///
/// - AutoFillLogin: the login window starts filled with LoginUserName and
///   LoginPassword; with AutoSubmitLogin as well it tries them once, half a
///   second after it shows.
/// - DefaultAdminUserName / DefaultAdminPassword: the credentials that create
///   the first administrator while the database has none; see
///   matchesDefaultAdmin().
struct TDebug {
    bool AutoFillLogin = false;
    bool AutoSubmitLogin = false;
    QString LoginUserName;
    QString LoginPassword;
    QString DefaultAdminUserName;
    QString DefaultAdminPassword;

    /// Whether an entered user name and password are the default
    /// administrator credentials, both compared without regard to letter
    /// case. Never true while DefaultAdminUserName is empty, so that clearing
    /// the setting turns the default administrator off.
    bool matchesDefaultAdmin(const QString& userName, const QString& password) const;
};

/// The process-wide login settings.
extern TDebug Debug;

} // namespace fl

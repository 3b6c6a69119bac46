#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::startuptexts {

// The start-up windows' own texts, character for character, translatable
// under the context "Startup" (see ModuleText); lupdate finds them by that
// literal context.

inline constexpr char context[] = "Startup";

/// The program's name on its windows, and what failed when start-up fails.
inline constexpr ModuleText applicationTitle{context,
                                             QT_TRANSLATE_NOOP("Startup", "Halvorn Irrigation")};

/// Where a start-up settings problem is logged.
inline constexpr ModuleText startupSettings{context,
                                            QT_TRANSLATE_NOOP("Startup", "Start-up settings")};

// The splash window.
inline QString version(const QString& version) {
    return QCoreApplication::translate("Startup", "Version: %1").arg(version);
}

// The login window.
inline constexpr ModuleText pleaseLogin{context, QT_TRANSLATE_NOOP("Startup", "Please Login :")};
inline constexpr ModuleText userName{context, QT_TRANSLATE_NOOP("Startup", "Username")};
inline constexpr ModuleText password{context, QT_TRANSLATE_NOOP("Startup", "Password")};
inline constexpr ModuleText login{context, QT_TRANSLATE_NOOP("Startup", "Login")};
inline constexpr ModuleText cancel{context, QT_TRANSLATE_NOOP("Startup", "Cancel")};
/// The error box of a refused login, with the reason.
inline QString loginFailed(const QString& reason) {
    return QCoreApplication::translate("Startup",
                                       "Your attempt to login failed. Please Try again.\n\nError: "
                                       "%1")
        .arg(reason);
}

// The new password the login asks for while an account's password is still
// the default one from the settings.
inline constexpr ModuleText chooseNewPassword{
    context, QT_TRANSLATE_NOOP("Startup", "Please choose a new password :")};
inline constexpr ModuleText newPassword{context, QT_TRANSLATE_NOOP("Startup", "New")};
inline constexpr ModuleText repeatPassword{context, QT_TRANSLATE_NOOP("Startup", "Repeat")};
inline constexpr ModuleText ok{context, QT_TRANSLATE_NOOP("Startup", "OK")};
inline constexpr ModuleText defaultPasswordNote{
    context, QT_TRANSLATE_NOOP("Startup", "Your password is still the default one.")};
inline QString newPasswordRule(int minimumLength) {
    return QCoreApplication::translate("Startup", "at least %1 characters").arg(minimumLength);
}
/// An automatic login that meets an account with the default password: nobody
/// is there to choose a new one, so the program ends.
inline QString defaultPasswordNotAutomatic(const QString& userName) {
    return QCoreApplication::translate(
               "Startup",
               "The password of \"%1\" is still the default one from the settings and must be "
               "changed before the program opens.\n\nLog in by hand (without AutoSubmitLogin) and "
               "choose a new password, or set one with \"furrowline-db passwd\".")
        .arg(userName);
}

} // namespace fl::startuptexts

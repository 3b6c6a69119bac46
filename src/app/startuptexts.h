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

} // namespace fl::startuptexts

#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::sharedwindowtexts {

// The shared windows' own texts, character for character, translatable
// under the context "SharedWindows" (see ModuleText); lupdate finds them by
// that literal context.

inline constexpr char context[] = "SharedWindows";

// The progress window.
inline constexpr ModuleText progressTitle{context, QT_TRANSLATE_NOOP("SharedWindows", "Progress")};
inline constexpr ModuleText progressPreparing{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Preparing .....")};

// The error report window.
inline constexpr ModuleText copyToClipboard{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Copy to clipboard")};
inline constexpr ModuleText ok{context, QT_TRANSLATE_NOOP("SharedWindows", "OK")};
inline constexpr ModuleText details{context, QT_TRANSLATE_NOOP("SharedWindows", "Details:")};
inline QString addedToLogFile(const QString& path) {
    return QCoreApplication::translate("SharedWindows", "This report was added to the log file %1")
        .arg(path);
}

} // namespace fl::sharedwindowtexts

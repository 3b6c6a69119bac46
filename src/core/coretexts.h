#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::coretexts {

// The core's user-visible texts (box captions, the error report, the
// start-up settings' problems), character for character, translatable under
// the context "Core" (see ModuleText); lupdate finds them by that literal
// context.

inline constexpr char context[] = "Core";

// Captions of the boxes. "Information" and "Question" are the system's own;
// the others follow the usual desktop conventions.
inline constexpr ModuleText noticeTitle{context, QT_TRANSLATE_NOOP("Core", "Halvorn Irrigation")};
inline constexpr ModuleText informationTitle{context, QT_TRANSLATE_NOOP("Core", "Information")};
inline constexpr ModuleText questionTitle{context, QT_TRANSLATE_NOOP("Core", "Question")};
inline constexpr ModuleText confirmTitle{context, QT_TRANSLATE_NOOP("Core", "Confirm")};
inline constexpr ModuleText errorTitle{context, QT_TRANSLATE_NOOP("Core", "Error")};

// The error report.
inline constexpr ModuleText databaseEngineError{context,
                                                QT_TRANSLATE_NOOP("Core", "Database engine error")};
inline constexpr ModuleText errorKind{context, QT_TRANSLATE_NOOP("Core", "Error")};
inline constexpr ModuleText unknownError{context, QT_TRANSLATE_NOOP("Core", "Unknown error")};
inline constexpr ModuleText unknownKind{context, QT_TRANSLATE_NOOP("Core", "Unknown")};

// The start-up settings' problems.
inline QString neitherTrueNorFalse(const QString& key, const QString& file, const QString& value,
                                   const QString& used) {
    return QCoreApplication::translate(
               "Core", "The setting %1 in \"%2\" is \"%3\", which is neither true nor false; %4 "
                       "is used.")
        .arg(key, file, value, used);
}
inline QString settingUnreadable(const QString& key, const QString& file) {
    return QCoreApplication::translate(
               "Core", "The setting %1 in \"%2\" cannot be read; the default is used.")
        .arg(key, file);
}
inline QString settingsFileUnreadable(const QString& file, const QString& reason) {
    return QCoreApplication::translate(
               "Core", "The settings file \"%1\" cannot be read: %2; the defaults are used.")
        .arg(file, reason);
}

// Why a small file of the program's own is refused (readSmallFile).
inline constexpr ModuleText notARegularFile{context,
                                            QT_TRANSLATE_NOOP("Core", "it is not a regular file")};
inline QString fileTooLarge(qint64 limit) {
    return QCoreApplication::translate("Core", "it is larger than %1 bytes").arg(limit);
}
inline QString holdsNulByte(qint64 offset) {
    return QCoreApplication::translate("Core", "it holds a NUL byte (at byte %1)").arg(offset + 1);
}

/// A display pattern the program does not know.
inline QString unsupportedPattern(const QString& pattern) {
    return QCoreApplication::translate("Core", "Unsupported display pattern \"%1\".").arg(pattern);
}

} // namespace fl::coretexts

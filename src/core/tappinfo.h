#pragma once

#include <QString>

namespace fl {

/// The texts that describe the running application. A new record holds the
/// placeholders below; start-up puts the file version into Version and then
/// applies the start-up settings (StartupSettings) to Name, Module and
/// Description. Title keeps its placeholder; no window shows it.
struct TAppInfo {
    QString Name = QStringLiteral("<Application name>");
    QString Module = QStringLiteral("<Module>");
    QString Version; ///< ReadFileVersion() of the executable; empty without one
    QString Description = QStringLiteral("<Description>");
    QString Title = QStringLiteral("<Title>");
};

/// The process-wide application texts.
extern TAppInfo AppInfo;

} // namespace fl

#pragma once

#include <QString>
#include <QStringList>

namespace fl {

/// Fills the process-wide records before anything else of the program runs:
///
/// 1. AppInfo gets its placeholder texts and Version := ReadFileVersion of the
///    executable; Session is reset; Debug gets a new record.
/// 2. The start-up settings beside the executable (StartupSettings) are
///    applied to AppInfo and Debug.
///
/// Returns the settings' problems() for the caller to show or log. Needs no
/// application object.
QStringList setUpProcessRecords(const QString& executablePath);

/// setUpProcessRecords for the running executable.
QStringList setUpProcessRecords();

} // namespace fl

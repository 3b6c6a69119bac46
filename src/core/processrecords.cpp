/*
 * Resets the process-wide AppInfo, Session and Debug records, then fills them from the
 * executable's version and the settings beside it. The reset must come before applyTo(), or it
 * would wipe out the settings just applied. Callers receive the problems the settings report.
 */
#include "core/processrecords.h"

#include "core/fileversion.h"
#include "core/startupsettings.h"
#include "core/tappinfo.h"
#include "core/tdebug.h"
#include "core/tsession.h"

namespace fl {

namespace {

QStringList setUp(const QString& executablePath, const QString& version) {
    AppInfo = TAppInfo{};
    AppInfo.Version = version;
    Session = TSession{};
    Debug = TDebug{};

    const StartupSettings settings =
        StartupSettings::load(StartupSettings::pathBeside(executablePath));
    settings.applyTo(AppInfo, Debug);
    return settings.problems();
}

} // namespace

QStringList setUpProcessRecords(const QString& executablePath) {
    return setUp(executablePath, ReadFileVersion(executablePath));
}

QStringList setUpProcessRecords() {
    return setUp(runningExecutablePath(), ReadFileVersion());
}

} // namespace fl

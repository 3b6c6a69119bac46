#pragma once

// The environment every test executable runs in, set before its application
// object is made: the offscreen platform unless one is set, the private
// runtime folder Qt expects where CI runs without a login session (rather
// than a warning on every start), and an empty configuration folder of the
// process's own, so that no test reads the settings the account running it
// keeps for itself (a planner's options, say) and none is left behind.

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fl::test {

inline void prepareTestEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray folder = "/tmp/furrowline-runtime-" + QByteArray::number(getuid());
        mkdir(folder.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", folder);
    }
    // A plain array: still there when the exit handler removes the folder.
    static char configHome[] = "/tmp/furrowline-test-config-XXXXXX";
    static const bool made = [] {
        if (!mkdtemp(configHome))
            return false;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(configHome, ignored);
        });
        return true;
    }();
    if (made)
        qputenv("XDG_CONFIG_HOME", configHome);
}

} // namespace fl::test

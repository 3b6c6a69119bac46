#pragma once

// The environment every test executable runs in, set before its application
// object is made: the offscreen platform unless one is set, and the private
// runtime folder Qt expects where CI runs without a login session (rather
// than a warning on every start).

#include <QByteArray>
#include <QtGlobal>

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
}

} // namespace fl::test

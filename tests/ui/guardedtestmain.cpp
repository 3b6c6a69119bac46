// The main() of the guard's tests: the program's own application object in
// place of the plain QApplication of the other test executables, because
// what it guards is the delivery of every event of the process.
#include "ui/shared/guardedapplication.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    // The same environment as tests/support/testmain.cpp gives the other
    // test executables: the offscreen platform, and a private runtime folder
    // where CI has no login session.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray folder = "/tmp/furrowline-runtime-" + QByteArray::number(getuid());
        mkdir(folder.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", folder);
    }
    fl::GuardedApplication app(argc, argv);
    fl::GuardedApplication::setApplicationName(QStringLiteral("furrowline-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The main() of the guard's tests: the program's own application object in
// place of the plain QApplication of the other test executables, because
// what it guards is the delivery of every event of the process.
#include "ui/guardedapplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    fl::GuardedApplication app(argc, argv);
    fl::GuardedApplication::setApplicationName(QStringLiteral("furrowline-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

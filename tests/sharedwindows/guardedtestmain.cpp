// The main() of the guard's tests: the program's own application object in
// place of the plain QApplication of the other test executables, because
// what it guards is the delivery of every event of the process.
#include "sharedwindows/guardedapplication.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The same environment as tests/support/testmain.cpp gives the other
    // test executables.
    fl::test::prepareTestEnvironment();
    fl::GuardedApplication app(argc, argv);
    fl::GuardedApplication::setApplicationName(QStringLiteral("furrowline-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

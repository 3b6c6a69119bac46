// The main() of every test executable: a Qt application (widgets included,
// on the offscreen platform unless one is set) around GoogleTest.
#include "testenvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    fl::test::prepareTestEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("furrowline-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The main() of every test executable: a Qt application (widgets included,
// on the offscreen platform unless one is set) around GoogleTest.
#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // CI runs without a login session; give Qt the private runtime folder it
    // expects rather than a warning on every start.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray folder = "/tmp/furrowline-runtime-" + QByteArray::number(getuid());
        mkdir(folder.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", folder);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("furrowline-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

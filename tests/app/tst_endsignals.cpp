// The desktop program as a process: SIGTERM, SIGINT and SIGHUP sent to the
// running furrowline end it as a close of its main window would, with the
// logout written, on both backends.

#include "loginfixtures.h"

#include "support/storedrows.h"
#include "support/testdatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <tuple>

#include <unistd.h>

namespace {

using namespace fl::test;

struct SignalCase {
    const char* name;
    int signal;
};

class EndSignals : public ::testing::TestWithParam<std::tuple<fl::Backend, SignalCase>> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(std::get<0>(GetParam()));
        database->runFile("engine/basin.sql");
        addUser(database->connection(), {"ida", hashOf("tulip-tulip")});
    }

    /// A program folder of its own: the program beside its connection file
    /// and settings, which log ida in by themselves.
    QString programFolder() {
        const QString program = folder.filePath("furrowline");
        // A hard link where the file system allows it, else a copy.
        if (::link(FL_FURROWLINE_PROGRAM, QFile::encodeName(program).constData()) != 0)
            EXPECT_TRUE(QFile::copy(FL_FURROWLINE_PROGRAM, program));
        writeTextFile(folder.filePath("furrowline.CON"),
                      connectionFileFor(database->connectionString()));
        writeTextFile(folder.filePath("furrowline.ini"),
                      "[Login]\nAutoFillLogin=true\nAutoSubmitLogin=true\nLoginUserName=ida\n"
                      "LoginPassword=tulip-tulip\nDefaultAdminUserName=Admin\n"
                      "DefaultAdminPassword=Admin\n");
        return program;
    }

    std::unique_ptr<TestDatabase> database;
    QTemporaryDir folder{QStringLiteral(FL_SCRATCH_FOLDER "/endsignals-XXXXXX")};
};

TEST_P(EndSignals, EndTheProgramWithTheLogoutWritten) {
    const SignalCase& c = std::get<1>(GetParam());
    ASSERT_TRUE(folder.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(programFolder(), {});
    ASSERT_TRUE(program.waitForStarted());

    // Logged in: the login record is there, still open.
    const qsizetype before = storedLogins(database->connection()).size();
    const QDeadlineTimer deadline(60000);
    while (storedLogins(database->connection()).size() == before && !deadline.hasExpired() &&
           program.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_EQ(storedLogins(database->connection()).size(), before + 1);
    EXPECT_TRUE(storedLogins(database->connection()).last().timeEnd.isNull());

    ::kill(static_cast<pid_t>(program.processId()), c.signal);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QList<LoginRow> logins = storedLogins(database->connection());
    ASSERT_EQ(logins.size(), before + 1);
    EXPECT_FALSE(logins.last().timeEnd.isNull());
}

INSTANTIATE_TEST_SUITE_P(Backends, EndSignals,
                         ::testing::Combine(::testing::Values(fl::Backend::SQLite,
                                                              fl::Backend::PostgreSQL),
                                            ::testing::Values(SignalCase{"SIGTERM", SIGTERM},
                                                              SignalCase{"SIGINT", SIGINT},
                                                              SignalCase{"SIGHUP", SIGHUP})),
                         [](const auto& info) {
                             return backendName({std::get<0>(info.param), info.index}) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace

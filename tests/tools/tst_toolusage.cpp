// Every tool answers --help with its usage on standard output and exit code
// 0, and a wrong call with its usage on standard error and exit code 2;
// --version with its name and version.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts each command line tool as a child process and checks which stream its answer goes to and
// with which exit code. The parameterised test takes a row per tool, with its program, the start
// of its usage and a wrong call, and sends both help and wrong calls through run(). Two separate
// tests start the programs themselves: one checks that a refused option leaves the working folder
// untouched, the other checks the form of the version line.
struct Tool {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores; hence underscores where the program has hyphens.
    const char* name;
    const char* program;
    const char* usage; ///< how the usage starts
    // Tried in addition to a call without arguments, which has to fail for every tool listed.
    QStringList wrongCall;
};

class ToolUsage : public ::testing::TestWithParam<Tool> {
protected:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Reads the program from GetParam(), so it can only be called while a TEST_P is running.
    static Run run(const QStringList& arguments) {
        QProcess process;
        // A tool that reads its input gets end of file at once instead of waiting until the time
        // limit.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QString::fromUtf8(GetParam().program), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        Run result;
        // exitCode() means nothing after a crash. Mapping a crash to -1 makes it fail both the
        // check for 0 and the check for 2.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
};

TEST_P(ToolUsage, HelpIsTheAnswerAndAWrongCallAnError) {
    const QString usage = QString::fromUtf8(GetParam().usage);
    for (const char* help : {"--help", "-h"}) {
        const Run asked = run({QString::fromUtf8(help)});
        EXPECT_EQ(asked.exitCode, 0) << help;
        EXPECT_TRUE(asked.out.contains(usage)) << asked.out.toStdString();
        EXPECT_TRUE(asked.err.isEmpty()) << asked.err.toStdString();
    }
    for (const QStringList& wrong : {QStringList{}, GetParam().wrongCall}) {
        const Run refused = run(wrong);
        EXPECT_EQ(refused.exitCode, 2) << wrong.join(' ').toStdString();
        EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
        // The other stream must stay empty in either case, so a script can tell an answer from a
        // refusal by the stream as well as by the code.
        EXPECT_TRUE(refused.err.contains(usage)) << refused.err.toStdString();
    }
}

// The files named in the wrong calls are not created here; exit code 2 has to come from the
// arguments alone.
INSTANTIATE_TEST_SUITE_P(Tools, ToolUsage,
                         ::testing::Values(Tool{"furrowline_db",
                                                FL_DB_TOOL,
                                                "Usage: furrowline-db init CONFILE",
                                                {"init", "x.CON", "--force"}},
                                           Tool{"furrowline_calc",
                                                FL_CALC_TOOL,
                                                "Usage: furrowline-calc CONFILE",
                                                {"x.CON", "--force"}},
                                           Tool{"furrowline_shapes",
                                                FL_SHAPES_TOOL,
                                                "Usage: furrowline-shapes FILE",
                                                {"a.shp", "--verbose"}},
                                           Tool{"furrowline_demomaps",
                                                FL_DEMOMAPS_TOOL,
                                                "Usage: furrowline-demomaps FOLDER",
                                                {"one", "two"}}),
                         [](const ::testing::TestParamInfo<Tool>& info) {
                             return std::string(info.param.name);
                         });

// furrowline-demomaps took "--help" for the folder to write into.
TEST(DemoMapsUsage, AnOptionIsNeverTakenForTheFolder) {
    QTemporaryDir folder;
    QProcess process;
    // A relative folder name would be resolved here, so a folder wrongly created as "--verbose"
    // would show up in the isEmpty() check.
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(FL_DEMOMAPS_TOOL), {QStringLiteral("--verbose")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// Every tool, the page harnesses too, answers --version alike: its name and
// the file version the build embeds, on standard output, exit code 0.
TEST(ToolVersion, EveryToolSaysItsNameAndVersion) {
    const QRegularExpression line(QStringLiteral("^([a-z-]+) \\d+\\.\\d+\\.\\d+\\.\\d+\\n$"));
    for (const char* program :
         {FL_DB_TOOL, FL_CALC_TOOL, FL_SHAPES_TOOL, FL_DEMOMAPS_TOOL, FL_PAGE_HARNESS}) {
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QString::fromUtf8(program), {QStringLiteral("--version")});
        ASSERT_TRUE(process.waitForFinished(60000)) << program;
        EXPECT_EQ(process.exitCode(), 0) << program;
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QRegularExpressionMatch match = line.match(out);
        // captured(1) is only meaningful after a match, so a malformed line ends the test here and
        // shows what was printed.
        ASSERT_TRUE(match.hasMatch()) << out.toStdString();
        EXPECT_EQ(match.captured(1), QFileInfo(QString::fromUtf8(program)).fileName());
        EXPECT_TRUE(process.readAllStandardError().isEmpty()) << program;
    }
}

} // namespace

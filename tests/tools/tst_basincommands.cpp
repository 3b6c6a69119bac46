// furrowline-db export, template and import as programs: what they print
// and their exit codes, on a SQLite file beside its connection file.
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fl::test;

namespace {

// Runs the database tool as a separate process and compares its exit codes and messages with fixed
// expectations. Each call of tool() starts a new process, so one command hands its work to the
// next on disk: conFile() names a database in the test's folder, "demo" or "init" makes it,
// "export" fills a folder from it and "import" reads that folder into another database. The steps
// of a test therefore depend on their order.
struct ToolOutput {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolOutput tool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(FL_DB_TOOL), arguments);
    // Closing the input gives the program end of file, so a question it asked could not hold the
    // test up until the timeout.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    // A crash is reported as -1, a code that no test here expects.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class BasinCommands : public ::testing::Test {
protected:
    QString conFile(const QString& database) {
        const QString path = folder.filePath(database + QStringLiteral(".CON"));
        writeFile(path, "[HalvornIrrigation]\nProvider=SQLite\nData^Source=" + database.toUtf8() +
                            ".db\n");
        return path;
    }
    // GoogleTest makes a new fixture for each test, so no test sees another's databases; the
    // folder goes with it.
    QTemporaryDir folder;
};

TEST_F(BasinCommands, ExportThenImportIntoAnEmptyDatabase) {
    const QString demo = conFile(QStringLiteral("demo"));
    ASSERT_EQ(tool({"demo", demo}).exitCode, 0);
    const QString basin = folder.filePath(QStringLiteral("basin"));
    const ToolOutput exported = tool({"export", demo, basin});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.contains("949 rows in 22 tables")) << exported.out.toStdString();
    EXPECT_EQ(tool({"export", demo, basin}).exitCode, 1); // not empty any more

    const QString empty = conFile(QStringLiteral("empty"));
    ASSERT_EQ(tool({"init", empty}).exitCode, 0);
    const ToolOutput imported = tool({"import", empty, basin});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains("949 rows in 22 tables")) << imported.out.toStdString();
    // The demo basin's own oddities are listed as warnings.
    EXPECT_TRUE(imported.err.startsWith("2 warnings:\n  Zones.csv:4: column ScreenedArea: "))
        << imported.err.toStdString();

    // Strict, the warnings refuse it; a second import finds the basin there.
    const ToolOutput strict = tool({"import", empty, basin, "--strict", "--replace"});
    // --replace is given so that the basin already stored cannot be the reason for the refusal:
    // the two warnings of the first import come back as errors.
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_TRUE(strict.err.contains("2 errors:\n  Zones.csv:4:")) << strict.err.toStdString();
    EXPECT_TRUE(strict.err.endsWith("furrowline-db: 2 errors: nothing was stored.\n"));
    const ToolOutput again = tool({"import", empty, basin});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("the database holds a basin already"))
        << again.err.toStdString();
}

TEST_F(BasinCommands, TemplateAndWrongCalls) {
    const QString templateFolder = folder.filePath(QStringLiteral("template"));
    const ToolOutput written = tool({"template", templateFolder});
    EXPECT_EQ(written.exitCode, 0);
    EXPECT_TRUE(QFile::exists(QDir(templateFolder).filePath(QStringLiteral("README.txt"))));
    // Code 2 stands for a command line that is wrong in itself, against 1 for a command that was
    // understood and then refused.
    EXPECT_EQ(tool({"template"}).exitCode, 2);
    EXPECT_EQ(tool({"import", "x.CON", "folder", "--maps"}).exitCode, 2);
    const ToolOutput help = tool({"--help"});
    EXPECT_TRUE(help.out.contains("import CONFILE FOLDER [--strict] [--replace]"));
}

} // namespace

// furrowline-calc --report: the program itself without a display, and its
// wrong calls.
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "support/testdatabase.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// Runs the calculation program on the demo basin and checks its exit codes, its messages and the
// files it leaves. SetUp() stores the basin in m_db, writes a connection file for it and runs the
// program once with --yes. The tests then go through run(), which puts the connection file before
// the other arguments and keeps the output in m_out and m_err until the next call.
class CalcReport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        BasinWriter(m_db.connection()).write(demoBasin());
        m_confile = m_folder.filePath(QStringLiteral("furrowline.CON"));
        writeFile(m_confile, connectionFileOf(m_db.connectionString()));
        // A fatal failure in SetUp() keeps the test body from running, so no report is asked for
        // when this first run fails.
        ASSERT_EQ(run({QStringLiteral("--yes")}), 0) << m_err.toStdString();
    }
    /// The program on the basin, without a display or a chosen platform.
    int run(const QStringList& arguments, const QString& program = QStringLiteral(FL_CALC_TOOL)) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test program may itself run with a platform set, which a child process would
        // inherit. Without these variables the program has to manage with no hint at all.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        // Reading from the null device gives end of file at once, so a question cannot wait for an
        // answer.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(program, QStringList{m_confile} + arguments);
        // After a timeout m_out and m_err still hold the text of the previous call; the process is
        // killed when the QProcess goes out of scope.
        if (!process.waitForFinished(120000))
            return -1;
        m_out = QString::fromUtf8(process.readAllStandardOutput());
        m_err = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QString pdf() const { return m_folder.filePath(QStringLiteral("report.pdf")); }

    QTemporaryDir m_folder;
    TestDatabase m_db{Backend::SQLite};
    QString m_confile;
    QString m_out;
    QString m_err;
};

// furrowline-calc hands a report to furrowline-calc-report beside it
// (--report=FILE too); without it the report is refused in words.
TEST_F(CalcReport, GoesToTheReportsProgramBesideTheTool) {
    // The file is joined to the option with "=" here, as a single argument; the other tests pass
    // it as an argument of its own.
    ASSERT_EQ(run({QStringLiteral("--report=") + pdf(), QStringLiteral("--scenarios"),
                   QStringLiteral("1")}),
              0)
        << m_err.toStdString();
    EXPECT_TRUE(QFileInfo(pdf()).size() > 0);

    // A folder holding just a copy of the tool has no report program beside it. QFile::copy()
    // takes the permissions along, so the copy can be started.
    const QString lone = m_folder.filePath(QStringLiteral("lone"));
    ASSERT_TRUE(QDir().mkpath(lone));
    const QString tool = lone + QStringLiteral("/furrowline-calc");
    ASSERT_TRUE(QFile::copy(QStringLiteral(FL_CALC_TOOL), tool));
    EXPECT_EQ(run({QStringLiteral("--report"), lone + QStringLiteral("/r.pdf")}, tool), 1);
    EXPECT_TRUE(m_err.contains(lone + QStringLiteral("/furrowline-calc-report cannot be started")))
        << m_err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lone + QStringLiteral("/r.pdf")));
    // The calculation itself needs no sibling.
    EXPECT_EQ(run({QStringLiteral("--list")}, tool), 0) << m_err.toStdString();
}

TEST_F(CalcReport, WritesTheReportWithoutADisplay) {
    ASSERT_EQ(run({QStringLiteral("--report"), pdf(), QStringLiteral("--scenarios"),
                   QStringLiteral("1,2"), QStringLiteral("--area-type"), QStringLiteral("3"),
                   QStringLiteral("--title"), QStringLiteral("Forum")}),
              0)
        << m_err.toStdString();
    EXPECT_TRUE(m_out.startsWith(QStringLiteral("Report written to ") + pdf()))
        << m_out.toStdString();
    // Needs pdftotext on the path: if it cannot be started, waitForFinished() returns false and
    // the test fails. The "-" sends the text to standard output.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf(), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString written = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(written.contains(QStringLiteral("Forum")));
    EXPECT_TRUE(written.contains(QStringLiteral("Page 1 of")));
}

struct WrongCall {
    QStringList arguments;
    int exitCode;
};

TEST_F(CalcReport, AWrongCallWritesNoFile) {
    const QString file = pdf();
    // Code 2 marks a call refused for its arguments. The two cases with 1 are well formed but
    // cannot be carried out: scenario 999, and a file in a folder that was not made.
    const QList<WrongCall> calls = {
        {{"--scenarios", "1"}, 2},
        {{"--report", file, "--field", "Nope"}, 2},
        {{"--report", file, "--area-type", "x"}, 2},
        {{"--report", file, "--area-type", "77"}, 2},
        {{"--report", file, "--scenarios", "1,x"}, 2},
        {{"--report", file, "--yes"}, 2},
        {{"--report", file, "--export-summary", "Annual", "2", file}, 2},
        {{"--report"}, 2},
        {{"--report", file, "--scenarios", "999"}, 1},
        {{"--report", m_folder.filePath(QStringLiteral("none/report.pdf"))}, 1},
    };
    for (const WrongCall& call : calls) {
        EXPECT_EQ(run(call.arguments), call.exitCode)
            << call.arguments.join(' ').toStdString() << "\n"
            << m_err.toStdString();
        // The cases share one file name, so a file left by one call would also fail the checks
        // after it.
        EXPECT_FALSE(QFileInfo::exists(file)) << call.arguments.join(' ').toStdString();
    }
}

} // namespace

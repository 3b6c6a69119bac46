// furrowline-calc: the command line with a scripted terminal on both
// backends, and the program itself on the demo basin, on a basin written by
// another tool, and killed in the middle of a run.
#include "calculationrig.h"

#include "data/connection.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "data/statement.h"
#include "demobasin/basingenerator.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "engine/calculationfilelock.h"
#include "engine/calculationlock.h"
#include "furrowline-calc/calctool.h"
#include "furrowline-calc/terminalprompt.h"
#include "support/testdatabase.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fl;
using namespace fl::test;

namespace {

// Exercises the recalculation command line in two ways: inside this process, through CalcTool with
// a scripted prompt and string streams, and as a child process started from FL_CALC_TOOL. The
// fixtures fill a database with a basin, write a connection file that points at it, and the tests
// then compare exit code, printed text and stored rows. The in-process runs of a fixture share its
// prompt and output strings, and run() clears the strings first, so assertions concern the latest
// run. Tests of locks and lost connections interfere from their own connection while the tool
// works on the same database. Where nothing may be stored, a text of the database taken beforehand
// is compared with one taken afterwards.
class ScriptedPrompt : public TerminalPrompt {
public:
    bool interactive = true;
    QStringList lines;
    // Counts reads even when the script is exhausted and is never reset, so a test can prove that
    // a later run put no question.
    int asked = 0;

    bool isInteractive() const override { return interactive; }
    std::optional<QString> readLine() override {
        ++asked;
        // An exhausted script stands for end of input. That differs from the script line "", which
        // is an answer of length zero; AnythingButYesRunsNothing tries both.
        if (lines.isEmpty())
            return std::nullopt;
        return lines.takeFirst();
    }
};

// ---- the command line, in this process

class CalcCommandLine : public BackendTest {
protected:
    // The base set-up runs before db() and connection() are used. A failed ASSERT in here makes
    // GoogleTest skip the test body, so no test runs without its folder.
    void SetUp() override {
        BackendTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        BasinWriter(connection()).write(demoBasin());
        m_confile = m_folder.filePath("furrowline.CON");
        writeFile(m_confile, connectionFileOf(db().connectionString()));
    }

    // The streams are locals over the member strings, so the text stays readable after the return
    // until the next call clears it. The prompt is the member one; a test that needs another
    // prompt has to build its own CalcTool.
    int run(const QStringList& arguments) {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return CalcTool(out, err, m_prompt, false).run(arguments);
    }

    // Counts over all scenarios through the test's own connection, so rows another connection has
    // written but not committed are not seen.
    qint64 resultRows() {
        return Statement(connection(), "SELECT Count(*) FROM ScenarioResults")
            .open()
            .value(0, 0)
            .toLongLong();
    }

    QTemporaryDir m_folder;
    QString m_confile;
    ScriptedPrompt m_prompt;
    QString m_out;
    QString m_err;
};

TEST_P(CalcCommandLine, AsksOnTheTerminalAndRunsOnYes) {
    m_prompt.lines = {"y"};
    EXPECT_EQ(run({m_confile}), 0) << m_err.toStdString();
    EXPECT_EQ(m_prompt.asked, 1);
    // The listing comes before the question, and startsWith pins it as the very first output of
    // the run.
    EXPECT_TRUE(m_out.startsWith("Out of date (6):\n       1  Present day\n"))
        << m_out.toStdString();
    EXPECT_TRUE(m_out.contains("Recalculate 6 selected\nscenario(s) that are out of date? [y/N] "));
    EXPECT_TRUE(m_out.contains(QRegularExpression(
        "Recalculated 6 scenario\\(s\\): 378 result rows stored in \\d+\\.\\d\\d s\\.\n$")))
        << m_out.toStdString();
    // The progress went to standard error, a line per message.
    EXPECT_TRUE(m_err.startsWith("Preparing...\n"));
    EXPECT_TRUE(m_err.contains("Aggregating areas (6/6)\n"));
    // Counted in the database as well, so the figure in the printed message is not taken on its
    // word. Over 6 scenarios, 378 rows average 63 each.
    EXPECT_EQ(resultRows(), 378);

    EXPECT_EQ(run({m_confile}), 0);
    EXPECT_TRUE(m_out.endsWith("All scenarios results are up to date.\nNo recalculations "
                               "required.\n"));
    // Still 1 after two runs: with nothing out of date the second run ends without asking.
    EXPECT_EQ(m_prompt.asked, 1);
}

TEST_P(CalcCommandLine, AnythingButYesRunsNothing) {
    // Declining is a normal outcome with exit code 0, not an error. The cases can share one
    // database because none of them stores anything, so each starts with the same scenarios out of
    // date. The last case has no line at all and stands for end of input.
    for (const QStringList& answer :
         {QStringList{"n"}, QStringList{""}, QStringList{"sure"}, QStringList{}}) {
        m_prompt.lines = answer;
        EXPECT_EQ(run({m_confile}), 0);
        EXPECT_EQ(resultRows(), 0);
        EXPECT_FALSE(m_err.contains("Preparing"));
    }
}

TEST_P(CalcCommandLine, WithoutATerminalOnlyYesRuns) {
    m_prompt.interactive = false;
    // Refusing for want of a terminal gives exit code 2, as the usage errors do, and not the 0 of
    // a declined question. The prompt must not be read at all.
    EXPECT_EQ(run({m_confile}), 2);
    EXPECT_EQ(m_prompt.asked, 0);
    EXPECT_TRUE(m_err.contains("--yes")) << m_err.toStdString();
    EXPECT_EQ(resultRows(), 0);
    EXPECT_EQ(run({"--yes", m_confile}), 0);
    EXPECT_TRUE(m_out.contains("scenario(s) that are out of date? yes (--yes)\n"));
    EXPECT_EQ(resultRows(), 378);
}

TEST_P(CalcCommandLine, ListsStalenessWithoutCalculating) {
    EXPECT_EQ(run({m_confile, "--list"}), 0);
    EXPECT_TRUE(m_out.startsWith("Out of date (6):\n"));
    EXPECT_TRUE(m_out.endsWith("Current results (0):\n")) << m_out.toStdString();
    EXPECT_EQ(m_prompt.asked, 0);
    EXPECT_EQ(resultRows(), 0);
    EXPECT_EQ(run({"--yes", m_confile}), 0);
    // The option stands before the file here and after it in the first call, so both orders have
    // to be accepted.
    EXPECT_EQ(run({"--list", m_confile}), 0);
    EXPECT_TRUE(m_out.startsWith("Out of date (0):\nCurrent results (6):\n       1  Present day\n"))
        << m_out.toStdString();
}

TEST_P(CalcCommandLine, AFailureRollsBackAndPrintsTheEnginesMessage) {
    const QString before = databaseText(connection());
    db().run("ALTER TABLE CropFactors DROP COLUMN Jul");
    // The baseline for the tool is taken after the column is dropped; compared with the earlier
    // text, the test's own change would look like something the run had left behind.
    const QString broken = databaseText(connection());
    EXPECT_EQ(run({"--yes", m_confile}), 1);
    EXPECT_TRUE(m_err.contains("furrowline-calc: the recalculation was rolled back, nothing was "
                               "stored: "))
        << m_err.toStdString();
    // Compared without regard to case because the column name comes back in the database's own
    // message, and PostgreSQL folds unquoted names to lower case.
    EXPECT_TRUE(m_err.contains("jul", Qt::CaseInsensitive)) << m_err.toStdString();
    EXPECT_FALSE(m_out.contains("Recalculated"));
    EXPECT_EQ(databaseText(connection()), broken);
    // Guards the comparison above: if the text did not show a dropped column, equality would prove
    // little.
    EXPECT_NE(before, broken);
}

TEST_P(CalcCommandLine, AResultTooLargeToStoreIsPrintedAndNothingIsStored) {
    // The value itself is finite and can be stored, but the largest double is about 1.8e308, so
    // adding two such areas already gives infinity. Infinities that are then subtracted or
    // multiplied by zero turn into NaN, which is why the pattern below accepts either word.
    db().run("UPDATE Zones SET ScreenedArea = 1e308 WHERE ZoneID < 999");
    const QString before = databaseText(connection());
    EXPECT_EQ(run({"--yes", m_confile}), 1);
    EXPECT_TRUE(m_err.contains(QRegularExpression(
        "furrowline-calc: the recalculation was rolled back, nothing was stored: The scenario "
        "\"[^\"]+\" \\(ScenarioID \\d+\\) cannot be calculated: its \\w+ result in zone "
        "\"[^\"]+\" \\(ZoneID \\d+\\) is (inf|nan)\\.")))
        << m_err.toStdString();
    EXPECT_FALSE(m_out.contains("Recalculated"));
    EXPECT_EQ(databaseText(connection()), before);
}

// A gross margin per hectare that no whole rand of 64 bits can hold (its
// plain conversion is undefined and gave the most negative number, whose
// results are finite and were stored as a successful run) is an input error
// naming its region, enterprise and value; nothing is stored.
TEST_P(CalcCommandLine, AGrossMarginBeyondEveryWholeRandIsAnErrorAndNothingIsStored) {
    // Takes the pair from a crop mix that exists, so the margin changed below belongs to a crop
    // that is grown in that region. Without ORDER BY the first row may be any of them; the test
    // therefore carries the two keys into the UPDATE and the expected message and does not assume
    // their values.
    const RowSet taken = Statement(connection(), "SELECT CropMixes.AgroEconID, "
                                                 "CropTypes.CropEnterprise FROM CropMixes INNER "
                                                 "JOIN CropTypes ON CropTypes.CropID = "
                                                 "CropMixes.CropID")
                             .open();
    const qint64 region = taken.value(0, 0).toLongLong();
    const qint64 enterprise = taken.value(0, 1).toLongLong();
    const bool postgres = GetParam() == Backend::PostgreSQL;
    // The first member is an SQL literal pasted into the UPDATE, the second the number as the
    // message prints it. A signed 64-bit integer ends at about 9.22e18 on either side, so 1e19
    // lies above the range and -9.3e18 only just below it.
    struct Case {
        QString stored;
        QString said;
    };
    // SQLite keeps no NaN (it stores NULL), and writes infinity as 9e999.
    QList<Case> cases = {{"1e19", "1e+19"}, {"1e300", "1e+300"}, {"-9.3e18", "-9.3e+18"}};
    // The quotes belong to the pasted literal: PostgreSQL reads these special values from strings,
    // and a bare Infinity would be taken for a column name.
    if (postgres)
        cases += {{"'Infinity'", "inf"}, {"'-Infinity'", "-inf"}, {"'NaN'", "nan"}};
    else
        cases += {{"9e999", "inf"}, {"-9e999", "-inf"}};
    const QString original = databaseText(connection());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        db().run(QStringLiteral("UPDATE CropEconomics SET GrossMargin_ha = %1 WHERE AgroEconID = "
                                "%2 AND CropEnterpriseID = %3")
                     .arg(c.stored)
                     .arg(region)
                     .arg(enterprise));
        // Taken anew in each round, after the UPDATE, so that a difference can only come from the
        // run.
        const QString before = databaseText(connection());
        EXPECT_EQ(run({"--yes", m_confile}), 1);
        EXPECT_TRUE(m_err.contains(
            QStringLiteral("nothing was stored: The gross margin of enterprise EnterpriseID %1 in "
                           "region AgroEconID %2 (CropEconomics.GrossMargin_ha) is %3, which "
                           "cannot be rounded to a whole rand.")
                .arg(enterprise)
                .arg(region)
                .arg(c.said)))
            << m_err.toStdString();
        EXPECT_FALSE(m_out.contains("Recalculated"));
        EXPECT_EQ(databaseText(connection()), before);
    }
    // The counterpart of the failures: with an ordinary margin in the same row the run succeeds,
    // so the value alone was what stopped it.
    db().run(QStringLiteral("UPDATE CropEconomics SET GrossMargin_ha = 1234.5 WHERE AgroEconID = "
                            "%1 AND CropEnterpriseID = %2")
                 .arg(region)
                 .arg(enterprise));
    EXPECT_EQ(run({"--yes", m_confile}), 0) << m_err.toStdString();
    EXPECT_NE(databaseText(connection()), original);
}

TEST_P(CalcCommandLine, ControlCharactersInNamesArePrintedAsEscapes) {
    // The name goes in as a bound parameter, so the escape character and the carriage return are
    // stored as they are. Character 27 has to come out as the four visible characters \x1b and
    // character 13 as \x0d, while the "[2J" between them is ordinary text and stays.
    connection().execute("UPDATE Scenarios SET ScenarioName = :Name WHERE ScenarioID = 1",
                         {{"Name", QStringLiteral("Dry\x1b[2J\ryear")}});
    EXPECT_EQ(run({m_confile, "--list"}), 0);
    EXPECT_TRUE(m_out.contains("       1  Dry\\x1b[2J\\x0dyear\n")) << m_out.toStdString();
    // The raw characters must be absent as well; finding the escaped form alone would not rule out
    // that they are also printed somewhere else.
    EXPECT_FALSE(m_out.contains(QChar(27)));
    EXPECT_FALSE(m_out.contains('\r'));
}

// ---- two runs on one database

/// Holds the lock a run takes, from the test's own connection: the advisory
/// lock on PostgreSQL, the calculation's lock file and the file's write lock
/// on SQLite.
class HeldRunLock {
public:
    // On SQLite the lock file is taken first and the write transaction second. An immediate
    // transaction takes the write lock at once, where a plain one would wait for its first write
    // and leave the database open to the tool until then.
    explicit HeldRunLock(Connection& connection)
        : m_connection(connection) {
        if (connection.backend() == Backend::PostgreSQL) {
            executeRaw(
                connection,
                QStringLiteral("SELECT pg_advisory_lock(%1)").arg(calculationlock::advisoryKey));
        } else {
            EXPECT_TRUE(m_fileLock.tryLock(connection.databaseFile()));
            EXPECT_TRUE(m_fileLock.held());
            connection.beginImmediateTransaction();
        }
    }
    // Without an earlier release() this rolls back, so a test that leaves early through an ASSERT
    // keeps nothing it wrote under the lock on SQLite.
    ~HeldRunLock() { release(); }
    /// Lets go; on SQLite what was written meanwhile is kept with keep.
    void release(bool keep = false) {
        // A test may release early and the destructor calls again; the flag keeps the second call
        // from ending a transaction or unlocking an advisory lock that is no longer held.
        if (m_released)
            return;
        m_released = true;
        // A PostgreSQL session advisory lock belongs to the session that took it, so the unlock
        // has to go through the same connection.
        if (m_connection.backend() == Backend::PostgreSQL)
            executeRaw(
                m_connection,
                QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(calculationlock::advisoryKey));
        else if (keep)
            m_connection.commit();
        else
            m_connection.rollback();
        // Comes after the transaction has ended, the reverse of the order of taking: a waiting run
        // that gets the lock file then finds the write lock free too.
        m_fileLock.unlock();
    }

private:
    // Only a reference, used again by the destructor, so the connection has to outlive this
    // object.
    Connection& m_connection;
    CalculationFileLock m_fileLock;
    bool m_released = false;
};

/// Reads standard error of process until it holds text or the process ends.
bool waitForError(QProcess& process, QByteArray& err, const QByteArray& text) {
    // The text is collected in err across reads, because a message may arrive in pieces. What is
    // read here is gone from the process, so a later readAllStandardError returns only what came
    // after it.
    while (!err.contains(text)) {
        if (process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
    }
    return true;
}

// Two processes asked to run at once, while a third holds the database: both
// wait, then take turns; the second finds nothing left to do, and every
// scenario has one row per area.
TEST_P(CalcCommandLine, TwoRunsAtOnceTakeTurns) {
    // Taken before either process starts, so neither can get ahead and finish before the other has
    // begun to wait.
    HeldRunLock held(connection());
    QProcess first;
    QProcess second;
    QByteArray firstErr;
    QByteArray secondErr;
    for (QProcess* process : {&first, &second}) {
        process->setStandardInputFile(QProcess::nullDevice());
        process->start(QStringLiteral(FL_CALC_TOOL), {"--yes", m_confile});
        ASSERT_TRUE(process->waitForStarted());
    }
    const QByteArray waiting = "Waiting for another calculation on this database to finish...";
    // Both must have reported that they wait before the lock is released. Otherwise one could be
    // done before the other looks at the database, and they would never compete.
    ASSERT_TRUE(waitForError(first, firstErr, waiting)) << firstErr.toStdString();
    ASSERT_TRUE(waitForError(second, secondErr, waiting)) << secondErr.toStdString();
    held.release();

    QString out;
    // Which process wins is left open, so the outputs are joined and the texts counted over both:
    // exactly one has to recalculate and exactly one has to find nothing left.
    for (QProcess* process : {&first, &second}) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        out += QString::fromUtf8(process->readAllStandardOutput());
    }
    // The second lists again what is out of date and says nothing is left.
    EXPECT_EQ(out.count("Recalculated 6 scenario(s): 378 result rows stored"), 1)
        << out.toStdString();
    EXPECT_FALSE(out.contains("Recalculated 0")) << out.toStdString();
    EXPECT_EQ(out.count("Another calculation changed which scenarios are out of date.\n"
                        "Out of date (0):\n"
                        "All scenarios results are up to date.\nNo recalculations required.\n"),
              1)
        << out.toStdString();
    // Storing both runs would give 756 rows. The query after it looks for a scenario and area
    // stored more than once, which a right total alone would not exclude.
    EXPECT_EQ(resultRows(), 378);
    const RowSet twice = Statement(connection(), "SELECT ScenarioID, AreaID FROM ScenarioResults "
                                                 "GROUP BY ScenarioID, AreaID HAVING Count(*) > 1")
                             .open();
    EXPECT_EQ(twice.recordCount(), 0);
}

// What another program changed while the run waited is asked about again:
// the run calculates what is out of date then, not what was confirmed.
TEST_P(CalcCommandLine, AfterWaitingAsksAgainAboutWhatIsOutOfDateNow) {
    ASSERT_EQ(run({"--yes", m_confile}), 0) << m_err.toStdString();
    // After the full run everything is current, so precisely scenarios 1 and 2 are out of date
    // when the tool makes its first list.
    connection().execute("UPDATE Scenarios SET IsCalculated = False WHERE ScenarioID IN (1, 2)");
    HeldRunLock held(connection());
    QProcess tool;
    QByteArray err;
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(QStringLiteral(FL_CALC_TOOL), {"--yes", m_confile});
    ASSERT_TRUE(waitForError(tool, err, "Waiting for another calculation")) << err.toStdString();
    // Runs only after the tool reports that it waits, so its first list holds 2 scenarios and the
    // one made after the wait holds 3.
    connection().execute("UPDATE Scenarios SET IsCalculated = False WHERE ScenarioID = 3");
    // On SQLite the update above is part of the transaction that holds the lock, so it has to be
    // committed here; a rollback would take scenario 3 out of the second list. On PostgreSQL the
    // advisory lock opens no transaction and the argument has no effect.
    held.release(true);
    ASSERT_TRUE(tool.waitForFinished(120000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_EQ(tool.exitCode(), 0) << err.toStdString() << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(
        out.contains("Recalculate 2 selected\nscenario(s) that are out of date? yes (--yes)\n"
                     "Another calculation changed which scenarios are out of date.\n"
                     "Out of date (3):\n"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("Recalculate 3 selected\nscenario(s) that are out of date? yes"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("Recalculated 3 scenario(s)")) << out.toStdString();
    // Looks only at scenarios that are meant to have results (CalcResults) and expects none of
    // them to be left marked as not calculated.
    EXPECT_EQ(Statement(connection(), "SELECT Count(*) FROM Scenarios WHERE IsCalculated = False "
                                      "AND CalcResults = True")
                  .open()
                  .value(0, 0)
                  .toInt(),
              0);
}

// A run that waits in vain gives up with the message and changes nothing.
TEST_P(CalcCommandLine, ARunThatWaitsInVainChangesNothing) {
    const QString before = databaseText(connection());
    {
        // The lock lives in a block of its own so that its transaction is over before the database
        // is read for the comparison below.
        HeldRunLock held(connection());
        EXPECT_EQ(run({"--yes", "--wait", "1", m_confile}), 1) << m_err.toStdString();
    }
    EXPECT_TRUE(m_err.contains("Another calculation is running on this database."))
        << m_err.toStdString();
    EXPECT_EQ(databaseText(connection()), before);
    EXPECT_EQ(resultRows(), 0);
}

// Another writer that is no calculation (a sqlite3 shell in a transaction)
// holds the file: the database is busy, no calculation runs. (A PostgreSQL
// writer holds no whole database.)
class CalcOnSQLite : public CalcCommandLine {};

TEST_P(CalcOnSQLite, AWriterThatIsNoCalculationMakesTheDatabaseBusy) {
    const QString before = databaseText(connection());
    // Unlike HeldRunLock this takes the write lock alone and leaves the calculation's lock file
    // free. That difference is what lets the tool say "busy" and not blame another calculation.
    connection().beginImmediateTransaction();
    EXPECT_EQ(run({"--yes", "--wait", "1", m_confile}), 1) << m_err.toStdString();
    connection().rollback();
    EXPECT_TRUE(m_err.contains("The database is busy.")) << m_err.toStdString();
    EXPECT_FALSE(m_err.contains("Another calculation")) << m_err.toStdString();
    EXPECT_EQ(databaseText(connection()), before);
}

// Deriving from the other fixture brings its set-up and run() but none of its tests, so this
// instantiation runs just the one test above, on SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, CalcOnSQLite, ::testing::Values(Backend::SQLite), backendName);

FL_INSTANTIATE_ON_BOTH_BACKENDS(CalcCommandLine);

// A database file nobody may write (mode 444, which root could still write
// to) or this user may not write is refused before it is opened: nothing is
// calculated and no journal file is made beside it.
TEST(CalcReadOnlyDatabase, IsRefusedBeforeAnythingIsCreated) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.filePath("basin.db");
    {
        // The connection is confined to this block so that it is closed before the file is read
        // and its permissions change.
        Connection connection;
        Connection::createSQLiteFile(database);
        connection.setConnectionString("Provider=SQLite;Data Source=" + database);
        connection.open();
        connection.beginTransaction();
        for (const QString& sql : Schema::furrowline().createStatements(Backend::SQLite))
            connection.execute(sql);
        connection.commit();
        BasinWriter(connection).write(demoBasin());
    }
    // With no write-ahead log left, the database file alone holds all the data, so the byte
    // comparison at the end is complete, and a "-wal" file found later can only come from the
    // tool.
    ASSERT_FALSE(QFile::exists(database + "-wal"));
    const QByteArray before = readFile(database);
    ASSERT_TRUE(QFile::setPermissions(database, QFile::ReadOwner | QFile::ReadUser |
                                                    QFile::ReadGroup | QFile::ReadOther));
    const QString confile = folder.filePath("furrowline.CON");
    writeFile(confile, connectionFileOf("Provider=SQLite;Data Source=" + database));

    QProcess calc;
    calc.setStandardInputFile(QProcess::nullDevice());
    calc.start(QStringLiteral(FL_CALC_TOOL), {"--yes", confile});
    ASSERT_TRUE(calc.waitForFinished(60000));
    const QString err = QString::fromUtf8(calc.readAllStandardError());
    EXPECT_EQ(calc.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("is read-only; nothing was calculated")) << err.toStdString();
    // The first two are the companions of SQLite's write-ahead mode, the last is the rollback
    // journal, so both ways of journaling are covered.
    for (const char* journal : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(database + journal)) << journal;
    EXPECT_EQ(readFile(database), before);
}

// ---- a lost PostgreSQL connection

class CalcLostConnection : public ::testing::Test {
protected:
    // This fixture has no backend parameter: it makes its own PostgreSQL database, since SQLite
    // has no server connection to lose.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        BasinWriter(m_db.connection()).write(demoBasin());
        m_confile = m_folder.filePath("furrowline.CON");
        writeFile(m_confile, connectionFileOf(m_db.connectionString()));
    }

    int run(const QStringList& arguments) {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return CalcTool(out, err, m_prompt, false).run(arguments);
    }

    /// Ends every other connection to the test's database, as an
    /// administrator's pg_terminate_backend does, and waits until they are gone.
    void terminateOthers() {
        // The test's own server process is excluded, so this connection survives and can read the
        // database afterwards. The second argument is a timeout in milliseconds: the call waits up
        // to 10 seconds for each process to be gone.
        executeRaw(m_db.connection(),
                   "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname "
                   "= current_database() AND pid <> pg_backend_pid()");
    }

    TestDatabase m_db{Backend::PostgreSQL};
    QTemporaryDir m_folder;
    QString m_confile;
    ScriptedPrompt m_prompt;
    QString m_out;
    QString m_err;
};

/// A prompt that ends the tool's connection while the user is asked.
class TerminatingPrompt : public TerminalPrompt {
public:
    // Has to be set before the prompt is read, because readLine() calls it unchecked and an empty
    // std::function throws when called.
    std::function<void()> onAsk;
    bool isInteractive() const override { return true; }
    std::optional<QString> readLine() override {
        // The connection is ended before the answer is returned, so the tool goes on with a
        // confirmed run and meets the loss at its next use of the database.
        onAsk();
        return QStringLiteral("y");
    }
};

TEST_F(CalcLostConnection, TheFirstErrorIsPrintedWithTheWordsThatTheConnectionWasLost) {
    const QString before = databaseText(m_db.connection());
    TerminatingPrompt prompt;
    prompt.onAsk = [this] { terminateOthers(); };
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // Built here and not through run(), which would pass the scripted prompt.
    EXPECT_EQ(CalcTool(outStream, errStream, prompt, false).run({m_confile}), 1);
    EXPECT_TRUE(err.contains("furrowline-calc: the recalculation was rolled back, nothing was "
                             "stored: The connection to the database server was lost. "))
        << err.toStdString();
    // The server's own reason has to be printed as well, while the general engine error must not
    // appear beside the text about the lost connection.
    EXPECT_TRUE(err.contains("terminating connection due to administrator command"))
        << err.toStdString();
    EXPECT_FALSE(err.contains("The database engine reported an error.")) << err.toStdString();
    EXPECT_EQ(databaseText(m_db.connection()), before);
}

// The server process ends in the commit itself (a deferred trigger ends it
// there): the tool says it does not know whether the results were stored,
// connects again, lists what it finds and answers from that.
TEST_F(CalcLostConnection, InTheCommitItConnectsAgainAndReportsWhatItFinds) {
    // The function signals its own server process; the sleep keeps it from returning before the
    // termination takes effect. The result of an AFTER trigger is ignored, hence NULL.
    executeRaw(m_db.connection(), R"sql(
        CREATE FUNCTION fl_end_at_commit() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            PERFORM pg_terminate_backend(pg_backend_pid());
            PERFORM pg_sleep(5);
            RETURN NULL;
        END $$)sql");
    // Deferred, so the updates of Scenarios go through during the run and the function fires only
    // at the commit. An immediate trigger would end the process at the first update, which is the
    // plain loss in the middle of a run.
    executeRaw(m_db.connection(),
               "CREATE CONSTRAINT TRIGGER end_at_commit AFTER UPDATE ON Scenarios DEFERRABLE "
               "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION fl_end_at_commit()");
    const QString before = databaseText(m_db.connection());
    EXPECT_EQ(run({"--yes", m_confile}), 1);
    EXPECT_TRUE(m_err.contains("furrowline-calc: The connection to the database server was lost."))
        << m_err.toStdString();
    EXPECT_TRUE(m_err.contains("The connection went during the commit: it is not known whether "
                               "the results were stored."))
        << m_err.toStdString();
    EXPECT_TRUE(m_err.contains("connecting again to see what the database holds"));
    EXPECT_TRUE(m_out.contains("Out of date (6):\n       1  Present day\n")) << m_out.toStdString();
    // The second listing comes from the new connection. The commit did not complete, so it finds
    // all six scenarios out of date again, and the tool may then state that nothing was stored.
    EXPECT_TRUE(m_out.endsWith("Current results (0):\n")) << m_out.toStdString();
    EXPECT_TRUE(m_err.contains("furrowline-calc: the commit did not go through: none of the 6 "
                               "scenario(s) of the run has current results; nothing was stored."))
        << m_err.toStdString();
    EXPECT_EQ(databaseText(m_db.connection()), before);

    // Without the trigger the same run goes through.
    executeRaw(m_db.connection(), "DROP TRIGGER end_at_commit ON Scenarios");
    EXPECT_EQ(run({"--yes", m_confile}), 0) << m_err.toStdString();
}

/// Qt's own warnings about statements and connections closed out of order.
bool holdsQtWarnings(const QString& err) {
    // The words are sought anywhere in the text, so a message of the tool's own that contained one
    // of them would count as a warning too.
    for (const char* warning : {"Unable to free statement", "removeDatabase", "QSqlDatabase",
                                "QPSQLDriver", "QSqlQuery", "still in use"})
        if (err.contains(QLatin1String(warning)))
            return true;
    return false;
}

// The program itself, its server process ended in the middle of a run: it
// reports the lost connection and nothing of Qt's on standard error.
TEST_F(CalcLostConnection, TheProgramPrintsNoQtWarningsAboutTheDeadConnection) {
    // Holds the run inside its transaction when it updates Scenarios. A BEFORE row trigger has to
    // return the row; with NULL the update of that row would be skipped.
    executeRaw(m_db.connection(), R"sql(
        CREATE FUNCTION fl_slow() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            PERFORM pg_sleep(30);
            RETURN NEW;
        END $$)sql");
    executeRaw(m_db.connection(), "CREATE TRIGGER slow BEFORE UPDATE ON Scenarios FOR EACH ROW "
                                  "EXECUTE FUNCTION fl_slow()");
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(FL_CALC_TOOL), {"--yes", m_confile});
    ASSERT_TRUE(process.waitForStarted());
    // Until the run waits in the trigger, then end its server process.
    for (int i = 0; i < 300; ++i) {
        const RowSet waiting =
            Statement(m_db.connection(), "SELECT Count(*) FROM pg_stat_activity WHERE datname = "
                                         "current_database() AND query LIKE '%pg_sleep(30)%' AND "
                                         "pid <> pg_backend_pid()")
                .open();
        if (waiting.value(0, 0).toInt() > 0)
            break;
        QThread::msleep(100);
    }
    terminateOthers();
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("nothing was stored: The connection to the database server was lost."))
        << err.toStdString();
    EXPECT_FALSE(holdsQtWarnings(err)) << err.toStdString();
}

TEST(CalcCommandLineUsage, RefusesWhatItCannotDo) {
    ScriptedPrompt prompt;
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* says;
    };
    const QTemporaryDir folder;
    // The path lies in a fresh temporary folder, so the file surely does not exist. An absent file
    // ends with exit code 1, whereas a wrong command line gives 2.
    const QString missing = folder.filePath("nowhere.CON");
    for (const Case& c : {Case{{}, 2, "no connection file given"},
                          Case{{"a.CON", "b.CON"}, 2, "one connection file only"},
                          Case{{"a.CON", "--force"}, 2, "unknown option --force"},
                          Case{{"a.CON", "--list", "--yes"}, 2, "--list calculates nothing"},
                          Case{{missing}, 1, "nowhere.CON"}}) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        EXPECT_EQ(CalcTool(outStream, errStream, prompt, false).run(c.arguments), c.exitCode)
            << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
    }
}

// ---- the program itself

struct ProgramRun {
    // Starts at -1, the value runProgram() also gives for a crash, so it cannot be mistaken for
    // one of the tool's own codes 0, 1 and 2.
    int exitCode = -1;
    QString out;
    QString err;
};

// Standard input is the null device and not a terminal, so a call that should calculate has to
// pass --yes.
ProgramRun runProgram(const QStringList& arguments) {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(FL_CALC_TOOL), arguments);
    const bool finished = process.waitForFinished(180000);
    EXPECT_TRUE(finished) << "furrowline-calc did not finish";
    ProgramRun run;
    // Qt's exitCode() has a meaning only after a normal exit, so a crash is mapped to -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

/// A SQLite basin file and its connection file in a folder of their own.
class BasinFile {
public:
    // Only the connection file is written here; the database comes from create(), a copy or
    // another program. The data source is a bare file name without a folder, and the program is
    // started without setting a working directory, so it has to be found beside the connection
    // file.
    explicit BasinFile(const QString& name) {
        path = folder.filePath(name + ".db");
        confile = folder.filePath(name + ".CON");
        writeFile(confile, "[HalvornIrrigation]\r\nProvider=SQLite\r\nData^Source=" +
                               name.toUtf8() + ".db\r\n");
    }

    /// A connection to the file (made on first use).
    Connection& connection() {
        // Opened on demand, so the file can first be put in place or changed by another process.
        // After disconnect() the next call opens a new connection.
        if (!m_connection) {
            m_connection = std::make_unique<Connection>();
            m_connection->setConnectionString("Provider=SQLite;Data Source=" + path);
            m_connection->open();
        }
        return *m_connection;
    }
    // Call this before the file is copied or given to another process: closing the last connection
    // lets SQLite bring a write-ahead log into the main file and frees its locks.
    void disconnect() { m_connection.reset(); }

    void create(const Basin& basin) {
        Connection::createSQLiteFile(path);
        Connection& c = connection();
        c.beginTransaction();
        for (const QString& sql : Schema::furrowline().createStatements(Backend::SQLite))
            c.execute(sql);
        c.commit();
        BasinWriter(c).write(basin);
    }

    QTemporaryDir folder;
    QString path;
    QString confile;

private:
    std::unique_ptr<Connection> m_connection;
};

/// The results the reference calculation stores on a copy of the file.
std::vector<AreaResultRow> referenceResults(const QString& basinPath) {
    // The reference works on a copy because it stores its results. On the original it would leave
    // every scenario current and the program under test with nothing to do.
    BasinFile copy("reference-copy");
    // The copy has to be made before copy.connection() is first called, since QFile::copy does not
    // overwrite an existing file.
    EXPECT_TRUE(QFile::copy(basinPath, copy.path));
    CalculationRig rig(copy.connection(), CalculationPath::Reference);
    rig.calculate();
    EXPECT_TRUE(rig.scenarios().lastRun().committed);
    return storedResults(copy.connection());
}

TEST(CalcProgram, DemoBasinResultsMatchTheReferenceBitForBit) {
    BasinFile basin("furrowline-demo");
    basin.create(demoBasin());
    // Closed here so that the copy for the reference is complete and the program has the file to
    // itself; connection() opens it again for reading the results.
    basin.disconnect();
    const std::vector<AreaResultRow> reference = referenceResults(basin.path);

    const ProgramRun run = runProgram({"--yes", basin.confile});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Recalculated 6 scenario(s): 378 result rows stored in"));
    EXPECT_TRUE(sameRows(reference, storedResults(basin.connection())));
}

/// The schema as another tool would declare it: other type names, no
/// primary keys but the scenarios' auto-number, identifiers in other case.
QString foreignSchema() {
    QStringList statements;
    for (const TableDef& table : Schema::furrowline().tables()) {
        QStringList columns;
        for (const ColumnDef& column : table.columns) {
            QString type;
            switch (column.type) {
            case FieldType::Integer:
                // SQLite allows AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY
                // KEY, so this one type cannot be varied. LONG contains none of the words SQLite
                // looks for and gets numeric affinity, which still stores whole numbers as
                // integers.
                type = column.autoNumber ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "LONG";
                break;
            case FieldType::SmallInt:
                type = "SHORT";
                break;
            case FieldType::Int64:
                type = "BIGINT";
                break;
            case FieldType::Float:
                type = "DOUBLE";
                break;
            case FieldType::Boolean:
                // An unknown name gives numeric affinity. The words 'true' and 'false' do not look
                // like numbers, so they stay text in such a column and the reader has to
                // understand them.
                type = "YESNO";
                break;
            case FieldType::DateTime:
                type = "DATETIME";
                break;
            case FieldType::Text:
                type = column.length > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.length)
                                         : QStringLiteral("TEXT");
                break;
            case FieldType::Memo:
                type = "MEMO";
                break;
            }
            // SQLite compares column names without regard to case, so the upper-case names here
            // fit the INSERT statements that use the usual spelling.
            columns << column.name.toUpper() + ' ' + type;
        }
        statements << QStringLiteral("CREATE TABLE %1 (%2);").arg(table.name, columns.join(", "));
    }
    return statements.join('\n');
}

/// Copies every row of the attached database "d", writing booleans as
/// 'true'/'false' text and date-times without milliseconds, with a "T".
QString foreignRows() {
    QStringList statements;
    for (const TableDef& table : Schema::furrowline().tables()) {
        QStringList names;
        QStringList values;
        for (const ColumnDef& column : table.columns) {
            names << column.name;
            // A boolean 1 becomes 'true' and 0 becomes 'false'; NULL matches no branch and stays
            // NULL for want of an ELSE. A date-time such as 2001-02-03 04:05:06.000 is cut to its
            // first 19 characters and becomes 2001-02-03T04:05:06.
            if (column.type == FieldType::Boolean)
                values << QStringLiteral("CASE %1 WHEN 1 THEN 'true' WHEN 0 THEN 'false' END")
                              .arg(column.name);
            else if (column.type == FieldType::DateTime)
                values << QStringLiteral("replace(substr(%1, 1, 19), ' ', 'T')").arg(column.name);
            else
                values << column.name;
        }
        // Rows go over in the order of the source's rowid, so a table read in stored order gives
        // the same sequence in both files. The columns are named on both sides, so the copy does
        // not depend on their position.
        statements << QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM d.%1 ORDER BY rowid;")
                          .arg(table.name, names.join(", "), values.join(", "));
    }
    return statements.join('\n');
}

TEST(CalcProgram, BasinWrittenByAnotherToolMatchesTheReferenceBitForBit) {
    BasinFile ours("ours");
    ours.create(BasinGenerator::synthetic({120, 8, 20, 6, 60, 12, 4, 4, true}, 31));
    ours.disconnect();

    BasinFile theirs("theirs");
    QProcess sqlite;
    // Needs the sqlite3 shell on the search path; it creates the database file itself, which is
    // why create() is not called for this one.
    sqlite.start("sqlite3", {theirs.path});
    ASSERT_TRUE(sqlite.waitForStarted()) << "the sqlite3 program is missing";
    sqlite.write(
        (foreignSchema() + "\nATTACH '" + ours.path + "' AS d;\n" + foreignRows() + "\nDETACH d;\n")
            .toUtf8());
    // Tells the shell that its input has ended. Without it the shell would go on waiting for
    // statements and not exit.
    sqlite.closeWriteChannel();
    ASSERT_TRUE(sqlite.waitForFinished());
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();

    const std::vector<AreaResultRow> reference = referenceResults(theirs.path);
    // Two empty results would compare as equal, so the reference must have stored something for
    // the comparison to count.
    ASSERT_FALSE(reference.empty());
    const ProgramRun run = runProgram({"--yes", theirs.confile});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(sameRows(reference, storedResults(theirs.connection())));
    // And the same as on the database made our way.
    EXPECT_TRUE(sameRows(reference, referenceResults(ours.path)));
}

TEST(CalcProgram, KilledInTheMiddleOfARunLeavesTheDatabaseAsItWas) {
    BasinFile basin("killed");
    // Many scenarios, so that the run has far more to report than a small
    // pipe holds.
    basin.create(BasinGenerator::synthetic({60, 6, 12, 5, 30, 200, 3, 3, true}, 5));
    // The text is taken before any run and the connection closed afterwards, so the child is the
    // only user of the file when it is killed.
    const QString before = databaseText(basin.connection());
    basin.disconnect();

    // Standard error is a pipe of one page that this test stops reading: the
    // program blocks on its progress lines long before it could commit.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // This is a Linux call that returns the capacity actually set, or -1 on failure, hence the
    // test for not negative.
    ASSERT_GE(fcntl(pipeEnds[1], F_SETPIPE_SZ, 4096), 0);
    // Both byte arrays are made before the fork, so that the child needs nothing but system calls
    // until exec. After a fork in a process with several threads, allocating memory could wait for
    // a lock that nobody will release.
    const QByteArray program = FL_CALC_TOOL;
    const QByteArray confile = basin.confile.toUtf8();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        execl(program.constData(), program.constData(), "--yes", confile.constData(),
              static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and buffers inherited from
        // the test process, which must not run twice; 127 is the shell's code for a command that
        // could not be started.
        _exit(127);
    }
    // As long as the parent held a write end, read() would never report end of file, and a child
    // that ended early would leave the loop below hanging.
    close(pipeEnds[1]);

    // Read until the second scenario has begun: the first one's results are
    // written, uncommitted.
    QByteArray seen;
    // Small reads keep the child on a short lead: when the marker is seen, at most the rest of
    // this chunk and one full pipe have been written beyond it.
    char chunk[64];
    while (!seen.contains(" (2/200)")) {
        const ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
        ASSERT_GT(n, 0) << "the program ended early: " << seen.toStdString();
        seen.append(chunk, n);
    }
    // SIGKILL cannot be caught, so the program gets no chance to roll back or tidy up.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting makes sure the process is gone and its file locks with it before the database is
    // opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeEnds[0]);
    // Proves that the kill struck a running program; had it finished by itself, the comparison
    // below would say nothing about an interrupted run.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    // Opening the file lets SQLite recover from what the killed process left behind. The check
    // gives a single row "ok" when it finds no damage.
    QSqlQuery integrity(basin.connection().database());
    ASSERT_TRUE(integrity.exec("PRAGMA integrity_check"));
    ASSERT_TRUE(integrity.next());
    EXPECT_EQ(integrity.value(0).toString(), "ok");
    // Frees the statement before the same connection is used for reading the tables.
    integrity.finish();
    EXPECT_EQ(databaseText(basin.connection()), before);
}

TEST(CalcProgram, NormalAndFailedRunsPrintNoQtWarnings) {
    BasinFile basin("warnings");
    basin.create(demoBasin());
    basin.disconnect();
    const ProgramRun list = runProgram({"--list", basin.confile});
    EXPECT_EQ(list.exitCode, 0);
    // Listing has to leave standard error quite empty. The runs below write progress or an error
    // there, so their text is only searched for Qt's words.
    EXPECT_TRUE(list.err.isEmpty()) << list.err.toStdString();
    const ProgramRun good = runProgram({"--yes", basin.confile});
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_FALSE(holdsQtWarnings(good.err)) << good.err.toStdString();
    // The good run left every scenario current. Without this reset the next run would find nothing
    // to do and never come upon the dropped table.
    basin.connection().execute("UPDATE Scenarios SET IsCalculated = False");
    basin.connection().execute("DROP TABLE CropFactors");
    basin.disconnect();
    const ProgramRun failed = runProgram({"--yes", basin.confile});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains("rolled back")) << failed.err.toStdString();
    EXPECT_FALSE(holdsQtWarnings(failed.err)) << failed.err.toStdString();
}

} // namespace

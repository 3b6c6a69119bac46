// furrowline-db run as a program on real databases: a SQLite file beside its
// connection file, and a database on the suite's PostgreSQL server.
#include "core/error.h"
#include "demobasin/demobasin.h"

#include "data/connection.h"
#include "data/passwordhash.h"
#include "data/schema.h"
#include "data/statement.h"
#include "furrowline-db/sqlitefiles.h"
#include "support/smalldisk.h"
#include "support/testdatabase.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace fl;
using namespace fl::test;

namespace {

// What one run of the tool left behind. The exit code stays -1 unless the process ended normally,
// so a crash matches none of the codes 0, 1 and 2 that the tests expect.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool to its end and hands back all it wrote. A nonzero exit code is no failure here,
// since many tests want one; each caller judges the result itself.
ToolRun runTool(const QStringList& arguments, const QString& workingFolder = {},
                const QByteArray& input = {}) {
    QProcess process;
    // With no folder given the tool inherits the working folder of the test program.
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(FL_DB_TOOL), arguments);
    process.write(input);
    // Ends the tool's standard input once the bytes are written. A command that reads on to the
    // end of its input would otherwise wait until the timeout; with an empty input the tool meets
    // the end at once, which the passwd test uses.
    process.closeWriteChannel();
    // Two minutes, in milliseconds. Running out of time is recorded as a failure, but the function
    // still goes on to return a result.
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished) << "furrowline-db did not finish";
    ToolRun run;
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned into -1
    // here.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

/// "Zones 50" and so on, from check's report.
std::map<QString, int> reportedRows(const QString& report) {
    // Tables that the report does not name get no entry. Callers that must tell an absent table
    // from an empty one therefore ask count() first and put -1 in its place.
    std::map<QString, int> rows;
    // The multiline option lets ^ and $ match at each line of the report, not just at its ends. An
    // indented "Zones 50 rows" gives "Zones" and "50"; \w takes in the underscore of names such as
    // Map_HVZones. Lines of another shape are passed over.
    static const QRegularExpression line(QStringLiteral("^\\s+(\\w+)\\s+(\\d+) rows$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(report); it.hasNext();) {
        const auto match = it.next();
        rows[match.captured(1)] = match.captured(2).toInt();
    }
    return rows;
}

/// A database the tool is pointed at through a connection file.
class Target {
public:
    // Virtual because the fixture owns its target through a pointer to this base class.
    virtual ~Target() = default;
    virtual QString conFile() const = 0;
    /// The connection string the connection file holds, absolute.
    virtual QString connectionString() const = 0;
    /// A connection of the test's own to the same database.
    virtual Connection& connection() = 0;
    /// Spoils the database: a column dropped, one renamed, a table dropped.
    virtual void damage() = 0;
    /// Closes the test's own connection, so that the tool finds the
    /// database used by nobody else.
    virtual void release() = 0;
};

// A database file in a temporary folder of its own, which goes with the target. The constructor
// writes the connection file alone and leaves the database to the tool.
class SQLiteTarget : public Target {
public:
    SQLiteTarget() {
        // A relative file: taken from the connection file's folder.
        writeFile(conFile(),
                  "[HalvornIrrigation]\r\nProvider=SQLite\r\nData^Source=basin data.db\r\n");
    }
    QString conFile() const override { return m_folder.filePath("furrowline.CON"); }
    // Must stay the name that the constructor writes into the connection file, or the tests would
    // look at another file than the tool does.
    QString file() const { return m_folder.filePath("basin data.db"); }
    // Destroys the connection, so references got from connection() are dead afterwards. The
    // PostgreSQL target merely closes its own.
    void release() override { m_connection.reset(); }
    QString connectionString() const override { return "Provider=SQLite;Data Source=" + file(); }
    // Each call opens a new connection and destroys the one before it. A test that keeps the
    // reference must not call this, release() or the fixture's run() while it still uses it.
    Connection& connection() override {
        m_connection = std::make_unique<Connection>();
        m_connection->setConnectionString("Provider=SQLite;Data Source=" + file());
        m_connection->open();
        return *m_connection;
    }
    void damage() override {
        // With the sqlite3 program, as another tool would.
        QProcess sqlite;
        // The SQL travels as one argument with no shell between, so it needs no quoting. The
        // sqlite3 program has to be on the search path.
        sqlite.start("sqlite3",
                     {file(), "ALTER TABLE Zones DROP COLUMN Country; ALTER TABLE CropMixes RENAME "
                              "COLUMN Comment TO Remark; DROP TABLE Logins;"});
        // A failed ASSERT leaves damage() but not the test that called it; the test then fails on
        // the report it reads from the undamaged database.
        ASSERT_TRUE(sqlite.waitForFinished(30000));
        ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    }

private:
    // Declared before the connection and so destroyed after it: the database is closed by the time
    // its folder is removed.
    QTemporaryDir m_folder;
    std::unique_ptr<Connection> m_connection;
};

// A database on the server, with the connection file in a temporary folder. Unlike the SQLite
// target it keeps one connection object throughout, which is closed and opened again as the tests
// need.
class PostgreSQLTarget : public Target {
public:
    PostgreSQLTarget()
        : m_database(Backend::PostgreSQL) {
        // The suite's database comes with the tables; the tool starts from none.
        for (const TableDef& table : Schema::furrowline().tables())
            m_database.connection().execute("DROP TABLE " + table.name);
        writeFile(conFile(), connectionFileOf(m_database.connectionString()));
    }
    QString conFile() const override { return m_folder.filePath("furrowline.CON"); }
    // Opens the connection again if release() closed it. The same object comes back each time, so
    // earlier references stay valid.
    Connection& connection() override {
        Connection& connection = m_database.connection();
        if (!connection.isOpen())
            connection.open();
        return connection;
    }
    void release() override { m_database.connection().close(); }
    QString connectionString() const override { return m_database.connectionString(); }
    void damage() override {
        connection(); // open again after release()
        m_database.run(
            "ALTER TABLE Zones DROP COLUMN Country; ALTER TABLE CropMixes RENAME COLUMN Comment TO "
            "Remark; DROP TABLE Logins;");
    }

private:
    test::TestDatabase m_database;
    QTemporaryDir m_folder;
};

// Runs its tests on the backend given as the parameter. googletest makes a new fixture object for
// each test, so each one starts with a target of its own and no tables in it.
class FurrowlineDb : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::SQLite)
            m_target = std::make_unique<SQLiteTarget>();
        else
            m_target = std::make_unique<PostgreSQLTarget>();
    }
    Target& target() { return *m_target; }
    // Runs a command on the target after closing the test's own connection, which --replace would
    // otherwise find in use. Tests that need their connection kept open during the run call
    // runTool() directly. The options follow the connection file on the command line.
    ToolRun run(const QString& command, const QStringList& options = {}) {
        target().release();
        return runTool(QStringList{command, target().conFile()} + options);
    }

private:
    std::unique_ptr<Target> m_target;
};

} // namespace

// The number of reported tables is compared with the schema and then each schema table is looked
// up. Together these prove that the report names exactly the tables of the schema.
TEST_P(FurrowlineDb, initMakesEveryTableEmptyAndCheckFindsThem) {
    const ToolRun init = run("init");
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_TRUE(init.out.startsWith("Created the empty tables of the schema"))
        << init.out.toStdString();

    const ToolRun check = run("check");
    ASSERT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("has every table and column of the schema."));
    const auto rows = reportedRows(check.out);
    EXPECT_EQ(rows.size(), size_t(Schema::furrowline().tables().size()));
    for (const TableDef& table : Schema::furrowline().tables())
        EXPECT_EQ(rows.count(table.name) ? rows.at(table.name) : -1, 0) << table.name.toStdString();
}

TEST_P(FurrowlineDb, demoFillsTheTablesAndCheckCountsTheRows) {
    const ToolRun demo = run("demo");
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    const ToolRun check = run("check");
    ASSERT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    const Basin& basin = demoBasin();
    const auto rows = reportedRows(check.out);
    // The counts come from demoBasin() itself, so a change to the demo data needs no change here.
    // The three zeros are tables that demo creates but does not fill.
    const std::map<QString, size_t> expected = {
        {"Zones", basin.zones.size()},
        {"CropFactors", basin.cropFactors.size()},
        {"ZoneAreas", basin.zoneAreas.size()},
        {"Map_HVZones", basin.mapZones.size()},
        {"Scenarios", basin.scenarios.size()},
        {"ScenarioMethodChanges", basin.methodChanges.size()},
        {"Users", 0},
        {"Logins", 0},
        {"ScenarioResults", 0}};
    for (const auto& [table, count] : expected)
        EXPECT_EQ(rows.count(table) ? rows.at(table) : -1, int(count)) << table.toStdString();

    // Row counts say nothing about content, so one zone is read back by its key. The benchmark
    // test below uses the same zone to tell a generated basin from this one.
    const RowSet zones =
        Statement(target().connection(), "SELECT ZoneName FROM Zones WHERE ZoneID = 999").open();
    ASSERT_EQ(zones.recordCount(), 1);
    EXPECT_EQ(zones.field(0).toString(), "Highlands Transfer");
}

TEST_P(FurrowlineDb, passwdSetsAHashedPasswordFromStandardInput) {
    ASSERT_EQ(run("init").exitCode, 0);
    // Taken after run(), which would have ended it, and kept for the whole test. That is why the
    // passwd calls below go through runTool().
    Connection& connection = target().connection();
    connection.execute("INSERT INTO Users (UserRoleCode, Username, Password, Active) VALUES "
                       "('ADMIN', 'boss', 'forgotten', True)");
    // Queries afresh at each call, so it sees what the tool has written in the meantime.
    const auto storedPassword = [&] {
        return Statement(connection, "SELECT Password FROM Users WHERE Username = 'boss'")
            .open()
            .field(0)
            .toString();
    };
    const QStringList passwd{"passwd", target().conFile(), "boss"};

    // The line break ends the input line and is no part of the password: the stored hash is
    // verified below against the text without it.
    const ToolRun set = runTool(passwd, {}, "A new start 42\n");
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_TRUE(set.out.contains("The password of boss in the ")) << set.out.toStdString();
    // Both streams are searched, since the password must not turn up in a success message or in a
    // warning.
    EXPECT_FALSE((set.out + set.err).contains("A new start 42"));
    // The marker at the front of an encoded Argon2id hash. It shows that the plain text
    // "forgotten" gave way to a hash and not to another plain text.
    EXPECT_TRUE(storedPassword().startsWith("$argon2id$"));
    EXPECT_TRUE(PasswordHash::verify(storedPassword(), "A new start 42"));

    // Refusals change nothing and never show the password either.
    const QString before = storedPassword();
    // Five characters, below the minimum of eight.
    const ToolRun tooShort = runTool(passwd, {}, "short\n");
    EXPECT_EQ(tooShort.exitCode, 1);
    EXPECT_EQ(tooShort.err, "furrowline-db: The new password must have at least 8 characters. "
                            "Nothing was changed.\n");
    const ToolRun unknown =
        runTool({"passwd", target().conFile(), "nobody"}, {}, "A new start 42\n");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err, "furrowline-db: No user is named \"nobody\". Nothing was changed.\n");
    // No input at all, not even a line break. This has a message of its own, apart from the one
    // for a password that is too short.
    const ToolRun empty = runTool(passwd, {}, "");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "furrowline-db: no password given; nothing was changed.\n");
    // Compares the stored text itself, so that any write by one of the three refused calls would
    // show.
    EXPECT_EQ(storedPassword(), before);
}

// Another writer holds the SQLite file (here the test's own connection, in a
// write transaction): passwd waits the busy timeout, then says that the
// database is busy, and changes nothing.
TEST(FurrowlineDbOnABusyFile, passwdSaysTheDatabaseIsBusyAndChangesNothing) {
    SQLiteTarget target;
    target.release();
    ASSERT_EQ(runTool({"init", target.conFile()}).exitCode, 0);
    Connection& holder = target.connection();
    // Committed on its own before the transaction begins. The tool can therefore find the user,
    // and the rollback below does not take the row away.
    holder.execute("INSERT INTO Users (UserRoleCode, Username, Password, Active) VALUES "
                   "('ADMIN', 'boss', 'forgotten', True)");
    // An immediate transaction takes SQLite's write lock at once. A deferred one would hold no
    // lock before its first write, and passwd would get through.
    holder.beginImmediateTransaction();
    const ToolRun busy = runTool({"passwd", target.conFile(), "boss"}, {}, "A new start 42\n");
    // Frees the lock as soon as the tool is done. The transaction changed nothing, so the password
    // read below is what the tool left.
    holder.rollback();
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_TRUE(busy.err.startsWith("furrowline-db: The database is busy. "))
        << busy.err.toStdString();
    EXPECT_FALSE(busy.err.contains("A new start 42"));
    EXPECT_EQ(Statement(holder, "SELECT Password FROM Users WHERE Username = 'boss'")
                  .open()
                  .field(0)
                  .toString(),
              "forgotten");
}

// Goes from empty to refused, filled, filled again and empty, and counts the zones after the
// steps. The refusal must leave the empty tables as they were; a demo over a demo must not add to
// the rows already there.
TEST_P(FurrowlineDb, refusesAnExistingDatabaseUnlessToldToReplaceIt) {
    ASSERT_EQ(run("init").exitCode, 0);
    const ToolRun refused = run("demo");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("--replace")) << refused.err.toStdString();
    EXPECT_EQ(reportedRows(run("check").out)["Zones"], 0);

    const ToolRun replaced = run("demo", {"--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(reportedRows(run("check").out)["Zones"], int(demoBasin().zones.size()));
    // Replacing again gives the same basin, not two of it.
    ASSERT_EQ(run("demo", {"--replace"}).exitCode, 0);
    EXPECT_EQ(reportedRows(run("check").out)["Zones"], int(demoBasin().zones.size()));
    EXPECT_EQ(run("init", {"--replace"}).exitCode, 0);
    EXPECT_EQ(reportedRows(run("check").out)["Zones"], 0);
}

TEST_P(FurrowlineDb, checkNamesEveryMissingTableAndColumn) {
    // Starts from filled tables, so that the damage is done to a database that is otherwise
    // complete.
    ASSERT_EQ(run("demo").exitCode, 0);
    target().damage();
    const ToolRun check = run("check");
    EXPECT_EQ(check.exitCode, 1);
    const QStringList lines = check.out.split('\n', Qt::SkipEmptyParts);
    // Stops the test before the lines are taken by index; lines[3] needs at least four.
    ASSERT_GE(lines.size(), 4) << check.out.toStdString();
    // Tables come before columns. A renamed column counts as missing under its old name, so
    // CropMixes.Comment is listed, and the summary counts one table (Logins) and two columns
    // (Country and Comment).
    EXPECT_EQ(lines.mid(0, 3),
              (QStringList{"Missing table: Logins", "Missing column: Zones.Country",
                           "Missing column: CropMixes.Comment"}));
    EXPECT_TRUE(lines[3].contains("lacks 1 table(s) and 2 column(s)")) << lines[3].toStdString();
}

// The map label tables as a basin from elsewhere has them, with their label
// columns only: complete, the two keys this program adds named as optional.
TEST_P(FurrowlineDb, checkCallsTheMapTablesKeysOptional) {
    ASSERT_EQ(run("demo").exitCode, 0);
    target().connection().execute("ALTER TABLE Map_HVZones DROP COLUMN ZoneID");
    target().connection().execute("ALTER TABLE Map_HVAgroEconRegions DROP COLUMN AgroEconID");
    const ToolRun check = run("check");
    // Exit code 0 is what sets an optional column apart: a missing one makes check return 1, as
    // the test above shows.
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_FALSE(check.out.contains("Missing column")) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains("Optional column absent: Map_HVZones.ZoneID"))
        << check.out.toStdString();
    EXPECT_TRUE(check.out.contains("Optional column absent: Map_HVAgroEconRegions.AgroEconID"))
        << check.out.toStdString();
    // The rows are still counted although the key column is gone.
    EXPECT_EQ(reportedRows(check.out)["Map_HVZones"], int(demoBasin().mapZones.size()));
}

// Replacing refuses while another program has the database open: on SQLite
// the engine's exclusive lock decides, on PostgreSQL the server's list of
// client connections.
TEST_P(FurrowlineDb, replaceRefusesADatabaseInUse) {
    ASSERT_EQ(run("demo").exitCode, 0);
    // A connection separate from the target's, so that releasing the target does not close it.
    Connection other;
    other.setConnectionString(target().connectionString());
    other.open();
    // SQLite opens a file lazily and takes no lock before the first access. The query makes this
    // connection a real user of the database.
    Statement(other, "SELECT Count(*) FROM Zones").open();
    const ToolRun refused = runTool({"init", target().conFile(), "--replace"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("in use by")) << refused.err.toStdString();
    // Read through the connection that was in the way: it still works, and the refused init has
    // emptied nothing.
    EXPECT_EQ(Statement(other, "SELECT Count(*) FROM Zones").open().value(0, 0).toInt(),
              int(demoBasin().zones.size()));
    // From here on nobody uses the database, and the same command has to succeed.
    other.close();
    EXPECT_EQ(run("init", {"--replace"}).exitCode, 0);
    EXPECT_EQ(reportedRows(run("check").out)["Zones"], 0);
}

// Checks both the summary that demo prints and the rows that check counts, since the summary alone
// would not prove that they were stored.
TEST_P(FurrowlineDb, demoMakesTheLargerBasinsOfTheBenchmarks) {
    const ToolRun medium = run("demo", {"--size", "medium"});
    ASSERT_EQ(medium.exitCode, 0) << medium.err.toStdString();
    EXPECT_TRUE(medium.out.contains("500 zones, 20 regions, 40 crops, 300 areas, 50 scenarios"))
        << medium.out.toStdString();
    auto rows = reportedRows(run("check").out);
    EXPECT_EQ(rows["Zones"], 500);
    EXPECT_EQ(rows["Scenarios"], 50);

    // Here the size is joined to its option by "=", while the other runs give it as an argument of
    // its own. Both spellings have to work.
    ASSERT_EQ(run("demo", {"--replace", "--size=large"}).exitCode, 0);
    rows = reportedRows(run("check").out);
    EXPECT_EQ(rows["Zones"], 5000);
    EXPECT_EQ(rows["Areas"], 2000);
    EXPECT_EQ(rows["Scenarios"], 200);

    // small: generated in the demo basin's counts, not the demo basin.
    const ToolRun small = run("demo", {"--replace", "--size", "small"});
    ASSERT_EQ(small.exitCode, 0) << small.err.toStdString();
    EXPECT_TRUE(small.out.startsWith("Created the synthetic basin"));
    EXPECT_TRUE(small.out.contains("50 zones, 9 regions, 30 crops, 63 areas, 6 scenarios"));
    // Zone 999 exists in both basins, so its name decides. With equal counts, nothing else checked
    // here would tell them apart.
    const RowSet names =
        Statement(target().connection(), "SELECT ZoneName FROM Zones WHERE ZoneID = 999").open();
    ASSERT_EQ(names.recordCount(), 1);
    EXPECT_NE(names.field(0).toString(), "Highlands Transfer");
}

// Supplies the backend that GetParam() returns in SetUp(). The TEST_P bodies above have no
// parameters to run with otherwise.
FL_INSTANTIATE_ON_BOTH_BACKENDS(FurrowlineDb);

// The tool is started in an unrelated empty folder. Had it resolved the relative name against its
// working folder, the database would appear there and not beside the connection file.
TEST(FurrowlineDbSQLite, aRelativeFileLiesBesideTheConnectionFileNotInTheWorkingFolder) {
    QTemporaryDir elsewhere;
    SQLiteTarget target;
    const ToolRun demo = runTool({"demo", target.conFile()}, elsewhere.path());
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_TRUE(QFile::exists(target.file()));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_TRUE(demo.out.contains(QDir::toNativeSeparators(target.file())))
        << demo.out.toStdString();
    // Nothing is left beside it but the database itself.
    EXPECT_EQ(QDir(QFileInfo(target.file()).path()).entryList(QDir::Files),
              (QStringList{"basin data.db", "furrowline.CON"}));
}

// Opening a missing file is enough for SQLite to create it in its default mode, so a mere check
// could leave an empty database behind. It has to fail and leave the folder without one.
TEST(FurrowlineDbSQLite, checkNeverCreatesAMissingFile) {
    SQLiteTarget target;
    const ToolRun check = runTool({"check", target.conFile()});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_FALSE(check.err.isEmpty());
    EXPECT_FALSE(QFile::exists(target.file()));
}

TEST(FurrowlineDbSQLite, aFileThatIsNoDatabaseIsReportedAndReplacedOnlyOnRequest) {
    SQLiteTarget target;
    // Stands where the connection file says the database is. Neither check nor a plain demo may
    // alter it, which the comparison of its contents confirms before --replace is tried.
    writeFile(target.file(), "just some text, no database\n");
    EXPECT_EQ(runTool({"check", target.conFile()}).exitCode, 1);
    EXPECT_EQ(runTool({"demo", target.conFile()}).exitCode, 1);
    EXPECT_EQ(readFile(target.file()), "just some text, no database\n");
    EXPECT_EQ(runTool({"demo", target.conFile(), "--replace"}).exitCode, 0);
    EXPECT_EQ(runTool({"check", target.conFile()}).exitCode, 0);
}

TEST(FurrowlineDbSQLite, theShippedConnectionFileNamesTheDemoDatabaseBesideIt) {
    const QString shipped = QStringLiteral(FL_SOURCE_DIR "/data/demo/furrowline.CON");
    // The copy beside the built programs must match the one in the source tree byte for byte.
    EXPECT_EQ(readFile(QStringLiteral(FL_BINARY_DIR "/bin/furrowline.CON")), readFile(shipped));
    QTemporaryDir folder;
    // Works on a copy, because the database is made beside the connection file and would otherwise
    // land in the source tree.
    ASSERT_TRUE(QFile::copy(shipped, folder.filePath("furrowline.CON")));
    // There is no database in the folder yet, so this also shows that --replace does not insist on
    // something to replace.
    const ToolRun demo = runTool({"demo", folder.filePath("furrowline.CON"), "--replace"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("furrowline-demo.db")));
    EXPECT_EQ(runTool({"check", folder.filePath("furrowline.CON")}).exitCode, 0);
}

// One wrong call of the tool. The name becomes part of the test's name, so it must be unique and
// made of letters and digits; the message is a piece of the expected error text.
struct UsageCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* message;
};

// googletest finds this by the type of its argument and uses it to show the parameter. Without it,
// the bytes of the structure would be printed.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class FurrowlineDbUsage : public ::testing::TestWithParam<UsageCase> {};

// Errors belong on the error stream alone; standard output has to stay empty, so that a script
// reading it gets no half result.
TEST_P(FurrowlineDbUsage, saysWhatIsWrong) {
    const ToolRun run = runTool(GetParam().arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

// Exit code 2 stands for a wrong command line and 1 for a proper one that could not be carried
// out, as in the last case, where just the connection file is missing. The cases with x.CON create
// no such file: they get 2 because the arguments are judged first.
INSTANTIATE_TEST_SUITE_P(
    Cases, FurrowlineDbUsage,
    ::testing::Values(
        UsageCase{"NoArguments", {}, 2, "no command given"},
        UsageCase{"UnknownCommand", {"fill", "x.CON"}, 2, "unknown command fill"},
        UsageCase{"NoConnectionFile", {"check"}, 2, "Usage:"},
        UsageCase{"TwoConnectionFiles", {"check", "a.CON", "b.CON"}, 2, "Usage:"},
        UsageCase{"UnknownOption", {"demo", "x.CON", "--force"}, 2, "unknown option --force"},
        UsageCase{"CheckReplaces", {"check", "x.CON", "--replace"}, 2, "check takes no --replace"},
        UsageCase{"PasswdWithoutUser",
                  {"passwd", "x.CON"},
                  2,
                  "passwd takes one connection file and one user name"},
        UsageCase{"UnknownSize", {"demo", "x.CON", "--size", "huge"}, 2, "unknown size huge"},
        UsageCase{"SizeWithoutValue", {"demo", "x.CON", "--size"}, 2, "--size needs small"},
        UsageCase{
            "InitWithSize", {"init", "x.CON", "--size", "medium"}, 2, "only demo takes --size"},
        UsageCase{"MissingConnectionFile",
                  {"check", "/nonexistent/furrowline.CON"},
                  1,
                  "/nonexistent/furrowline.CON"}),
    [](const auto& info) { return std::string(info.param.name); });

// The error must name the provider as the file gives it, and the refusal must come before a
// database file is made.
TEST(FurrowlineDbConnectionFile, anUnsupportedProviderIsNamed) {
    QTemporaryDir folder;
    writeFile(folder.filePath("x.CON"),
              "[HalvornIrrigation]\r\nProvider=Microsoft.Jet.OLEDB.4.0\r\nData^Source=x.mdb\r\n");
    const ToolRun run = runTool({"init", folder.filePath("x.CON")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Microsoft.Jet.OLEDB.4.0")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("x.mdb")));
}

// SQLite has no use for a password, yet the file is refused all the same. The message may say that
// there is one but must not quote it.
TEST(FurrowlineDbConnectionFile, aPasswordIsRefusedForSQLiteTooAndNeverShown) {
    QTemporaryDir folder;
    writeFile(folder.filePath("x.CON"),
              "[HalvornIrrigation]\r\nProvider=SQLite\r\nData^Source=x.db\r\nPassword=s3cret\r\n");
    const ToolRun run = runTool({"init", folder.filePath("x.CON")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("holds a password")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("s3cret")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("x.db")));
}

// ---- replacing a SQLite file

/// The names in a folder, hidden ones included.
QStringList entriesOf(const QString& folder) {
    // Hidden names matter because a BuildingFile starts with a dot, and a leftover would go
    // unnoticed without them. QDir sorts by name, ignoring case, so the result can be compared
    // with a fixed list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Counts through a connection of its own that closes on return. It sees committed rows only and
// does not keep the file in use for the next run of the tool.
qint64 zoneRows(const QString& file) {
    Connection connection;
    connection.setConnectionString("Provider=SQLite;Data Source=" + file);
    connection.open();
    return Statement(connection, "SELECT Count(*) FROM Zones").open().value(0, 0).toLongLong();
}

TEST(FurrowlineDbReplace, refusesADatabaseThatAnotherConnectionHasOpen) {
    SQLiteTarget target;
    ASSERT_EQ(runTool({"init", target.conFile()}).exitCode, 0);
    {
        // As the program or furrowline-calc has it: open, idle.
        Connection& user = target.connection();
        const ToolRun refused = runTool({"demo", target.conFile(), "--replace"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains("is in use by another program"))
            << refused.err.toStdString();
        EXPECT_EQ(Statement(user, "SELECT Count(*) FROM Zones").open().value(0, 0).toInt(), 0);

        // In the middle of a run: its transaction open.
        user.beginTransaction();
        // Left uncommitted while the tool tries to replace the file. The commit that follows must
        // still succeed and keep the row, which shows that the refused run did not disturb the
        // transaction.
        user.execute("INSERT INTO Zones (ZoneID, ZoneName) VALUES (1, 'North')");
        EXPECT_EQ(runTool({"init", target.conFile(), "--replace"}).exitCode, 1);
        user.commit();
        EXPECT_EQ(Statement(user, "SELECT Count(*) FROM Zones").open().value(0, 0).toInt(), 1);
    }
    // The call to connection() destroys the connection used above and opens another, which is
    // closed at once. No connection of the test is left to stand in the way of the replacement.
    target.connection().close();
    EXPECT_EQ(zoneRows(target.file()), 1);

    // Once nobody has it open it is replaced, in place and in WAL mode again,
    // with nothing left beside it.
    const ToolRun replaced = runTool({"demo", target.conFile(), "--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(zoneRows(target.file()), qint64(demoBasin().zones.size()));
    Connection& after = target.connection();
    EXPECT_EQ(Statement(after, "SELECT Count(*) FROM Users").open().value(0, 0).toInt(), 0);
    // Closed before the folder is listed: the last connection to leave a WAL database takes its
    // -wal and -shm files with it.
    after.close();
    QProcess sqlite;
    // WAL mode is recorded in the database file itself, so a separate program can see whether the
    // new database has it.
    sqlite.start("sqlite3", {target.file(), "PRAGMA journal_mode"});
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), "wal");
    EXPECT_EQ(entriesOf(QFileInfo(target.file()).path()),
              (QStringList{"basin data.db", "furrowline.CON"}));
}

TEST(FurrowlineDbReplace, leavesAReadOnlyFileAsItIs) {
    SQLiteTarget target;
    ASSERT_EQ(runTool({"init", target.conFile()}).exitCode, 0);
    const QByteArray before = readFile(target.file());
    // Mode 444 (the "user" bits are the running user's access, which the
    // administrator has anyway).
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // Qt keeps one hexadecimal digit each for owner, user, group and other. 0x7077 blanks the user
    // digit, so mode 444 compares as 0x4044 whoever runs the test.
    const QFile::Permissions modeBits = QFile::Permissions(0x7077);
    ASSERT_TRUE(QFile::setPermissions(target.file(), readOnly));
    const ToolRun refused = runTool({"demo", target.conFile(), "--replace"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("is read-only")) << refused.err.toStdString();
    // The tool must not have lifted the write protection, not even to put the old contents back
    // afterwards.
    EXPECT_EQ(QFile::permissions(target.file()) & modeBits, readOnly);
    EXPECT_EQ(readFile(target.file()), before);
    EXPECT_EQ(entriesOf(QFileInfo(target.file()).path()),
              (QStringList{"basin data.db", "furrowline.CON"}));
}

TEST(FurrowlineDbReplace, neverTouchesAFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("maps"));
    writeFile(folder.filePath("maps/keep.txt"), "kept\n");
    // Noted before the first run, so that anything the tool drops in the root folder shows up at
    // the end.
    const QStringList rootBefore = entriesOf("/");
    // "maps" is relative and found beside the connection file; "/" is absolute and has no parent
    // folder in which a new file could be built.
    for (const QByteArray& dataSource : {QByteArray("maps"), QByteArray("/")}) {
        SCOPED_TRACE(dataSource.toStdString());
        writeFile(folder.filePath("x.CON"),
                  "[HalvornIrrigation]\r\nProvider=SQLite\r\nData^Source=" + dataSource + "\r\n");
        for (const char* command : {"init", "demo"}) {
            const ToolRun refused = runTool({command, folder.filePath("x.CON"), "--replace"});
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_TRUE(refused.err.contains("is a folder, not a database file"))
                << refused.err.toStdString();
        }
    }
    // Neither the folder nor its contents may change, and no half-built database may remain beside
    // it.
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{"maps", "x.CON"}));
    EXPECT_EQ(entriesOf(folder.filePath("maps")), QStringList{"keep.txt"});
    EXPECT_EQ(entriesOf("/"), rootBefore);
}

// The file a new database is built in has a name of its own beside the
// target and goes on every failure, also one in moving it into place.
TEST(FurrowlineDbSQLite, aJournalLeftBesideAMissingDatabaseIsNotPlayedIntoTheNewOne) {
    SQLiteTarget target;
    ASSERT_EQ(runTool({"demo", target.conFile()}).exitCode, 0);
    // A crash: the write-ahead log still holds a change when the database
    // file is deleted by hand.
    QByteArray log;
    {
        Connection& crashed = target.connection();
        crashed.execute("DELETE FROM Zones");
        // Read while the connection is still open. Closing the last connection copies the log into
        // the database and deletes it, and there would be nothing left to put back.
        log = readFile(target.file() + "-wal");
        ASSERT_FALSE(log.isEmpty());
    }
    target.release();
    ASSERT_TRUE(QFile::remove(target.file()));
    // Put back after the close has removed it. The folder now looks as after a crash: a log with
    // the deletion of all zones, and no database.
    writeFile(target.file() + "-wal", log);

    const ToolRun made = runTool({"demo", target.conFile()});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    // SQLite plays a log it accepts into the database of that name. Had the old one been taken up,
    // the zones would be gone again.
    EXPECT_EQ(zoneRows(target.file()), qint64(demoBasin().zones.size()));
}

TEST(FurrowlineDbReplace, theBuildingFileGoesWhateverHappens) {
    QTemporaryDir folder;
    const QString target = folder.filePath("basin.db");
    {
        // The constructor already creates the file: with the log written below, the folder holds
        // two entries. The destructor must take both away at the end of the block.
        BuildingFile building(target);
        EXPECT_EQ(QFileInfo(building.path()).path(), folder.path());
        EXPECT_TRUE(QFileInfo(building.path()).fileName().startsWith(".basin.db."));
        writeFile(building.path() + "-wal", "left by a crash");
        EXPECT_EQ(entriesOf(folder.path()).size(), 2);
    }
    EXPECT_TRUE(entriesOf(folder.path()).isEmpty());

    writeFile(target, "there first\n");
    {
        BuildingFile building(target);
        // With false an existing target is not overwritten but reported as an Error. The block
        // then ends with the move undone, and the building file must go all the same.
        EXPECT_THROW(building.moveOnto(false), Error);
    }
    EXPECT_EQ(entriesOf(folder.path()), QStringList{"basin.db"});
    EXPECT_EQ(readFile(target), "there first\n");
}

TEST(FurrowlineDbConnectionFile, aGarbageFileIsQuotedEscapedAndCut) {
    QTemporaryDir folder;
    // Begins with terminal control sequences that would recolour or clear the screen if printed
    // raw. The loop adds up to 200 different bytes from 1 to 250, as 37 and 250 share no factor.
    // For i = 7, 259 % 250 + 1 is 10, a line break, which is left out.
    QByteArray garbage = "\x1b[31mowned\x07\x1b[2J";
    // Bytes that make no element of their own: no separator, line break or "=".
    for (int i = 0; i < 200; ++i)
        if (const char c = char(1 + (i * 37) % 250); !QByteArray(";,=\r\n").contains(c))
            garbage += c;
    writeFile(folder.filePath("x.CON"), garbage);
    const ToolRun run = runTool({"init", folder.filePath("x.CON")});
    EXPECT_EQ(run.exitCode, 1);
    // The escape byte must appear as the four characters \x1b, not as the byte itself.
    EXPECT_TRUE(run.err.contains("\\x1b[31mowned\\x07\\x1b[2J")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(" characters)")) << run.err.toStdString();
    // The escaped bytes make the text longer than the file, so the quotation must be cut for the
    // message to stay this short.
    EXPECT_LT(run.err.size(), 600) << run.err.toStdString();
    for (const QChar c : run.err)
        EXPECT_TRUE(c == '\n' || c.unicode() >= 0x20) << int(c.unicode());
}

// The same size gives the same basin, row for row, every time.
TEST(FurrowlineDbSQLite, aSizeGivesTheSameBasinEveryTime) {
    SQLiteTarget first;
    SQLiteTarget second;
    ASSERT_EQ(runTool({"demo", first.conFile(), "--size", "medium"}).exitCode, 0);
    ASSERT_EQ(runTool({"demo", second.conFile(), "--size", "medium"}).exitCode, 0);
    // Gives the whole database as SQL text, schema and rows, which makes two files comparable
    // although their bytes may differ. EXPECT is used because an ASSERT cannot leave a function
    // that returns a value.
    const auto dump = [](const QString& file) {
        QProcess sqlite;
        sqlite.start("sqlite3", {file, ".dump"});
        EXPECT_TRUE(sqlite.waitForFinished(60000));
        return sqlite.readAllStandardOutput();
    };
    const QByteArray text = dump(first.file());
    // Two empty dumps would be equal as well, so the text must first be of a plausible size.
    EXPECT_GT(text.size(), 100000);
    EXPECT_EQ(text, dump(second.file()));
}

// ---- a nearly full disk

// The demo basin or the empty tables on a disk with too little room, at every
// amount of room from plenty to none: either a sound database (its pages all
// in the file, nothing beside it) and success, or an error with the folder as
// it was. The close of a database whose log could not be copied into it used
// to report success and leave a file SQLite calls malformed.
TEST(FurrowlineDbOnAFullDisk, eitherASoundDatabaseOrAnErrorAndNothingChanged) {
    // The disk stays mounted for the whole test and is cleared between rounds. Fills from 250 to
    // 1100 KB in steps of 50 make 18 rounds, for two commands with and without a file in place: 72
    // runs.
    SmallDisk disk(1200);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    writeFile(disk.filePath("x.CON"),
              "[HalvornIrrigation]\r\nProvider=SQLite\r\nData^Source=x.db\r\n");
    int refused = 0;
    for (const char* command : {"demo", "init"}) {
        for (const bool overAFile : {false, true}) {
            for (int filled = 250; filled <= 1100; filled += 50) {
                SCOPED_TRACE(QStringLiteral("%1%2, %3 KB filled")
                                 .arg(command, overAFile ? " over a file" : "")
                                 .arg(filled)
                                 .toStdString());
                // Clears what the last round left, the filler included, before anything new is
                // written; otherwise the room would not be what this round means it to be.
                for (const QString& name : entriesOf(disk.path()))
                    if (name != "x.CON")
                        ASSERT_TRUE(QFile::remove(disk.filePath(name)));
                if (overAFile)
                    writeFile(disk.filePath("x.db"), "not a database\n");
                // Written after the old x.db, so that the filler takes its share last and the tool
                // gets just what remains.
                writeFile(disk.filePath("filler"), QByteArray(filled * 1024, '\0'));
                // Taken when the round is fully set up, so it holds the filler and, where there is
                // one, the file to be replaced.
                const QStringList before = entriesOf(disk.path());
                QStringList arguments{command, disk.filePath("x.CON")};
                if (overAFile)
                    arguments << "--replace";
                const ToolRun run = runTool(arguments);
                if (run.exitCode != 0) {
                    ++refused;
                    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
                    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
                    // A failed run must leave no building file or log behind, which on a full disk
                    // would also keep the room occupied.
                    EXPECT_EQ(entriesOf(disk.path()), before) << run.err.toStdString();
                    if (overAFile)
                        EXPECT_EQ(readFile(disk.filePath("x.db")), "not a database\n");
                    continue;
                }
                EXPECT_EQ(entriesOf(disk.path()), (QStringList{"filler", "x.CON", "x.db"}));
                QProcess sqlite;
                // Opened read-only, so that the inspection cannot alter the file it is judging.
                sqlite.start("sqlite3", {"-readonly", disk.filePath("x.db"),
                                         "PRAGMA integrity_check; SELECT count(*) FROM Zones"});
                ASSERT_TRUE(sqlite.waitForFinished(30000));
                // A sound file prints "ok" and then the zone count, which is 0 after init. The
                // command is compared through QByteArray because comparing two plain char pointers
                // would compare addresses, not text.
                EXPECT_EQ(QString::fromUtf8(sqlite.readAllStandardOutput()),
                          QStringLiteral("ok\n%1\n")
                              .arg(command == QByteArray("demo") ? demoBasin().zones.size() : 0))
                    << sqlite.readAllStandardError().toStdString();
            }
        }
    }
    // Without a single refusal the error branch above would never have been tried, and the test
    // would prove less than it claims.
    EXPECT_GT(refused, 0) << "the disk never ran full";
}

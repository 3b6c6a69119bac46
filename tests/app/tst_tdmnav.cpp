// The connection module: the connection file beside the executable, the
// connection it opens (or the message that says why not), the splash steps,
// the session flags after every outcome, and the logout at its release.

#include "loginfixtures.h"

#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/loginrunner.h"
#include "data/schema.h"
#include "data/splashsink.h"
#include "data/tdmnav.h"
#include "data/userlogin.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace fl;
using namespace fl::test;

// Builds a TdmNav over a temporary folder with a connection file and checks what it leaves behind:
// splash lines, message boxes, the open connection and the global Session. The constructor does
// the whole run, from reading the file through connecting to calling the login runner, so files
// and scripted answers must be ready before it. Its destruction releases the splash and writes the
// logout, which is why some tests keep it in an inner block and look at the database afterwards.
// Session belongs to the whole process, so each test has a ProcessRecordsGuard that is declared
// before the module and outlives it.
const QString getInformation = QStringLiteral("Get database information ...");
const QString locateFile = QStringLiteral("Locate and read connection file ...");
const QString connected = QStringLiteral("Connected");
const QString connectionErrorStart = QStringLiteral("Error connecting to database: \n\n");

// Keeps the splash lines in order and notes the session's LoginID at the moment of release, which
// lets a test tell whether the splash went before or after the logout. The -1 stands for "not
// released yet" and cannot be mistaken for 0, the value without an open login.
class RecordingSplash : public SplashSink {
public:
    void showSplashInfo(const QString& text) override { lines.append(text); }
    void releaseSplash() override {
        ++releases;
        loginIdAtRelease = Session.User.LoginID;
    }

    QStringList lines;
    int releases = 0;
    int loginIdAtRelease = -1;
};

/// Answers the login as told; by default the user cancels.
class ScriptedLogin : public LoginRunner {
public:
    bool showLogin(UserLogin& login) override {
        ++calls;
        // Sets the session flag as well as returning it, because the tests read Session.LoggedIn
        // after the module is built. Without an answer both are false, which the module takes as a
        // cancelled login.
        Session.LoggedIn = answer ? answer(login) : false;
        return Session.LoggedIn;
    }

    std::function<bool(UserLogin&)> answer;
    int calls = 0;
};

/// A folder holding the executable's place and its connection file.
class ProgramFolder {
public:
    QString path() const { return m_folder.path(); }
    // Just a path: no such file is created. The module needs the executable's folder and name to
    // work out where furrowline.CON lies.
    QString executable() const { return m_folder.filePath("furrowline"); }
    QString file(const QString& name) const { return m_folder.filePath(name); }
    QString connectionFile() const { return file("furrowline.CON"); }
    void writeConnectionFile(const QByteArray& text) const {
        writeTextFile(connectionFile(), text);
    }

private:
    QTemporaryDir m_folder;
};

/// A SQLite database with the schema at path.
void createSQLiteDatabase(const QString& path) {
    // The file must be made before it is opened: as the DatabaseFileMissing case shows, opening a
    // connection does not create a missing database.
    Connection::createSQLiteFile(path);
    Connection connection;
    connection.setConnectionString("Provider=SQLite;Data Source=" + path);
    connection.open();
    for (const QString& sql : Schema::furrowline().createStatements(Backend::SQLite))
        connection.execute(sql);
}

// DatabaseInUse is expected to be true after every outcome, even a failed connection, so it says
// nothing about success. SessionValid needs both other flags: connected but not logged in, (true,
// false), gives false.
void expectSessionFlags(bool connected, bool loggedIn) {
    EXPECT_TRUE(Session.DatabaseInUse);
    EXPECT_EQ(Session.Connected, connected);
    EXPECT_EQ(Session.LoggedIn, loggedIn);
    EXPECT_EQ(Session.SessionValid, connected && loggedIn);
}

struct FailureCase {
    const char* name;
    QByteArray file; ///< the connection file; empty: there is none
    QStringList lines;
    QString dataSource; ///< the session's afterwards
};

class ConnectionFailures : public ::testing::TestWithParam<FailureCase> {
protected:
    ProcessRecordsGuard records;
    ProgramFolder folder;
    RecordingSplash splash;
    ScriptedLogin loginRunner;
    ScriptedMessages messages;
};

TEST_P(ConnectionFailures, TellWhyAndEndTheSession) {
    const FailureCase& c = GetParam();
    if (!c.file.isEmpty())
        folder.writeConnectionFile(c.file);

    TdmNav nav(folder.executable(), &splash, loginRunner, messages);

    EXPECT_EQ(splash.lines, c.lines);
    ASSERT_EQ(messages.shown().size(), 1);
    const MessageRequest& box = messages.shown()[0].request;
    EXPECT_EQ(box.kind, MessageKind::Error);
    // A missing file is reported with the full path that was looked for. For the other failures
    // just the start is compared, since the rest is the engine layer's own text and differs from
    // case to case.
    if (c.file.isEmpty())
        EXPECT_EQ(box.text,
                  "Database connection file not found. \"" + folder.connectionFile() + "\".");
    else
        EXPECT_TRUE(box.text.startsWith(connectionErrorStart)) << box.text.toStdString();
    EXPECT_FALSE(nav.con1().isOpen());
    // Without a connection there is nothing to check a password against, so the login must not
    // even be shown.
    EXPECT_EQ(loginRunner.calls, 0);
    expectSessionFlags(false, false);
    EXPECT_TRUE(nav.endRequested());
    EXPECT_EQ(Session.DataSource, c.dataSource);
    // "None" is the name when no connection file was found. Once a file is read, the name comes
    // from its Initial Catalog, which none of these cases has, so it is empty.
    EXPECT_EQ(Session.DatabaseName, c.file.isEmpty() ? "None" : "");
}

// The two blanks before "on" are right: the database name is empty and would stand between them.
const QStringList connectingToMissing{getInformation, locateFile,
                                      "Connecting to database  on missing.db ..."};

// The "^" in Data^Source stands for a blank. Every case with a file reaches the third splash line,
// so the data source has been read before the opening fails. NoDatabaseFile names the connection
// file itself: it exists, but its text is no SQLite database.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionFailures,
    ::testing::Values(
        FailureCase{"NoConnectionFile", {}, {getInformation, locateFile}, "None"},
        FailureCase{"HeaderInOtherLetterCase",
                    "[halvornirrigation]\nProvider=SQLite\nData^Source=missing.db\n",
                    connectingToMissing, "missing.db"},
        FailureCase{"DatabaseFileMissing",
                    "[HalvornIrrigation]\r\nProvider=SQLite\r\nData^Source=missing.db\r\n",
                    connectingToMissing, "missing.db"},
        FailureCase{"ProviderNotSupported",
                    "[HalvornIrrigation]\nProvider=Microsoft.Jet.OLEDB.4.0\nData^Source=missing.db",
                    connectingToMissing, "missing.db"},
        FailureCase{"NoDatabaseFile",
                    "[HalvornIrrigation]\nProvider=SQLite\nData^Source=furrowline.CON",
                    {getInformation, locateFile, "Connecting to database  on furrowline.CON ..."},
                    "furrowline.CON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionErrorText, PutsEachBracketedSourceOnALineOfItsOwn) {
    // The element that is no name=value pair is quoted in the engine
    // layer's text; its "]" ends a line.
    ProcessRecordsGuard records;
    ProgramFolder folder;
    ScriptedLogin loginRunner;
    ScriptedMessages messages;
    folder.writeConnectionFile("[Halvorn][Irrigation]\nProvider=SQLite\nData^Source=x.db\n");
    // A null splash is allowed; the module then runs the same steps without showing them.
    TdmNav nav(folder.executable(), nullptr, loginRunner, messages);
    ASSERT_EQ(messages.shown().size(), 1);
    const QString text = messages.shown()[0].request.text;
    EXPECT_TRUE(text.startsWith(connectionErrorStart));
    EXPECT_TRUE(text.contains("[Halvorn]\n[Irrigation]\n")) << text.toStdString();
    // Each "]\n" holds one "]", so equal counts mean that no bracket in the whole message lacks
    // its line break.
    EXPECT_EQ(text.count(']'), text.count("]\n"));
}

class ConnectionModule : public ::testing::TestWithParam<Backend> {
protected:
    ProcessRecordsGuard records;
    ProgramFolder folder;
    RecordingSplash splash;
    ScriptedLogin loginRunner;
    ScriptedMessages messages;

    /// The connection file of a fresh database on the backend under test;
    /// the SQLite file sits in a folder with spaces, named with spaces.
    QByteArray connectionFileText() {
        if (GetParam() == Backend::SQLite) {
            QDir(folder.path()).mkdir("basin data");
            // The blanks have to survive the way through the connection file to the opened
            // database, while expectedDataSource() shows them as underscores.
            const QString path = folder.file("basin data/halvorn basin.db");
            createSQLiteDatabase(path);
            m_checkConnectionString = "Provider=SQLite;Data Source=" + path;
        } else {
            m_database = std::make_unique<TestDatabase>(Backend::PostgreSQL);
            m_checkConnectionString = m_database->connectionString();
        }
        return connectionFileFor(m_checkConnectionString);
    }

    /// A connection of the test's own to the module's database.
    Connection& check() {
        // Opened at first use, because the connection string is not known until
        // connectionFileText() has run. A test must therefore call that one first; later calls
        // share the same connection.
        if (!m_check.isOpen()) {
            m_check.setConnectionString(m_checkConnectionString);
            m_check.open();
        }
        return m_check;
    }

    QString expectedDataSource() const {
        QString text = GetParam() == Backend::SQLite ? folder.file("basin data/halvorn basin.db")
                                                     : qEnvironmentVariable("FL_PG_SOCKET_DIR");
        // Blanks are replaced in the whole path, for display: "basin data/halvorn basin.db"
        // becomes "basin_data/halvorn_basin.db". The connection itself still uses the real path.
        return text.replace(' ', '_');
    }
    // m_database is set on PostgreSQL alone, so on SQLite the expected name is empty.
    QString expectedDatabaseName() const { return m_database ? m_database->location() : QString(); }

private:
    // Members are destroyed from the last to the first, so m_check is gone before the test
    // database it is connected to. Keep this order.
    std::unique_ptr<TestDatabase> m_database;
    QString m_checkConnectionString;
    Connection m_check;
};

TEST_P(ConnectionModule, ConnectsShowingEveryStepAndEndsWhenTheLoginIsCancelled) {
    folder.writeConnectionFile(connectionFileText());
    {
        TdmNav nav(folder.executable(), &splash, loginRunner, messages);
        EXPECT_EQ(splash.lines, (QStringList{getInformation, locateFile,
                                             "Connecting to database " + expectedDatabaseName() +
                                                 " on " + expectedDataSource() + " ...",
                                             connected}));
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_TRUE(nav.con1().isOpen());
        EXPECT_EQ(nav.connectionFilePath(), folder.connectionFile());
        EXPECT_FALSE(nav.connectionString().contains('^'));
        EXPECT_EQ(Session.DataSource, expectedDataSource());
        EXPECT_EQ(Session.DatabaseName, expectedDatabaseName());
        EXPECT_EQ(loginRunner.calls, 1);
        expectSessionFlags(true, false);
        // Connected is not enough: a cancelled login alone makes the module ask for the end of the
        // program.
        EXPECT_TRUE(nav.endRequested());
        // The splash is still held after the constructor has finished; the module's destruction at
        // the end of this block releases it, once.
        EXPECT_EQ(splash.releases, 0);
    }
    EXPECT_EQ(splash.releases, 1);
    EXPECT_TRUE(storedLogins(check()).isEmpty());
}

TEST_P(ConnectionModule, LogsInAndRecordsTheLogoutAtItsRelease) {
    folder.writeConnectionFile(connectionFileText());
    const int id = addUser(check(), {"ida", hashOf("tulip")});
    // Runs the real CheckLogin, so the row in Logins and the session's user come from the code in
    // use and not from the test.
    loginRunner.answer = [](UserLogin& login) {
        return login.CheckLogin("ida", "tulip").succeeded;
    };
    // Kept outside the block, because the release ends the session's user and the checks after it
    // still need the key.
    int loginId = 0;
    {
        TdmNav nav(folder.executable(), &splash, loginRunner, messages);
        expectSessionFlags(true, true);
        EXPECT_FALSE(nav.endRequested());
        EXPECT_EQ(Session.User.UserID, id);
        loginId = Session.User.LoginID;
        const QList<LoginRow> logins = storedLogins(check());
        ASSERT_EQ(logins.size(), 1);
        EXPECT_EQ(logins[0].loginId, loginId);
        EXPECT_TRUE(logins[0].timeEnd.isNull());
    }
    // The splash went first, while the login was still open; then the
    // logout was written.
    EXPECT_EQ(splash.releases, 1);
    EXPECT_EQ(splash.loginIdAtRelease, loginId);
    const QList<LoginRow> logins = storedLogins(check());
    ASSERT_EQ(logins.size(), 1);
    EXPECT_FALSE(logins[0].timeEnd.isNull());
    EXPECT_GE(logins[0].timeEnd.toDateTime(), logins[0].timeStart);
    EXPECT_FALSE(Session.User.Valid);
}

TEST_P(ConnectionModule, ConnectingAgainClosesFirstAndReadsTheFileAgain) {
    folder.writeConnectionFile(connectionFileText());
    TdmNav nav(folder.executable(), &splash, loginRunner, messages);
    ASSERT_TRUE(nav.con1().isOpen());

    // A file naming a database that does not exist shows both halves at once: the open connection
    // must go although no new one replaces it, and the connection string must come from the
    // rewritten file.
    folder.writeConnectionFile("[HalvornIrrigation]\nProvider=SQLite\nData^Source=gone.db\n");
    // Leaves just the lines of the second attempt, so the 3 below are the two file steps and
    // "Connecting to ..."; a fourth, "Connected", would mean success.
    splash.lines.clear();
    EXPECT_FALSE(nav.ConnectDatabase());
    EXPECT_FALSE(nav.con1().isOpen());
    EXPECT_EQ(nav.connectionString(), "Provider=SQLite;Data Source=gone.db");
    EXPECT_EQ(Session.DataSource, "gone.db");
    EXPECT_EQ(splash.lines.size(), 3);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].request.text.startsWith(connectionErrorStart));
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionModule,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName);

/// The warnings Qt's message handler is given while one lives.
class CapturedWarnings {
public:
    CapturedWarnings() {
        // The list is static and outlives the object, so the warnings of an earlier test have to
        // be emptied out first.
        texts().clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and cannot
        // reach the object. That is why the texts are in a static list.
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // Messages of other types are dropped while this handler is installed; they do not
                // reach the previous one.
                if (type == QtWarningMsg)
                    texts().append(text);
            });
    }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }
    // A copy would put the previous handler back a second time, perhaps in the middle of another
    // capture.
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

    static QStringList& texts() {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// A fixture of its own, so that its tests can be instantiated for PostgreSQL alone while sharing
// everything ConnectionModule sets up.
class ConnectionModuleLosingTheServer : public ConnectionModule {
protected:
    void loseTheServerAndEnd(bool noticed);
};

// The server ends the program's session (as pg_terminate_backend does) while
// the program runs: unnoticed until the end, or noticed by a statement that
// failed and gave the session up. Either way the release still tries to
// record the logout, whose failure is only a warning naming the lost
// connection; nothing waits and nothing is thrown.
void ConnectionModuleLosingTheServer::loseTheServerAndEnd(bool noticed) {
    {
        folder.writeConnectionFile(connectionFileText());
        addUser(check(), {"ida", hashOf("tulip")});
        loginRunner.answer = [](UserLogin& login) {
            return login.CheckLogin("ida", "tulip").succeeded;
        };
        // Must be created before the module and outlive it, because the warning comes from the
        // module's destruction at the end of the inner block.
        CapturedWarnings warnings;
        {
            TdmNav nav(folder.executable(), &splash, loginRunner, messages);
            ASSERT_GT(Session.User.LoginID, 0);
            QSqlQuery end(check().database());
            // Excluding pg_backend_pid() spares the test's own connection, which is needed again
            // below. The 10000 is a timeout in milliseconds: the call waits for each session to be
            // gone, so the module cannot still reach the server afterwards.
            ASSERT_TRUE(end.exec("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                                 "WHERE datname = current_database() AND pid <> pg_backend_pid()"))
                << end.lastError().text().toStdString();
            if (noticed) {
                EXPECT_THROW(nav.con1().execute("UPDATE Users SET Active = Active"), DbError);
                // After the failed statement and this rollback the connection counts as lost and
                // no longer open. The release then starts from a closed connection, unlike the
                // unnoticed case, where it still looks open.
                nav.con1().rollback();
                EXPECT_TRUE(nav.con1().isLost());
                EXPECT_FALSE(nav.con1().isOpen());
            }
        }
        // Exactly one such warning is wanted: none would hide the failed logout, and two would
        // mean that it was reported twice.
        const QStringList said = CapturedWarnings::texts().filter("The end of the login");
        ASSERT_EQ(said.size(), 1) << CapturedWarnings::texts().join('\n').toStdString();
        EXPECT_TRUE(said[0].contains("The connection to the database server was lost."))
            << said[0].toStdString();
        const QList<LoginRow> logins = storedLogins(check());
        ASSERT_EQ(logins.size(), 1);
        // The logout could not reach the server, so the row keeps its empty end time.
        EXPECT_TRUE(logins[0].timeEnd.isNull());
    }
}

TEST_P(ConnectionModuleLosingTheServer, UnnoticedTheLogoutIsTriedAndItsFailureIsOnlyAWarning) {
    loseTheServerAndEnd(false);
}

TEST_P(ConnectionModuleLosingTheServer, GivenUpTheLogoutIsTriedAndItsFailureIsOnlyAWarning) {
    loseTheServerAndEnd(true);
}

// SQLite has no server whose session could be ended.
INSTANTIATE_TEST_SUITE_P(Backends, ConnectionModuleLosingTheServer,
                         ::testing::Values(Backend::PostgreSQL), backendName);

TEST(ConnectionModuleFile, UnknownPostgreSQLDatabaseIsAConnectionError) {
    ProcessRecordsGuard records;
    ProgramFolder folder;
    ScriptedLogin loginRunner;
    ScriptedMessages messages;
    folder.writeConnectionFile(
        "[HalvornIrrigation]\nProvider=PostgreSQL\nData^Source=" + qgetenv("FL_PG_SOCKET_DIR") +
        "\nInitial^Catalog=no^such^basin\nUser^ID=postgres");
    TdmNav nav(folder.executable(), nullptr, loginRunner, messages);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].request.text.startsWith(connectionErrorStart));
    // The name is shown although the connection failed. "no^such^basin" in the file means "no such
    // basin", which the session shows with underscores.
    EXPECT_EQ(Session.DatabaseName, "no_such_basin");
    EXPECT_FALSE(nav.con1().isOpen());
    expectSessionFlags(false, false);
}

TEST(ConnectionModuleFile, ExecutableNameIsCutBeforeItsFirstDotAndUnderscore) {
    ProcessRecordsGuard records;
    ProgramFolder folder;
    ScriptedLogin loginRunner;
    ScriptedMessages messages;
    createSQLiteDatabase(folder.file("basin.db"));
    writeTextFile(folder.file("HVIrrigation.CON"),
                  "[HalvornIrrigation]\nProvider=SQLite\nData^Source=basin.db");
    // "HVIrrigation_v2.exe" loses ".exe" and "_v2", which leaves "HVIrrigation", and with ".CON"
    // added that is the file written above. Copies of the program with a version in their name can
    // thus share one connection file.
    TdmNav nav(folder.file("HVIrrigation_v2.exe"), nullptr, loginRunner, messages);
    EXPECT_EQ(nav.connectionFilePath(), folder.file("HVIrrigation.CON"));
    EXPECT_TRUE(nav.con1().isOpen());
    EXPECT_TRUE(messages.shown().isEmpty());
    // The data source is relative to the connection file's folder.
    EXPECT_EQ(Session.DataSource, "basin.db");
}

TEST(ConnectionModuleFile, SpacesAroundANameOrValueShowTheDatabaseOpened) {
    ProcessRecordsGuard records;
    ProgramFolder folder;
    RecordingSplash splash;
    ScriptedLogin loginRunner;
    ScriptedMessages messages;
    createSQLiteDatabase(folder.file("basin.db"));
    // Blanks stand around names and values, and one ends the file. If they were kept, the value
    // would be shown as "_basin.db_", since blanks turn into underscores.
    folder.writeConnectionFile("[HalvornIrrigation]\n Provider = SQLite\n Data^Source = basin.db ");
    TdmNav nav(folder.executable(), &splash, loginRunner, messages);
    EXPECT_TRUE(nav.con1().isOpen());
    EXPECT_EQ(Session.DataSource, "basin.db");
    EXPECT_TRUE(splash.lines.contains("Connecting to database  on basin.db ..."))
        << splash.lines.join('|').toStdString();
    // The engine gets the full path in the connection file's folder, while the session and the
    // splash show the name as the file gives it.
    EXPECT_EQ(nav.con1().databaseFile(), folder.file("basin.db"));
}

} // namespace

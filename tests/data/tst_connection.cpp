/*
 * Checks how a Connection opens or refuses a connection string, and how its transactions behave.
 * The opening tests mostly go through messageOfOpen, which turns the outcome into text whose
 * prefix tells a DbError from a plain Error. Those that need files work in a temporary folder of
 * their own, and one needs the PostgreSQL server named by FL_PG_SOCKET_DIR. The Transactions tests
 * run on both backends with the fixture's connection, and a last test covers a case special to
 * SQLite.
 */
#include "core/error.h"
#include "data/connection.h"
#include "data/statement.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using fl::Backend;
using fl::Connection;
using fl::Statement;

// Returns "opened", or the message behind "DbError: " or "Error: ". Exceptions of other types pass
// through and fail the calling test.
std::string messageOfOpen(const QString& connectionString, const QString& base = {}) {
    Connection connection;
    // Stands outside the try block, so the refusals the tests expect as text have to come from
    // open(), not from setting the string.
    connection.setConnectionString(connectionString, base);
    try {
        // The first matching handler wins, so DbError is caught first; if it derives from Error,
        // the reverse order would label both "Error: ".
        connection.open();
    } catch (const fl::DbError& e) {
        EXPECT_FALSE(connection.isOpen());
        return "DbError: " + e.message().toStdString();
    } catch (const fl::Error& e) {
        EXPECT_FALSE(connection.isOpen());
        return "Error: " + e.message().toStdString();
    }
    return "opened";
}

TEST(ConnectionOpen, UnknownProviderIsRefusedWithItsName) {
    EXPECT_EQ(messageOfOpen("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=HVIrrigation.mdb"),
              "Error: Database provider not supported: \"Microsoft.Jet.OLEDB.4.0\" (use SQLite "
              "or PostgreSQL).");
}

TEST(ConnectionOpen, MissingSQLiteFileIsNotCreated) {
    QTemporaryDir folder;
    // The relative name is resolved against the folder given as base, which is why the message is
    // then searched for the full path.
    const std::string message =
        messageOfOpen("Provider=SQLite;Data Source=absent.sqlite", folder.path());
    EXPECT_NE(message.find("DbError: unable to open database file"), std::string::npos) << message;
    EXPECT_NE(message.find(folder.filePath("absent.sqlite").toStdString()), std::string::npos);
    // SQLite's plain open call creates a missing file, so a mistyped path would otherwise leave an
    // empty database behind.
    EXPECT_FALSE(QFile::exists(folder.filePath("absent.sqlite")));
}

TEST(ConnectionOpen, TextFileIsNoDatabase) {
    QTemporaryDir folder;
    QFile text(folder.filePath("notes.sqlite"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The two lines hold 42 + 68 = 110 bytes, more than the 100 bytes of an SQLite header, so the
    // refusal rests on the content and not on a short file.
    text.write("These are planning notes, not a database.\n"
               "They are long enough to fill the header a database file would have.\n");
    // Closing flushes the buffered text to disk before SQLite looks at the file.
    text.close();
    const std::string message =
        messageOfOpen("Provider=SQLite;Data Source=notes.sqlite", folder.path());
    EXPECT_NE(message.find("DbError: file is not a database"), std::string::npos) << message;
}

TEST(ConnectionOpen, RelativeFileIsTakenFromTheBaseFolder) {
    QTemporaryDir folder;
    // characters that mean something in a URI or to the shell
    QDir(folder.path()).mkdir("my data #1 %20?");
    // The folder has to exist already, as SQLite does not create directories. Read as a URI, the
    // path would end at the "#", after "my data ".
    Connection::createSQLiteFile(folder.filePath("my data #1 %20?/basin.sqlite"));
    Connection connection;
    connection.setConnectionString("Provider=SQLite;Data Source=my data #1 %20?/basin.sqlite",
                                   folder.path());
    connection.open();
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(connection.backend(), Backend::SQLite);
    // The journal mode is stored in the database file, but synchronous belongs to the connection,
    // so it has to be set at each opening.
    fl::RowSet mode = Statement(connection, "PRAGMA journal_mode").open();
    EXPECT_EQ(mode.field(0).toString(), "wal");
    fl::RowSet sync = Statement(connection, "PRAGMA synchronous").open();
    EXPECT_EQ(sync.field(0).toInt(), 2); // FULL
    // The file in use, with its spaces as written.
    EXPECT_EQ(connection.databaseFile(),
              QDir(folder.path()).absoluteFilePath("my data #1 %20?/basin.sqlite"));
}

// Nothing is opened here: the name comes from the string alone. An absolute path ignores the base
// folder, and a second string replaces the first.
TEST(ConnectionOpen, OnlyASQLiteStringNamesADatabaseFile) {
    Connection connection;
    connection.setConnectionString("Provider=SQLite;Data Source=/data/basin.sqlite", "/elsewhere");
    EXPECT_EQ(connection.databaseFile(), "/data/basin.sqlite");
    connection.setConnectionString(
        "Provider=PostgreSQL;Data Source=localhost;Initial Catalog=basin;User ID=planner");
    EXPECT_EQ(connection.databaseFile(), "");
}

TEST(ConnectionOpen, CreateSQLiteFileRefusesAnExistingFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("basin.sqlite");
    Connection::createSQLiteFile(path);
    EXPECT_THROW(Connection::createSQLiteFile(path), fl::Error);
}

TEST(ConnectionOpen, PasswordInTheStringIsRefused) {
    const std::string message = messageOfOpen(
        "Provider=PostgreSQL;Data Source=localhost;Initial Catalog=hv;User ID=u;Password=secret");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the message is left open.
    EXPECT_EQ(message.rfind("Error: The connection string holds a password.", 0), 0u) << message;
    EXPECT_EQ(message.find("secret"), std::string::npos);
}

// An address with a password that the refusal of passwords lets through (no
// scheme) is never echoed by the engine's message either.
TEST(ConnectionOpen, EngineMessagesNeverShowAPassword) {
    QTemporaryDir folder;
    const std::string sqlite =
        messageOfOpen("Provider=SQLite;Data Source=ida:s3cret@x/a.db", folder.path());
    EXPECT_NE(sqlite.find("DbError: unable to open database file"), std::string::npos) << sqlite;
    // Only the password is masked; the user and the path stay, so the message still tells which
    // file was meant.
    EXPECT_NE(sqlite.find("ida:***@x/a.db"), std::string::npos) << sqlite;
    EXPECT_EQ(sqlite.find("s3cret"), std::string::npos) << sqlite;

    // The top-level domain .invalid is reserved and never resolves, so the attempt ends at the
    // name lookup.
    const std::string postgres = messageOfOpen(
        "Provider=PostgreSQL;Data Source=ida:s3cret@no-such-host.invalid;Initial Catalog=hv");
    EXPECT_EQ(postgres.rfind("DbError: ", 0), 0u) << postgres;
    EXPECT_EQ(postgres.find("s3cret"), std::string::npos) << postgres;
}

TEST(ConnectionOpen, PostgreSQLUnknownDatabaseGivesTheServersMessage) {
    const QString socket = qEnvironmentVariable("FL_PG_SOCKET_DIR");
    // Without the variable the test fails instead of being skipped, so a missing server cannot go
    // unnoticed.
    ASSERT_FALSE(socket.isEmpty()) << "FL_PG_SOCKET_DIR is not set: run through ctest";
    const std::string message =
        messageOfOpen(QString("Provider=PostgreSQL;Data Source=%1;Initial Catalog=no_such_basin;"
                              "User ID=postgres")
                          .arg(socket));
    EXPECT_NE(message.find("DbError: "), std::string::npos) << message;
    EXPECT_NE(message.find("database \"no_such_basin\" does not exist"), std::string::npos)
        << message;
}

TEST(ConnectionOpen, PostgreSQLServerThatIsNotThereRefuses) {
    QTemporaryDir empty; // a socket folder where no server listens
    // A host that begins with a slash is taken as a socket folder. The folder exists but holds no
    // socket file, hence the system's message below.
    const std::string message =
        messageOfOpen(QString("Provider=PostgreSQL;Data Source=%1;Initial Catalog=hv;"
                              "User ID=postgres")
                          .arg(empty.path()));
    EXPECT_NE(message.find("DbError: "), std::string::npos) << message;
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
}

class Transactions : public fl::test::BackendTest {};

TEST_P(Transactions, RollbackUndoesAndCommitKeeps) {
    Connection& c = connection();
    c.beginTransaction();
    EXPECT_TRUE(c.inTransaction());
    c.execute("INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (1, 'Zones')");
    c.rollback();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(Statement(c, "SELECT * FROM AreaTypes").open().recordCount(), 0);

    c.beginTransaction();
    c.execute("INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (2, 'Regions')");
    c.commit();
    // One row and not two: the insert that was rolled back has not returned with the commit.
    EXPECT_EQ(Statement(c, "SELECT * FROM AreaTypes").open().recordCount(), 1);
}

// The calls are deliberately uneven: commit without a transaction throws, rollback without one
// does nothing, so error paths may call it freely.
TEST_P(Transactions, OneAtATime) {
    Connection& c = connection();
    EXPECT_THROW(c.commit(), fl::Error);
    EXPECT_NO_THROW(c.rollback()); // nothing to undo
    c.beginTransaction();
    EXPECT_THROW(c.beginTransaction(), fl::Error);
    // The refused second begin leaves the first transaction open, so it is ended here.
    c.rollback();
}

TEST_P(Transactions, AnotherConnectionSeesOnlyCommittedRows) {
    Connection& c = connection();
    Connection other;
    other.setConnectionString(db().connectionString());
    other.open();
    c.beginTransaction();
    c.execute("INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (1, 'Zones')");
    // Read while the writer's transaction is still open: the reader must get the last committed
    // state, without waiting for the writer.
    EXPECT_EQ(Statement(other, "SELECT * FROM AreaTypes").open().recordCount(), 0);
    c.commit();
    // The second connection has begun no transaction, so this SELECT gets a fresh view and finds
    // the new row.
    EXPECT_EQ(Statement(other, "SELECT * FROM AreaTypes").open().recordCount(), 1);
}

// SQLite ends a transaction by itself on some failures (a full disk, an I/O
// error; here a ROLLBACK past the connection stands in for it): the rollback
// that follows finds nothing to undo, which is no failure of its own.
TEST(SQLiteTransactions, ATransactionSQLiteEndedLeavesNothingToRollBack) {
    fl::test::TestDatabase db(fl::Backend::SQLite);
    fl::Connection& connection = db.connection();
    connection.beginTransaction();
    // Sent as an ordinary statement, this ends the transaction inside SQLite without a call to the
    // connection's rollback().
    fl::Statement(connection, "ROLLBACK").execute();
    EXPECT_NO_THROW(connection.rollback());
    EXPECT_FALSE(connection.inTransaction());
    // A leftover transaction state would make this begin throw, as OneAtATime shows.
    connection.beginTransaction();
    EXPECT_NO_THROW(connection.commit());
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(Transactions);

} // namespace

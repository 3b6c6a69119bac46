#pragma once

#include "data/backend.h"
#include "data/connection.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace fl {

/// How GoogleTest prints a backend in test names and messages.
inline void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::SQLite ? "SQLite" : "PostgreSQL");
}

} // namespace fl

namespace fl::test {

/// A fresh, empty database with the whole schema, for one test, dropped
/// when the object goes.
///
/// - SQLite: a file in a temporary folder.
/// - PostgreSQL: a new database "fltest_<unique>" on the suite's server,
///   whose socket folder is in FL_PG_SOCKET_DIR (ctest sets it and starts the
///   server), user postgres. Without FL_PG_SOCKET_DIR the constructor throws
///   fl::Error saying so, so that the test fails rather than being skipped.
///
/// Usage:
///   fl::test::TestDatabase db(fl::Backend::SQLite);
///   db.run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (1, 'North');");
///   fl::Statement q(db.connection(), "SELECT ZoneName FROM Zones");
class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Backend backend() const { return m_backend; }

    /// The connection string of the database, for code that opens its own
    /// connection (absolute file path on SQLite).
    const QString& connectionString() const { return m_connectionString; }

    /// SQLite: the database file. PostgreSQL: the database name.
    const QString& location() const { return m_location; }

    /// An open connection to the database, made at the first call.
    Connection& connection();

    /// Runs statements written in the program's dialect (True/False,
    /// GetDate(), ...), separated by ";", one after another on connection(),
    /// in one transaction (unless one is open already). Text in single
    /// quotes and "--" comments may hold ";". A failing statement rolls the
    /// script back and throws the engine's DbError (or Error) with the
    /// statement's text added.
    void run(const QString& script);
    /// run() with the text of a file (a path relative to tests/fixtures/ is
    /// taken from there).
    void runFile(const QString& path);

private:
    void createSQLite();
    void createPostgreSQL();

    Backend m_backend;
    QString m_connectionString;
    QString m_location;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Connection> m_connection;
};

/// The statements of a script: split at ";" outside quotes and comments;
/// blank pieces are dropped.
QStringList splitScript(const QString& script);

/// Names the backend values of a parameterised test: "SQLite", "PostgreSQL".
std::string backendName(const ::testing::TestParamInfo<Backend>& info);

/// A test that runs on both backends, each case with its own fresh database:
///
///   class ZoneQueries : public fl::test::BackendTest {};
///   TEST_P(ZoneQueries, ReadsNames) { db().run("..."); ... connection() ... }
///   FL_INSTANTIATE_ON_BOTH_BACKENDS(ZoneQueries);
class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    Backend backend() const { return GetParam(); }
    TestDatabase& db() { return *m_database; }
    Connection& connection() { return m_database->connection(); }

private:
    std::unique_ptr<TestDatabase> m_database;
};

} // namespace fl::test

/// Runs the TEST_P cases of a fixture derived from fl::test::BackendTest (or
/// any TestWithParam<fl::Backend>) on SQLite and on PostgreSQL.
#define FL_INSTANTIATE_ON_BOTH_BACKENDS(Suite)                                                     \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                      \
                             ::testing::Values(::fl::Backend::SQLite, ::fl::Backend::PostgreSQL),  \
                             ::fl::test::backendName)

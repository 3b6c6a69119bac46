#pragma once

#include <QString>

namespace fl::test {

/// A PostgreSQL server of one test's own (scripts/pg-test-server.sh in a
/// folder of its own under /tmp), for tests that stop a server the hard way
/// without touching the suite's. Started by the constructor, stopped and
/// removed by the destructor. A failure to start throws fl::Error.
class KillableServer {
public:
    KillableServer();
    ~KillableServer();
    KillableServer(const KillableServer&) = delete;
    KillableServer& operator=(const KillableServer&) = delete;

    /// Creates a database with the whole schema; returns its connection string.
    QString createDatabase(const QString& name);

    /// Stops the server as a crashing one stops (pg_ctl stop -m immediate):
    /// every session is cut off without a word.
    void crash();
    /// Starts it again after crash(); it recovers, rolling back what was not
    /// committed.
    void resume();

    const QString& socketFolder() const { return m_folder; }
    QString connectionString(const QString& database) const;

private:
    void script(const QString& command);

    QString m_folder;
};

} // namespace fl::test

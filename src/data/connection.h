#pragma once

#include "core/error.h"
#include "data/backend.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QSqlDatabase;
class QSqlError;

namespace fl {

class SqlDialect;

/// The one database connection of the program (con1). Built from a
/// connection string (see ConnectionString); every statement, table and query
/// of every module runs on it. Used from the thread that opened it only (the
/// user-interface thread; a live recalculation opens one of its own on its
/// worker thread).
///
/// A SQLite file is opened only if it exists and is a database (a probe
/// statement runs at open); only the furrowline-db tool and the demo generator
/// create database files (createSQLiteFile()). Every engine failure raises a
/// DbError carrying the engine's own message text.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// The connection string used by the next open(). A relative SQLite file
    /// is taken relative to baseFolder (the connection file's folder).
    void setConnectionString(const QString& text, const QString& baseFolder = {});
    const QString& connectionString() const;
    /// The folder a relative SQLite file is taken against (as set with the
    /// connection string): another connection to the same database, on
    /// another thread, is made from the two.
    const QString& baseFolder() const;
    /// SQLite: the absolute path of the database file the connection string
    /// names, a relative one taken against the base folder; empty for another
    /// backend or a string that names no file. Throws Error for a connection
    /// string that cannot be parsed.
    QString databaseFile() const;
    /// Where the program's file dialogs start: the SQLite file's folder, for
    /// another backend the user's documents folder.
    QString databaseFolder() const;

    /// Throws Error for a connection string that cannot be parsed (or that
    /// holds a password), DbError with the engine's message when the engine
    /// refuses: a missing SQLite file, a file that is no database, a server
    /// that cannot be reached, an unknown database or user.
    void open();
    void close();
    bool isOpen() const;
    /// Whether the server connection of the session is gone (the server
    /// ended it, or the network did): every statement fails from then on.
    /// rollback() and close() then give the session up (the connection is
    /// closed; isLost() stays true until the next open()), and every later
    /// statement fails with "The connection to the database server was lost."
    /// and the engine's text of the first failure. Always false on SQLite.
    bool isLost() const;

    /// The backend of the open connection (of the connection string when closed).
    Backend backend() const;

    /// One transaction at a time: beginning a second is an Error.
    void beginTransaction();
    /// A transaction that is to write: on SQLite it takes the file's write
    /// lock at once (BEGIN IMMEDIATE), so that no other writer can come in
    /// between its reads and its writes; waits the busy timeout for another
    /// writer, then fails with the busy message. As beginTransaction()
    /// on PostgreSQL.
    void beginImmediateTransaction();
    /// SQLite: how long a statement waits for another writer before it fails
    /// with the busy message (5 seconds unless set). Nothing on PostgreSQL.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const;
    /// An Error without an open transaction; a DbError when the engine
    /// refuses, and the transaction then stays open for rollback().
    void commit();
    /// Does nothing when no transaction is open. On a lost session
    /// (isLost()) it gives the session up instead.
    void rollback();
    bool inTransaction() const;

    /// Runs one statement without rows, parameters bound by name; returns the
    /// number of rows affected.
    int execute(const QString& sql, const QVariantMap& params = {});

    /// The DbError for a failure of the engine on this connection: the
    /// engine's text, after "The connection to the database server was lost."
    /// when the server connection is gone, or after "The database is busy."
    /// when another writer held a SQLite file past the busy timeout.
    DbError failure(const QSqlError& error) const;

    /// The local date and time of this computer that GetDate() and the
    /// program's own time stamps stand for (on PostgreSQL too, whose server
    /// clock and zone may differ). Tests may install another clock.
    QDateTime now() const;
    void setClock(std::function<QDateTime()> clock);

    /// Creates an empty SQLite database file (the tools only; the program
    /// itself never creates files). Fails if the file exists.
    static void createSQLiteFile(const QString& path);

    // For the engine layer's own classes (Statement, data sets).
    /// The open session; throws Error when the connection is closed.
    QSqlDatabase database() const;
    /// The translation of the program's SQL texts for backend().
    const SqlDialect& dialect() const;
    /// Changes at every open and close: statements prepared on an earlier
    /// session prepare again.
    quint64 openSerial() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fl

#pragma once

#include "data/backend.h"

#include <QString>

namespace fl {

/// The database a connection file names, as the tools need to know it: the
/// connection string, the folder relative SQLite files are taken from, and
/// for SQLite the file itself.
class DatabaseTarget {
public:
    /// Reads the connection file (ConnectionFile) and parses its connection
    /// string. Throws Error when the file cannot be read or the string names
    /// no supported provider, or a SQLite string no file.
    static DatabaseTarget fromConnectionFile(const QString& path);

    Backend backend() const { return m_backend; }
    const QString& connectionString() const { return m_connectionString; }
    /// The connection file's folder.
    const QString& baseFolder() const { return m_baseFolder; }

    /// The SQLite database file, absolute; empty for PostgreSQL.
    const QString& sqliteFile() const { return m_sqliteFile; }

    /// "SQLite file /x/furrowline-demo.db", "PostgreSQL database fl on /run/pg".
    QString description() const;

private:
    Backend m_backend = Backend::SQLite;
    QString m_connectionString;
    QString m_baseFolder;
    QString m_sqliteFile;
    QString m_databaseName;
    QString m_host;
};

} // namespace fl

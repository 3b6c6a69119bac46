#pragma once
// The SQLite files the benchmarks time their work on.
#include "data/connection.h"

#include <QString>

namespace fl::bench {

/// Opens @p connection on the SQLite file at @p path.
inline void openSQLiteFile(Connection& connection, const QString& path) {
    connection.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path);
    connection.open();
}

/// Creates an empty SQLite file at @p path and opens @p connection on it.
inline void openNewSQLiteFile(Connection& connection, const QString& path) {
    Connection::createSQLiteFile(path);
    openSQLiteFile(connection, path);
}

} // namespace fl::bench

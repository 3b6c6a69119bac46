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

} // namespace fl::bench

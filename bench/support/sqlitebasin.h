#pragma once
// The SQLite basin files the benchmarks time their work on (with
// fl_demobasin).
#include "data/backend.h"
#include "data/connection.h"
#include "data/schema.h"
#include "demobasin/basinwriter.h"
#include "sqlitefile.h"

#include <QString>

namespace fl::bench {

/// A new SQLite file at @p path with the whole schema and @p basin, closed again.
inline void writeSQLiteBasin(const QString& path, const Basin& basin) {
    Connection connection;
    openNewSQLiteFile(connection, path);
    connection.beginTransaction();
    for (const QString& sql : Schema::furrowline().createStatements(Backend::SQLite))
        connection.execute(sql);
    connection.commit();
    BasinWriter(connection).write(basin);
}

} // namespace fl::bench

#pragma once

class QSqlDatabase;
struct sqlite3;

namespace fl {

/// The SQLite handle behind an open connection of Qt's SQLite driver, for
/// what the driver itself does not offer. Throws DbError when the driver
/// gives none or the database is not open.
sqlite3* sqliteHandle(const QSqlDatabase& database);

} // namespace fl

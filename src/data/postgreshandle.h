#pragma once

class QSqlDatabase;
struct pg_conn;

namespace fl {

/// The libpq connection behind an open connection of Qt's PostgreSQL driver,
/// for what the driver itself does not offer (COPY, rows in the binary
/// format). Throws DbError when the driver gives none.
pg_conn* postgresHandle(const QSqlDatabase& database);

} // namespace fl

#pragma once

class QSqlDatabase;

namespace fl {

/// Adds the functions the translated SQL uses on SQLite to an open connection:
///
/// - fl_first(x, k1, k2, ...): aggregate, the x of the row with the smallest
///   keys (the stored-order keys of the query's tables), so First() means the
///   group's first row in stored order;
/// - fl_bool(x): 1, 0 or NULL for a boolean kept as 0/1, -1 or 'true'/'false' text.
///
/// Throws DbError when the engine refuses.
void registerSqliteFunctions(const QSqlDatabase& database);

} // namespace fl

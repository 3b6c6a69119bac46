#pragma once

#include "basincopy/copiedtable.h"
#include "basincopy/postgresqltables.h"

#include <QList>

namespace fl {

/// Whether every value of a copied table can go to the target as it is, so
/// that a value the target cannot hold is refused before it is written, not
/// changed on the way: SQLite holds no NaN (it stores NULL) and
/// no -0.0 (it stores 0.0); PostgreSQL holds no NUL character or invalid
/// UTF-8 in a text, nothing longer than a varchar's length, no whole number
/// beyond its column's range, and only the values of each column's type
/// (0 and 1 for a boolean, a date-time in the storage convention, …), as a
/// SQLite file made by another tool may hold in any column.
class TargetFit {
public:
    // @p rows are the table's rows from position @p firstRow on (counted
    // from 0), as a refusal names the row within the whole table.

    /// A SQLite target.
    static void checkForSQLite(const CopiedTable& rows, qint64 firstRow = 0);
    /// A PostgreSQL target whose columns have the given types.
    static void checkForPostgreSQL(const CopiedTable& rows,
                                   const QList<postgresqltables::Column>& columns,
                                   qint64 firstRow = 0);
};

} // namespace fl

#pragma once

#include "data/fieldtype.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

class QSqlDatabase;

namespace fl {

/// Rows on their way into one table, as TableAppender hands them to the
/// backend: plain table and column names (checked), and the values row by
/// row, each already in the backend's binding form (storedvalue::forBinding).
struct BulkRows {
    QString table;
    QStringList columns;
    const std::vector<QVariant>* values = nullptr;
    int rows = 0;
};

/// Inserts the rows through one statement prepared on the SQLite handle
/// itself, bound and stepped once per row (no round trips to make up for,
/// and none of the driver's per-value bookkeeping). Throws DbError with
/// SQLite's message.
void insertSQLiteRows(const QSqlDatabase& database, const BulkRows& rows);

/// Sends the rows to PostgreSQL with COPY … FROM STDIN on the driver's own
/// connection, numbers in their shortest exact text. Row triggers fire as for
/// an INSERT. Throws DbError with the server's message.
void copyPostgreSQLRows(const QSqlDatabase& database, const BulkRows& rows);

} // namespace fl

#pragma once

#include "basincopy/copiedtable.h"

#include <QList>

#include <functional>

struct pg_conn;

namespace fl {

/// A table of the schema read from and written to PostgreSQL with COPY in
/// its binary format on the driver's own connection: a double's own bits,
/// whole numbers, booleans (as 0 and 1), timestamps (as the storage
/// convention's text) and texts (their UTF-8 bytes) travel unchanged, in
/// stored order (the key, or the identity column of a table without one).
/// Throw DbError with the server's message, saying first when the
/// connection to the server was lost.
namespace postgresqltables {

/// The types of a table's columns as the server has them.
struct Column {
    enum class Type { SmallInt, Integer, BigInt, Real, Float4, Boolean, Timestamp, Text };
    Type type = Type::Text;
    int length = 0; ///< varchar(n): n; 0 where the column fixes none
};

/// The columns of the copied table's layout, as the server declares them;
/// throws DbError when the table or a column is missing, Error for a type
/// the copy does not read or write.
QList<Column> columns(pg_conn* connection, const TableDef& table);

/// Every row of the table, in stored order, inside the caller's transaction.
CopiedTable read(pg_conn* connection, const TableDef& table);
/// The same rows handed over in chunks of @p chunkRows rows (the last may
/// be smaller or empty), each cleared after @p chunk has seen it.
void readInChunks(pg_conn* connection, const TableDef& table, qint64 chunkRows,
                  const std::function<void(const CopiedTable&)>& chunk);

/// Sends every row in order with its keys and stored-order key, in columns
/// of the given types (see columns()); every value must fit its column (see
/// TargetFit). @p rowsWritten is told the rows sent so far now and then.
void write(pg_conn* connection, const CopiedTable& table, const QList<Column>& columns,
           const std::function<void(qint64)>& rowsWritten = {});

/// write(), for a table of many rows: its indexes, the primary key's among
/// them, are dropped before the rows go in and made again afterwards (one
/// sort an index instead of an insertion a row and index), under the same
/// names, inside the caller's transaction.
void writeRebuildingIndexes(pg_conn* connection, const CopiedTable& table,
                            const QList<Column>& columns,
                            const std::function<void(qint64)>& rowsWritten = {});

} // namespace postgresqltables

} // namespace fl

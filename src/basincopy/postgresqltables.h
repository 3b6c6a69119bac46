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
/// be smaller or empty), each cleared after @p chunk has seen it (or taken
/// its rows away). When @p chunk throws, the rest of the COPY is taken off
/// the connection before the exception goes on.
void readInChunks(pg_conn* connection, const TableDef& table, qint64 chunkRows,
                  const std::function<void(CopiedTable&)>& chunk);
/// How many rows the table holds, inside the caller's transaction.
qint64 rowCount(pg_conn* connection, const TableDef& table);

/// The rows of one table sent to the server with one COPY … FROM STDIN
/// (FORMAT binary), chunk after chunk as they come, in order, with their
/// keys and stored-order key, in columns of the given types (see columns());
/// every value must fit its column (see TargetFit). A table of many rows has
/// its indexes, the primary key's among them, dropped before its rows go in
/// and made again by finish() under the same names (one sort an index
/// instead of an insertion a row and index). Everything happens inside the
/// caller's transaction; a writer destroyed before finish() ends its COPY as
/// failed, so that the transaction can be rolled back.
class TableWriter {
public:
    TableWriter(pg_conn* connection, const TableDef& table, const QList<Column>& columns,
                bool rebuildIndexes);
    ~TableWriter();
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    /// The next rows of the table (of its CopiedTable layout).
    void add(const CopiedTable& rows);
    /// Ends the COPY and makes the indexes again.
    void finish();

private:
    void send();

    pg_conn* m_connection;
    const TableDef& m_table;
    QList<Column> m_columns;
    QStringList m_keys, m_indexes; ///< what finish() makes again
    QByteArray m_buffer;
    bool m_copying = false;
};

} // namespace postgresqltables

} // namespace fl

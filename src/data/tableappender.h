#pragma once

#include "data/bulkrows.h"
#include "data/fieldtype.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <span>
#include <vector>

namespace fl {

class Connection;

/// Appends rows to one table of the database without reading the rows it
/// holds. Rows wait in a buffer until it holds bufferRows rows or flush()
/// runs, and then go to the engine in one go: on SQLite through one INSERT
/// prepared on the engine's own handle for many rows at a time, on
/// PostgreSQL through COPY … FROM STDIN (no round trip per row; row triggers
/// fire as for an INSERT). Values are exact: a float is bound or sent as the
/// double itself, or as its shortest text that reads back as the same double.
///
/// A caller that needs its rows stored (before a commit, at the end of a
/// step) flushes. A failing write throws DbError with the engine's message
/// and drops the buffered rows; inside a transaction the caller rolls back.
/// The connection must not be in the middle of reading another statement's
/// rows when the buffer is written.
class TableAppender {
public:
    struct Column {
        QString name;
        FieldType type = FieldType::Integer;
    };

    /// Table and column names must be plain SQL names (Error otherwise);
    /// bufferRows is at least 1.
    TableAppender(Connection& connection, const QString& table, QList<Column> columns,
                  int bufferRows = 1);
    ~TableAppender();
    TableAppender(const TableAppender&) = delete;
    TableAppender& operator=(const TableAppender&) = delete;

    const QString& table() const { return m_table; }
    const QList<Column>& columns() const { return m_columns; }
    int bufferRows() const { return m_bufferRows; }

    /// Adds one row, its values in column order (Error for another count or
    /// a value that does not fit its column's type). Writes the buffer when it
    /// holds bufferRows rows.
    void append(const std::vector<QVariant>& row);
    /// Adds one row of numbers, in column order, bound as they are without a
    /// QVariant in between: the whole number of an Integer column, the double
    /// of a Float column. Every column must be Integer or Float, and the row
    /// as wide as the columns (Error otherwise). Otherwise as append().
    void appendNumbers(std::span<const BulkNumber> row);
    /// Writes every buffered row.
    void flush();
    /// Drops the buffered rows without writing them.
    void discard();

    /// Keeps SQLite's INSERT statements prepared from one write to the next,
    /// until releaseStatements(), for a burst of writes on a connection that
    /// stays open meanwhile (a calculation run, inside its transaction).
    /// Otherwise every write prepares its own.
    void keepStatements();
    /// Finalizes the kept statements; from now on every write prepares its own.
    void releaseStatements();

    /// From now on every write on PostgreSQL goes into one COPY, opened at
    /// the first write and kept open until endCopy(), for a burst of writes
    /// inside one transaction (a calculation run): the burst then pays for
    /// one COPY, not one a write. Until endCopy() or cancelCopy() the
    /// connection must run no other statement. On SQLite nothing changes.
    void beginCopy();
    /// Writes the buffered rows and ends the open COPY, which stores its
    /// rows; throws DbError with the server's message for rows it refused.
    /// Without an open COPY: flush().
    void endCopy();
    /// Drops the buffered rows and ends an open COPY without storing any of
    /// its rows (the transaction is then to be rolled back). Never throws.
    void cancelCopy() noexcept;

    /// Rows buffered and not yet written.
    int pendingRows() const;
    /// Rows written since construction.
    qint64 writtenRows() const { return m_written; }

private:
    void write();

    Connection* m_connection;
    QString m_table;
    QList<Column> m_columns;
    QStringList m_columnNames;
    int m_bufferRows;
    std::vector<QVariant> m_buffer;    // row-major, values ready for binding
    std::vector<BulkNumber> m_numbers; // row-major, rows of appendNumbers
    QList<FieldType> m_types;
    bool m_onlyNumbers = true;                            // every column Integer or Float
    std::unique_ptr<SQLiteInsertStatements> m_statements; // while statements are kept
    bool m_oneCopy = false;                               // between beginCopy() and endCopy()
    std::unique_ptr<PostgreSQLCopy> m_copy;               // the open COPY of a burst
    qint64 m_written = 0;
};

} // namespace fl

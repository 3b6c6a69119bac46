#pragma once

#include "data/fieldtype.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace fl {

class Connection;
class PreparedQuery;

/// Appends rows to one table of the database without reading the rows it
/// holds: prepared INSERT statements that take up to rowsPerStatement rows
/// each (one multi-row INSERT instead of many round trips to a server).
///
/// Rows wait in a buffer until it holds rowsPerStatement rows or flush()
/// runs; a caller that needs its rows stored (before a commit, at the end of
/// a step) flushes. A failing write throws DbError with the engine's message
/// and drops the rows of that statement and of the buffer. Statements are
/// prepared once per row count and prepared again after the connection was
/// reopened.
class TableAppender {
public:
    struct Column {
        QString name;
        FieldType type = FieldType::Integer;
    };

    /// Table and column names must be plain SQL names (Error otherwise).
    /// rowsPerStatement is at least 1; it is lowered so that one statement
    /// never binds more than maxParameters values.
    TableAppender(Connection& connection, const QString& table, QList<Column> columns,
                  int rowsPerStatement = 1);
    ~TableAppender();
    TableAppender(const TableAppender&) = delete;
    TableAppender& operator=(const TableAppender&) = delete;

    const QString& table() const { return m_table; }
    const QList<Column>& columns() const { return m_columns; }
    int rowsPerStatement() const { return m_rowsPerStatement; }

    /// Adds one row, its values in column order (Error for another count or
    /// a value that does not fit its column's type).
    void append(const std::vector<QVariant>& row);
    /// Writes every buffered row.
    void flush();
    /// Drops the buffered rows without writing them.
    void discard();

    /// Rows buffered and not yet written.
    int pendingRows() const;
    /// Rows written since construction.
    qint64 writtenRows() const { return m_written; }

    /// The most values one statement binds, on every backend.
    static constexpr int maxParameters = 30000;

private:
    PreparedQuery& statementFor(int rows);
    void write(int rows);

    Connection* m_connection;
    QString m_table;
    QList<Column> m_columns;
    int m_rowsPerStatement;
    std::vector<QVariant> m_buffer; // row-major, values ready for binding
    std::map<int, std::shared_ptr<PreparedQuery>> m_statements;
    qint64 m_written = 0;
};

} // namespace fl

#pragma once

#include "data/fieldtype.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace fl {

/// The INSERT statements of bulk writes to one table, kept prepared on
/// SQLite from one write to the next (preparing a statement of 64 rows costs
/// about as much as inserting 64 rows). Statements prepared on another
/// handle than the current one are finalized and prepared again. release()
/// must come before the connection closes: an unfinalized statement keeps
/// SQLite from closing it.
class SQLiteInsertStatements {
public:
    SQLiteInsertStatements() = default;
    ~SQLiteInsertStatements() { release(); }
    SQLiteInsertStatements(const SQLiteInsertStatements&) = delete;
    SQLiteInsertStatements& operator=(const SQLiteInsertStatements&) = delete;

    /// Finalizes every kept statement.
    void release();

private:
    friend struct SQLiteInsertAccess;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_full = nullptr; ///< of the full row count
    sqlite3_stmt* m_rest = nullptr; ///< of m_restRows rows
    int m_restRows = 0;
};

/// A value of a row of numbers, held without a QVariant: the whole number of
/// an Integer column or the double of a Float column.
union BulkNumber {
    qint64 integer;
    double real;
};

/// Rows on their way into one table, as TableAppender hands them to the
/// backend: plain table and column names (checked), and the values row by
/// row, either each already in the backend's binding form
/// (storedvalue::forBinding) or, for rows of numbers, as BulkNumbers whose
/// column types say which member each holds.
struct BulkRows {
    QString table;
    QStringList columns;
    const std::vector<QVariant>* values = nullptr;
    const std::vector<BulkNumber>* numbers = nullptr; ///< instead of values
    QList<FieldType> numberTypes;                     ///< with numbers: Integer or Float
    int rows = 0;
    /// Where SQLite's statements are kept between writes; none: prepared
    /// for this write only.
    SQLiteInsertStatements* statements = nullptr;
};

/// Rows per INSERT statement on SQLite: a statement of many rows spreads the
/// cost of a step over them (insert and commit took a measured 0.74 to 0.77
/// of one row a step at 64 rows).
inline constexpr int sqliteRowsPerStatement = 64;

/// Inserts the rows through statements prepared on the SQLite handle itself,
/// of sqliteRowsPerStatement rows each (no round trips to make up for, and
/// none of the driver's per-value bookkeeping), in order. A failing
/// statement stores none of its rows. Throws DbError with SQLite's message.
void insertSQLiteRows(const QSqlDatabase& database, const BulkRows& rows);

/// One COPY … FROM STDIN on the driver's own PostgreSQL connection, kept
/// open across many writes of rows to one table, so that a burst of writes
/// (a calculation run) pays for one COPY and its round trips, not one a
/// write. The rows travel as copyPostgreSQLRows() sends them, in the format
/// chosen for the first rows. While it is open the connection runs no other
/// statement. Rows the server refuses are reported by finish(); a COPY not
/// finished is cancelled, storing none of its rows.
class PostgreSQLCopy {
public:
    /// Starts the COPY for rows like first (the same table and columns every
    /// time). Throws DbError with the server's message.
    PostgreSQLCopy(const QSqlDatabase& database, const BulkRows& first);
    ~PostgreSQLCopy();
    PostgreSQLCopy(const PostgreSQLCopy&) = delete;
    PostgreSQLCopy& operator=(const PostgreSQLCopy&) = delete;

    /// Whether rows can go in this COPY: a COPY in the binary format takes
    /// only rows of numbers.
    bool takes(const BulkRows& rows) const;
    /// Sends the rows (Error for rows it does not take). Throws DbError when they cannot be sent
    /// (the copy is then cancelled), also for a whole number outside the range of the column the
    /// binary format was chosen for.
    void send(const BulkRows& rows);
    /// Ends the COPY; throws DbError with the server's message for rows it refused.
    void finish();
    /// Ends the COPY with an error, so that the server stores none of its rows.
    void cancel() noexcept;

private:
    struct State;
    std::unique_ptr<State> d;
};

/// Sends the rows to PostgreSQL with COPY … FROM STDIN on the driver's own
/// connection. Rows of numbers go in COPY's binary format (a double's own
/// bits) where the table's columns take them as they are (double precision;
/// smallint, integer or bigint holding every value); other rows, and
/// numbers for other columns, as text, numbers in their shortest exact form.
/// Row triggers fire as for an INSERT. Throws DbError with the server's
/// message.
void copyPostgreSQLRows(const QSqlDatabase& database, const BulkRows& rows);

} // namespace fl

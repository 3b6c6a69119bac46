/*
 * Writes a block of rows into one SQLite table with multi-row INSERT statements, run through the
 * raw sqlite3 handle. insertSQLiteRows cuts the block into full-size batches and, where rows are
 * left over, a smaller last one. It prepares a statement for each of these two sizes when first
 * needed, binds the cells row by row and steps it. The statements live in an
 * SQLiteInsertStatements, which the caller can supply so that later writes need not prepare them
 * again. A failing SQLite call ends the write with a DbError.
 */
#include "core/error.h"
#include "data/bulkrows.h"
#include "data/engineerror.h"
#include "data/sqlitehandle.h"

#include <QSqlDatabase>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace fl {

/// The bulk insert's way into the statements it keeps.
struct SQLiteInsertAccess {
    // Handed out by reference, so that insertSQLiteRows assigns straight into the kept object and
    // a later write finds the statement there.
    static sqlite3*& db(SQLiteInsertStatements& s) { return s.m_db; }
    static sqlite3_stmt*& full(SQLiteInsertStatements& s) { return s.m_full; }
    static sqlite3_stmt*& rest(SQLiteInsertStatements& s) { return s.m_rest; }
    static int& restRows(SQLiteInsertStatements& s) { return s.m_restRows; }
};

// Finalizes both statements and forgets the connection, so that the next insert prepares anew. The
// pointers are nulled because a statement must not be finalized twice; a repeated call then does
// nothing.
void SQLiteInsertStatements::release() {
    sqlite3_finalize(m_full); // a null statement is a no-op
    sqlite3_finalize(m_rest);
    m_full = nullptr;
    m_rest = nullptr;
    m_restRows = 0;
    m_db = nullptr;
}

namespace {

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Prepared = std::unique_ptr<sqlite3_stmt, Finalize>;

DbError sqliteError(sqlite3* db) {
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    // The low byte is the primary code: the extended SQLITE_BUSY_SNAPSHOT, 517, becomes 5,
    // SQLITE_BUSY, and still gets the busy text.
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return DbError(busyText(text));
    return DbError(text);
}

/// INSERT INTO table (columns) VALUES (?, …), … with rowCount rows.
Prepared prepareInsert(sqlite3* db, const BulkRows& rows, int rowCount) {
    const int width = int(rows.columns.size());
    QByteArray row = "(";
    for (int c = 0; c < width; ++c)
        row += c == 0 ? "?" : ", ?";
    row += ')';
    QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                         .arg(rows.table, rows.columns.join(QLatin1String(", ")))
                         .toUtf8();
    // Room for each row and its separator: three columns give "(?, ?, ?)", 9 bytes, so 100 rows
    // reserve 1100 more.
    sql.reserve(sql.size() + rowCount * (row.size() + 2));
    for (int r = 0; r < rowCount; ++r) {
        if (r > 0)
            sql += ", ";
        sql += row;
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK)
        throw sqliteError(db);
    return Prepared(prepared);
}

int bindValue(sqlite3_stmt* prepared, int parameter, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
        return sqlite3_bind_double(prepared, parameter, value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(prepared, parameter, value.toLongLong());
    case QMetaType::QString: {
        const QString text = value.toString();
        // The length is in bytes: three UTF-16 units pass as 6. SQLITE_TRANSIENT makes SQLite copy
        // the text, which is gone once this function returns.
        return sqlite3_bind_text16(prepared, parameter, text.utf16(),
                                   int(text.size() * qsizetype(sizeof(char16_t))),
                                   SQLITE_TRANSIENT);
    }
    default:
        return value.isValid()
                   ? sqlite3_bind_text(prepared, parameter, value.toString().toUtf8().constData(),
                                       -1, SQLITE_TRANSIENT)
                   : sqlite3_bind_null(prepared, parameter);
    }
}

} // namespace

// Opens no transaction of its own: when a later batch fails, the batches already stepped are not
// undone here.
void insertSQLiteRows(const QSqlDatabase& database, const BulkRows& rows) {
    if (rows.rows <= 0)
        return;
    sqlite3* db = sqliteHandle(database);
    const int width = int(rows.columns.size());
    // As many rows a statement as its parameters allow.
    const int perStatement = std::max(
        1, std::min(sqliteRowsPerStatement,
                    sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) / std::max(1, width)));

    std::vector<bool> realColumn;
    if (rows.numbers)
        for (const FieldType type : rows.numberTypes)
            realColumn.push_back(type == FieldType::Float);

    // Statements of this write only, or kept in rows.statements.
    SQLiteInsertStatements own;
    SQLiteInsertStatements& kept = rows.statements ? *rows.statements : own;
    // A prepared statement works only on the connection that prepared it. Just the handle is
    // compared, not the table or columns, so one set of kept statements must serve a single table
    // and column list.
    if (SQLiteInsertAccess::db(kept) != db) {
        kept.release();
        SQLiteInsertAccess::db(kept) = db;
    }
    sqlite3_stmt*& full = SQLiteInsertAccess::full(kept);
    sqlite3_stmt*& rest = SQLiteInsertAccess::rest(kept);
    int& restRows = SQLiteInsertAccess::restRows(kept);
    for (int first = 0; first < rows.rows;) {
        // With 100 rows a statement, 250 rows go as 100, 100 and 50: the first two share full, the
        // last uses rest.
        const int count = std::min(perStatement, rows.rows - first);
        if (count == perStatement && !full)
            full = prepareInsert(db, rows, count).release();
        if (count != perStatement && (!rest || restRows != count)) {
            sqlite3_finalize(rest);
            // Nulled before preparing, since prepareInsert may throw and the kept object would
            // then still point to a finalized statement.
            rest = nullptr;
            rest = prepareInsert(db, rows, count).release();
            restRows = count;
        }
        sqlite3_stmt* statement = count == perStatement ? full : rest;
        // Nothing of an earlier write stays bound (a failed one may have left values).
        sqlite3_reset(statement);

        // SQLite numbers parameters from 1, but the cells lie row after row from index 0: with 4
        // columns and first at 100, start is 400.
        int parameter = 1;
        const std::size_t start = std::size_t(first) * std::size_t(width);
        if (rows.numbers) {
            const BulkNumber* number = rows.numbers->data() + start;
            for (int r = 0; r < count; ++r)
                for (int c = 0; c < width; ++c, ++number, ++parameter) {
                    const int rc = realColumn[std::size_t(c)]
                                       ? sqlite3_bind_double(statement, parameter, number->real)
                                       : sqlite3_bind_int64(statement, parameter, number->integer);
                    if (rc != SQLITE_OK)
                        throw sqliteError(db);
                }
        } else {
            const std::size_t end = start + std::size_t(count) * std::size_t(width);
            const std::vector<QVariant>& values = *rows.values;
            for (std::size_t i = start; i < end; ++i, ++parameter)
                if (bindValue(statement, parameter, values[i]) != SQLITE_OK)
                    throw sqliteError(db);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            // Read before the reset, so that the message is that of the failed step.
            const DbError error = sqliteError(db);
            sqlite3_reset(statement);
            throw error;
        }
        sqlite3_reset(statement);
        first += count;
    }
}

} // namespace fl

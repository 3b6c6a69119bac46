/*
 * Moves tables between SQLite and CopiedTable through prepared statements. Reading steps one
 * SELECT in rowid order and appends cell by cell, by the storage class each value has rather than
 * the column's declared type; read() and readInChunks() share that loop and differ in whether a
 * callback empties the table on the way. Writing binds many rows to one INSERT and reuses the
 * statement while full batches last. Each failure becomes a DbError built from the handle's latest
 * message, and no transaction is begun or ended here.
 */
#include "basincopy/sqlitetables.h"

#include "core/error.h"
#include "data/engineerror.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace fl::sqlitetables {

namespace {

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Prepared = std::unique_ptr<sqlite3_stmt, Finalize>;

// Must be called before anything else runs on the handle, since the message and code belong to its
// latest call. The mask reduces an extended code to its primary one: 517 (SQLITE_BUSY_SNAPSHOT) &
// 0xff is 5, SQLITE_BUSY, so such variants get the busy text too.
DbError sqliteError(sqlite3* db) {
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_errcode(db) & 0xff;
    return DbError(code == SQLITE_BUSY || code == SQLITE_LOCKED ? busyText(text) : text);
}

Prepared prepare(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* statement = nullptr;
    // On failure SQLite leaves the statement null, so there is nothing to finalize before
    // throwing.
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw sqliteError(db);
    return Prepared(statement);
}

/// Rows to a statement: a multi-row INSERT spreads the cost of a step.
constexpr int rowsPerStatement = 64;

// Builds one placeholder group for each row: two columns and three rows give VALUES (?, ?), (?,
// ?), (?, ?). Parameters are therefore numbered from 1, row by row, which is the order write()
// binds them in.
Prepared prepareInsert(sqlite3* db, const CopiedTable& table, int rows) {
    QByteArray row = "(";
    for (int c = 0; c < table.width(); ++c)
        row += c == 0 ? "?" : ", ?";
    row += ')';
    QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                         .arg(table.name(), table.columnNames(Backend::SQLite).join(u", "))
                         .toUtf8();
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            sql += ", ";
        sql += row;
    }
    return prepare(db, sql);
}

int bind(sqlite3_stmt* statement, int parameter, const CopiedTable& table, qint64 row, int column) {
    switch (table.kind(row, column)) {
    case CellKind::Null:
        return sqlite3_bind_null(statement, parameter);
    case CellKind::Integer:
        return sqlite3_bind_int64(statement, parameter, table.integer(row, column));
    case CellKind::Real:
        return sqlite3_bind_double(statement, parameter, table.real(row, column));
    case CellKind::Text: {
        const QByteArray& text = table.bytes(row, column);
        // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the bytes must stay in
        // place until the statement has been stepped. An empty text still has a non-null pointer
        // and so is bound as '' and not as NULL.
        return sqlite3_bind_text(statement, parameter, text.constData(), int(text.size()),
                                 SQLITE_STATIC);
    }
    case CellKind::Blob: {
        const QByteArray& blob = table.bytes(row, column);
        return sqlite3_bind_blob(statement, parameter, blob.constData(), int(blob.size()),
                                 SQLITE_STATIC);
    }
    }
    return SQLITE_MISUSE;
}

} // namespace

namespace {

// With an empty callback all rows pile up in the table and chunkRows is not used. With one, the
// table is handed over each time chunkRows rows are in it.
void readRows(sqlite3* db, CopiedTable& table, qint64 chunkRows,
              const std::function<void(CopiedTable&)>& chunk) {
    const TableDef& definition = table.definition();
    const QStringList columns = table.columnNames(Backend::SQLite);
    const Prepared select = prepare(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                            .arg(columns.join(u", "), definition.name)
                                            .toUtf8());
    const int width = table.width();
    int step;
    qint64 rows = 0;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        for (int c = 0; c < width; ++c) {
            // One call a value into the statement (each takes the handle's
            // lock); the value's own accessors take none.
            sqlite3_value* value = sqlite3_column_value(select.get(), c);
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER:
                table.appendInteger(sqlite3_value_int64(value));
                break;
            case SQLITE_FLOAT:
                table.appendReal(sqlite3_value_double(value));
                break;
            case SQLITE_TEXT: {
                // The text is fetched before its length, because the call may convert the value to
                // UTF-8 and so change the number of bytes.
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                table.appendText(QByteArray(text, sqlite3_value_bytes(value)));
                break;
            }
            case SQLITE_BLOB: {
                const auto* blob = static_cast<const char*>(sqlite3_value_blob(value));
                table.appendBlob(QByteArray(blob, sqlite3_value_bytes(value)));
                break;
            }
            default:
                table.appendNull();
            }
        }
        if (chunk && ++rows == chunkRows) {
            chunk(table);
            // Needed even when the callback has moved the rows away, so that the next chunk starts
            // from an empty table.
            table.clear();
            table.reserveRows(chunkRows);
            rows = 0;
        }
    }
    // An error ends the loop just as the last row does; testing it here keeps a table cut short
    // from being handed over as complete.
    if (step != SQLITE_DONE)
        throw sqliteError(db);
    // Runs even with no rows left over: with chunks of 2, five rows arrive as 2, 2, 1 and four
    // rows as 2, 2, 0. SourceReader::readTable() needs this last call to have a chunk to mark.
    if (chunk)
        chunk(table);
}

} // namespace

qint64 rowCount(sqlite3* db, const TableDef& table) {
    const Prepared count =
        prepare(db, QStringLiteral("SELECT count(*) FROM %1").arg(table.name).toUtf8());
    // A count gives one row even for an empty table, so any other result is an error.
    if (sqlite3_step(count.get()) != SQLITE_ROW)
        throw sqliteError(db);
    return sqlite3_column_int64(count.get(), 0);
}

CopiedTable read(sqlite3* db, const TableDef& definition) {
    CopiedTable table(definition);
    table.reserveRows(rowCount(db, definition));
    readRows(db, table, 0, {});
    return table;
}

void readInChunks(sqlite3* db, const TableDef& definition, qint64 chunkRows,
                  const std::function<void(CopiedTable&)>& chunk) {
    CopiedTable table(definition);
    table.reserveRows(chunkRows);
    readRows(db, table, chunkRows, chunk);
}

void write(sqlite3* db, const CopiedTable& table, const std::function<void(qint64)>& rowsWritten) {
    const qint64 rows = table.rowCount();
    const int width = table.width();
    // Passing -1 asks for the parameter limit without changing it. With a limit of 999 and 20
    // columns, 999 / 20 allows 49 rows instead of 64; the lower bound of 1 keeps the loop below
    // advancing.
    const int perStatement = std::max(
        1, std::min(rowsPerStatement, sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) / width));
    Prepared full;
    qint64 sinceReport = 0;
    for (qint64 first = 0; first < rows;) {
        const int count = int(std::min<qint64>(perStatement, rows - first));
        Prepared rest;
        // The full-size statement is prepared once and kept; a shorter one serves the remainder.
        // At 64 rows a statement, 150 rows go in as 64, 64 and 22.
        if (count == perStatement && !full)
            full = prepareInsert(db, table, count);
        if (count != perStatement)
            rest = prepareInsert(db, table, count);
        sqlite3_stmt* statement = count == perStatement ? full.get() : rest.get();
        int parameter = 1;
        for (qint64 r = first; r < first + count; ++r)
            for (int c = 0; c < width; ++c)
                if (bind(statement, parameter++, table, r, c) != SQLITE_OK)
                    throw sqliteError(db);
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw sqliteError(db);
        // A stepped statement must be reset before it can be bound again. Old bindings survive the
        // reset, but the next round overwrites every one of them.
        sqlite3_reset(statement);
        first += count;
        sinceReport += count;
        // Reports come at the first batch end with 8192 or more new rows, and once more at the
        // end; an empty table reports nothing.
        if (rowsWritten && (sinceReport >= 8192 || first == rows)) {
            rowsWritten(first);
            sinceReport = 0;
        }
    }
}

} // namespace fl::sqlitetables

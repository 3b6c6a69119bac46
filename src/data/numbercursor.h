#pragma once

#include "data/rowset.h"

#include <QList>
#include <QVariant>

#include <memory>
#include <optional>

namespace fl {

class Connection;
class Cursor;
struct TranslatedSql;

/// Rows of one execution of a statement with many rows of numbers, read once
/// from front to back. Each value is read as FieldValue reads the Cursor's
/// value in its column's type: the same null test, numbers and errors (a
/// value the column's type cannot hold is a DbError at next(), one that is
/// no number an Error at the conversion).
///
/// On SQLite the rows come straight from the engine's own prepared
/// statement: an INTEGER or REAL of a numeric column is read as the number
/// it is, without the driver's QVariant for every value. Every other value
/// (text, a blob, a number of a column of another type or of a column typed
/// by its values) is built as Qt's driver builds it and read by the Cursor's
/// own conversions. On PostgreSQL a statement without parameters whose
/// columns are all whole numbers or doubles of numeric columns comes in the
/// server's binary format (a double's own bits, which the driver's text
/// gives as well); any other, and a cross-tab, is read through a Cursor.
///
/// Opened by Statement::openNumberCursor(). On SQLite it keeps a statement
/// of the engine's until it goes: read it before the connection closes.
class NumberCursor {
public:
    NumberCursor();
    ~NumberCursor();
    NumberCursor(NumberCursor&&) noexcept;
    NumberCursor& operator=(NumberCursor&&) noexcept;

    const QList<ColumnInfo>& columns() const;
    /// Moves to the next row (the first on the first call); false past the last.
    bool next();

    /// Values of the current row, as FieldValue(Cursor::value(column),
    /// type).isNull(), toInt(), toInt64() and toDouble() give them.
    bool isNull(int column) const;
    int toInt(int column) const;
    qint64 toInt64(int column) const;
    double toDouble(int column) const;

    /// Reads the rows of a cursor.
    explicit NumberCursor(Cursor cursor);
    /// Runs the statement's translation on the connection's SQLite handle
    /// with values bound, one for each placeholder in the backend's binding
    /// form (storedvalue::forBinding). Throws DbError with the engine's
    /// message, as the driver would give it.
    NumberCursor(Connection& connection, const TranslatedSql& sql, const QList<QVariant>& values);

    /// Runs the statement's translation (without parameters) on the
    /// connection's PostgreSQL session, every row in the binary format, so
    /// that no value is text on its way; nullopt when a column is one the
    /// Cursor must read (not a whole number or double of a numeric column),
    /// or the session is not free. Throws DbError with the server's message,
    /// as the driver would give it.
    static std::optional<NumberCursor> fromServer(Connection& connection, const TranslatedSql& sql);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fl

#pragma once

#include "data/rowset.h"

#include <QList>
#include <QVariant>

#include <memory>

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
/// own conversions. On PostgreSQL, and for a cross-tab, it reads a Cursor.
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

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fl

#pragma once

#include "data/fieldtype.h"
#include "data/rowset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace fl {

class Connection;
class Cursor;
class NumberCursor;

/// One SQL text of the program, in its own (Access) dialect, with named
/// parameters written as a colon and the name (":ScenarioID"). The text is
/// translated for the backend once (SqlDialect) and prepared once; binding new
/// values and running it again reuses the prepared statement.
///
/// Parameter types: a declared type (declareParameter), else the type of the
/// schema column of the same name, else the type of the first value bound.
/// A value of another type is refused with an Error before anything runs
/// (an integer is accepted for a float parameter, a date for a date-time;
/// null, also an empty date-time, fits every type). Names are compared
/// without regard to letter case, with or without the colon.
///
/// Results: see RowSet and docs/engine.md for column names and types, and
/// for the stored order of rows of a query without ORDER BY. Every engine
/// failure is a DbError with the engine's message; misuse (an unknown
/// parameter, a value of the wrong type) is an Error.
class Statement {
public:
    explicit Statement(Connection& connection, const QString& sql = {});
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;

    /// Replaces the text; removes all parameters and their values.
    void setSql(const QString& sql);
    const QString& sql() const;

    /// The parameter names of the text, in order of first appearance.
    QStringList parameterNames() const;

    /// Removes all parameter values and declarations.
    void clearParameters();
    void declareParameter(const QString& name, FieldType type);
    /// Throws Error for a name the text does not have or a value of the wrong type.
    void bind(const QString& name, const QVariant& value);

    /// Runs a statement with rows; all its rows. A cross-tab (TRANSFORM ...
    /// PIVOT) is pivoted here.
    RowSet open();
    /// Runs a statement with rows for reading once, front to back, without
    /// converting them all at once. The cursor keeps its run: the statement
    /// may run again (with other values) while the cursor is still read.
    Cursor openCursor();
    /// Runs a statement with many rows of numbers for reading once, front to
    /// back: see NumberCursor.
    NumberCursor openNumberCursor();
    /// Runs a statement without rows; the number of rows affected (0 for a query).
    int execute();
    /// Runs an INSERT and returns the auto-number the database gave the new
    /// row's keyColumn (INSERT ... RETURNING on both backends).
    qint64 insertReturningKey(const QString& keyColumn);

    Connection& connection() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

/// Rows of one execution, read once from front to back.
class Cursor {
public:
    Cursor();
    ~Cursor();
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;

    const QList<ColumnInfo>& columns() const;
    /// Moves to the next row (the first on the first call); false past the last.
    bool next();
    /// A value of the current row in its column's logical type.
    QVariant value(int column) const;

    struct Impl;
    explicit Cursor(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> d;
};

} // namespace fl

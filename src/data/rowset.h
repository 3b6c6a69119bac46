#pragma once

#include "data/fieldtype.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace fl {

/// One column of a statement's result.
///
/// name: the spelling of the SQL text or the schema, on both backends. Where a
/// statement returns two columns of one name (the two ZoneID of a join), both
/// are qualified as "Table.Column". type: the schema's logical type where the
/// column comes from a schema column (or an aggregate of one), otherwise what
/// the value itself is.
struct ColumnInfo {
    QString name;
    FieldType type = FieldType::Text;
    QString baseTable;  ///< the schema table the column comes from, when known
    QString baseColumn; ///< its column in that table
};

/// A read-only view of one value, with conversions. A null value converts to
/// 0, false, an empty text or an invalid date-time.
class FieldValue {
public:
    FieldValue(const QVariant& value, FieldType type)
        : m_value(value)
        , m_type(type) {}

    bool isNull() const { return !m_value.isValid(); }
    FieldType type() const { return m_type; }
    const QVariant& variant() const { return m_value; }

    /// Throw Error when the value cannot be converted (a text that is no
    /// number, a number out of range). A float read as a whole number is
    /// rounded to the nearest, halves to the even neighbour.
    int toInt() const;
    qint64 toInt64() const;
    double toDouble() const;
    bool toBool() const;
    QString toString() const;
    QDateTime toDateTime() const;

private:
    QVariant m_value;
    FieldType m_type;
};

/// All rows of one execution of a statement, read at once: open a statement
/// again for fresh rows. Starts on its first row.
class RowSet {
public:
    RowSet() = default;
    RowSet(QList<ColumnInfo> columns, std::vector<QVariant> values);

    const QList<ColumnInfo>& columns() const { return m_columns; }
    /// Column position by name, compared without regard to letter case; -1 if none.
    int columnIndex(const QString& name) const;

    int recordCount() const { return m_rowCount; }
    bool isEmpty() const { return m_rowCount == 0; }

    void first() { m_row = 0; }
    /// Moves on; past the last row eof() becomes true.
    void next();
    bool eof() const { return m_row >= m_rowCount; }
    int position() const { return m_row; }

    /// The column of the current row; throws Error for an unknown name or when
    /// there is no current row.
    FieldValue field(const QString& name) const;
    FieldValue field(int column) const;

    const QVariant& value(int row, int column) const;

private:
    QList<ColumnInfo> m_columns;
    std::vector<QVariant> m_values; // row-major
    int m_rowCount = 0;
    int m_row = 0;
};

} // namespace fl

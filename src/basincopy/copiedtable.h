#pragma once

#include "data/fieldtype.h"
#include "data/schema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace fl {

/// How one value of a copied table is held: the storage classes of SQLite,
/// which every value of either engine maps onto (a boolean as the whole
/// number 0 or 1, a date-time as its text in the storage convention).
enum class CellKind : quint8 { Null, Integer, Real, Text, Blob };

/// The rows of one table of the schema as they were read, in stored order,
/// row by row. A table without a key of its own carries its stored-order key
/// as the first column (SQLite's rowid, PostgreSQL's identity column), so
/// that the target keeps the very same order keys. Texts are held as the
/// engine's UTF-8 bytes, unchanged.
class CopiedTable {
public:
    explicit CopiedTable(const TableDef& definition);

    const TableDef& definition() const { return *m_definition; }
    const QString& name() const { return m_definition->name; }
    /// Whether column 0 is the stored-order key (a table without a key of its own).
    bool hasOrderColumn() const { return m_orderColumn; }
    /// Columns, the stored-order key included.
    int width() const { return m_width; }
    qint64 rowCount() const { return qint64(m_kinds.size()) / m_width; }

    /// The names of the columns as the backend reads and writes them: the
    /// stored-order key is "rowid" on SQLite, Schema::storedOrderColumn on
    /// PostgreSQL.
    QStringList columnNames(Backend backend) const;
    /// The logical type of a column; the stored-order key is an Int64.
    FieldType type(int column) const;
    /// The schema's name of a column, for messages ("rowid"/"RowOrder" for the key).
    QString columnLabel(int column, Backend backend) const;

    void reserveRows(qint64 rows);
    /// Drops every row, keeping the room they took (for reading in chunks).
    void clear();
    // One value after another, row by row.
    void appendNull() { push(CellKind::Null, 0); }
    void appendInteger(qint64 value) { push(CellKind::Integer, quint64(value)); }
    void appendReal(double value);
    void appendText(QByteArray utf8);
    void appendBlob(QByteArray bytes);

    CellKind kind(qint64 row, int column) const { return m_kinds[index(row, column)]; }
    qint64 integer(qint64 row, int column) const { return qint64(m_bits[index(row, column)]); }
    double real(qint64 row, int column) const;
    /// The bytes of a Text or Blob value.
    const QByteArray& bytes(qint64 row, int column) const {
        return m_texts[std::size_t(m_bits[index(row, column)])];
    }

private:
    std::size_t index(qint64 row, int column) const {
        return std::size_t(row) * std::size_t(m_width) + std::size_t(column);
    }
    void push(CellKind kind, quint64 bits) {
        m_kinds.push_back(kind);
        m_bits.push_back(bits);
    }

    const TableDef* m_definition;
    bool m_orderColumn;
    int m_width;
    std::vector<CellKind> m_kinds; // row-major
    std::vector<quint64> m_bits;   // whole number, double's bits, or index into m_texts
    std::vector<QByteArray> m_texts;
};

} // namespace fl

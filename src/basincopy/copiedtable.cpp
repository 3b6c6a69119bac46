/*
 * Stores the rows of one table as two parallel arrays, a kind and 64 bits for each cell, found
 * again by row times width plus column. Texts and blobs go to a side list, and their 64 bits hold
 * the position in it. The appends carry no column number, so a caller must add exactly width()
 * cells per row, in column order.
 */
#include "basincopy/copiedtable.h"

#include <bit>

namespace fl {

CopiedTable::CopiedTable(const TableDef& definition)
    : m_definition(&definition)
    , m_orderColumn(!definition.hasOwnKey())
    , m_width(int(definition.columns.size()) + (m_orderColumn ? 1 : 0)) {}

QStringList CopiedTable::columnNames(Backend backend) const {
    QStringList names;
    if (m_orderColumn)
        names << Schema::furrowline().storedOrderKey(*m_definition, backend);
    for (const ColumnDef& column : m_definition->columns)
        names << column.name;
    return names;
}

FieldType CopiedTable::type(int column) const {
    if (m_orderColumn) {
        if (column == 0)
            return FieldType::Int64;
        // Behind the order key, column 1 is the definition's column 0.
        --column;
    }
    return m_definition->columns[column].type;
}

QString CopiedTable::columnLabel(int column, Backend backend) const {
    return columnNames(backend).value(column);
}

void CopiedTable::reserveRows(qint64 rows) {
    m_kinds.reserve(std::size_t(rows) * std::size_t(m_width));
    m_bits.reserve(std::size_t(rows) * std::size_t(m_width));
}

void CopiedTable::clear() {
    m_kinds.clear();
    m_bits.clear();
    m_texts.clear();
}

void CopiedTable::appendReal(double value) {
    push(CellKind::Real, std::bit_cast<quint64>(value));
}

void CopiedTable::appendText(QByteArray utf8) {
    // The position is taken before the text is added, so the first one gets 0.
    push(CellKind::Text, quint64(m_texts.size()));
    m_texts.push_back(std::move(utf8));
}

void CopiedTable::appendBlob(QByteArray bytes) {
    push(CellKind::Blob, quint64(m_texts.size()));
    m_texts.push_back(std::move(bytes));
}

double CopiedTable::real(qint64 row, int column) const {
    return std::bit_cast<double>(m_bits[index(row, column)]);
}

} // namespace fl

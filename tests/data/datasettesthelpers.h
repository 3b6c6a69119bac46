#pragma once

// Small helpers for the data-set tests: build an in-memory table from rows,
// read a column of the visible rows without moving.

#include "data/memtable.h"

#include <QList>
#include <QPair>
#include <QVariant>

#include <memory>
#include <ostream>

/// Readable values in failure messages.
inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << (value.isValid() ? value.typeName() : "null") << "(" << value.toString().toStdString()
         << ")";
}

namespace fl::test {

using FieldList = QList<QPair<QString, FieldType>>;

inline void appendRow(DataSet& dataSet, const QVariantList& values) {
    dataSet.append();
    for (int f = 0; f < values.size(); ++f)
        dataSet.field(f).setValue(values[f]);
    dataSet.post();
}

/// Appends a row setting only the named fields (the others keep their
/// defaults, the master's key or the database's auto-number).
inline void appendValues(DataSet& dataSet, const QList<QPair<QString, QVariant>>& values) {
    dataSet.append();
    for (const auto& [name, value] : values)
        dataSet.setValue(name, value);
    dataSet.post();
}

inline std::unique_ptr<MemTable> memTable(const FieldList& fields,
                                          const QList<QVariantList>& rows = {}) {
    auto table = std::make_unique<MemTable>();
    for (const auto& [name, type] : fields)
        table->addField(name, type);
    table->createDataSet();
    for (const QVariantList& row : rows)
        appendRow(*table, row);
    table->clearChangeLog();
    table->first();
    return table;
}

/// The values of one field over the visible rows, in order.
inline QVariantList columnValues(const DataSet& dataSet, const QString& field) {
    QVariantList values;
    const int f = dataSet.fieldIndex(field);
    for (int row = 0; row < dataSet.recordCount(); ++row)
        values.append(dataSet.valueAt(row, f));
    return values;
}

/// Whole numbers of one field over the visible rows.
inline QList<int> columnInts(const DataSet& dataSet, const QString& field) {
    QList<int> values;
    for (const QVariant& value : columnValues(dataSet, field))
        values.append(value.toInt());
    return values;
}

} // namespace fl::test

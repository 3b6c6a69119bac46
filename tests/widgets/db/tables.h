#pragma once

// In-memory tables for the widget tests, filled from rows of values, and the
// small steps every widget test takes on the offscreen screen.

#include "data/memtable.h"

#include <QApplication>
#include <QWidget>

#include <memory>
#include <ostream>

// Readable values in the tests' failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace fl {
inline void PrintTo(DataSetState state, std::ostream* out) {
    const char* names[] = {"Inactive", "Browse", "Edit", "Insert"};
    *out << names[int(state)];
}
} // namespace fl

namespace fl::test {

struct Column {
    QString name;
    FieldType type;
};

/// Adds the columns; the caller may add lookup fields before fill().
inline std::unique_ptr<MemTable> table(const QList<Column>& columns) {
    auto result = std::make_unique<MemTable>();
    for (const Column& column : columns)
        result->addField(column.name, column.type);
    return result;
}

/// Opens the table with these rows, counted as loaded (no edits logged), on
/// its first row.
inline void fill(MemTable& table, const QList<QVariantList>& rows) {
    table.createDataSet();
    for (const QVariantList& row : rows) {
        table.append();
        for (int f = 0; f < row.size(); ++f)
            table.field(f).setValue(row[f]);
        table.post();
    }
    table.clearChangeLog();
    table.first();
}

inline std::unique_ptr<MemTable> filledTable(const QList<Column>& columns,
                                             const QList<QVariantList>& rows) {
    auto result = table(columns);
    fill(*result, rows);
    return result;
}

/// Shows the window and makes it the active one, so that focus and keys
/// reach its widgets.
inline void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
}

} // namespace fl::test

#pragma once

#include "data/schema.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace fl {

/// One row of a basin file, its values in the schema's column order (null
/// for a column the header did not have, or whose text was no value).
struct LoadedRow {
    qint64 line = 0;
    std::vector<QVariant> values;
    /// Columns whose text was no value of theirs (reported; null here), so
    /// that the checks across tables do not report them again.
    quint64 badColumns = 0;

    bool isBad(int column) const { return (badColumns >> column) & 1u; }
};

/// What a basin file held, read and typed.
struct LoadedTable {
    const TableDef* def = nullptr;
    QString file;                ///< "Zones.csv"
    bool present = false;        ///< whether the folder had the file
    std::vector<bool> hasColumn; ///< per schema column: whether the header named it
    std::vector<LoadedRow> rows; ///< in file order

    /// The schema column's index; -1 when the table has no such column.
    int column(const QString& name) const {
        for (int i = 0; i < int(def->columns.size()); ++i)
            if (def->columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

/// Every basin table of a folder, in the order of basintables::all().
struct LoadedBasin {
    std::vector<LoadedTable> tables;

    LoadedTable& table(const QString& name) {
        for (LoadedTable& table : tables)
            if (table.def->name.compare(name, Qt::CaseInsensitive) == 0)
                return table;
        Q_UNREACHABLE();
    }
    const LoadedTable& table(const QString& name) const {
        return const_cast<LoadedBasin*>(this)->table(name);
    }
};

} // namespace fl

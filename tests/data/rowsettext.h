#pragma once

#include "data/rowset.h"
#include "data/storedvalue.h"

#include <QStringList>

// A result as lines of text for comparing with a stated answer: the column
// names, then one line per row, values "|"-separated in their plain text
// ("<null>" for null).
inline QStringList rowSetText(const fl::RowSet& rows) {
    QStringList lines;
    QStringList header;
    for (const fl::ColumnInfo& column : rows.columns())
        header.append(column.name);
    lines.append(header.join('|'));
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList values;
        for (int c = 0; c < rows.columns().size(); ++c) {
            const QVariant& v = rows.value(r, c);
            values.append(v.isValid() ? fl::storedvalue::text(v) : QStringLiteral("<null>"));
        }
        lines.append(values.join('|'));
    }
    return lines;
}

inline std::string joined(const QStringList& lines) {
    return ("\n" + lines.join('\n')).toStdString();
}

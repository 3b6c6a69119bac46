#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fl {

/// A table of a report: a header row and body rows of plain texts. Its
/// columns share the page width by their weights (equal where none are
/// given); numeric columns are aligned right. A marked row is printed in
/// italics (an inherited change, a figure that is out of date).
struct ReportTable {
    QStringList header;
    QList<QStringList> rows;
    QList<double> weights;
    QList<bool> numeric;
    QList<bool> marked;
    double fontPoints = 8.0;

    int columnCount() const { return int(header.size()); }
    bool isNumeric(int column) const { return numeric.value(column, false); }
    bool isMarked(int row) const { return marked.value(row, false); }
};

} // namespace fl

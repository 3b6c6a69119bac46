/*
 * Turns the text a table shows into column widths. fit goes through the model's columns and sets
 * what width returns for each; width takes the largest of the caller's least, the header's own
 * size hint and the widest sampled value. Nothing is remembered between calls, so after the data
 * changes the widths stay until fit runs again.
 */
#include "widgets/table/columnfit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace fl {

namespace {

// The room a cell's text leaves on both sides, and the grid line.
int cellMargin(const QTableView& view) {
    const int frame = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return 2 * frame + 4;
}

} // namespace

int ColumnFit::titleWidth(const QTableView& view, int column) {
    const QHeaderView* header = view.horizontalHeader();
    if (!view.model() || header->isHidden())
        return 0;
    return header->sectionSizeHint(column);
}

int ColumnFit::width(const QTableView& view, int column, int least) {
    const QAbstractItemModel* model = view.model();
    if (!model)
        return least;
    int widest = 0;
    const QFontMetrics metrics = view.fontMetrics();
    const int rows = std::min(model->rowCount(), sampledRows);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, column);
        const QString text = model->data(index, Qt::DisplayRole).toString();
        if (!text.isEmpty())
            widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // The limit covers text and margin together: with a margin of 10, a 400-pixel text gives 320,
    // not 330. A column without text gives 0, so the margin alone widens nothing.
    const int values = widest > 0 ? std::min(widest + cellMargin(view), valueLimit) : 0;
    return std::max({least, titleWidth(view, column), values});
}

void ColumnFit::fit(QTableView& view, const QList<int>& least) {
    if (!view.model())
        return;
    for (int column = 0; column < view.model()->columnCount(); ++column)
        view.setColumnWidth(column, width(view, column, least.value(column)));
}

} // namespace fl

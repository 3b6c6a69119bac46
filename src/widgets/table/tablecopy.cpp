/*
 * Handles the copy and select-all keys of a table view and builds the clipboard data. eventFilter
 * claims the keys; for a copy, selection gathers the selected cells, sorts their rows and columns
 * as shown, and writes one grid as both plain text and HTML. The two differ by cell: plainText
 * formats the value from valueRole, while the HTML takes the displayed text. The filter object
 * belongs to the view it watches.
 */
#include "widgets/table/tablecopy.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QSet>
#include <QTableView>

#include <algorithm>

namespace fl {

namespace {

// The pair "\r\n" must go before the single characters, or one line break would become two spaces.
// A tab or break left in a cell would shift the columns or split the row when pasted.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// A cell without display data but with a check state is written as True or False; a partially
// checked one counts as False.
QString shownText(const QModelIndex& index) {
    const QVariant shown = index.data(Qt::DisplayRole);
    if (shown.isValid())
        return shown.toString();
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}

} // namespace

TableCopy::TableCopy(QTableView* view)
    : QObject(view)
    , m_view(view) {
    view->installEventFilter(this);
}

void TableCopy::install(QTableView* view) {
    new TableCopy(view);
}

QString TableCopy::plainText(const QVariant& value, const QString& shown) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // An invalid value, as from a model that has nothing for valueRole, matches no case and ends
    // in the default, which uses the shown text.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return locale.toString(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return locale.toString(value.toULongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString:
        return oneLine(value.toString());
    default:
        return oneLine(shown);
    }
}

// Returns a new object that the caller owns, or null when there is no model, no selection, or only
// cells in hidden columns are selected.
QMimeData* TableCopy::selection(const QTableView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model || !view.selectionModel())
        return nullptr;
    const QModelIndexList cells = view.selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return nullptr;
    // The rows and columns that hold a selected cell, in the order shown.
    QList<int> rows;
    QList<int> columns;
    QSet<QPair<int, int>> chosen;
    for (const QModelIndex& cell : cells) {
        if (view.isColumnHidden(cell.column()))
            continue;
        rows.append(cell.row());
        columns.append(cell.column());
        chosen.insert({cell.row(), cell.column()});
    }
    const QHeaderView* across = view.horizontalHeader();
    const QHeaderView* down = view.verticalHeader();
    // Selected indexes carry logical numbers, so sorting by visual index makes moved rows and
    // columns come out where the user sees them. Sorting also puts equal numbers side by side,
    // which std::unique below needs. Selecting (0,0), (0,2) and (1,0) in an unmoved table gives
    // rows 0, 1 and columns 0, 2; the cell (1,2) is then not in chosen and stays empty.
    std::sort(rows.begin(), rows.end(),
              [down](int a, int b) { return down->visualIndex(a) < down->visualIndex(b); });
    std::sort(columns.begin(), columns.end(),
              [across](int a, int b) { return across->visualIndex(a) < across->visualIndex(b); });
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    if (columns.isEmpty())
        return nullptr;

    QStringList plain;
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>\n<tr>");
    QStringList titles;
    for (int column : columns) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        titles.append(oneLine(title));
        html += QStringLiteral("<th>%1</th>").arg(title.toHtmlEscaped());
    }
    plain.append(titles.join(QLatin1Char('\t')));
    html += QStringLiteral("</tr>\n");
    for (int row : rows) {
        QStringList line;
        html += QStringLiteral("<tr>");
        for (int column : columns) {
            if (!chosen.contains({row, column})) {
                // The empty field keeps the later cells of the line under their own titles.
                line.append(QString());
                html += QStringLiteral("<td></td>");
                continue;
            }
            const QModelIndex index = model->index(row, column);
            const QString shown = shownText(index);
            line.append(plainText(index.data(valueRole), shown));
            html += QStringLiteral("<td>%1</td>").arg(shown.toHtmlEscaped());
        }
        plain.append(line.join(QLatin1Char('\t')));
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table></body></html>");
    auto* data = new QMimeData;
    // The last line ends with a line break too, like the others.
    data->setText(plain.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    data->setHtml(html);
    return data;
}

bool TableCopy::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool copy = key->matches(QKeySequence::Copy);
    const bool all = key->matches(QKeySequence::SelectAll);
    if (!copy && !all)
        return QObject::eventFilter(watched, event);
    // An open cell editor takes its own Ctrl+C and Ctrl+A: they reach the
    // view only when the editor lets them pass.
    if (event->type() == QEvent::ShortcutOverride) {
        // Qt sends ShortcutOverride ahead of the key press. Accepting it makes the key arrive as a
        // normal KeyPress, and the work is done only then, so it happens once.
        event->accept(); // ours, before any shortcut of the window
        return true;
    }
    if (copy) {
        // With nothing to copy the clipboard keeps its content, though the key still counts as
        // handled. The clipboard takes ownership of data.
        if (QMimeData* data = selection(*m_view))
            QApplication::clipboard()->setMimeData(data);
    } else if (const QAbstractItemModel* model = m_view->model();
               model && model->rowCount() > 0 && model->columnCount() > 0) {
        // Whatever the view lets the mouse select, the keys select it all.
        const QItemSelection everything(
            model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
        m_view->selectionModel()->select(everything, QItemSelectionModel::Select);
    }
    return true;
}

} // namespace fl

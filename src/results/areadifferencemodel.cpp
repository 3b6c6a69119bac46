/*
 * Serves the rows of a scenario comparison to a table view, as formatted text for display and as
 * plain numbers for copying. The rows themselves are kept in sorted order, so a model row is an
 * index into m_rows, and m_setOrder is rearranged along with them. setRows() and sort() both go
 * through applySort(), the first inside a model reset, the second inside a layout change that also
 * moves the persistent indexes. Cells and sorting get their figures from number() alike.
 */
#include "results/areadifferencemodel.h"

#include "core/displaypattern.h"
#include "results/markuptext.h"
#include "results/resultstexts.h"
#include "widgets/table/tablecopy.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace fl {

namespace {

const QString oneDecimal = QStringLiteral("# ### ##0.0");

} // namespace

AreaDifferenceModel::AreaDifferenceModel(QObject* parent)
    : QAbstractTableModel(parent) {}

// Gives nothing for the area column and for a column out of range too, so callers treat these like
// a missing figure.
std::optional<double> AreaDifferenceModel::number(const AreaDifference& row, int column) {
    switch (column) {
    case ValueColumn:
        return row.value;
    case BaseValueColumn:
        return row.baseValue;
    case DifferenceColumn:
        return row.difference;
    case PercentColumn:
        return row.percent;
    default:
        return std::nullopt;
    }
}

void AreaDifferenceModel::setRows(const QList<AreaDifference>& rows, const QString& scenarioName,
                                  const QString& baseName) {
    beginResetModel();
    m_rows = rows;
    m_setOrder.resize(rows.size());
    // Numbered afresh before applySort(), which settles ties by these numbers and rearranges them
    // with the rows.
    std::iota(m_setOrder.begin(), m_setOrder.end(), 0);
    m_scenarioName = scenarioName;
    m_baseName = baseName;
    // Inside the reset, so that no view sees the rows unsorted.
    applySort();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

int AreaDifferenceModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no rows below them.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AreaDifferenceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

QVariant AreaDifferenceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AreaDifference& row = m_rows[index.row()];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == AreaColumn)
            return row.areaName;
        if (const auto value = number(row, column))
            return formatDisplay(*value, oneDecimal);
        return QString();
    // The figure as it is stored, not rounded to the one decimal that is displayed.
    case TableCopy::valueRole:
        if (column == AreaColumn)
            return row.areaName;
        if (const auto value = number(row, column))
            return *value;
        return QString();
    case Qt::ToolTipRole:
        // The area name in full, "_" read as a space, as the chart's tip says it.
        return column == AreaColumn
                   ? tipShowingAsTyped(
                         QString(row.areaName).replace(QLatin1Char('_'), QLatin1Char(' ')))
                   : QVariant();
    case Qt::TextAlignmentRole:
        return column == AreaColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                    : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

namespace {

/// A scenario's name as a column title: on two lines, broken at the space
/// nearest its middle, so that the column stays narrow; whole in the tip.
QString titleText(const QString& name, int role) {
    if (role != Qt::DisplayRole)
        return name;
    // Measures twice the distance from the middle, to stay in whole numbers. "Dry year low yield"
    // has 18 characters and spaces at 3, 8 and 12, which give 12, 2 and 6, so it breaks after "Dry
    // year". Of two equally near spaces the first wins.
    qsizetype best = -1;
    for (qsizetype at = name.indexOf(QLatin1Char(' ')); at >= 0;
         at = name.indexOf(QLatin1Char(' '), at + 1))
        if (best < 0 || std::abs(name.size() - 2 * at) < std::abs(name.size() - 2 * best))
            best = at;
    if (best < 0)
        return name;
    return name.left(best) + QLatin1Char('\n') + name.mid(best + 1);
}

} // namespace

QVariant AreaDifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::ToolTipRole) { // a scenario's whole name, shown as typed
        if (section == ValueColumn && !m_scenarioName.isEmpty())
            return tipShowingAsTyped(m_scenarioName);
        if (section == BaseValueColumn && !m_baseName.isEmpty())
            return tipShowingAsTyped(m_baseName);
        // Calls itself with the display role, which does not come back to this branch.
        return tipShowingAsTyped(headerData(section, orientation, Qt::DisplayRole).toString());
    }
    switch (section) {
    case AreaColumn:
        return resultstexts::area.text();
    case ValueColumn:
        // Without a name, as after setRows({}, {}, {}), the general title stands in.
        return titleText(m_scenarioName.isEmpty() ? resultstexts::scenarioA.text() : m_scenarioName,
                         role);
    case BaseValueColumn:
        return titleText(m_baseName.isEmpty() ? resultstexts::scenarioB.text() : m_baseName, role);
    case DifferenceColumn:
        return resultstexts::difference.text();
    case PercentColumn:
        return resultstexts::differencePercent.text();
    default:
        return {};
    }
}

void AreaDifferenceModel::sort(int column, Qt::SortOrder order) {
    // The order of steps is fixed by Qt: announce the change, rearrange, move the persistent
    // indexes, then report it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // A column out of range counts as -1, the order of setRows().
    m_sortColumn = column >= 0 && column < columns ? column : -1;
    m_sortOrder = order;
    const QList<int> moved = applySort();
    // The selection and the current cell stay on their rows.
    QList<int> newRow(moved.size());
    // Turns the list round: moved gives the old row for each new one, while the indexes need the
    // new row for each old one. A moved of {2, 0, 1} makes newRow {1, 2, 0}: the row once at 2 is
    // now at 0.
    for (int i = 0; i < moved.size(); ++i)
        newRow[moved[i]] = i;
    const QModelIndexList kept = persistentIndexList();
    QModelIndexList now;
    now.reserve(kept.size());
    for (const QModelIndex& index : kept)
        now.append(index.isValid() ? this->index(newRow.value(index.row()), index.column())
                                   : QModelIndex());
    changePersistentIndexList(kept, now);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Sorts positions rather than rows, so that the comparison can look up m_rows and m_setOrder by
// the same number, and then moves both into the order found.
QList<int> AreaDifferenceModel::applySort() {
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    // Ties (and empties among themselves) keep the order the rows were set in.
    const auto before = [&](int a, int b) {
        const AreaDifference& x = m_rows[a];
        const AreaDifference& y = m_rows[b];
        if (m_sortColumn == AreaColumn) {
            const int c = x.areaName.compare(y.areaName);
            if (c != 0)
                return descending ? c > 0 : c < 0;
        } else if (m_sortColumn > AreaColumn) {
            const auto u = number(x, m_sortColumn);
            const auto v = number(y, m_sortColumn);
            if (u.has_value() != v.has_value())
                return u.has_value(); // empties last, either way
            if (u && v && *u != *v)
                return descending ? *u > *v : *u < *v;
        }
        // No two rows share a number, so this settles every tie and makes the outcome of std::sort
        // stable, which it is not by itself. With column -1 it is the only test and brings back
        // the order of setRows(), whatever sorts came between.
        return m_setOrder[a] < m_setOrder[b];
    };
    std::sort(order.begin(), order.end(), before);
    QList<AreaDifference> rows;
    QList<int> setOrder;
    rows.reserve(order.size());
    setOrder.reserve(order.size());
    for (int i : order) {
        // Each position occurs once in order, so no row is moved from twice.
        rows.append(std::move(m_rows[i]));
        setOrder.append(m_setOrder[i]);
    }
    m_rows = std::move(rows);
    m_setOrder = std::move(setOrder);
    return order;
}

} // namespace fl

#pragma once

#include "engine/scenariocomparison.h"

#include <QAbstractTableModel>
#include <QList>

namespace fl {

/// The compare tab's results table: one row per area with the value of
/// scenario A, of scenario B, A - B and that in percent of |B|, numbers in
/// the results page's pattern "# ### ##0.0", empty cells where a value is
/// missing. Read-only.
///
/// sort() orders by any column, stably; empty cells come last in either
/// order, and column -1 gives back the order the rows were set in (the
/// order of ScenarioComparison::results, which furrowline-calc --compare
/// writes).
class AreaDifferenceModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { AreaColumn, ValueColumn, BaseValueColumn, DifferenceColumn, PercentColumn };
    static constexpr int columns = 5;

    explicit AreaDifferenceModel(QObject* parent = nullptr);

    /// New rows, kept in the present sort order; the two scenarios' names
    /// title their columns.
    void setRows(const QList<AreaDifference>& rows, const QString& scenarioName,
                 const QString& baseName);
    /// The rows in the order shown.
    const QList<AreaDifference>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    /// The value of a numeric column of row; empty where missing.
    static std::optional<double> number(const AreaDifference& row, int column);

private:
    /// Sorts the rows; returns, for each new position, the row's old one.
    QList<int> applySort();

    QList<AreaDifference> m_rows;
    QList<int> m_setOrder; // the position each shown row had in setRows
    QString m_scenarioName;
    QString m_baseName;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace fl

#pragma once

#include "engine/chartcrosstab.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fl {

class DataSet;

/// The bars of the summary chart as the cross-tab fills them: one series per
/// distinct group value (scenario name) in the order of their first rows, one
/// category per distinct label value (area name) in the order in which they
/// first occur, and in every series one bar per category: the sum of the
/// values of its rows, 0 where it has none (a null value adds nothing).
/// Names match exactly, or without regard to letter case when the settings
/// say so (the first spelling met names the series or category).
struct ChartBars {
    QStringList series;
    QStringList categories;
    /// values[s][c]: the bar of series s in category c.
    std::vector<std::vector<double>> values;

    bool isEmpty() const { return series.isEmpty(); }

    /// Walks the rows of rows in their order without moving its current row.
    /// Throws Error when a column of the settings is not among its fields.
    static ChartBars fill(const DataSet& rows, const ChartCrossTab::Settings& settings);
};

} // namespace fl

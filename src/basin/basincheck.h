#pragma once

#include "basin/loadedbasin.h"

#include <QSet>

namespace fl {

class BasinProblems;

/// The checks across a basin's tables, on rows whose values already have
/// their columns' types: keys, the result columns of result types, the
/// scenario tree (errors); references that find nothing, areas, negative
/// climate, percentages, mixes that do not add up to 100, rows the
/// calculation never reads, zones without areas or climate (warnings).
class BasinCheck {
public:
    BasinCheck(const LoadedBasin& basin, BasinProblems& problems);

    void run();

    /// The values a column holds in the basin's rows (nulls left out).
    static QSet<qint64> valuesOf(const LoadedTable& table, const QString& column);

private:
    void keys();
    void resultTypes();
    void parents();
    void references();
    void ranges();
    void mixTotals(const QString& table, const QString& share);
    void duplicateRows(const QString& table, const QString& first, const QString& second);
    void zones();

    const LoadedBasin& m_basin;
    BasinProblems& m_problems;
};

} // namespace fl

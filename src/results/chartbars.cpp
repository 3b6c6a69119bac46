/*
 * Sums a flat list of rows into a grid of series by category in a single walk. NameNumbers gives
 * each name its index in the list of names, and fill() adds zeros whenever either list grows, so
 * that values[s][c] exists before anything is added to it.
 */
#include "results/chartbars.h"

#include "core/error.h"
#include "data/dataset.h"
#include "results/resultstexts.h"

#include <QHash>

namespace fl {

namespace {

int requireField(const DataSet& rows, const QString& name) {
    const int index = rows.fieldIndex(name);
    if (index < 0)
        throw Error(resultstexts::chartRowsLackColumn(name));
    return index;
}

/// Numbers of names in the order they were first met.
class NameNumbers {
public:
    explicit NameNumbers(bool caseSensitive)
        : m_caseSensitive(caseSensitive) {}

    /// The number of name, and whether it is new.
    std::pair<int, bool> find(const QString& name, QStringList& names) {
        const QString key = m_caseSensitive ? name : name.toCaseFolded();
        const auto found = m_numbers.constFind(key);
        if (found != m_numbers.constEnd())
            return {found.value(), false};
        // The next free place in names; number and position agree as long as only this object
        // appends to that list.
        const int number = int(names.size());
        m_numbers.insert(key, number);
        names.append(name);
        return {number, true};
    }

private:
    bool m_caseSensitive;
    QHash<QString, int> m_numbers;
};

} // namespace

ChartBars ChartBars::fill(const DataSet& rows, const ChartCrossTab::Settings& settings) {
    ChartBars bars;
    // Returns before the columns are looked up, so an inactive data set gives no bars and no
    // Error.
    if (!rows.isActive())
        return bars;
    const int group = requireField(rows, settings.groupColumn);
    const int label = requireField(rows, settings.labelColumn);
    const int value = requireField(rows, settings.valueColumn);

    // Rows (A, North, 2), (B, South, 3), (A, North, 1) end as A {3, 0} and B {0, 3}.
    NameNumbers seriesNumbers(settings.caseSensitive);
    NameNumbers categoryNumbers(settings.caseSensitive);
    const int count = rows.recordCount();
    for (int row = 0; row < count; ++row) {
        const auto [s, newSeries] =
            seriesNumbers.find(rows.valueAt(row, group).toString(), bars.series);
        if (newSeries) // zero bars for every category known so far
            bars.values.emplace_back(bars.categories.size(), 0.0);
        const auto [c, newCategory] =
            categoryNumbers.find(rows.valueAt(row, label).toString(), bars.categories);
        if (newCategory)
            for (auto& seriesValues : bars.values)
                seriesValues.push_back(0.0);
        // Looked at only after both names are entered: a row with a null value still makes its
        // series and category.
        const QVariant v = rows.valueAt(row, value);
        if (!v.isNull())
            bars.values[s][c] += v.toDouble();
    }
    return bars;
}

} // namespace fl

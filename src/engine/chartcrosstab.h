#pragma once

#include <QString>

namespace fl {

class DataSet;

/// The cross-tab behind the summary chart of the results page: bar series
/// built from the rows of a data set. The results page implements it;
/// TdmScenarios::OpenSummaryResults rebuilds it.
class ChartCrossTab {
public:
    struct Settings {
        QString groupColumn;       ///< one series per distinct value ("Scenario")
        QString labelColumn;       ///< one category per distinct value ("AreaName")
        QString valueColumn;       ///< summed into the bars (the result column)
        bool caseSensitive = true; ///< names match exactly
    };

    virtual ~ChartCrossTab() = default;

    /// Deactivates the cross-tab, takes the settings, and activates it again
    /// on rows: the chart is filled from rows as they stand, in their order,
    /// with the values summed.
    virtual void rebuild(DataSet& rows, const Settings& settings) = 0;
};

} // namespace fl

#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace fl {

class Connection;
class ErrorReport;
class Messages;
class Progress;
class TResultsChart;
class TResultsMapTab;
class TdmIrrigation;
class TdmScenarios;

/// What a scenario report covers.
struct ScenarioReportChoice {
    QString title;
    QList<int> scenarioIds;
    /// The result value of the summary, the map and the differences
    /// (ResultTypes.FieldName).
    QString resultColumn;
    int areaTypeId = 2;
};

/// Who and what a report's footer and title page name.
struct ScenarioReportSource {
    QString basin; ///< the data source, and the catalog on a server
    QString user;
};

/// The scenario report, written as a PDF (ReportDocument): a title page
/// with the title, the basin, the date and the scenarios chosen (and a note
/// naming those whose figures are out of date); for each scenario its
/// description, lineage, dates and its crop-mix and method changes (the
/// inherited ones marked); the summary chart and cross-tab of the chosen
/// result and area type over the areas shown on the results page; each
/// scenario's monthly detail table; for each scenario with a parent the
/// difference from it (table and chart); and, when the map files are there,
/// each scenario's results map. An out-of-date scenario's figures are
/// printed as stored and marked wherever they appear.
///
/// The chart and the map are the results page's own widgets, drawn into the
/// page as vector graphics. Reads only.
class ScenarioReport {
public:
    ScenarioReport(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                   ErrorReport& errorReport);
    ~ScenarioReport();
    ScenarioReport(const ScenarioReport&) = delete;
    ScenarioReport& operator=(const ScenarioReport&) = delete;

    void setMapFolder(const QString& folder);
    /// How the report names the basin of a connection: the database file,
    /// or the server and the database on it.
    static QString basinOf(const Connection& connection);
    void setSource(ScenarioReportSource source) { m_source = std::move(source); }

    /// Writes the report to file, beside it first and renamed once complete
    /// (no file is left when it fails). Returns the number of pages. Throws
    /// Error for a scenario that does not exist, a result column that is not
    /// one of the four, and a file that cannot be written.
    int write(const ScenarioReportChoice& choice, const QString& file,
              Progress* progress = nullptr);

private:
    class Composer;

    TdmIrrigation& m_irrigation;
    TdmScenarios& m_scenarios;
    ScenarioReportSource m_source;
    std::unique_ptr<TResultsChart> m_chart;
    std::unique_ptr<TResultsChart> m_differenceChart;
    std::unique_ptr<TResultsMapTab> m_map;
    class Lists;
    std::unique_ptr<Lists> m_lists;
};

} // namespace fl

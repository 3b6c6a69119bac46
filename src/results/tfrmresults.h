#pragma once

#include "data/dataset.h"
#include "data/datasource.h"

#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QSplitter;
class QStackedWidget;
class QTabWidget;

namespace fl {

class CompareTab;
class DataSet;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class ErrorReport;
class Messages;
class TPgCSV;
class TResultsChart;
class TResultsMapTab;
class TdmIrrigation;
class TdmScenarios;

/// The results page, with its tabs "Summary results" (a scenario-by-area bar
/// chart above the cross-tab grid of one result value, for the scenarios and
/// areas whose show flags are set), "Detailed results" (the monthly and
/// economic results of one scenario in every area of one area type) and
/// "Compare" (one scenario against another, CompareTab). It
/// reads what the calculation module's views hold and writes nothing but the
/// show flags (through the two selection dialogs) and exported CSV files.
///
/// The views are built only by RefreshResultsPage, a choice in a selector,
/// a selection dialog and a change of tab. The area type and result type
/// chosen move the current rows of qryResultAreas and tblResultTypes, so a
/// refresh comes back with them; the two area-type selectors follow each
/// other when the tab changes.
///
/// Controls carry the names of their roles (objectName): pcResults,
/// tsSummary, tsDetail, ch, dbgResults, cbxAT, cbxRT, DBGrid3, dbnDetail,
/// cbxATDetail, cbxS, tsCompare (see CompareTab), and the actions
/// actSelectAreas, actSelectScenarios, actExportSummary, actExportDetail,
/// actExportCompare, actSaveReport.
///
/// The compare tab is built when it is shown; it starts from the area type
/// and result type of the tab the user comes from.
///
/// Handlers called from the controls report failures through the error
/// report; the public operations throw them to their caller.
class TfrmResults : public QWidget {
    Q_OBJECT

public:
    TfrmResults(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                ErrorReport& errorReport, QWidget* parent = nullptr);
    ~TfrmResults() override;

    /// Rebuilds both tabs after CheckResultsUpToDate (the main window calls
    /// it whenever its "Results" tab is picked): the export folder, the tip
    /// delay, the selectors from the lists' current rows, the first scenario
    /// with current results, then both views. Failures go to the error report.
    void RefreshResultsPage();

    /// The summary tab for the chosen area type and result type. A result
    /// type naming no value column gets a short text in place of the chart
    /// and an empty grid, and no statement runs.
    void GetResults();
    /// The detailed tab for the chosen scenario and area type.
    void GetDetailResults();
    /// Asks for a file ("Export to CSV") and writes dataSet to it with the
    /// page's CSV settings, then says "Data exported to " + the file.
    /// Cancelling writes nothing; a failure throws (no success message).
    void ExportToCsv(DataSet& dataSet);

    void actSelectAreasExecute();
    /// "Save report as PDF…": the report's title and scenarios (those shown
    /// ticked), then the file (starting in the export folder); writes the
    /// scenario report of the summary's result type and area type with the
    /// progress window and says where it went. Cancelling writes nothing.
    void actSaveReportExecute();
    void actSelectScenariosExecute();
    /// Before the tab newPage shows: the area type of the tab left goes to it.
    void pcResultsPageChanging(int newPage);

    /// Where the export dialog starts: the database file's folder, or the
    /// user's documents for a server database (set by the refresh).
    const QString& exportFolder() const { return m_exportFolder; }
    /// The text shown in place of the chart when the result type names no
    /// value column.
    QString chartNoticeText() const;
    /// The page's CSV component with its settings.
    TPgCSV& PgCSV() const { return *m_pgCSV; }
    /// The "Compare" tab, whose comparisonChanged says which two scenarios it shows.
    CompareTab& compareTab() const { return *m_compare; }

    static constexpr int panelWidth = 172;
    static constexpr int summaryGridHeight = 207;
    static constexpr int tipDelayMs = 10;
    enum Page { SummaryPage = 0, DetailPage = 1, ComparePage = 2 };
    /// The "Results map" tab (the page's last).
    TResultsMapTab& resultsMap() const { return *m_resultsMap; }
    QTabWidget& pcResults() const { return *m_pcResults; }

private:
    QWidget* makeSummaryTab();
    QWidget* makeDetailTab();
    QWidget* makePanel(QWidget* parent);
    void FormCreate();
    void setSummaryColumns();
    /// A choice in cbxAT or cbxATDetail: qryResultAreas follows it.
    void followAreaType(DbLookupComboBox* selector);
    void followResultType();
    void resetScenarioSelector();
    void rereadScenarioViews();
    QString exportFolderOfConnection() const;
    /// Calls handler when a selector's drop-down closes or a keyboard choice
    /// is made on it while closed, once per choice.
    void onSelectorChoice(DbLookupComboBox* selector, void (TfrmResults::*handler)());

    TdmIrrigation& m_irrigation;
    TdmScenarios& m_scenarios;
    Messages& m_messages;
    ErrorReport& m_errorReport;

    DataSource m_dsResultAreas;
    DataSource m_dsResultTypes;
    DataSource m_dsHasResults;
    DataSource m_dsXtab;
    DataSource m_dsDetail;

    QTabWidget* m_pcResults = nullptr;
    TResultsChart* m_ch = nullptr;
    QLabel* m_chartNotice = nullptr;
    QStackedWidget* m_chartStack = nullptr;
    QSplitter* m_splitter = nullptr;
    DbGrid* m_dbgResults = nullptr;
    DbLookupComboBox* m_cbxAT = nullptr;
    DbLookupComboBox* m_cbxRT = nullptr;
    DbGrid* m_dbGrid3 = nullptr;
    DbNavigator* m_dbnDetail = nullptr;
    DbLookupComboBox* m_cbxATDetail = nullptr;
    DbLookupComboBox* m_cbxS = nullptr;
    QAction* m_actSelectAreas = nullptr;
    QAction* m_actSelectScenarios = nullptr;
    QAction* m_actExportSummary = nullptr;
    QAction* m_actExportDetail = nullptr;
    QAction* m_actExportCompare = nullptr;
    QAction* m_actSaveReport = nullptr;
    CompareTab* m_compare = nullptr;
    int m_lastPage = SummaryPage;
    TPgCSV* m_pgCSV = nullptr;
    TResultsMapTab* m_resultsMap = nullptr;
    QString m_exportFolder;
    QString m_unknownColumn; // the result column the notice speaks of
};

} // namespace fl

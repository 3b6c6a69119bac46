#pragma once

#include "data/datasource.h"
#include "data/memtable.h"
#include "engine/scenariocomparison.h"

#include <QVariant>
#include <QWidget>

class QAction;
class QLabel;
class QStackedWidget;
class QTableView;
class QTableWidget;

namespace fl {

class AreaDifferenceModel;
class DbLookupComboBox;
class ErrorReport;
class Messages;
class TResultsChart;
class TdmIrrigation;
class TdmScenarios;

/// The results page's "Compare" tab: scenario A against scenario B (A's
/// parent, when that has current results, as soon as A is chosen): their
/// crop-mix and method changes side by side, each marked added, removed,
/// changed or same; and for one area type and result value, per area, the
/// value of both, A - B and that in percent of |B|, as a table sortable by
/// any column and a bar chart of the differences in the table's order. The
/// table is ScenarioComparison's, the one furrowline-calc --compare writes;
/// "Export to CSV" (the page's action given) writes it in the order shown.
/// Reads only.
///
/// Both scenario selectors list the scenarios with current results
/// (qrySHasResults); area type and result type the page's lists. None of
/// the selectors moves a list's current row.
///
/// The tab is built only when asked (compare(), or compareIfStale() after a
/// refresh or a change of choices): the page asks when the tab is shown.
///
/// Controls: cbxCompareA, cbxCompareB, cbxCompareAT, cbxCompareRT,
/// tblCompareInputs, tblCompareResults, chCompare, lbCompareNotice.
class CompareTab : public QWidget {
    Q_OBJECT

public:
    CompareTab(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
               ErrorReport& errorReport, QAction* exportAction, QWidget* parent = nullptr);
    ~CompareTab() override;

    /// After the scenario list was reopened: keeps the scenarios chosen that
    /// are still listed; an empty A becomes the first scenario whose parent
    /// has current results (else the first listed), an empty B A's parent
    /// (else the first listed); an empty area type or result type the
    /// current row of its list. Marks the tab for building.
    void refresh();
    /// Compares scenarioA against scenarioB (each only when listed); marks
    /// the tab for building when that changed the pair.
    void setScenarios(int scenarioA, int scenarioB);
    /// Shows this area type and result type (ignoring a null or unlisted
    /// value); marks the tab for building when that changed anything.
    void setChoices(const QVariant& areaTypeId, const QVariant& resultColumn);
    /// Builds both tables and the chart for the choices made. Throws what
    /// the reads throw (the views are then left empty).
    void compare();
    /// compare() when a refresh or a change of choices came since the last,
    /// or a list was reopened (its forgotten choice is put back first).
    void compareIfStale();

    /// The rows "Export to CSV" writes, in the order shown.
    MemTable& resultsTable();
    /// The scenarios compared (A against B); 0 when none is chosen.
    int scenarioId() const;
    int baseScenarioId() const;
    int areaTypeId() const;
    /// The result column chosen, as its result type names it.
    QString resultColumn() const;
    /// The rows of the last build, in the order shown.
    const QList<AreaDifference>& differences() const;

    /// The text shown in place of the results when the result type names no
    /// value column.
    QString noticeText() const;

signals:
    /// The pair of scenarios chosen changed (a choice or a refresh).
    void comparisonChanged(int scenarioA, int scenarioB);
    /// The tables and the chart were built anew.
    void compared();

private:
    QWidget* makePanel();
    void onChoice(DbLookupComboBox* box, void (CompareTab::*handler)());
    void firstChosen();
    void choiceMade();
    void announcePair();
    bool listed(int scenario) const;
    void clearResults();
    void fitResultColumns();
    void showInputs(const QList<InputDifference>& inputs);
    /// The export table and the chart after the rows or their order changed.
    void followRows();

    TdmIrrigation& m_irrigation;
    TdmScenarios& m_scenarios;
    ErrorReport& m_errorReport;
    ScenarioComparison m_comparison;
    MemTable m_table;
    QAction* m_exportAction;
    DataSource m_dsScenarios;
    DataSource m_dsAreaTypes;
    DataSource m_dsResultTypes;

    DbLookupComboBox* m_cbxA = nullptr;
    DbLookupComboBox* m_cbxB = nullptr;
    DbLookupComboBox* m_cbxAT = nullptr;
    DbLookupComboBox* m_cbxRT = nullptr;
    QTableWidget* m_inputs = nullptr;
    QTableView* m_results = nullptr;
    AreaDifferenceModel* m_model = nullptr;
    TResultsChart* m_chart = nullptr;
    QLabel* m_notice = nullptr;
    QStackedWidget* m_chartStack = nullptr;
    /// The choices last made: a list closed and opened again (as the
    /// refresh's check does) forgets its selector's choice.
    void remember();
    /// Puts back the choices a reopened list forgot; whether there were any.
    bool restoreChoices();
    QVariant m_chosen[4];
    QString m_unknownColumn;
    bool m_stale = true;
    bool m_tableStale = true; // m_table does not hold the rows shown yet
    QPair<int, int> m_announced{0, 0};
};

} // namespace fl

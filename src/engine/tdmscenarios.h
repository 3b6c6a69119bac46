#pragma once

#include "data/queryview.h"
#include "data/statement.h"
#include "data/tableappender.h"
#include "data/tableview.h"
#include "engine/calculationreporter.h"
#include "engine/calculationrunreport.h"
#include "engine/scenariocalculation.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace fl {

class ChartCrossTab;
class Connection;
class LiveRecalculation;
class Messages;
class ProgressFactory;

/// The calculation module: decides which scenarios are out of date,
/// recalculates exactly those inside one transaction while a progress window
/// reports, answers whether the results page may open, and owns the views
/// the results pages read.
///
/// Staleness, on the Scenarios columns: out of date when CalcResults is true
/// and IsCalculated false or LastChanged later than LastCalculated
/// (qrySRecalc); current results when IsCalculated is true and LastChanged
/// earlier than LastCalculated (qrySHasResults). A comparison with an empty
/// date-time is not true.
///
/// Module start (construction): opens the Areas table and the ScenarioResults
/// table for appending (its stored rows are never read into memory). Throws
/// DbError when Areas cannot be opened.
///
/// A run is not re-entrant: while CalculateScenarios runs (its progress
/// window lets events run every few milliseconds), isCalculating() is true and a
/// second CalculateScenarios does nothing; pages block edits of scenario and
/// reference data on calculatingChanged().
class TdmScenarios : public QObject {
    Q_OBJECT

public:
    /// calculation: how scenarios are computed; the default (null) is
    /// InMemoryCalculation.
    TdmScenarios(Connection& con1, Messages& messages, ProgressFactory& progressFactory,
                 std::unique_ptr<ScenarioCalculation> calculation = nullptr,
                 QObject* parent = nullptr);
    ~TdmScenarios() override;

    /// "Jan" … "Dec": the month columns every step walks.
    const QStringList& monthNames() const;

    // ---- views
    /// The out-of-date scenarios; a run marks its rows IsCalculated and
    /// LastCalculated (written to Scenarios by ScenarioID).
    QueryView& qrySRecalc() { return *m_qrySRecalc; }
    /// Where the module's long work shows its progress; other long work of
    /// the pages (a report) shows it there too.
    ProgressFactory& progressFactory() const { return m_progressFactory; }
    /// The scenarios with current results, by ScenarioID; ShowResults is
    /// written to Scenarios by ScenarioID.
    QueryView& qrySHasResults() { return *m_qrySHasResults; }
    /// The scenarios that use a mix (parameter MixID); LastChanged is written
    /// to Scenarios by Scenarios.ScenarioID.
    QueryView& qrySWithMixChanges() { return *m_qrySWithMixChanges; }
    /// The zones to calculate (ZoneID < 999); not the reference module's view
    /// of that name.
    QueryView& qryZones() { return *m_qryZones; }
    /// The Areas table, open for the module's whole life.
    TableView& Areas() { return *m_areas; }
    /// cmd1: deletes a scenario's old result rows.
    Statement& cmd1() { return m_cmd1; }
    /// Results of the shown scenarios in the shown areas of one area type.
    QueryView& qryResults_AT() { return *m_qryResults_AT; }
    /// The scenario-by-area cross-tab of one result column (OpenSummaryResults).
    QueryView& xtabResults() { return *m_xtabResults; }
    /// Monthly results of one scenario in every area of one area type.
    QueryView& qryResultsDetail_S_AT() { return *m_qryResultsDetail_S_AT; }
    /// The areas of one area type with their show flags (parameter
    /// AreaTypeID); ShowResults is written to Areas by AreaID.
    QueryView& qryAreas_T() { return *m_qryAreas_T; }

    /// " (k/n)" of the scenario being calculated; empty outside a run.
    const QString& ScenarioCounter() const { return m_reporter.scenarioCounter(); }

    // ---- the recalculation
    /// The whole recalculation, talking to the user itself: no out-of-date
    /// scenario gives the message "All scenarios results are up to date." +
    /// line break + "No recalculations required."; otherwise the user is
    /// asked "Recalculate " + n + " selected" + line break + "scenario(s) that
    /// are out of date?" (OK / Cancel). On OK one transaction and a progress
    /// window ("Preparing...", step 0 of 10), and for each scenario in
    /// qrySRecalc order: its crop and method mixes, zone demands, deletion of
    /// its old results, its new results, and IsCalculated / LastCalculated
    /// (Connection::now()); then commit. Any error rolls the whole run back
    /// without a message (lastRun() keeps it), leaving every scenario of the
    /// run as before; but a result that would be infinite or not a number
    /// (input data far too large) is the user's to mend: after the rollback
    /// CalculateScenarios throws Error naming the scenario, the zone or area,
    /// the result column and the value, for the caller to show. When the
    /// lists cannot be reopened after a failed run (a lost connection), the
    /// run's own error is thrown, never that second failure. A run that had
    /// to wait for another one and then finds other scenarios out of date
    /// than the user confirmed calculates nothing: it emits
    /// outOfDateChangedWhileWaiting() and starts over, with the message or
    /// the question about what is out of date now. The progress window is released in
    /// every case, and qrySRecalc and qrySHasResults are reopened in every case. Does nothing while
    /// a run is in progress.
    void CalculateScenarios();

    /// Warns in a message box about out-of-date scenarios, one name per line
    /// ("Results for the following scenario(s) are not up to date:" … "Please
    /// calculate scenarios."); true exactly when none is out of date and at
    /// least one has current results.
    bool CheckResultsUpToDate();

    bool isCalculating() const { return m_calculating; }

    /// Reads the areas and the scenario lists again after the basin was
    /// replaced under them (an import); the areas are otherwise read once,
    /// when the module is made.
    void reloadBasin();
    /// Reads qrySRecalc and qrySHasResults again (after a run on another
    /// connection, a live recalculation's).
    void rereadLists() { refreshLists(); }
    /// "Recalculate after each change": the runs after stored changes, on a
    /// worker thread of their own; made at the first call (off until
    /// enabled), released with the module after the run going ends.
    LiveRecalculation& live();
    /// How long a confirmed run waits for another run on the same database
    /// before it gives up with "Another calculation is running on this
    /// database." (and changes nothing); 30 seconds unless set.
    void setRunLockWait(std::chrono::milliseconds wait) { m_runLockWait = wait; }
    /// What the last confirmed run did (cleared when CalculateScenarios starts).
    const CalculationRunReport& lastRun() const { return m_lastRun; }

    /// The calculation the runs use, with its in-memory tables.
    ScenarioCalculation& calculation() { return *m_calculation; }

    // ---- the results pages' views
    /// Rebuilds xtabResults for resultColumn (one of the four result values'
    /// columns, resultValueColumns(); anything else is an Error and leaves
    /// xtabResults closed) and area type areaTypeId, reopens qryResults_AT,
    /// and rebuilds crossTab (when given) from it: group "Scenario", label
    /// "AreaName", value resultColumn, summed, names matched exactly.
    void OpenSummaryResults(const QString& resultColumn, int areaTypeId, ChartCrossTab* crossTab);
    /// Reopens qryResultsDetail_S_AT for one scenario and area type.
    void OpenDetailResults(int scenarioId, int areaTypeId);

signals:
    /// A run started (true) or ended (false).
    void calculatingChanged(bool calculating);
    /// A confirmed run waited for another one, which changed what is out of
    /// date: the run gave the database back without calculating, and the
    /// list is asked about again (or found empty) at once.
    void outOfDateChangedWhileWaiting();

private:
    void runCalculation(const QList<int>& confirmed);
    void refreshLists();

    Connection& m_connection;
    Messages& m_messages;
    ProgressFactory& m_progressFactory;
    std::unique_ptr<ScenarioCalculation> m_calculation;

    QueryView* m_qrySRecalc;
    QueryView* m_qrySHasResults;
    QueryView* m_qrySWithMixChanges;
    QueryView* m_qryZones;
    TableView* m_areas;
    QueryView* m_qryResults_AT;
    QueryView* m_xtabResults;
    QueryView* m_qryResultsDetail_S_AT;
    QueryView* m_qryAreas_T;
    Statement m_cmd1;
    TableAppender m_scenarioResults;

    CalculationReporter m_reporter;
    bool m_calculating = false;
    std::chrono::milliseconds m_runLockWait{30000};
    CalculationRunReport m_lastRun;
    std::unique_ptr<LiveRecalculation> m_live; // released first: its run ends before the views go
};

} // namespace fl

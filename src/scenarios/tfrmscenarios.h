#pragma once

#include "scenarios/scenariolifecycle.h"

#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;

namespace fl {

class DbCheckBox;
class DbDateTimeText;
class DbMemo;
class DelayedRename;
class ErrorReport;
class Messages;
class RecordTreeNode;
class TableView;
class TDTADOTree;
class TdgScenarioEdit;
class TDTDBTreeView;
class TdmIrrigation;
class TdmScenarios;
struct LiveRunOutcome;

/// The scenario list page: the row of the four scenario actions, the
/// scenario tree and the "  Scenario details  " of the current scenario.
///
/// The page keeps no data: the tree, the details and the actions all work on
/// the current row of the reference module's scenario table, and the tree
/// follows that table by itself. Errors of the database in any handler go to
/// the error report with the engine's text; the page keeps working. While a
/// calculation runs, the tree and the details take no input and the actions
/// do nothing; after every run the scenario rows are read again, keeping the
/// current scenario, so that "Last calculated:" shows the run's time.
class TfrmScenarios : public QWidget {
    Q_OBJECT

public:
    TfrmScenarios(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                  ErrorReport& errorReport, QWidget* parent = nullptr);
    ~TfrmScenarios() override;

    // ---- the actions (always enabled; every check is made when one runs)
    QAction* actInheritScenario() const { return m_actInherit; }
    QAction* actEditScenario() const { return m_actEdit; }
    QAction* actDeleteScenario() const { return m_actDelete; }
    QAction* actCalcSenarios() const { return m_actCalc; }

    void actInheritScenarioExecute();
    void actEditScenarioExecute();
    void actDeleteScenarioExecute();
    void actCalcSenariosExecute();

    /// The focus left the details group box: a pending edit of the scenario
    /// row is stored at once.
    void GroupBox3Exit();

    /// HasChildren of the scenario parentKey follows whether any scenario
    /// names it as parent; the current row stays.
    void UpdateHasChildren(int parentKey);

    /// A base scenario, or one that others inherit from.
    bool IsScenarioLocked() const;

    /// Replaces the editor's modal run (tests act as the user on the shown
    /// dialog and close it); without one the editor runs with exec().
    void setEditorRunner(std::function<void(TdgScenarioEdit&)> runner);

    /// "Recalculate after each change" (off until the user's stored choice
    /// is read with setUserOptions()): while ticked, the module's live
    /// recalculation runs after every stored change that may leave scenarios
    /// out of date; a tick is stored at once.
    QCheckBox& cbLiveRecalc() const { return *m_cbLive; }
    /// The status line under the actions: a live run going, its outcome, and
    /// why a run did not store its results (instead of a box).
    QLabel& lblLiveStatus() const { return *m_lblLiveStatus; }
    /// Reads the option's state kept for user in file (LiveOptionStore), and
    /// keeps every later change of it there.
    void setUserOptions(const QString& file, const QString& user);

    TDTADOTree& tree() const { return *m_tree; }
    QGroupBox& detailsBox() const { return *m_details; }

private:
    void buildActions();
    void buildTree();
    QWidget* buildDetails();
    void bindControls();

    /// Whether a calculation runs (the actions then do nothing).
    bool calculating() const;
    /// Stores a typed description or a ticked box before an action works on
    /// the rows.
    void storePendingEdit();
    /// The scenarios on their current row, once a pending edit is stored;
    /// null, after saying so, when there is no scenario to work on.
    TableView* currentScenario();
    void renameNode(TDTDBTreeView& tree, RecordTreeNode* node, const QString& text);
    void calculationChanged(bool running);
    void liveOptionToggled(bool on);
    void liveRunFinished(const LiveRunOutcome& outcome);
    /// A tick of "Include in calculations?": stored at once while the option
    /// is on, and recalculated.
    void calcResultsTicked();
    void focusChanged(QWidget* old, QWidget* now);

    TdmIrrigation& m_irrigation;
    TdmScenarios& m_scenarios;
    Messages& m_messages;
    ErrorReport& m_errorReport;
    ScenarioLifecycle m_lifecycle;

    QAction* m_actInherit = nullptr;
    QAction* m_actEdit = nullptr;
    QAction* m_actDelete = nullptr;
    QAction* m_actCalc = nullptr;
    TDTADOTree* m_tree = nullptr;
    DelayedRename* m_rename = nullptr;
    QGroupBox* m_details = nullptr;
    DbMemo* m_description = nullptr;
    DbDateTimeText* m_lastChanged = nullptr;
    DbDateTimeText* m_lastCalculated = nullptr;
    DbCheckBox* m_calcResults = nullptr;
    DbCheckBox* m_showResults = nullptr;
    QCheckBox* m_cbLive = nullptr;
    QLabel* m_lblLiveStatus = nullptr;
    QString m_optionsFile;
    QString m_optionsUser;
    std::function<void(TdgScenarioEdit&)> m_editorRunner;
};

} // namespace fl

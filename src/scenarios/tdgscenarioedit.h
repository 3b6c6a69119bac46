#pragma once

#include "data/memtable.h"
#include "data/storedrows.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace fl {

class ChangeGrid;
class DataSource;
class DbNavigator;
class ErrorReport;
class Messages;
class TdmIrrigation;

/// The scenario editor: the irrigation-method changes and the crop-mix
/// changes of one scenario side by side, edited as in-memory copies
/// (cdMethodC, cdCropC) and written back by SaveChanges only when confirmed.
///
/// The caller sets ScenarioID, ScenarioName and Editable before showing it;
/// read-only, it offers "Close" only. Closing with Cancel, Escape or the
/// close box discards every edit. OK first stores the row still being edited
/// in either grid (a refused cell value keeps the dialog open).
///
/// Two planners may edit one scenario: the dialog remembers the stored rows
/// of both lists as it opened them. When OK finds that someone else has
/// stored other rows of a list the user edited since then, it says when (the
/// scenario's LastChanged) and who was logged in at that moment (the login
/// records), and asks: Yes saves the user's lists over them; No keeps the
/// dialog open with the stored rows, each list followed by the user's own
/// rows that it lacks, so that nothing is lost until the user decides
/// (OK again stores the lists as shown, Cancel keeps the stored ones).
class TdgScenarioEdit : public QDialog {
    Q_OBJECT

public:
    /// FormCreate: the two working tables empty, the defined-mix list read
    /// again so that the "Mix" drop-down lists the mixes defined now.
    TdgScenarioEdit(TdmIrrigation& irrigation, Messages& messages, QWidget* parent = nullptr);
    ~TdgScenarioEdit() override;

    void setScenarioID(int id) { m_scenarioId = id; }
    int ScenarioID() const { return m_scenarioId; }
    void setScenarioName(const QString& name) { m_scenarioName = name; }
    void setEditable(bool editable) { m_editable = editable; }
    bool Editable() const { return m_editable; }
    /// Where the grids and navigators report what they cannot do (a value
    /// or a row refused); without one their errors go to their callers.
    void setErrorReport(ErrorReport* report);

    /// Writes back each list whose edit log counts an edit (the scenario's
    /// stored changes of that kind deleted and the list appended, empty keys
    /// and percentages as 0) and sets the scenario's LastChanged, all in one
    /// transaction. On failure the transaction is rolled back, the module's
    /// scenario and change tables are read again and the engine's error is
    /// thrown on. A list that someone else stored differently since the
    /// dialog read it (or since the user chose to save over it) is found in
    /// that transaction too: nothing is stored and an Error says so.
    void SaveChanges();

    MemTable& cdMethodC() { return m_cdMethodC; }
    MemTable& cdCropC() { return m_cdCropC; }
    ChangeGrid& methodGrid() const { return *m_dbgMethodC; }
    ChangeGrid& cropGrid() const { return *m_dbgCropC; }
    DbNavigator& methodNavigator() const { return *m_dbnMethodC; }
    DbNavigator& cropNavigator() const { return *m_dbnCropC; }
    QPushButton& okButton() const { return *m_bnOK; }
    QPushButton& cancelButton() const { return *m_bnCancel; }
    QString caption() const;

    /// The client area the dialog opens with.
    static constexpr QSize clientSize{975, 521};

public slots:
    /// OK: stores the pending rows of both grids, then closes with OK.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void buildWindow();
    QGroupBox* buildList(const QString& title, ChangeGrid*& grid, DbNavigator*& navigator,
                         DataSource* source);
    void loadChanges();
    void dbgExit(ChangeGrid& grid);
    StoredRows storedCrops() const;
    StoredRows storedMethods() const;
    /// " on …, while … was logged in": when the scenario's changes were
    /// last stored, and who was logged in then.
    QString lastStoredText() const;
    /// At OK: false when the user chose to see the stored changes first.
    bool settleChangesStoredElsewhere();

    TdmIrrigation& m_irrigation;
    Messages& m_messages;
    int m_scenarioId = 0;
    QString m_scenarioName;
    bool m_editable = false;
    bool m_shown = false;

    MemTable m_cdMethodC;
    MemTable m_cdCropC;
    StoredRows m_openedCrops;
    StoredRows m_openedMethods;
    DataSource* m_dsMethodC;
    DataSource* m_dsCropC;

    QLabel* m_lbScenario = nullptr;
    ChangeGrid* m_dbgMethodC = nullptr;
    ChangeGrid* m_dbgCropC = nullptr;
    DbNavigator* m_dbnMethodC = nullptr;
    DbNavigator* m_dbnCropC = nullptr;
    QPushButton* m_bnOK = nullptr;
    QPushButton* m_bnCancel = nullptr;
};

} // namespace fl

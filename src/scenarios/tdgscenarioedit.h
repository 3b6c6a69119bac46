#pragma once

#include "data/memtable.h"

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
    /// thrown on.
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

    TdmIrrigation& m_irrigation;
    Messages& m_messages;
    int m_scenarioId = 0;
    QString m_scenarioName;
    bool m_editable = false;
    bool m_shown = false;

    MemTable m_cdMethodC;
    MemTable m_cdCropC;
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

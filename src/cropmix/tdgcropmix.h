#pragma once

#include "cropmix/cropmixstore.h"
#include "data/datasource.h"
#include "data/memtable.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fl {

class DbGrid;
class ErrorReport;
class Messages;
class TdmIrrigation;
class TdmScenarios;

/// The crop mix editor ("Specify Crop Mix"): the crops of one alternative
/// crop mix and their percentages, with the running total.
///
/// Creating the dialog copies the crops of tblMixes' current mix into
/// cdCropMix (counted as unchanged) and every other crop type into
/// cdCropList, ordered by name. Crops move between the lists with ">"
/// (IncludeBtnClick) and "<" (ExcludeBtnClick); only percentages are typed.
/// Closing with OK stores an open percentage cell, then asks FormCloseQuery;
/// Cancel, Escape and the close box end it without a check. The caller sets
/// MixID before showing it and calls SaveMix after OK.
///
/// Two planners may edit one mix: when OK finds that someone else has stored
/// other crops of the mix since the dialog copied them, it says when (the
/// LastChanged that saving gave the scenarios using the mix) and who was
/// logged in then, and asks: Yes saves the user's mix over them; No shows
/// the stored crops in the mix with the user's own listed beside it
/// (lbYourMix) and keeps the dialog open. SaveMix finds such a change in its
/// own transaction as well, and then stores nothing.
class TdgCropMix : public QDialog {
    Q_OBJECT

public:
    TdgCropMix(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
               QWidget* parent = nullptr);
    ~TdgCropMix() override;

    void setMixID(qint64 mixId) { m_mixId = mixId; }
    qint64 MixID() const { return m_mixId; }
    /// Where the grids report what they cannot do (a value or a row
    /// refused); without one their errors go to their callers.
    void setErrorReport(ErrorReport* report);
    /// The total's distance from 100 in tenths of a percent, as the last
    /// FormCloseQuery computed it; 0 until then.
    int MixDeviation() const { return m_mixDeviation; }

    /// ">": the selected crop types join the mix at 0 percent.
    void IncludeBtnClick();
    /// "<": the current crop of the mix goes back to the crop types.
    void ExcludeBtnClick();

    /// Whether the dialog may close with OK: computes MixDeviation and asks
    /// "Total mix percentage <> 100." / "Save as is?" when the total is off by
    /// more than half a percent (OK closes, Cancel stays); with no crop it
    /// shows "No crops selected." and closes.
    bool FormCloseQuery();

    /// Writes the mix back when cdCropMix was edited: its crops, MixOK and
    /// Comment ("OK", "No crops selected", "Total crop % <> 100"), and a new
    /// LastChanged on every scenario that uses it; an empty mix only becomes
    /// not defined, keeping its stored crops and its scenarios' state. All of
    /// it in one transaction: on an error nothing is stored and the error is
    /// thrown on.
    void SaveMix();

    /// The total of the mix as shown ("##0.00"; empty without crops).
    QString totalText() const;

    MemTable& cdCropList() { return m_cdCropList; }
    MemTable& cdCropMix() { return m_cdCropMix; }
    DbGrid* dbgCropList() const { return m_dbgCropList; }
    DbGrid* dbgCropMix() const { return m_dbgCropMix; }
    QLineEdit* edTotal() const { return m_edTotal; }
    /// The user's own crops, shown after a reload beside the stored ones.
    QLabel* lbYourMix() const { return m_lbYourMix; }
    QPushButton* btnInclude() const { return m_btnInclude; }
    QPushButton* btnExclude() const { return m_btnExclude; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }

public slots:
    /// OK: stores the open percentage cell first; closes when it was taken
    /// and FormCloseQuery agrees.
    void accept() override;

private:
    void FormCreate();
    void buildLayout();
    void showTotal();
    /// "CropID:CropPercentage" of the mix's crops as stored now, sorted.
    QStringList storedCrops() const;
    /// " on …, while … was logged in": when the mix was last saved (the
    /// latest LastChanged of the scenarios that use it) and who was logged
    /// in then; empty when no scenario tells.
    QString lastStoredText() const;
    /// At OK: false when the user chose to see the stored crops first.
    bool settleCropsStoredElsewhere();
    /// Puts the stored crops into the mix, the user's own listed beside.
    void showStoredBeside();

    TdmIrrigation& m_irrigation;
    Messages& m_messages;
    CropMixStore m_store;
    qint64 m_mixId = 0;
    int m_mixDeviation = 0;
    /// The crops as the dialog opened them (storedCrops()'s form).
    QStringList m_openedCrops;

    MemTable m_cdCropList;
    MemTable m_cdCropMix;
    DataSource m_dsCropList;
    DataSource m_dsCropMix;

    DbGrid* m_dbgCropList = nullptr;
    DbGrid* m_dbgCropMix = nullptr;
    QLineEdit* m_edTotal = nullptr;
    QLabel* m_lbYourMix = nullptr;
    QPushButton* m_btnInclude = nullptr;
    QPushButton* m_btnExclude = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

} // namespace fl

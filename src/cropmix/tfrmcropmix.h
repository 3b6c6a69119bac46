#pragma once

#include "cropmix/cropmixstore.h"
#include "widgets/db/datasetmodel.h"

#include <QWidget>

#include <functional>

class QAction;
class QGroupBox;
class QPushButton;

namespace fl {

class DbGrid;
class DbNavigator;
class ErrorReport;
class Messages;
class TdgCropMix;
class TdmIrrigation;
class TdmScenarios;

/// The alternative crop mix list page: the mixes (named in place, added and
/// deleted with the navigator), the crops of the current mix, and "Edit crop
/// mix", which opens the crop mix editor on the current mix.
///
/// Works on the reference-data module's tblMixes and tblMixDetails. Deleting
/// a mix asks "Delete record?" and takes its crops with it; the scenarios
/// whose crop changes name it are marked out of date, in the same
/// transaction. While a calculation runs the page takes no input.
class TfrmCropMix : public QWidget {
    Q_OBJECT

public:
    TfrmCropMix(TdmIrrigation& irrigation, TdmScenarios& scenarios, Messages& messages,
                ErrorReport& errorReport, QWidget* parent = nullptr);
    ~TfrmCropMix() override;

    /// "Edit crop mix": names a mix without a name "New Mix" (making the
    /// first mix when there is none) and stores it, shows the editor on it,
    /// saves what it holds after OK, and shows what was saved. Errors go to
    /// the general error report.
    void actEditMixExecute();

    /// How a mix row is drawn: maroon on the tooltip colour while MixOK is
    /// false, normally (invalid colours) once it is defined.
    RowColours dbgMixListDrawColumnCell(int row) const;

    /// How the editor is shown: modally by default; true when it closed with
    /// OK. A test answers in place of the user.
    void setShowEditor(std::function<bool(TdgCropMix&)> showEditor);

    DbGrid* dbgMixList() const { return m_dbgMixList; }
    DbNavigator* dbnMixList() const { return m_dbnMixList; }
    DbGrid* dbgMixDetails() const { return m_dbgMixDetails; }
    DbNavigator* dbnMixDetails() const { return m_dbnMixDetails; }
    QAction* actEditMix() const { return m_actEditMix; }
    QPushButton* btnEditMix() const { return m_btnEditMix; }

private:
    void buildLayout();
    void deleteMix();

    TdmIrrigation& m_irrigation;
    TdmScenarios& m_scenarios;
    Messages& m_messages;
    ErrorReport& m_errorReport;
    CropMixStore m_store;
    std::function<bool(TdgCropMix&)> m_showEditor;

    DbGrid* m_dbgMixList = nullptr;
    DbNavigator* m_dbnMixList = nullptr;
    DbGrid* m_dbgMixDetails = nullptr;
    DbNavigator* m_dbnMixDetails = nullptr;
    QAction* m_actEditMix = nullptr;
    QPushButton* m_btnEditMix = nullptr;
};

} // namespace fl

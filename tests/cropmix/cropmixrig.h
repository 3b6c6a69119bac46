#pragma once

// The crop mix page on a small basin of its own, with both modules, scripted
// messages and a fixed clock, and the steps the tests take in its editor.

#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "cropmix/tdgcropmix.h"
#include "cropmix/tfrmcropmix.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "support/recordingprogress.h"
#include "support/testdatabase.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace fl {
class DbGrid;
}

namespace fl::test {

/// Five crop types out of name order; mix 1 "Cereals" (Maize 60, Wheat 40)
/// is used by scenarios 2 and 3 (3 twice), mix 2 "Cash" (Cotton 100) by
/// scenario 4, mix 3 "Orchard" (Barley 50) is off its total and used by
/// none. Every scenario has current results.
extern const char* const cropMixBasinSql;

/// When the clock of the tests' connection stands, and the LastChanged every
/// scenario starts with.
QDateTime markTime();
QDateTime storedLastChanged();

class CropMixPageTest : public BackendTest {
protected:
    void TearDown() override;

    /// Fills the basin (unless told not to), starts both modules and shows the page.
    void startPage(bool withBasin = true);

    /// Runs "Edit crop mix" with act in place of the user: act works in the
    /// shown editor and returns whether it closed with OK.
    void editMix(const std::function<bool(TdgCropMix&)>& act);
    /// act, then OK as the button gives it; true when the editor closed.
    static bool pressOk(TdgCropMix& editor);

    /// Makes the mix current on the page.
    void selectMix(int mixId);

    QList<QVariantList> rows(const QString& sql);
    /// "CropID:CropPercentage" of a mix's crops, in stored order.
    QStringList details(int mixId);
    /// (MixOK, Comment) of a mix.
    QVariantList flags(int mixId);
    /// ScenarioID of every scenario whose LastChanged is markTime().
    QVariantList markedScenarios();
    /// ScenarioID of the out-of-date scenarios (the calculation's staleness query).
    QVariantList outOfDateScenarios();
    /// Description of the mixes the scenario editor offers.
    QVariantList mixChoices();

    /// A trigger that refuses every update of the scenario scenarioId.
    void refuseScenarioUpdates(int scenarioId);

    ScriptedMessages messages;
    RecordingProgressFactory progress;
    std::unique_ptr<QTemporaryDir> logFolder;
    std::unique_ptr<ErrorReport> errorReport;
    std::unique_ptr<TdmIrrigation> irrigation;
    std::unique_ptr<TdmScenarios> scenarios;
    std::unique_ptr<TfrmCropMix> page;
};

/// Types text into a cell of a grid and ends with Return (or leaves the
/// editor open). An empty text clears the cell.
void typeIntoCell(DbGrid& grid, int row, int column, const QString& text, bool finish = true);

/// Selects these rows of the crop-type list, as Ctrl+clicks would.
void selectCropTypes(TdgCropMix& editor, const QList<int>& rows);

/// The values of a field over the visible rows of a data set.
QVariantList columnOf(const DataSet& dataSet, const QString& field);

} // namespace fl::test

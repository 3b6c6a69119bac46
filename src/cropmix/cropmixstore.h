#pragma once

#include <QList>
#include <QVariant>

#include <functional>

namespace fl {

class TdmIrrigation;
class TdmScenarios;

/// One crop of a mix as it is stored.
struct MixCrop {
    QVariant cropId;
    QVariant percentage;
};

/// The writes of the crop mix page and editor that span more than one row:
/// marking the scenarios that use a mix out of date, deleting a mix with its
/// crops, and the one transaction on con1 each of them runs in.
///
/// Every write goes through the modules' views (tblMixes, tblMixDetails,
/// qrySWithMixChanges), so that the grids bound to them show it at once.
class CropMixStore {
public:
    CropMixStore(TdmIrrigation& irrigation, TdmScenarios& scenarios);

    /// Runs work in one transaction and commits it; when it marked scenarios,
    /// the scenario table is read again afterwards (it shows LastChanged). On
    /// any error the transaction is rolled back, the mix and mix-detail views
    /// read the stored rows again (so that they show what the database
    /// holds), and the error is thrown on.
    void runInTransaction(const std::function<void()>& work);

    /// Sets LastChanged to now on every scenario with a crop change that
    /// names the mix (qrySWithMixChanges), so that the next calculation takes
    /// them in; returns how many were marked. Runs in the caller's transaction.
    int markScenariosUsingMix(qint64 mixId);

    /// Replaces the stored crops of tblMixes' current mix by these, first to
    /// last; returns how many were written. Runs in the caller's transaction.
    int replaceCurrentMixCrops(const QList<MixCrop>& crops);

    /// Deletes the current row of tblMixes with its AltCropMixDetails rows and
    /// marks the scenarios that use the mix (their crop changes keep naming
    /// it), all in one transaction; the next mix becomes current. A mix being
    /// inserted is only dropped. Does nothing without a current mix.
    void deleteCurrentMix();

    /// Reads tblMixes and tblMixDetails again from the database, staying on
    /// the same mix where it is still stored; pending edits are dropped.
    void rereadMixes();

private:
    TdmIrrigation& m_irrigation;
    TdmScenarios& m_scenarios;
    bool m_scenariosMarked = false; // by the transaction running now
};

} // namespace fl

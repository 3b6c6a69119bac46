#include "cropmix/cropmixstore.h"

#include "data/connection.h"
#include "data/tdmirrigation.h"
#include "engine/calculationlock.h"
#include "engine/liverecalculation.h"
#include "engine/tdmscenarios.h"

namespace fl {

namespace {

const QString mixIdName = QStringLiteral("MixID");

// Moves a data set's bound controls out of the way while a loop walks it;
// they catch up in one go at the end, also when the loop fails.
class ControlsPause {
public:
    explicit ControlsPause(DataSet& dataSet)
        : m_dataSet(dataSet) {
        m_dataSet.disableControls();
    }
    ~ControlsPause() { m_dataSet.enableControls(); }
    ControlsPause(const ControlsPause&) = delete;
    ControlsPause& operator=(const ControlsPause&) = delete;

private:
    DataSet& m_dataSet;
};

} // namespace

CropMixStore::CropMixStore(TdmIrrigation& irrigation, TdmScenarios& scenarios)
    : m_irrigation(irrigation)
    , m_scenarios(scenarios) {}

void CropMixStore::runInTransaction(const std::function<void()>& work) {
    Connection& connection = m_irrigation.connection();
    // A mix that scenarios use is an input of their calculation: the save
    // takes turns with the runs of other processes, and with this program's
    // own live run (waited for as long as it takes).
    m_scenarios.live().waitUntilIdle();
    calculationlock::beginChange(connection);
    m_scenariosMarked = false;
    try {
        work();
        calculationlock::commitChange(connection);
    } catch (...) {
        connection.rollback();
        // The views took the writes that were rolled back.
        m_scenarios.qrySWithMixChanges().close();
        try {
            rereadMixes();
        } catch (...) {
            // The first failure is the one to report (a lost connection
            // cannot read them again).
        }
        throw;
    }
    // The scenario page shows LastChanged from its own rows.
    if (TableView& scenarios = m_irrigation.tblScenarios();
        m_scenariosMarked && scenarios.isActive())
        scenarios.refresh();
    if (m_scenariosMarked)
        m_scenarios.live().changeStored();
}

int CropMixStore::markScenariosUsingMix(qint64 mixId) {
    QueryView& users = m_scenarios.qrySWithMixChanges();
    users.close();
    users.setParameter(mixIdName, mixId);
    users.open();
    Connection& connection = m_irrigation.connection();
    int marked = 0;
    for (users.first(); !users.eof(); users.next()) {
        // Now, unless a run stamped the scenario later (another computer's
        // clock): the saved mix always leaves it out of date.
        const QDateTime stamp = calculationlock::lastChangedStamp(
            connection, users.value(QStringLiteral("Scenarios.ScenarioID")).toInt());
        users.edit();
        users.setValue(QStringLiteral("LastChanged"), stamp);
        users.post();
        ++marked;
    }
    users.close();
    m_scenariosMarked = m_scenariosMarked || marked > 0;
    return marked;
}

void CropMixStore::deleteCurrentMix() {
    TableView& mixes = m_irrigation.tblMixes();
    if (!mixes.isActive() || mixes.isEmpty())
        return;
    if (mixes.state() == DataSetState::Insert) {
        mixes.cancel(); // never stored: nothing else names it
        return;
    }
    mixes.cancel(); // a pending rename goes with the row
    const qint64 mixId = mixes.field(mixIdName).asInt64();
    runInTransaction([&] {
        replaceCurrentMixCrops({});
        markScenariosUsingMix(mixId);
        mixes.remove();
    });
}

int CropMixStore::replaceCurrentMixCrops(const QList<MixCrop>& crops) {
    TableView& details = m_irrigation.tblMixDetails(); // the current mix's crops
    const QVariant mixId = m_irrigation.tblMixes().value(mixIdName);
    const ControlsPause pause(details);
    while (!details.isEmpty()) {
        details.first();
        details.remove();
    }
    for (const MixCrop& crop : crops) {
        details.append();
        details.setValue(QStringLiteral("CropID"), crop.cropId);
        details.setValue(QStringLiteral("CropPercentage"), crop.percentage);
        details.setValue(mixIdName, mixId);
        details.post();
    }
    return int(crops.size());
}

void CropMixStore::rereadMixes() {
    TableView& mixes = m_irrigation.tblMixes();
    TableView& details = m_irrigation.tblMixDetails();
    // What was being written is not stored; the re-read shows what is.
    details.cancel();
    mixes.cancel();
    if (mixes.isActive())
        mixes.refresh();
    if (details.isActive())
        details.refresh();
}

} // namespace fl

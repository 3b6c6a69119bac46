#include "scenarios/scenariolifecycle.h"

#include "data/connection.h"
#include "data/sqltexts.h"
#include "data/tdmirrigation.h"
#include "engine/calculationlock.h"
#include "engine/liverecalculation.h"
#include "engine/tdmscenarios.h"
#include "scenarios/scenariotexts.h"

#include <QScopeGuard>

namespace fl {

namespace {

const QString scenarioId = QStringLiteral("ScenarioID");
const QString parentId = QStringLiteral("ParentID");
const QString hasChildren = QStringLiteral("HasChildren");

} // namespace

void rereadTable(DataSet& table, const QString& keyField, const QVariant& key) {
    if (table.isEditing())
        table.cancel();
    table.refresh();
    if (key.isValid() && !key.isNull() && table.value(keyField) != key)
        table.locate(keyField, {key});
}

ScenarioLifecycle::ScenarioLifecycle(TdmIrrigation& irrigation, TdmScenarios& scenarios)
    : m_irrigation(irrigation)
    , m_scenarios(scenarios) {}

bool ScenarioLifecycle::isBaseParent(const QVariant& parent) {
    return parent.isValid() && !parent.isNull() && parent.toString() == QLatin1String("0");
}

template <typename Work>
void ScenarioLifecycle::inTransaction(const QVariant& keepKey, Work work) {
    Connection& connection = m_irrigation.connection();
    TableView& table = m_irrigation.tblScenarios();
    // A run of another process on the same database is not to read half of
    // the change: the change waits for it, and a run for the change. This
    // program's own live run is waited for here, as long as it takes.
    m_scenarios.live().waitUntilIdle();
    calculationlock::beginChange(connection);
    try {
        {
            // The bound controls (the tree above all) see the outcome once,
            // not every step: nothing they do in between can move the row
            // the steps work on.
            table.disableControls();
            const auto enable = qScopeGuard([&table] { table.enableControls(); });
            work();
        }
        calculationlock::commitChange(connection);
    } catch (...) {
        connection.rollback();
        try {
            rereadAfterRollback(keepKey);
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
}

void ScenarioLifecycle::rereadAfterRollback(const QVariant& keepKey) {
    rereadTable(m_irrigation.tblScenarios(), scenarioId, keepKey);
    // Rows appended or deleted in the rolled-back transaction are still in
    // the change tables' memory; they must show what is stored again.
    for (TableView* changes : {&m_irrigation.tblCropChanges(), &m_irrigation.tblMethodChanges()})
        if (changes->isActive()) {
            // A refused copy is still pending: storing it now would write it
            // outside the transaction.
            if (changes->isEditing())
                changes->cancel();
            changes->refresh();
        }
}

int ScenarioLifecycle::Inherit() {
    TableView& table = m_irrigation.tblScenarios();
    const QVariant current = table.isEmpty() ? QVariant() : table.value(scenarioId);
    const int parentKey = current.isValid() && !current.isNull() ? current.toInt() : 0;
    int newKey = 0;
    inTransaction(current, [&] {
        table.append();
        table.setValue(parentId, parentKey);
        table.setValue(hasChildren, false);
        table.post();
        newKey = table.value(scenarioId).toInt();

        table.edit();
        table.setValue(QStringLiteral("ScenarioName"),
                       scenariotexts::newScenarioName.text() + QString::number(newKey));
        table.setValue(QStringLiteral("LastChanged"), m_irrigation.connection().now());
        table.post();

        UpdateHasChildren(parentKey);
        m_irrigation.CopyScenarioChanges(parentKey, newKey);
    });
    // The new scenario has no results yet.
    m_scenarios.live().changeStored();
    return newKey;
}

void ScenarioLifecycle::Delete() {
    TableView& table = m_irrigation.tblScenarios();
    const QVariant key = table.value(scenarioId);
    const QVariant parent = table.value(parentId);
    inTransaction(key, [&] {
        const int id = key.toInt();
        for (Statement* command : {&m_irrigation.cmdDelCropC(), &m_irrigation.cmdDelMethodC()}) {
            command->bind(scenarioId, id);
            command->execute();
        }
        Statement& results = m_scenarios.cmd1();
        results.setSql(sql::deleteScenarioResults(id));
        results.execute();

        table.remove();
        if (!parent.isNull() && parent.isValid())
            UpdateHasChildren(parent.toInt());
    });
    // The change tables' memory still holds the deleted rows.
    for (TableView* changes : {&m_irrigation.tblCropChanges(), &m_irrigation.tblMethodChanges()})
        if (changes->isActive())
            changes->refresh();
}

void ScenarioLifecycle::UpdateHasChildren(int parentKey) {
    TableView& table = m_irrigation.tblScenarios();
    if (!table.lookup(scenarioId, {parentKey}, scenarioId).isValid())
        return;
    const bool anyChild = table.lookup(parentId, {parentKey}, scenarioId).isValid();
    const Bookmark mark = table.bookmark();
    // The bound controls see only where the row ends up, not the visit.
    table.disableControls();
    const auto enable = qScopeGuard([&table] { table.enableControls(); });
    table.locate(scenarioId, {parentKey});
    table.edit();
    table.setValue(hasChildren, anyChild);
    table.post();
    table.gotoBookmark(mark);
}

} // namespace fl

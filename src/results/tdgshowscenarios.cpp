#include "results/tdgshowscenarios.h"

#include "data/queryview.h"
#include "engine/tdmscenarios.h"
#include "results/resultstexts.h"
#include "widgets/db/dbgrid.h"

namespace fl {

namespace {

QList<GridColumn> scenarioColumns() {
    GridColumn scenario;
    scenario.fieldName = QStringLiteral("ScenarioName");
    scenario.title = resultstexts::scenario;
    scenario.width = 274;
    scenario.readOnly = true;
    GridColumn show;
    show.fieldName = QStringLiteral("ShowResults");
    show.title = resultstexts::showResults;
    show.width = 84;
    show.booleans = GridColumn::Booleans::TickBox;
    return {scenario, show};
}

} // namespace

TdgShowScenarios::TdgShowScenarios(TdmScenarios& scenarios, ErrorReport* errorReport,
                                   QWidget* parent)
    : TShowResultsDialog(resultstexts::selectScenariosTitle, scenarios.qrySHasResults(),
                         scenarioColumns(), errorReport, parent) {
    setObjectName(QStringLiteral("dgShowScenarios"));
    grid()->setObjectName(QStringLiteral("gScenarios"));
}

} // namespace fl

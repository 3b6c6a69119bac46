/*
 * Fits the shared tick-box dialog to the scenarios that have results. It supplies only the
 * caption, list, column widths and object names; showing and storing the ticks is left to the base
 * class.
 */
#include "results/tdgshowscenarios.h"

#include "data/queryview.h"
#include "engine/tdmscenarios.h"
#include "results/resultstexts.h"
#include "widgets/db/dbgrid.h"

namespace fl {

TdgShowScenarios::TdgShowScenarios(TdmScenarios& scenarios, ErrorReport* errorReport,
                                   QWidget* parent)
    : TShowResultsDialog(
          resultstexts::selectScenariosTitle, scenarios.qrySHasResults(),
          nameAndShowColumns(QStringLiteral("ScenarioName"), resultstexts::scenario, 274, 84),
          errorReport, parent) {
    setObjectName(QStringLiteral("dgShowScenarios"));
    grid()->setObjectName(QStringLiteral("gScenarios"));
}

} // namespace fl

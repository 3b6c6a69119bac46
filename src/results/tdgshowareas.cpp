/*
 * Fits the shared tick-box dialog to areas and adds two buttons that write one value to the show
 * flag of each listed row. Both go through the same loop over the live list, which runs with the
 * display suspended and ends on the row where it began.
 */
#include "results/tdgshowareas.h"

#include "csv/controlssuspension.h"
#include "data/queryview.h"
#include "engine/tdmscenarios.h"
#include "results/resultstexts.h"
#include "widgets/db/dbgrid.h"

#include <QPushButton>

namespace fl {

TdgShowAreas::TdgShowAreas(TdmScenarios& scenarios, ErrorReport* errorReport, QWidget* parent)
    : TShowResultsDialog(
          resultstexts::selectAreasTitle, scenarios.qryAreas_T(),
          nameAndShowColumns(QStringLiteral("AreaName"), resultstexts::area, 324, 77), errorReport,
          parent)
    , m_bnAll(new QPushButton(resultstexts::selectAll))
    , m_bnNone(new QPushButton(resultstexts::selectNone)) {
    setObjectName(QStringLiteral("dgShowAreas"));
    grid()->setObjectName(QStringLiteral("gAreas"));
    m_bnAll->setObjectName(QStringLiteral("bnAll"));
    m_bnNone->setObjectName(QStringLiteral("bnNone"));
    addStripButton(m_bnAll);
    addStripButton(m_bnNone);
    connect(m_bnAll, &QPushButton::clicked, this, &TdgShowAreas::bnAllClick);
    connect(m_bnNone, &QPushButton::clicked, this, &TdgShowAreas::bnNoneClick);
}

void TdgShowAreas::bnAllClick() {
    setEveryFlag(true);
}

void TdgShowAreas::bnNoneClick() {
    setEveryFlag(false);
}

void TdgShowAreas::setEveryFlag(bool show) {
    DataSet& areas = list();
    // Must come before the loop moves the cursor, as the user may still be editing the tick of the
    // current row.
    storePendingEdit();
    const Bookmark where = areas.bookmark();
    struct Return { // back to the row the user was on, also when a store fails
        DataSet& areas;
        Bookmark where;
        ~Return() {
            if (where.isValid())
                areas.gotoBookmark(where);
        }
    };
    ControlsSuspension quiet(areas);
    // Declared after the suspension: the row is back before the display resumes.
    Return back{areas, where};
    // Each row is edited and posted by itself, so if a post throws, the rows before it have been
    // posted and those after it are not reached. An empty list runs no pass.
    for (areas.first(); !areas.eof(); areas.next()) {
        areas.edit();
        areas.setValue(QStringLiteral("ShowResults"), show);
        areas.post();
    }
}

} // namespace fl

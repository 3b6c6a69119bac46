/*
 * Fills in what a report request leaves open, then has the report written and says how many pages
 * it has. An unknown area type ends the run before anything is set up. The title, the scenarios
 * and the result column each fall back to a default only when the request has them empty.
 */
#include "furrowline-calc/reportexport.h"

#include "core/errorreport.h"
#include "core/progress.h"
#include "data/connection.h"
#include "data/resultcolumns.h"
#include "data/tdmirrigation.h"
#include "engine/scenarioreportfacts.h"
#include "engine/tdmscenarios.h"
#include "furrowline-calc/calctexts.h"
#include "furrowline-calc/exportsteps.h"
#include "maps/reader/mapfiles.h"
#include "results/scenarioreport.h"
#include "results/scenarioreporttexts.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace fl {

namespace {

/// Who runs the tool: the name of the account it runs under.
QString loginName() {
    // getpwuid gives null when the user id has no account entry; the USER variable then stands in,
    // and the name is empty when that is not set either.
    if (const passwd* account = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

int runReport(const ReportRequest& request, Connection& connection, TdmScenarios& module,
              Messages& messages, QTextStream& out, QTextStream& err) {
    if (!areaTypeKnown(connection, request.areaTypeId, err))
        return 2;
    ScenarioReportChoice choice;
    choice.title =
        request.title.isEmpty() ? scenarioreporttexts::defaultTitle.text() : request.title;
    // The database is asked for the shown scenarios only when the request names none.
    choice.scenarioIds = request.scenarioIds.isEmpty()
                             ? ScenarioReportFacts(connection).shownScenarios()
                             : request.scenarioIds;
    choice.resultColumn = request.resultColumn.isEmpty()
                              ? resultValueColumn(ResultValue::grossMarginRk).name
                              : request.resultColumn;
    choice.areaTypeId = request.areaTypeId;

    // The irrigation module and the error report are declared before the report built on them, so
    // they are destroyed after it.
    TdmIrrigation irrigation(connection, messages);
    ErrorReport errors(messages);
    ScenarioReport report(irrigation, module, messages, errors);
    report.setMapFolder(MapFiles::defaultFolder());
    report.setSource({ScenarioReport::basinOf(connection), loginName()});
    // The progress object is a temporary that lives to the end of this statement, so the pointer
    // holds for the whole write but must not be kept beyond it.
    const int pages =
        report.write(choice, request.file, module.progressFactory().createProgress().get());
    out << scenarioreporttexts::reportWritten(request.file, pages) << Qt::endl;
    return 0;
}

} // namespace fl

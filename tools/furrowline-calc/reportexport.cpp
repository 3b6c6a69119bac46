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
    if (const passwd* account = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

const QStringList& ReportRequest::options() {
    static const QStringList names = {QStringLiteral("report"), QStringLiteral("scenarios"),
                                      QStringLiteral("field"), QStringLiteral("area-type"),
                                      QStringLiteral("title")};
    return names;
}

bool ReportRequest::take(const QString& option, const QString& value, QString& problem) {
    if (option == QLatin1String("--report")) {
        file = value;
        if (file.isEmpty())
            problem = calctexts::noFileGiven;
    } else if (option == QLatin1String("--scenarios")) {
        scenarioIds.clear();
        for (const QString& id : value.split(QLatin1Char(','))) {
            const auto number =
                wholeNumberValue(QStringLiteral("--scenarios"), id.trimmed(), problem);
            if (!number)
                return true;
            scenarioIds.append(*number);
        }
    } else if (option == QLatin1String("--field")) {
        resultColumn = resultColumnValue(value, problem);
    } else if (option == QLatin1String("--area-type")) {
        if (const auto number = wholeNumberValue(QStringLiteral("--area-type"), value, problem))
            areaTypeId = *number;
    } else if (option == QLatin1String("--title")) {
        title = value;
    } else {
        return false;
    }
    return true;
}

int runReport(const ReportRequest& request, Connection& connection, TdmScenarios& module,
              Messages& messages, QTextStream& out, QTextStream& err) {
    if (!areaTypeKnown(connection, request.areaTypeId, err))
        return 2;
    ScenarioReportChoice choice;
    choice.title =
        request.title.isEmpty() ? scenarioreporttexts::defaultTitle.text() : request.title;
    choice.scenarioIds = request.scenarioIds.isEmpty()
                             ? ScenarioReportFacts(connection).shownScenarios()
                             : request.scenarioIds;
    choice.resultColumn = request.resultColumn.isEmpty()
                              ? resultValueColumn(ResultValue::grossMarginRk).name
                              : request.resultColumn;
    choice.areaTypeId = request.areaTypeId;

    TdmIrrigation irrigation(connection, messages);
    ErrorReport errors(messages);
    ScenarioReport report(irrigation, module, messages, errors);
    report.setMapFolder(MapFiles::defaultFolder());
    report.setSource({ScenarioReport::basinOf(connection), loginName()});
    const int pages =
        report.write(choice, request.file, module.progressFactory().createProgress().get());
    out << scenarioreporttexts::reportWritten(request.file, pages) << Qt::endl;
    return 0;
}

} // namespace fl

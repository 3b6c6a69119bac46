#include "furrowline-calc/resultsexport.h"

#include "data/dataset.h"
#include "engine/tdmscenarios.h"
#include "furrowline-calc/exportchoices.h"

namespace fl {

std::optional<ResultsExportRequest>
ResultsExportRequest::parse(const QString& option, const QStringList& values, QString& problem) {
    ResultsExportRequest request;
    if (values.size() != 3) {
        problem = QStringLiteral("%1 takes three values").arg(option);
        return std::nullopt;
    }
    const bool summary = option == QLatin1String("--export-summary");
    request.view = summary ? View::Summary : View::Detail;
    if (summary) {
        const auto column = exportchoices::resultColumn(values[0], problem);
        if (!column)
            return std::nullopt;
        request.resultColumn = *column;
    } else {
        const auto scenario = exportchoices::wholeNumber(values[0]);
        if (!scenario) {
            problem = QStringLiteral("SCENARIOID \"%1\" is not a whole number").arg(values[0]);
            return std::nullopt;
        }
        request.scenarioId = *scenario;
    }
    if (!exportchoices::readAreaTypeAndFile(values[1], values[2], request.areaTypeId, request.file,
                                            problem))
        return std::nullopt;
    return request;
}

int runResultsExport(const ResultsExportRequest& request, Connection& connection,
                     TdmScenarios& module, QTextStream& out, QTextStream& err) {
    if (request.view == ResultsExportRequest::View::Summary) {
        if (!exportchoices::offered(connection, module, request.areaTypeId, {}, err))
            return 2;
        module.OpenSummaryResults(request.resultColumn, request.areaTypeId, nullptr);
        exportchoices::write(module.xtabResults(), request.file, out);
    } else {
        // The detailed tab offers only scenarios with current results.
        if (!exportchoices::offered(connection, module, request.areaTypeId, {request.scenarioId},
                                    err))
            return 2;
        module.OpenDetailResults(request.scenarioId, request.areaTypeId);
        exportchoices::write(module.qryResultsDetail_S_AT(), request.file, out);
    }
    return 0;
}

} // namespace fl

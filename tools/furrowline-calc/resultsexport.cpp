/*
 * Parses the summary and detail exports, which differ in their first value, and writes the rows of
 * the matching view. The summary names a result column and the detail a scenario; the area type
 * and the file follow in both. Running opens the view on the calculation module first and then
 * hands its data set to the shared writer.
 */
#include "furrowline-calc/resultsexport.h"

#include "data/dataset.h"
#include "data/queryview.h"
#include "engine/tdmscenarios.h"
#include "furrowline-calc/calctexts.h"
#include "furrowline-calc/exportsteps.h"

namespace fl {

std::optional<ResultsExportRequest>
ResultsExportRequest::parse(const QString& option, const QStringList& values, QString& problem) {
    ResultsExportRequest request;
    if (values.size() != 3) {
        problem = calctexts::takesThreeValues(option);
        return std::nullopt;
    }
    // Any option other than --export-summary is read as the detail form, so the caller must pass
    // one of the two.
    const bool summary = option == QLatin1String("--export-summary");
    request.view = summary ? View::Summary : View::Detail;
    if (summary) {
        request.resultColumn = resultColumnValue(values[0], problem);
        if (request.resultColumn.isEmpty())
            return std::nullopt;
    } else {
        const auto scenario = wholeNumberValue(QStringLiteral("SCENARIOID"), values[0], problem);
        if (!scenario)
            return std::nullopt;
        request.scenarioId = *scenario;
    }
    const auto areaType = wholeNumberValue(QStringLiteral("AREATYPEID"), values[1], problem);
    if (!areaType)
        return std::nullopt;
    request.areaTypeId = *areaType;
    request.file = values[2];
    if (request.file.isEmpty()) {
        problem = calctexts::noFileGiven;
        return std::nullopt;
    }
    return request;
}

int runResultsExport(const ResultsExportRequest& request, Connection& connection,
                     TdmScenarios& module, QTextStream& out, QTextStream& err) {
    if (!areaTypeKnown(connection, request.areaTypeId, err))
        return 2;
    // Set by whichever branch runs to a data set reached through the module; nothing here frees
    // it.
    DataSet* rows = nullptr;
    if (request.view == ResultsExportRequest::View::Summary) {
        module.OpenSummaryResults(request.resultColumn, request.areaTypeId, nullptr);
        rows = &module.xtabResults();
    } else {
        // Only the detail view names a scenario, so only it needs this check, which comes before
        // the view is opened.
        if (!haveCurrentResults(module, {request.scenarioId}, err))
            return 2;
        module.OpenDetailResults(request.scenarioId, request.areaTypeId);
        rows = &module.qryResultsDetail_S_AT();
    }
    writeExport(*rows, request.file, out, err);
    return 0;
}

} // namespace fl

#include "furrowline-calc/compareexport.h"

#include "data/memtable.h"
#include "engine/scenariocomparison.h"
#include "furrowline-calc/exportchoices.h"

namespace fl {

std::optional<CompareExportRequest> CompareExportRequest::parse(const QStringList& values,
                                                                QString& problem) {
    if (values.size() != 5) {
        problem = QStringLiteral("--compare takes five values");
        return std::nullopt;
    }
    CompareExportRequest request;
    const char* names[] = {"SCENARIOID_A", "SCENARIOID_B"};
    int* ids[] = {&request.scenarioId, &request.baseScenarioId};
    for (int i = 0; i < 2; ++i) {
        const auto id = exportchoices::wholeNumber(values[i]);
        if (!id) {
            problem = QStringLiteral("%1 \"%2\" is not a whole number")
                          .arg(QLatin1String(names[i]), values[i]);
            return std::nullopt;
        }
        *ids[i] = *id;
    }
    const auto column = exportchoices::resultColumn(values[2], problem);
    if (!column)
        return std::nullopt;
    request.resultColumn = *column;
    if (!exportchoices::readAreaTypeAndFile(values[3], values[4], request.areaTypeId, request.file,
                                            problem))
        return std::nullopt;
    return request;
}

int runCompareExport(const CompareExportRequest& request, Connection& connection,
                     TdmScenarios& module, QTextStream& out, QTextStream& err) {
    if (!exportchoices::offered(connection, module, request.areaTypeId,
                                {request.scenarioId, request.baseScenarioId}, err))
        return 2;
    ScenarioComparison comparison(connection);
    MemTable table;
    ScenarioComparison::fillResultsTable(
        table, comparison.results(request.scenarioId, request.baseScenarioId, request.resultColumn,
                                  request.areaTypeId));
    exportchoices::write(table, request.file, out);
    return 0;
}

} // namespace fl

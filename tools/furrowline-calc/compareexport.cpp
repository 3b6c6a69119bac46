/*
 * Turns the five values of a comparison into a checked request, then writes the compared rows as a
 * CSV file. Parsing needs no database and stops at the first bad value, leaving its text in
 * problem. Running checks the area type and then both scenarios before anything is compared. The
 * results pass through an in-memory table, since the shared writer takes a DataSet.
 */
#include "furrowline-calc/compareexport.h"

#include "data/memtable.h"
#include "engine/scenariocomparison.h"
#include "furrowline-calc/calctexts.h"
#include "furrowline-calc/exportsteps.h"

namespace fl {

std::optional<CompareExportRequest> CompareExportRequest::parse(const QStringList& values,
                                                                QString& problem) {
    if (values.size() != 5) {
        problem = calctexts::compareTakesFive;
        return std::nullopt;
    }
    CompareExportRequest request;
    const auto a = wholeNumberValue(QStringLiteral("SCENARIOID_A"), values[0], problem);
    // B is read only when A was good, so problem keeps the text about A and testing b alone covers
    // both.
    const auto b =
        a ? wholeNumberValue(QStringLiteral("SCENARIOID_B"), values[1], problem) : std::nullopt;
    if (!b)
        return std::nullopt;
    request.scenarioId = *a;
    request.baseScenarioId = *b;
    request.resultColumn = resultColumnValue(values[2], problem);
    if (request.resultColumn.isEmpty())
        return std::nullopt;
    const auto areaType = wholeNumberValue(QStringLiteral("AREATYPEID"), values[3], problem);
    if (!areaType)
        return std::nullopt;
    request.areaTypeId = *areaType;
    request.file = values[4];
    if (request.file.isEmpty()) {
        problem = calctexts::noFileGiven;
        return std::nullopt;
    }
    return request;
}

int runCompareExport(const CompareExportRequest& request, Connection& connection,
                     TdmScenarios& module, QTextStream& out, QTextStream& err) {
    // The tab offers only scenarios with current results.
    if (!areaTypeKnown(connection, request.areaTypeId, err) ||
        !haveCurrentResults(module, {request.scenarioId, request.baseScenarioId}, err))
        return 2;
    ScenarioComparison comparison(connection);
    MemTable table;
    ScenarioComparison::fillResultsTable(
        table, comparison.results(request.scenarioId, request.baseScenarioId, request.resultColumn,
                                  request.areaTypeId));
    // A failed write leaves by exception, so 0 is returned only once the file is written.
    writeExport(table, request.file, out, err);
    return 0;
}

} // namespace fl

#include "furrowline-calc/compareexport.h"

#include "csv/resultsexport.h"
#include "csv/tpgcsv.h"
#include "data/memtable.h"
#include "data/queryview.h"
#include "data/rowset.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "engine/scenariocomparison.h"
#include "engine/tdmscenarios.h"
#include "furrowline-calc/calctexts.h"

namespace fl {

namespace {

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool areaTypeExists(Connection& connection, int areaTypeId) {
    Statement query(
        connection,
        QStringLiteral("SELECT AreaTypeID FROM AreaTypes WHERE AreaTypeID = :AreaTypeID"));
    query.bind(QStringLiteral("AreaTypeID"), areaTypeId);
    RowSet rows = query.open();
    rows.first();
    return !rows.eof();
}

} // namespace

std::optional<CompareExportRequest> CompareExportRequest::parse(const QStringList& values,
                                                                QString& problem) {
    if (values.size() != 5) {
        problem = calctexts::compareTakesFive;
        return std::nullopt;
    }
    CompareExportRequest request;
    const char* names[] = {"SCENARIOID_A", "SCENARIOID_B"};
    int* ids[] = {&request.scenarioId, &request.baseScenarioId};
    for (int i = 0; i < 2; ++i) {
        const auto id = wholeNumber(values[i]);
        if (!id) {
            problem = calctexts::notAWholeNumber(QLatin1String(names[i]), values[i]);
            return std::nullopt;
        }
        *ids[i] = *id;
    }
    for (const QString& column : sql::resultColumns())
        if (column.compare(values[2], Qt::CaseInsensitive) == 0)
            request.resultColumn = column;
    if (request.resultColumn.isEmpty()) {
        problem =
            calctexts::notAResultColumn(values[2], sql::resultColumns().join(QStringLiteral(", ")));
        return std::nullopt;
    }
    const auto areaType = wholeNumber(values[3]);
    if (!areaType) {
        problem = calctexts::notAWholeNumber(QStringLiteral("AREATYPEID"), values[3]);
        return std::nullopt;
    }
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
    if (!areaTypeExists(connection, request.areaTypeId)) {
        err << calctexts::prefix() << calctexts::noAreaType(request.areaTypeId) << Qt::endl;
        return 2;
    }
    // The tab offers only scenarios with current results.
    QueryView& current = module.qrySHasResults();
    current.close();
    current.open();
    for (int id : {request.scenarioId, request.baseScenarioId})
        if (!current.locate(QStringLiteral("ScenarioID"), {id})) {
            err << calctexts::prefix() << calctexts::noCurrentResults(id) << Qt::endl;
            return 2;
        }
    ScenarioComparison comparison(connection);
    MemTable table;
    ScenarioComparison::fillResultsTable(
        table, comparison.results(request.scenarioId, request.baseScenarioId, request.resultColumn,
                                  request.areaTypeId));
    TPgCSV csv;
    setResultsExportSettings(csv);
    writeResultsCsv(csv, table, request.file);
    out << calctexts::exported(table.recordCount(), request.file) << Qt::endl;
    return 0;
}

} // namespace fl

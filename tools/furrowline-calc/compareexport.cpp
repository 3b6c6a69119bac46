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
        problem = QStringLiteral("--compare takes five values");
        return std::nullopt;
    }
    CompareExportRequest request;
    const char* names[] = {"SCENARIOID_A", "SCENARIOID_B"};
    int* ids[] = {&request.scenarioId, &request.baseScenarioId};
    for (int i = 0; i < 2; ++i) {
        const auto id = wholeNumber(values[i]);
        if (!id) {
            problem = QStringLiteral("%1 \"%2\" is not a whole number")
                          .arg(QLatin1String(names[i]), values[i]);
            return std::nullopt;
        }
        *ids[i] = *id;
    }
    for (const QString& column : sql::resultColumns())
        if (column.compare(values[2], Qt::CaseInsensitive) == 0)
            request.resultColumn = column;
    if (request.resultColumn.isEmpty()) {
        problem = QStringLiteral("\"%1\" is not a result column; FIELDNAME is one of %2")
                      .arg(values[2], sql::resultColumns().join(QStringLiteral(", ")));
        return std::nullopt;
    }
    const auto areaType = wholeNumber(values[3]);
    if (!areaType) {
        problem = QStringLiteral("AREATYPEID \"%1\" is not a whole number").arg(values[3]);
        return std::nullopt;
    }
    request.areaTypeId = *areaType;
    request.file = values[4];
    if (request.file.isEmpty()) {
        problem = QStringLiteral("no file to write given");
        return std::nullopt;
    }
    return request;
}

int runCompareExport(const CompareExportRequest& request, Connection& connection,
                     TdmScenarios& module, QTextStream& out, QTextStream& err) {
    if (!areaTypeExists(connection, request.areaTypeId)) {
        err << QStringLiteral("furrowline-calc: there is no area type %1").arg(request.areaTypeId)
            << Qt::endl;
        return 2;
    }
    // The tab offers only scenarios with current results.
    QueryView& current = module.qrySHasResults();
    current.close();
    current.open();
    for (int id : {request.scenarioId, request.baseScenarioId})
        if (!current.locate(QStringLiteral("ScenarioID"), {id})) {
            err << QStringLiteral("furrowline-calc: scenario %1 has no current results (it is "
                                  "unknown, out of date or never calculated)")
                       .arg(id)
                << Qt::endl;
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
    out << QStringLiteral("Exported %1 row(s) to %2").arg(table.recordCount()).arg(request.file)
        << Qt::endl;
    return 0;
}

} // namespace fl

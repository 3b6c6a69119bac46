#include "furrowline-calc/resultsexport.h"

#include "csv/resultsexport.h"
#include "csv/tpgcsv.h"
#include "data/connection.h"
#include "data/queryview.h"
#include "data/rowset.h"
#include "data/sqltexts.h"
#include "data/statement.h"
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

/// Whether the detailed tab offers the scenario: it has current results.
bool hasCurrentResults(TdmScenarios& module, int scenarioId) {
    QueryView& current = module.qrySHasResults();
    current.close();
    current.open();
    return current.locate(QStringLiteral("ScenarioID"), {scenarioId});
}

} // namespace

std::optional<ResultsExportRequest>
ResultsExportRequest::parse(const QString& option, const QStringList& values, QString& problem) {
    ResultsExportRequest request;
    if (values.size() != 3) {
        problem = calctexts::takesThreeValues(option);
        return std::nullopt;
    }
    const bool summary = option == QLatin1String("--export-summary");
    request.view = summary ? View::Summary : View::Detail;
    if (summary) {
        for (const QString& column : sql::resultColumns())
            if (column.compare(values[0], Qt::CaseInsensitive) == 0)
                request.resultColumn = column;
        if (request.resultColumn.isEmpty()) {
            problem = calctexts::notAResultColumn(values[0],
                                                  sql::resultColumns().join(QStringLiteral(", ")));
            return std::nullopt;
        }
    } else {
        const auto scenario = wholeNumber(values[0]);
        if (!scenario) {
            problem = calctexts::notAWholeNumber(QStringLiteral("SCENARIOID"), values[0]);
            return std::nullopt;
        }
        request.scenarioId = *scenario;
    }
    const auto areaType = wholeNumber(values[1]);
    if (!areaType) {
        problem = calctexts::notAWholeNumber(QStringLiteral("AREATYPEID"), values[1]);
        return std::nullopt;
    }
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
    if (!areaTypeExists(connection, request.areaTypeId)) {
        err << calctexts::prefix() << calctexts::noAreaType(request.areaTypeId) << Qt::endl;
        return 2;
    }
    DataSet* rows = nullptr;
    if (request.view == ResultsExportRequest::View::Summary) {
        module.OpenSummaryResults(request.resultColumn, request.areaTypeId, nullptr);
        rows = &module.xtabResults();
    } else {
        if (!hasCurrentResults(module, request.scenarioId)) {
            err << calctexts::prefix() << calctexts::noCurrentResults(request.scenarioId)
                << Qt::endl;
            return 2;
        }
        module.OpenDetailResults(request.scenarioId, request.areaTypeId);
        rows = &module.qryResultsDetail_S_AT();
    }
    TPgCSV csv;
    setResultsExportSettings(csv);
    writeResultsCsv(csv, *rows, request.file);
    out << calctexts::exported(rows->recordCount(), request.file) << Qt::endl;
    return 0;
}

} // namespace fl

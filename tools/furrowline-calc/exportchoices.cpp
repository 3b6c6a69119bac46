/*
 * Reads the values of an export, checks them against the database and writes the rows as CSV. The
 * column reader and the area type and file reader leave what is wrong in problem, while the
 * database check prints its refusal on err itself. That check takes the area type first, then the
 * scenarios in the order given, and ends at the first refusal.
 */
#include "furrowline-calc/exportchoices.h"

#include "csv/resultsexport.h"
#include "csv/tpgcsv.h"
#include "data/dataset.h"
#include "data/queryview.h"
#include "data/rowset.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "engine/tdmscenarios.h"

namespace fl::exportchoices {

namespace {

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

// An empty text, a fraction or a number beyond the range of int fails too, so "2.5" and
// "3000000000" both give none.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QString> resultColumn(const QString& text, QString& problem) {
    for (const QString& column : sql::resultColumns())
        if (column.compare(text, Qt::CaseInsensitive) == 0)
            return column;
    problem = QStringLiteral("\"%1\" is not a result column; FIELDNAME is one of %2")
                  .arg(text, sql::resultColumns().join(QStringLiteral(", ")));
    return std::nullopt;
}

bool readAreaTypeAndFile(const QString& areaTypeText, const QString& fileText, int& areaTypeId,
                         QString& file, QString& problem) {
    const auto areaType = wholeNumber(areaTypeText);
    if (!areaType) {
        problem = QStringLiteral("AREATYPEID \"%1\" is not a whole number").arg(areaTypeText);
        return false;
    }
    // This is set before the file is checked, so after a false return the outputs may be partly
    // filled and must not be used.
    areaTypeId = *areaType;
    file = fileText;
    if (file.isEmpty()) {
        problem = QStringLiteral("no file to write given");
        return false;
    }
    return true;
}

bool offered(Connection& connection, TdmScenarios& module, int areaTypeId,
             std::initializer_list<int> scenarioIds, QTextStream& err) {
    if (!areaTypeExists(connection, areaTypeId)) {
        err << QStringLiteral("furrowline-calc: there is no area type %1").arg(areaTypeId)
            << Qt::endl;
        return false;
    }
    // Without scenarios the area type alone decides, and the module's view is neither closed nor
    // reopened.
    if (scenarioIds.size() == 0)
        return true;
    // The page offers only scenarios with current results.
    QueryView& current = module.qrySHasResults();
    // Closing first makes the open start afresh, so the check does not rest on rows left from an
    // earlier open.
    current.close();
    current.open();
    for (int id : scenarioIds)
        if (!current.locate(QStringLiteral("ScenarioID"), {id})) {
            err << QStringLiteral("furrowline-calc: scenario %1 has no current results (it is "
                                  "unknown, out of date or never calculated)")
                       .arg(id)
                << Qt::endl;
            return false;
        }
    return true;
}

void write(DataSet& rows, const QString& file, QTextStream& out) {
    TPgCSV csv;
    setResultsExportSettings(csv);
    writeResultsCsv(csv, rows, file);
    // Said only after the write came back, so a write that throws reports no rows.
    out << QStringLiteral("Exported %1 row(s) to %2").arg(rows.recordCount()).arg(file) << Qt::endl;
}

} // namespace fl::exportchoices

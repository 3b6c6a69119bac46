/*
 * Holds the steps an export goes through in turn: its values are read, the area type and scenarios
 * are looked up, and the file is written. The value readers print nothing and report through
 * problem; the database checks print on err and return false. The writer keeps its own message
 * apart from the rows when both would reach standard output.
 */
#include "furrowline-calc/exportsteps.h"

#include "csv/resultsexport.h"
#include "csv/tpgcsv.h"
#include "data/dataset.h"
#include "data/queryview.h"
#include "data/rowset.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "engine/tdmscenarios.h"
#include "furrowline-calc/calctexts.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace fl {

namespace {

/// Whether file is what standard output writes to (/dev/stdout, or the pipe
/// or terminal it names).
bool isStandardOutput(const QString& file) {
    struct stat named {};
    struct stat output {};
    // Device and inode number together identify a file, so this compares what the names lead to,
    // not how they are spelled. A path that does not exist yet fails in stat and counts as another
    // file.
    return ::stat(QFile::encodeName(file).constData(), &named) == 0 &&
           ::fstat(STDOUT_FILENO, &output) == 0 && named.st_dev == output.st_dev &&
           named.st_ino == output.st_ino;
}

} // namespace

std::optional<int> wholeNumberValue(const QString& name, const QString& value, QString& problem) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok)
        return number;
    problem = calctexts::notAWholeNumber(name, value);
    return std::nullopt;
}

QString resultColumnValue(const QString& value, QString& problem) {
    QString column = sql::resultColumnNamed(value);
    if (!column.isEmpty())
        return column;
    problem = calctexts::notAResultColumn(value, sql::resultColumns().join(QStringLiteral(", ")));
    return {};
}

bool areaTypeKnown(Connection& connection, int areaTypeId, QTextStream& err) {
    Statement query(
        connection,
        QStringLiteral("SELECT AreaTypeID FROM AreaTypes WHERE AreaTypeID = :AreaTypeID"));
    query.bind(QStringLiteral("AreaTypeID"), areaTypeId);
    RowSet rows = query.open();
    rows.first();
    if (!rows.eof())
        return true;
    err << calctexts::prefix() << calctexts::noAreaType(areaTypeId) << Qt::endl;
    return false;
}

bool haveCurrentResults(TdmScenarios& module, const QList<int>& ids, QTextStream& err) {
    QueryView& current = module.qrySHasResults();
    current.close();
    current.open();
    // Ends at the first scenario without results, so err names one even when several are missing.
    for (int id : ids)
        if (!current.locate(QStringLiteral("ScenarioID"), {id})) {
            err << calctexts::prefix() << calctexts::noCurrentResults(id) << Qt::endl;
            return false;
        }
    return true;
}

void writeExport(DataSet& rows, const QString& file, QTextStream& out, QTextStream& err) {
    TPgCSV csv;
    setResultsExportSettings(csv);
    // The rows do not go through out, which has a buffer of its own; flushing it first keeps
    // earlier text ahead of them when both reach standard output.
    out.flush();
    writeResultsCsv(csv, rows, file);
    (isStandardOutput(file) ? err : out)
        << calctexts::exported(rows.recordCount(), file) << Qt::endl;
}

} // namespace fl

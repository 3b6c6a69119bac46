/*
 * Configures the CSV component for the results export and runs it against a path picked by
 * ExportDestination, whose publish() comes last, after the rows are complete.
 */
#include "csv/resultsexport.h"

#include "core/error.h"
#include "csv/exportdestination.h"
#include "csv/tpgcsv.h"

namespace fl {

void setResultsExportSettings(TPgCSV& csv) {
    csv.setSeprator(QLatin1Char(','));
    csv.setFieldIndicator(QLatin1Char('$'));
    csv.setDelimiter(QLatin1Char('"'));
    csv.setUseDelimiter(false);
    csv.setQuoteWhereNeeded(true);
    csv.setEmptyTable(true);
    csv.setAutoOpen(false);
    csv.setTrimData(false);
    csv.setIgnoreString(QStringLiteral("(ignore)"));
    csv.setDateFormat(QStringLiteral("MM/DD/YY"));
    csv.setDefaultInt(0);
    csv.setBufferSize(1024);
}

void writeResultsCsv(TPgCSV& csv, DataSet& dataSet, const QString& file) {
    ExportDestination destination(file);
    // A write stores its default map in the component, so a leftover would carry an earlier data
    // set's columns.
    csv.setCSVMap(QString());
    csv.setCSVFile(destination.writePath());
    csv.setDataset(&dataSet);
    try {
        csv.DatasetToCSV();
    } catch (const Error& e) {
        // Later users of csv must find the user's path, not the destination's.
        csv.setCSVFile(file);
        throw Error(destination.failure(e.message()));
    }
    csv.setCSVFile(file);
    destination.publish();
}

} // namespace fl

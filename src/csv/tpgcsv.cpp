/*
 * Runs both copies, data set to file and file to data set, as one sequence: check the data set and
 * any given map, open the file, open the data set, suspend its controls, move rows one at a time,
 * then wind down. Value formatting and storing are left to CsvRowWriter and CsvLineStore; this
 * code keeps the order, the signals and the error policy. Handlers receive m_stop by reference,
 * and the loops test it before the next row or line. When an error passes, the scope objects'
 * destructors do the restoring.
 */
#include "csv/tpgcsv.h"

#include "core/error.h"
#include "csv/controlssuspension.h"
#include "csv/csvfilewriter.h"
#include "csv/csvlinereader.h"
#include "csv/csvlinestore.h"
#include "csv/csvmap.h"
#include "csv/csvrowwriter.h"
#include "csv/csvtexts.h"
#include "csv/shortdatepattern.h"
#include "csv/shortdatepatternscope.h"
#include "data/dataset.h"

#include <QMetaMethod>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace fl {

namespace {

QStringList columnNames(const DataSet& dataSet) {
    QStringList names;
    names.reserve(dataSet.fieldCount());
    for (int f = 0; f < dataSet.fieldCount(); ++f)
        names.append(dataSet.fieldDef(f).name);
    return names;
}

} // namespace

QString TPgCSV::quotedHeader(const CsvMap& map) const {
    // The map's text is its entries joined by the separator: without an
    // entry that needs quotes this is map.header() itself.
    QStringList entries;
    entries.reserve(qsizetype(map.entries().size()));
    // Quoting is done per entry, before the join, so that only separators inside a name are
    // protected: with "," and "$", the entry "$Last, First" becomes "Last, First" in double
    // quotes.
    for (const CsvMap::Entry& entry : map.entries())
        entries.append(CsvRowWriter::quotedWhereNeeded(QString(entry.text).remove(m_fieldIndicator),
                                                       m_separator));
    return entries.join(m_separator);
}

TPgCSV::TPgCSV(QObject* parent)
    : QObject(parent) {}

TPgCSV::~TPgCSV() = default;

DataSet& TPgCSV::requireDataset() const {
    // The QPointer turns null when the data set is destroyed, so a deleted one is reported like
    // one never set.
    if (!m_dataset)
        throw Error(csvtexts::noDataSet);
    return *m_dataset;
}

bool TPgCSV::exportErrorAssigned() const {
    return isSignalConnected(QMetaMethod::fromSignal(&TPgCSV::ExportError));
}

void TPgCSV::DatasetToCSV() {
    DataSet& dataSet = requireDataset();
    // A map of the owner's is checked before anything is touched.
    const bool buildDefaultMap = m_csvMap.trimmed().isEmpty();
    std::optional<CsvMap> map;
    if (!buildDefaultMap)
        map = CsvMap::parse(m_csvMap, m_separator, m_fieldIndicator, maxMapEntryLength);

    m_stop = false;
    CsvFileWriter file(m_csvFile, std::max(m_bufferSize, minimumBufferSize));
    if (m_emptyTable) {
        emit BeforeEmptyTable(this);
        file.create();
        emit AfterEmptyTable(this);
    } else {
        file.openForAppend();
    }
    openForRun(dataSet);

    emit BeforeImport(this);
    int row = 0;
    dataSet.first();
    // Column names are read only after openForRun(), when AutoOpen has opened the data set.
    if (buildDefaultMap) {
        // This run writes the columns themselves, so that a column whose name
        // holds the separator is still one entry; the text is kept for the next.
        map = CsvMap::ofColumns(columnNames(dataSet), m_separator, m_fieldIndicator);
        m_csvMap = map->text();
    }
    ControlsSuspension suspension(dataSet);

    // UseDelimiter wins when both are set, as it already wraps every value.
    const bool quote = m_quoteWhereNeeded && !m_useDelimiter;
    file.write(quote ? quotedHeader(*map) : map->header());
    file.writeBytes("\r\n", 2);
    file.flush();

    CsvRowWriter writer(dataSet, *map,
                        {m_separator, m_useDelimiter, m_delimiter, m_trimData, quote}, file);
    while (!dataSet.eof() && !m_stop) {
        writer.writeCurrentRow();
        dataSet.next();
        // The cursor has already moved on, so a handler sees the next row or the end. Stopping at
        // progress 0 leaves the header and one row.
        emit ImportProgress(this, row, m_stop);
        ++row;
    }

    suspension.resume();
    emit AfterImport(this);
    closeAfterRun(dataSet);
    file.close();
}

void TPgCSV::CSVToDataset() {
    DataSet& dataSet = requireDataset();
    // An empty map is not replaced by a default here, unlike in writing. Parsing comes first, so a
    // bad map fails before the file or data set is opened.
    const CsvMap map = CsvMap::parse(m_csvMap, m_separator, m_fieldIndicator, maxMapEntryLength);

    m_stop = false;
    CsvLineReader file(m_csvFile, std::max(m_bufferSize, minimumBufferSize));
    file.open();
    openForRun(dataSet);

    emit BeforeExport(this);
    int lineCounter = 0;
    // Translated to Qt's form first: "DD.MM.YYYY" is set as "dd.MM.yyyy".
    ShortDatePatternScope datePattern(dataSet, qtShortDatePattern(m_dateFormat));
    ControlsSuspension suspension(dataSet);

    CsvLineStore store(
        dataSet, map,
        {m_separator, m_useDelimiter, m_delimiter, m_trimData, m_defaultInt, m_ignoreString});
    // Declared outside the loop so that a handler's pgcsvIgnore holds for later failures until it
    // answers otherwise.
    auto response = TPgCSVErrorResponse::pgcsvAbort;
    QString line;
    while (!m_stop && file.readLine(line)) {
        // An abort skips both signals for that line but still goes through the normal wind-down
        // below. An ignored line is counted, so progress stays the line's index in the file.
        if (!storeLine(dataSet, store, line, file.lastLineValid(), lineCounter, response))
            break;
        emit OnAddRecord(this);
        emit ExportProgress(this, lineCounter, m_stop);
        ++lineCounter;
    }

    suspension.resume();
    emit AfterExport(this);
    closeAfterRun(dataSet);
    file.close();
    datePattern.restore();
}

bool TPgCSV::storeLine(DataSet& dataSet, CsvLineStore& store, const QString& line, bool lineValid,
                       int lineCounter, TPgCSVErrorResponse& response) {
    // A data set that can take no row at all fails the run, also with
    // SilentExport: dropping every line would look like success.
    if (!dataSet.isActive())
        throw Error(csvtexts::closedDataSet);
    if (dataSet.isReadOnly())
        throw Error(csvtexts::readOnlyDataSet);
    // Stays false when append() itself throws, so the handlers below cancel only a row this call
    // has added.
    bool appended = false;
    try {
        dataSet.append();
        appended = true;
        if (!lineValid)
            throw Error(csvtexts::invalidText(lineCounter + 1));
        // Messages count lines from 1, signals from 0: the third line is 3 here and 2 in
        // ExportError.
        store.store(line, lineCounter + 1);
        dataSet.post();
    } catch (const Error& error) {
        // The row of a failed line is never left behind half stored.
        if (appended && dataSet.isEditing())
            dataSet.cancel();
        if (!m_silentExport)
            throw;
        // With nothing connected, the line is dropped and the result is true, so reading goes on.
        if (exportErrorAssigned()) {
            emit ExportError(this, error.message(), lineCounter, response);
            if (response == TPgCSVErrorResponse::pgcsvAbort)
                return false;
        }
    } catch (...) {
        if (appended && dataSet.isEditing())
            dataSet.cancel();
        // Exceptions other than Error end the run even with SilentExport.
        throw;
    }
    return true;
}

void TPgCSV::openForRun(DataSet& dataSet) {
    if (m_autoOpen) {
        emit BeforeOpenTable(this);
        dataSet.open();
        emit AfterOpenTable(this);
    }
}

void TPgCSV::closeAfterRun(DataSet& dataSet) {
    if (m_autoOpen) {
        emit BeforeCloseTable(this);
        dataSet.close();
        emit AfterCloseTable(this);
    }
}

} // namespace fl

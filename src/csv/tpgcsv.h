#pragma once

#include "data/dataset.h"

#include <QChar>
#include <QObject>
#include <QPointer>
#include <QString>

namespace fl {

class CsvLineStore;
class CsvMap;

/// What an ExportError handler answers for a line that failed to store.
enum class TPgCSVErrorResponse {
    pgcsvAbort, ///< stop reading at once
    pgcsvIgnore ///< drop the line and go on with the next
};

/// Copies rows between a data set and a delimited text file, both ways.
///
/// DatasetToCSV() writes a header line and one line per row of Dataset into
/// CSVFile; CSVToDataset() appends every line of CSVFile (a header line is
/// data like any other) to Dataset as a new row. The column map (CSVMap)
/// decides which columns go where: entries separated by Seprator, an entry
/// that starts with FieldIndicator naming a column. docs/csv.md describes the
/// file format and every rule in full.
///
/// Files are 8-bit text in the system's encoding (UTF-8 on Linux), without a
/// byte-order mark, every line ending in CR LF. Numbers are written in their
/// plain form (formatGeneral, the locale's decimal separator), booleans as
/// "True"/"False", date-times as "yyyy-MM-dd HH:mm:ss" (".zzz" added when
/// the milliseconds are not 0), nulls as nothing.
///
/// Events are Qt signals, each carrying the component as its first argument;
/// the in/out arguments (StopIt, Response) are references, so connect them
/// directly (the default for objects of one thread), never queued. Whether
/// ExportError is "assigned" means whether anything is connected to it.
///
/// Errors are fl::Error (fl::DbError from the engine): a file that cannot be
/// created, opened, read or written (the file system's message, naming the
/// file), a map entry naming a column the data set lacks, a map entry longer
/// than 255 characters, data set errors. They reach the caller with the file
/// closed, the data set's controls resumed and, for a read, the data set's
/// short date pattern restored. A row appended for a failing line is never
/// left behind: it is cancelled, whether the run goes on or not.
///
/// Runs on the caller's thread; keeps nothing between runs but its settings
/// (and the default map a write stores in CSVMap).
class TPgCSV : public QObject {
    Q_OBJECT
    Q_PROPERTY(fl::DataSet* Dataset READ dataset WRITE setDataset)
    Q_PROPERTY(QString CSVMap READ csvMap WRITE setCSVMap)
    Q_PROPERTY(QString CSVFile READ csvFile WRITE setCSVFile)
    Q_PROPERTY(QChar Seprator READ seprator WRITE setSeprator)
    Q_PROPERTY(QChar FieldIndicator READ fieldIndicator WRITE setFieldIndicator)
    Q_PROPERTY(bool AutoOpen READ autoOpen WRITE setAutoOpen)
    Q_PROPERTY(QString IgnoreString READ ignoreString WRITE setIgnoreString)
    Q_PROPERTY(QChar Delimiter READ delimiter WRITE setDelimiter)
    Q_PROPERTY(bool EmptyTable READ emptyTable WRITE setEmptyTable)
    Q_PROPERTY(bool UseDelimiter READ useDelimiter WRITE setUseDelimiter)
    Q_PROPERTY(bool QuoteWhereNeeded READ quoteWhereNeeded WRITE setQuoteWhereNeeded)
    Q_PROPERTY(bool SilentExport READ silentExport WRITE setSilentExport)
    Q_PROPERTY(QString DateFormat READ dateFormat WRITE setDateFormat)
    Q_PROPERTY(bool TrimData READ trimData WRITE setTrimData)
    Q_PROPERTY(int DefaultInt READ defaultInt WRITE setDefaultInt)
    Q_PROPERTY(int BufferSize READ bufferSize WRITE setBufferSize)

public:
    /// The longest map entry, in characters.
    static constexpr int maxMapEntryLength = 255;

    explicit TPgCSV(QObject* parent = nullptr);
    ~TPgCSV() override;

    /// Writes Dataset to CSVFile: create it anew (EmptyTable) or add to the
    /// end of an existing file. An empty map (after trimming) is replaced by
    /// the default map, every column in order, which is stored in CSVMap and
    /// used again by the next run until the owner clears it. Leaves the data
    /// set on its last row (and closes it when AutoOpen).
    void DatasetToCSV();

    /// Appends the lines of CSVFile to Dataset, one new row per line, the
    /// first line included. With SilentExport a failing line goes to
    /// ExportError (or is dropped when nothing is connected to it);
    /// otherwise the first failing line ends the run with its error. A line
    /// with fewer values than the map needs fails like any other.
    void CSVToDataset();

    // ---- settings (defaults are those of a new component)
    /// The data set read or filled; not owned. None by default.
    DataSet* dataset() const { return m_dataset; }
    void setDataset(DataSet* dataSet) { m_dataset = dataSet; }
    /// Empty by default.
    const QString& csvMap() const { return m_csvMap; }
    void setCSVMap(const QString& map) { m_csvMap = map; }
    /// Empty by default.
    const QString& csvFile() const { return m_csvFile; }
    void setCSVFile(const QString& path) { m_csvFile = path; }
    /// "," by default.
    QChar seprator() const { return m_separator; }
    void setSeprator(QChar separator) { m_separator = separator; }
    /// "$" by default.
    QChar fieldIndicator() const { return m_fieldIndicator; }
    void setFieldIndicator(QChar indicator) { m_fieldIndicator = indicator; }
    /// Open the data set at the start of a run and close it at the end; true
    /// by default.
    bool autoOpen() const { return m_autoOpen; }
    void setAutoOpen(bool autoOpen) { m_autoOpen = autoOpen; }
    /// Reading: a map entry equal to it (any letter case) skips that value;
    /// "(ignore)" by default.
    const QString& ignoreString() const { return m_ignoreString; }
    void setIgnoreString(const QString& text) { m_ignoreString = text; }
    /// A double quote by default.
    QChar delimiter() const { return m_delimiter; }
    void setDelimiter(QChar delimiter) { m_delimiter = delimiter; }
    /// Writing: create the file anew (true) or add to its end (false, the
    /// default; the file must exist).
    bool emptyTable() const { return m_emptyTable; }
    void setEmptyTable(bool emptyTable) { m_emptyTable = emptyTable; }
    /// Wrap every written value in Delimiter, expect read values so wrapped;
    /// true by default.
    bool useDelimiter() const { return m_useDelimiter; }
    void setUseDelimiter(bool useDelimiter) { m_useDelimiter = useDelimiter; }
    /// Writing without UseDelimiter: a value (or header entry) that holds
    /// Seprator, a double quote, CR or LF is written in double quotes, a
    /// double quote inside it doubled (RFC 4180); every other value as it
    /// is. False by default (nothing is quoted).
    bool quoteWhereNeeded() const { return m_quoteWhereNeeded; }
    void setQuoteWhereNeeded(bool quote) { m_quoteWhereNeeded = quote; }
    /// Reading: report failing lines to ExportError and go on; false by default.
    bool silentExport() const { return m_silentExport; }
    void setSilentExport(bool silent) { m_silentExport = silent; }
    /// Reading: the short date pattern in force for the run, "MM/DD/YY" by
    /// default; D, M and Y in any letter case (see qtShortDatePattern).
    const QString& dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString& pattern) { m_dateFormat = pattern; }
    /// Remove leading and trailing white space from each text value, both
    /// ways; false by default.
    bool trimData() const { return m_trimData; }
    void setTrimData(bool trim) { m_trimData = trim; }
    /// Reading: stored in an integer or float column whose text is no
    /// number; 0 by default.
    int defaultInt() const { return m_defaultInt; }
    void setDefaultInt(int value) { m_defaultInt = value; }
    /// Size of the file buffer in bytes, 1024 by default. It only decides how
    /// often the file is read or written, never what: sizes below
    /// minimumBufferSize are raised to it, so that a tiny buffer cannot turn
    /// every value into a system call.
    int bufferSize() const { return m_bufferSize; }
    void setBufferSize(int size) { m_bufferSize = size; }

    static constexpr int minimumBufferSize = 1024;

signals:
    void BeforeOpenTable(fl::TPgCSV* sender);
    void AfterOpenTable(fl::TPgCSV* sender);
    void BeforeCloseTable(fl::TPgCSV* sender);
    void AfterCloseTable(fl::TPgCSV* sender);
    /// Writing, around creating the file anew (EmptyTable).
    void BeforeEmptyTable(fl::TPgCSV* sender);
    void AfterEmptyTable(fl::TPgCSV* sender);
    /// Writing: before the header line and after the last row.
    void BeforeImport(fl::TPgCSV* sender);
    void AfterImport(fl::TPgCSV* sender);
    /// Writing: after each row; progress counts rows from 0. Setting stopIt
    /// ends the run before the next row.
    void ImportProgress(fl::TPgCSV* sender, int progress, bool& stopIt);
    /// Reading: before the first line and after the last.
    void BeforeExport(fl::TPgCSV* sender);
    void AfterExport(fl::TPgCSV* sender);
    /// Reading: after each line (also a failed line that the run goes past).
    void OnAddRecord(fl::TPgCSV* sender);
    /// Reading: after each line; progress counts lines from 0. Setting stopIt
    /// ends the run before the next line.
    void ExportProgress(fl::TPgCSV* sender, int progress, bool& stopIt);
    /// Reading with SilentExport: a line that failed (recNo counts from 0).
    /// response is pgcsvAbort at the first call of a run and otherwise what
    /// the handler last left in it; pgcsvAbort stops reading at once.
    void ExportError(fl::TPgCSV* sender, const QString& message, int recNo,
                     fl::TPgCSVErrorResponse& response);

private:
    DataSet& requireDataset() const;
    bool exportErrorAssigned() const;
    /// Open (AutoOpen) with the events around it; closeAfterRun() likewise.
    void openForRun(DataSet& dataSet);
    void closeAfterRun(DataSet& dataSet);
    /// Appends one line of the file as a new row of @p dataSet. A failing
    /// line throws, or with SilentExport goes to ExportError; false when its
    /// handler answered pgcsvAbort, so that reading stops.
    QString quotedHeader(const CsvMap& map) const;
    bool storeLine(DataSet& dataSet, CsvLineStore& store, const QString& line, bool lineValid,
                   int lineCounter, TPgCSVErrorResponse& response);

    QPointer<DataSet> m_dataset;
    QString m_csvMap;
    QString m_csvFile;
    QChar m_separator = QLatin1Char(',');
    QChar m_fieldIndicator = QLatin1Char('$');
    bool m_autoOpen = true;
    QString m_ignoreString = QStringLiteral("(ignore)");
    QChar m_delimiter = QLatin1Char('"');
    bool m_emptyTable = false;
    bool m_useDelimiter = true;
    bool m_quoteWhereNeeded = false;
    bool m_silentExport = false;
    QString m_dateFormat = QStringLiteral("MM/DD/YY");
    bool m_trimData = false;
    int m_defaultInt = 0;
    int m_bufferSize = 1024;

    bool m_stop = false; ///< the stop flag of the run under way
};

} // namespace fl

#pragma once

#include <QString>

namespace fl {

class DataSet;
class TPgCSV;

/// The settings of the CSV component with which the results page writes its
/// exports (and furrowline-calc the same files): separator ",", field marker
/// "$", a double quote as text delimiter but delimiters off, a value that
/// holds the separator, a double quote, CR or LF in double quotes (inner ones
/// doubled) and every other value as it is, the file
/// emptied before writing, the data set neither opened nor closed, no
/// trimming, "(ignore)" as ignore word, "MM/DD/YY" as date format, default
/// integer 0, a 1024-byte buffer.
void setResultsExportSettings(TPgCSV& csv);

/// Writes dataSet with csv as it is set, with an empty column map (a header
/// of every column name, then one line per row), to file, as
/// ExportDestination says: a regular file (or a new one) takes the rows only
/// once they are complete, a pipe or terminal is written in place, anything
/// else is refused. Throws Error naming file when it cannot be written.
void writeResultsCsv(TPgCSV& csv, DataSet& dataSet, const QString& file);

} // namespace fl

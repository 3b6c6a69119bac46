#pragma once

#include <QString>

namespace fl {

class DataSet;
class TPgCSV;

/// The settings of the CSV component with which the results page writes its
/// exports (and furrowline-calc the same files): separator ",", field marker
/// "$", a double quote as text delimiter but delimiters off, the file
/// emptied before writing, the data set neither opened nor closed, no
/// trimming, "(ignore)" as ignore word, "MM/DD/YY" as date format, default
/// integer 0, a 1024-byte buffer.
void setResultsExportSettings(TPgCSV& csv);

/// Writes dataSet with csv as it is set, with an empty column map (a header
/// of every column name, then one line per row), to file. The rows go to a
/// new file beside it that takes the name only once it is complete, so a
/// write that fails leaves no file behind and an existing file as it was.
/// As writing into the file would, a link is followed (its target is
/// replaced, the link stays), a replaced file keeps its permissions, and a
/// read-only file is refused. Throws Error naming file when it cannot be
/// written.
void writeResultsCsv(TPgCSV& csv, DataSet& dataSet, const QString& file);

} // namespace fl

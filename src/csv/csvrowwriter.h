#pragma once

#include "csv/csvmap.h"
#include "data/fieldtype.h"

#include <QByteArray>
#include <QChar>

#include <vector>

namespace fl {

class CsvFileWriter;
class DataSet;

/// Writes the current row of a data set as one line of a CSV file: the
/// values of the map's entries in map order, joined by the separator, ended
/// by CR LF. A marked entry gives its column's plain text, any other entry
/// itself.
///
/// Plain text: whole numbers in decimal, floating-point numbers by
/// formatGeneral with the locale's decimal separator, booleans "True" or
/// "False", date-times "yyyy-MM-dd HH:mm:ss" (".zzz" added when the
/// milliseconds are not 0), text as stored, null as nothing.
class CsvRowWriter {
public:
    struct Options {
        QChar separator;
        bool useDelimiter = false; ///< wrap every value in delimiter
        QChar delimiter;
        bool trim = false; ///< remove white space around column values
        /// Without delimiters: a value holding the separator, a double
        /// quote, CR or LF is written in double quotes, inner ones doubled.
        bool quoteWhereNeeded = false;
    };

    /// Resolves the map's columns in dataSet, which must stay open and keep
    /// its fields while the writer is used.
    CsvRowWriter(DataSet& dataSet, const CsvMap& map, const Options& options, CsvFileWriter& file);

    /// Throws Error naming a column of the map that the data set lacks.
    void writeCurrentRow();

    /// text in double quotes with every double quote in it doubled when it
    /// holds separator, a double quote, CR or LF (RFC 4180); otherwise text.
    static QString quotedWhereNeeded(const QString& text, QChar separator);

private:
    struct Item {
        bool isColumn = false;
        int field = -1; ///< -1 for a column the data set lacks
        FieldType type = FieldType::Text;
        QString name;       ///< the column's name, for a column the data set lacks
        QByteArray literal; ///< a literal entry, encoded (quoted where needed)
    };

    void writeValue(const Item& item, int row);
    /// The value's plain text, for quoting.
    QString valueText(const Item& item, int row) const;

    DataSet& m_dataSet;
    CsvFileWriter& m_file;
    bool m_trim;
    bool m_quote = false;
    QChar m_separatorChar;
    bool m_allFound = true;
    QChar m_decimalSeparator;
    QByteArray m_separator;
    QByteArray m_delimiter; ///< empty without delimiters
    std::vector<Item> m_items;
};

} // namespace fl

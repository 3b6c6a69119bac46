/*
 * Turns the data set's current row into one line of text in a CsvFileWriter. The constructor does
 * the work that is the same for each row: it finds the columns and encodes the separator, the
 * delimiter and the literal entries. writeCurrentRow() then walks the items in map order and
 * either sends a value straight to the file or, when quoting is on, builds its text first and
 * quotes it where needed. The data set and the file are held by reference and have to outlive the
 * writer.
 */
#include "csv/csvrowwriter.h"

#include "core/numbertext.h"
#include "csv/csvfilewriter.h"
#include "data/dataset.h"

#include <QDateTime>

#include <algorithm>

namespace fl {

namespace {

QString dateTimeText(const QDateTime& dateTime) {
    if (dateTime.time().msec() != 0)
        return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Delimiters take precedence over quoting where needed: with both options set, m_quote is false
// and values are just wrapped.
CsvRowWriter::CsvRowWriter(DataSet& dataSet, const CsvMap& map, const Options& options,
                           CsvFileWriter& file)
    : m_dataSet(dataSet)
    , m_file(file)
    , m_trim(options.trim)
    , m_quote(options.quoteWhereNeeded && !options.useDelimiter)
    , m_separatorChar(options.separator)
    , m_decimalSeparator(localeDecimalSeparator())
    , m_separator(file.encoded(QStringView(&options.separator, 1))) {
    if (options.useDelimiter)
        m_delimiter = file.encoded(QStringView(&options.delimiter, 1));
    m_items.reserve(map.entries().size());
    for (const CsvMap::Entry& entry : map.entries()) {
        Item item;
        if (entry.marked) {
            item.isColumn = true;
            // A missing column is merely noted here; the error comes with the first row, so a
            // writer that is given no row raises none.
            item.field = dataSet.fieldIndex(entry.name);
            item.name = entry.name;
            if (item.field >= 0)
                item.type = dataSet.fieldDef(item.field).type;
            else
                m_allFound = false;
        } else {
            item.literal =
                file.encoded(m_quote ? quotedWhereNeeded(entry.text, m_separatorChar) : entry.text);
        }
        m_items.push_back(std::move(item));
    }
}

void CsvRowWriter::writeCurrentRow() {
    // Done before the first byte of the line, so the error leaves no partial line in the file's
    // buffer.
    if (!m_allFound) {
        for (const Item& item : m_items)
            if (item.isColumn && item.field < 0)
                m_dataSet.field(item.name); // throws the data set's own error naming it
    }
    const int row = m_dataSet.currentRow();
    bool first = true;
    for (const Item& item : m_items) {
        if (!first)
            m_file.writeBytes(m_separator);
        first = false;
        // Without delimiters m_delimiter is empty and this writes nothing.
        m_file.writeBytes(m_delimiter);
        if (!item.isColumn)
            m_file.writeBytes(item.literal);
        else if (m_quote)
            m_file.write(quotedWhereNeeded(valueText(item, row), m_separatorChar));
        else
            writeValue(item, row);
        m_file.writeBytes(m_delimiter);
    }
    // The system's encodings all hold ASCII as it is: line ends, digits and
    // "True"/"False" go in without encoding.
    m_file.writeBytes("\r\n", 2);
}

QString CsvRowWriter::quotedWhereNeeded(const QString& text, QChar separator) {
    const auto needsQuotes = [separator](QChar c) {
        return c == separator || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
               c == QLatin1Char('\n');
    };
    if (std::none_of(text.cbegin(), text.cend(), needsQuotes))
        return text;
    // Inner quotes are doubled before the outer ones are added, so that those stay single: a"b
    // becomes "a""b".
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A change to a type's format has to be made in both methods. Numbers need the quoting too: with a
// comma as separator and as decimal separator, 1.5 gives 1,5 and has to be quoted to stay one
// value.
QString CsvRowWriter::valueText(const Item& item, int row) const {
    // The same text as writeValue() writes.
    const QVariant value = m_dataSet.valueAt(row, item.field);
    if (!value.isValid())
        return {};
    switch (item.type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Int64:
        return QString::number(value.toLongLong());
    case FieldType::Float:
        return formatGeneral(value.toDouble(), m_decimalSeparator);
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::DateTime:
        return dateTimeText(value.toDateTime());
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    const QString text = value.toString();
    // Trimmed before quoting, so a line break at the end of the text that is trimmed away no
    // longer calls for quotes.
    return m_trim ? text.trimmed() : text;
}

void CsvRowWriter::writeValue(const Item& item, int row) {
    const QVariant value = m_dataSet.valueAt(row, item.field);
    // A null adds no text, but the caller still writes its separator and delimiters, so later
    // values keep their places.
    if (!value.isValid())
        return;
    switch (item.type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Int64:
        m_file.writeWhole(value.toLongLong());
        return;
    case FieldType::Float:
        m_file.write(formatGeneral(value.toDouble(), m_decimalSeparator));
        return;
    case FieldType::Boolean:
        if (value.toBool())
            m_file.writeBytes("True", 4);
        else
            m_file.writeBytes("False", 5);
        return;
    case FieldType::DateTime:
        m_file.write(dateTimeText(value.toDateTime()));
        return;
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    const QString text = value.toString();
    // Trims a view instead of making a copy; text has to live until write() has encoded it.
    m_file.write(m_trim ? QStringView(text).trimmed() : QStringView(text));
}

} // namespace fl

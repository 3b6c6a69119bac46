/*
 * Turns one CSV line into field values of a data set's row. The constructor resolves the map once
 * into a list of targets; store() then cuts the line into views, checks that there are enough of
 * them and converts each wanted value by its column's type. The views in m_values point into the
 * caller's line, so they are good just for the store() call that made them.
 */
#include "csv/csvlinestore.h"

#include "core/error.h"
#include "core/numbertext.h"
#include "csv/csvtexts.h"
#include "csv/textsplit.h"
#include "data/dataset.h"

#include <QLocale>

#include <algorithm>
#include <charconv>

namespace fl {

namespace {

// Tells a whole number that is too large from text that is no whole number: "99999999999999999999"
// passes, while "3.5", "-" and "" do not.
bool isSignedDigits(QStringView text) {
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        text = text.mid(1);
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

CsvLineStore::CsvLineStore(DataSet& dataSet, const CsvMap& map, const Options& options)
    : m_dataSet(dataSet)
    , m_options(options) {
    m_separator = options.useDelimiter
                      ? QString(options.delimiter) + options.separator + options.delimiter
                      : QString(options.separator);
    m_decimalSeparator = localeDecimalSeparator();
    m_numberLocale = QLocale::c();
    m_numberLocale.setNumberOptions(QLocale::RejectGroupSeparator);
    for (std::size_t i = 0; i < map.entries().size(); ++i) {
        const CsvMap::Entry& entry = map.entries()[i];
        if (entry.name.compare(options.ignoreString, Qt::CaseInsensitive) == 0)
            continue;
        const int field = dataSet.fieldIndex(entry.name);
        const FieldType type = field >= 0 ? dataSet.fieldDef(field).type : FieldType::Text;
        m_targets.push_back({i, field, type, entry.name});
        // Ends up one past the last entry that is not ignored, so a line may lack trailing ignored
        // values: for the entries A, ignore word, B, ignore word it is 3.
        m_valuesNeeded = i + 1;
    }
}

void CsvLineStore::store(QStringView line, int lineNumber) {
    split(line);
    // Checked before the first field is set, so a short line leaves the row's fields untouched.
    if (m_values.size() < m_valuesNeeded)
        throw Error(csvtexts::tooFewValues(lineNumber, m_values.size(), m_valuesNeeded));
    for (const Target& target : m_targets) {
        if (target.field < 0)
            m_dataSet.field(target.name); // throws the data set's own error naming it
        storeValue(target, m_values[target.value]);
    }
}

void CsvLineStore::split(QStringView line) {
    // With a double quote as delimiter and a comma as separator, "a","b" splits into "a and b",
    // and the steps below take off the two outer quotes.
    splitAt(line, m_separator, m_values);
    if (!m_options.useDelimiter)
        return;
    const QChar delimiter = m_options.delimiter;
    if (m_values.front().startsWith(delimiter))
        m_values.front() = m_values.front().mid(1);
    if (m_values.back().endsWith(delimiter))
        m_values.back().chop(1);
}

// A number with the locale's decimal separator and no digit grouping. The
// usual plain forms are read by std::from_chars; anything else goes through
// the C locale. The system's locale is asked for its separator once: asking
// it at every value would cost more than the whole rest of a line.
double CsvLineStore::readFloat(QStringView text, bool* ok) const {
    // With a decimal comma, "1.234" is refused rather than read as 1.234 or 1234, and the column
    // gets the default number.
    if (m_decimalSeparator != u'.' && text.contains(u'.')) {
        *ok = false; // a group separator or a foreign decimal point
        return 0;
    }
    char plain[64];
    if (text.size() < qsizetype(sizeof plain) && !text.contains(u'(')) { // no "nan(...)"
        qsizetype length = 0;
        bool ascii = true;
        for (QChar c : text) {
            const char16_t u = c == m_decimalSeparator ? u'.' : c.unicode();
            // Narrowing to char can turn a foreign character into a digit, as U+0131 into '1', so
            // such text is barred from the fast result.
            ascii = ascii && u < 0x80;
            plain[length++] = char(u);
        }
        const char* begin = plain;
        // from_chars takes no leading plus sign, so it is skipped here; in "+-5" it stays, or the
        // text would pass as -5.
        if (length > 1 && plain[0] == '+' && plain[1] != '-')
            ++begin;
        double value = 0;
        const auto [end, error] =
            std::from_chars(begin, plain + length, value, std::chars_format::general);
        if (ascii && error == std::errc() && end == plain + length) {
            *ok = true;
            return value;
        }
    }
    if (m_decimalSeparator == u'.')
        return m_numberLocale.toDouble(text, ok);
    QString dotted = text.toString();
    dotted.replace(m_decimalSeparator, u'.');
    return m_numberLocale.toDouble(dotted, ok);
}

void CsvLineStore::storeValue(const Target& target, QStringView value) {
    Field field = m_dataSet.field(target.field);
    if (isWholeNumber(target.type) || target.type == FieldType::Float) {
        QStringView number = value;
        if (number.contains(u' ')) {
            // m_scratch owns the text that number then views, so it has to stay unchanged until
            // the value is stored.
            m_scratch = number.toString();
            m_scratch.remove(u' ');
            number = m_scratch;
        }
        bool ok = false;
        if (target.type == FieldType::Float) {
            const double parsed = readFloat(number, &ok);
            field.setValue(ok ? parsed : double(m_options.defaultNumber));
            return;
        }
        const qlonglong parsed = number.toLongLong(&ok, 10);
        if (ok)
            field.setValue(parsed);
        else if (isSignedDigits(number))
            field.setValue(number.toString()); // a whole number out of range: the field says so
        else
            field.setValue(m_options.defaultNumber);
        return;
    }
    field.setAsString(m_options.trim ? value.trimmed().toString() : value.toString());
}

} // namespace fl

#pragma once

#include "csv/csvmap.h"
#include "data/fieldtype.h"

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <vector>

namespace fl {

class DataSet;

/// Stores the values of one line of a CSV file into the row a data set is
/// inserting, by the column map: value i of the line goes to the column that
/// entry i names (with or without a leading field marker), except where the
/// entry equals the ignore word.
///
/// Values: the line split at the separator; with delimiters at delimiter +
/// separator + delimiter, a leading delimiter removed from the first value
/// and a trailing one from the last value of the line. Integer columns take
/// the value with spaces removed as a decimal whole number, float columns as
/// a number with the locale's decimal separator, either the default number
/// when the text is none; other columns take the text by Field::setAsString.
/// Nothing is cut short.
class CsvLineStore {
public:
    struct Options {
        QChar separator;
        bool useDelimiter = false;
        QChar delimiter;
        bool trim = false; ///< remove white space around text for other columns
        int defaultNumber = 0;
        QString ignoreString;
    };

    /// Resolves the map's columns in dataSet, which must stay open and keep
    /// its fields while the store is used.
    CsvLineStore(DataSet& dataSet, const CsvMap& map, const Options& options);

    /// Sets the fields of the row being inserted from line (lineNumber counts
    /// from 1, for messages). Throws Error for a line with fewer values than
    /// the map needs, for a column the data set lacks, or for a value its
    /// column refuses.
    void store(QStringView line, int lineNumber);

private:
    struct Target {
        std::size_t value; ///< index of the line's value
        int field;         ///< -1 for a column the data set lacks
        FieldType type;
        QString name;
    };

    void split(QStringView line);
    void storeValue(const Target& target, QStringView value);
    double readFloat(QStringView text, bool* ok) const;

    DataSet& m_dataSet;
    Options m_options;
    QString m_separator;      ///< the string the line is split at
    QChar m_decimalSeparator; ///< the locale's
    QLocale m_numberLocale;   ///< the C locale, without digit grouping
    std::vector<Target> m_targets;
    std::size_t m_valuesNeeded = 0;
    std::vector<QStringView> m_values;
    QString m_scratch;
};

} // namespace fl

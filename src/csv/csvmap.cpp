/*
 * Builds the entry list that CSV reading and writing work from, either by cutting a map text at
 * its separator or from column names taken as they are. Both ways also keep the joined text and
 * the field marker, from which header() makes a heading line.
 */
#include "csv/csvmap.h"

#include "core/error.h"
#include "csv/csvtexts.h"
#include "csv/textsplit.h"

namespace fl {

namespace {

CsvMap::Entry entryOf(const QString& text, QChar fieldIndicator) {
    const bool marked = text.startsWith(fieldIndicator);
    return {text, marked, marked ? text.mid(1) : text};
}

} // namespace

CsvMap CsvMap::parse(const QString& map, QChar separator, QChar fieldIndicator,
                     int maxEntryLength) {
    CsvMap result;
    result.m_text = map;
    result.m_fieldIndicator = fieldIndicator;
    std::vector<QStringView> pieces;
    splitAt(map, QStringView(&separator, 1), pieces);
    result.m_entries.reserve(pieces.size());
    for (QStringView piece : pieces) {
        // The length counts the field marker: with the marker $ and a limit of 3, "$ab" is
        // accepted and "$abc" refused.
        if (piece.size() > maxEntryLength)
            throw Error(csvtexts::entryTooLong(piece.toString(), maxEntryLength));
        result.m_entries.push_back(entryOf(piece.toString(), fieldIndicator));
    }
    return result;
}

CsvMap CsvMap::ofColumns(const QStringList& names, QChar separator, QChar fieldIndicator) {
    CsvMap result;
    result.m_fieldIndicator = fieldIndicator;
    result.m_entries.reserve(std::size_t(names.size()));
    QStringList texts;
    for (const QString& name : names) {
        const QString text = fieldIndicator + name;
        texts.append(text);
        result.m_entries.push_back({text, true, name});
    }
    result.m_text = texts.join(separator);
    return result;
}

QString CsvMap::header() const {
    // Markers go wherever they stand, not just in front: with the marker $, "$A,b$c" gives "A,bc".
    QString header = m_text;
    header.remove(m_fieldIndicator);
    return header;
}

} // namespace fl

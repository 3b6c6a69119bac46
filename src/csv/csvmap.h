#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace fl {

/// The entries of a column map: a text of entries separated by one
/// character, an entry that starts with the field marker naming a column.
class CsvMap {
public:
    struct Entry {
        QString text; ///< the entry as written in the map
        bool marked;  ///< starts with the field marker
        QString name; ///< the entry without a leading field marker
    };

    /// The entries of map split at separator (an empty map is one empty
    /// entry). Throws Error for an entry longer than maxEntryLength, which is
    /// refused whole rather than cut short.
    static CsvMap parse(const QString& map, QChar separator, QChar fieldIndicator,
                        int maxEntryLength);
    /// One marked entry per column name, in order; the text joins them with
    /// separator. The entries are the names themselves, so a name that holds
    /// the separator stays one entry.
    static CsvMap ofColumns(const QStringList& names, QChar separator, QChar fieldIndicator);

    const QString& text() const { return m_text; }
    const std::vector<Entry>& entries() const { return m_entries; }
    /// The map's text with every field marker character removed.
    QString header() const;

private:
    QString m_text;
    QChar m_fieldIndicator;
    std::vector<Entry> m_entries;
};

} // namespace fl

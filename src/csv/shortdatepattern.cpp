#include "csv/shortdatepattern.h"

namespace fl {

namespace {

// A run of literal text in Qt's quoting: as it is when it holds nothing Qt
// would read as a field, otherwise in single quotes with quotes doubled.
void appendLiteral(QString& pattern, const QString& literal) {
    if (literal.isEmpty())
        return;
    bool needsQuotes = false;
    for (QChar c : literal)
        needsQuotes = needsQuotes || c.isLetter() || c == QLatin1Char('\'');
    if (!needsQuotes) {
        pattern += literal;
        return;
    }
    QString quoted = literal;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    pattern += QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString qtShortDatePattern(const QString& pattern) {
    QString result;
    QString literal;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text up to the matching quote (or the end) is literal.
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            literal += pattern.mid(i + 1, end - i - 1);
            i = end;
            continue;
        }
        const char16_t lower = c.toLower().unicode();
        QChar field;
        if (lower == u'd')
            field = QLatin1Char('d');
        else if (lower == u'm')
            field = QLatin1Char('M');
        else if (lower == u'y')
            field = QLatin1Char('y');
        if (field.isNull()) {
            literal += c;
            continue;
        }
        appendLiteral(result, literal);
        literal.clear();
        result += field;
    }
    appendLiteral(result, literal);
    return result;
}

} // namespace fl

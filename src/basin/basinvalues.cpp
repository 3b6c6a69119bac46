/*
 * Converts between the text of a CSV field and a typed column value, in both directions. Parsing
 * first settles the empty field, then checks the spelling of numbers strictly and only then
 * converts them, so that the message can say what kind of mistake it is. The result carries a
 * value, a problem, or neither, which means null; a text that is too long carries both. Numbers
 * are read and written the same way whatever the locale.
 */
#include "basin/basinvalues.h"

#include "basin/basintexts.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace fl::basinvalues {

namespace {

const QString dateTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Accepts ASCII digits only; QChar::isDigit() would also let digits of other scripts through.
// Empty text is refused, so a lone sign is no number.
bool isDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

/// "12", "-3", "+4".
bool isWholeNumberText(QStringView text) {
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    return isDigits(text);
}

/// "12", "-0.5", ".5", "1e-7": digits with at most one point and an exponent,
/// nothing else (no thousands separator, no decimal comma).
bool isDecimalText(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Moves i past a run of digits and returns its length, which may be 0.
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        return i - start;
    };
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." does
    // not.
    qsizetype mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Leftover text fails the whole: "1,5" stops at the comma with i at 1 and n at 3.
    return i == n;
}

bool looksNonFinite(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(inf|infinity|nan)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

Parsed failed(QString problem) {
    Parsed parsed;
    parsed.problem = std::move(problem);
    return parsed;
}

// The spelling decides the message: "2.5" and also "1e3" are called not whole, "inf" not finite,
// and the rest not a number.
Parsed parseWhole(const QString& text, FieldType type) {
    if (!isWholeNumberText(text)) {
        if (isDecimalText(text))
            return failed(basintexts::notWholeNumber());
        if (looksNonFinite(text)) {
            Parsed parsed = failed(basintexts::notFinite());
            parsed.nonFinite = true;
            return parsed;
        }
        return failed(basintexts::notANumber(text.contains(QLatin1Char(','))));
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    qlonglong low = std::numeric_limits<qint32>::min();
    qlonglong high = std::numeric_limits<qint32>::max();
    if (type == FieldType::SmallInt) {
        low = std::numeric_limits<qint16>::min();
        high = std::numeric_limits<qint16>::max();
    } else if (type == FieldType::Int64) {
        low = std::numeric_limits<qint64>::min();
        high = std::numeric_limits<qint64>::max();
    }
    // The range alone is not enough: beyond 64 bits toLongLong() returns 0, which lies within it,
    // and only ok tells. In a SmallInt column 40000 converts but is above 32767.
    if (!ok || value < low || value > high) {
        Parsed parsed = failed(basintexts::outOfRange(low, high));
        parsed.outOfRange = true;
        return parsed;
    }
    Parsed parsed;
    parsed.value = type == FieldType::Int64 ? QVariant(value) : QVariant(int(value));
    return parsed;
}

Parsed parseFloat(const QString& text) {
    if (!isDecimalText(text)) {
        if (looksNonFinite(text)) {
            Parsed parsed = failed(basintexts::notFinite());
            parsed.nonFinite = true;
            return parsed;
        }
        return failed(basintexts::notANumber(text.contains(QLatin1Char(','))));
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // A well-spelled number can still be too large for a double, such as "1e999".
    if (!ok || !std::isfinite(value)) {
        Parsed parsed = failed(basintexts::notFinite());
        parsed.nonFinite = true;
        return parsed;
    }
    Parsed parsed;
    parsed.value = value;
    return parsed;
}

Parsed parseBoolean(const QString& text) {
    Parsed parsed;
    if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        parsed.value = true;
    else if (text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        parsed.value = false;
    else
        parsed.problem = basintexts::notABoolean();
    return parsed;
}

Parsed parseDateTime(const QString& text) {
    // The storage form, also without milliseconds or seconds, or with "T".
    static const QStringList patterns = {
        dateTimePattern, QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss")};
    // A pattern must fit the whole text, so "2024-05-01 10:30" fails the first two and is taken by
    // the third, with the seconds zero.
    for (const QString& pattern : patterns) {
        const QDateTime value = QDateTime::fromString(text, pattern);
        if (value.isValid()) {
            Parsed parsed;
            parsed.value = value;
            return parsed;
        }
    }
    return failed(basintexts::notADateTime());
}

} // namespace

// Null and an empty text both come out empty; whoever writes the field has to quote the empty text
// for parse() to tell them apart.
QString format(const QVariant& value, FieldType type) {
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Int64:
        return QString::number(value.toLongLong());
    case FieldType::Float: {
        const double number = value.toDouble();
        if (number == 0 && std::signbit(number))
            return QStringLiteral("-0"); // Qt drops the sign of a negative zero
        // The shortest digits that read back as the same double: 0.1 gives "0.1".
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldType::DateTime:
        return value.toDateTime().toString(dateTimePattern);
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

Parsed parse(const QString& text, bool quoted, const ColumnDef& column) {
    // Text is taken as it stands, with its outer spaces; only an unquoted empty field is null.
    if (isText(column.type)) {
        Parsed parsed;
        if (text.isEmpty() && !quoted)
            return parsed; // NULL
        // The value is kept even when it is too long, so a caller must look at the problem and not
        // only at the value.
        parsed.value = text;
        if (column.length > 0 && characterCount(text) > column.length) {
            parsed.problem = basintexts::tooLong(characterCount(text), column.length);
            parsed.tooLong = true;
        }
        return parsed;
    }
    // For the other types spaces around the value do not count, and a blank field is null even
    // when quoted.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    switch (column.type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Int64:
        return parseWhole(trimmed, column.type);
    case FieldType::Float:
        return parseFloat(trimmed);
    case FieldType::Boolean:
        return parseBoolean(trimmed);
    case FieldType::DateTime:
        return parseDateTime(trimmed);
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return {};
}

// A character beyond U+FFFF takes two QChars; skipping the low half counts it once, so U+1F600
// gives 1 where size() gives 2.
qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    for (QChar c : text)
        if (!c.isLowSurrogate())
            ++count;
    return count;
}

} // namespace fl::basinvalues

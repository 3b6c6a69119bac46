/*
 * Turns values between what a database engine hands back and the program's logical types, and
 * gives them a common order and a plain text form. On the way in, read() picks a conversion by
 * logical type and reports an unreadable value as nullopt, which differs from a successful null.
 * On the way out, fitsType() decides whether a value is acceptable and forBinding() then converts
 * it without checking again, so callers test first. The functions share no state; they work from
 * the value's meta type.
 */
#include "data/storedvalue.h"

#include "core/progress.h"
#include "data/datatexts.h"

#include "core/metatypes.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace fl::storedvalue {

namespace {

// Bytes count as text here because a driver may deliver a text column as a QByteArray.
bool isTextKind(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

// Tries the exact kinds first and text last. A value that is a number but not a whole one gives
// nullopt instead of being rounded, so 2.5 is refused while 2.0 gives 2.
std::optional<qint64> wholeNumber(const QVariant& raw) {
    if (isWholeNumberMetaType(raw.typeId()))
        return raw.toLongLong();
    if (raw.typeId() == QMetaType::Bool)
        return raw.toBool() ? 1 : 0;
    if (isFloatingMetaType(raw.typeId())) {
        const double d = raw.toDouble();
        // The finite test comes first because an infinity equals its own trunc() and would
        // otherwise pass as whole.
        if (!std::isfinite(d) || std::trunc(d) != d)
            return std::nullopt; // a fraction is not a whole number
        return int64InRange(d);
    }
    if (isTextKind(raw)) {
        bool ok = false;
        const QString s = raw.toString().trimmed();
        // The integer parse goes first since it keeps all digits; a double would already blur
        // 9007199254740993 to 9007199254740992.
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        // Whole numbers written in another notation get a second chance: "3.0" gives 3 and "1e3"
        // gives 1000, while "3.5" falls through to nullopt.
        const double d = s.toDouble(&ok);
        if (ok && std::trunc(d) == d && std::isfinite(d))
            return int64InRange(d);
    }
    return std::nullopt;
}

// Accepts whole numbers and booleans too, so a column whose values come back as integers still
// reads as doubles. Text that is no number gives nullopt, not 0.
std::optional<double> floatNumber(const QVariant& raw) {
    if (isFloatingMetaType(raw.typeId()) || isWholeNumberMetaType(raw.typeId()))
        return raw.toDouble();
    if (raw.typeId() == QMetaType::Bool)
        return raw.toBool() ? 1.0 : 0.0;
    if (isTextKind(raw)) {
        bool ok = false;
        const double d = raw.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// Numbers are tested against zero and not against 1, which makes both conventions for true work.
std::optional<bool> booleanValue(const QVariant& raw) {
    if (raw.typeId() == QMetaType::Bool)
        return raw.toBool();
    if (isWholeNumberMetaType(raw.typeId()) || isFloatingMetaType(raw.typeId()))
        return raw.toDouble() != 0.0; // 1 here, -1 in Access databases
    if (isTextKind(raw))
        return booleanFromText(raw.toString());
    return std::nullopt;
}

// Reads exactly count digits starting at from. On failure it only ever clears *ok and never sets
// it, so a caller can make several calls with one flag and test it once afterwards.
int digits(QStringView s, qsizetype from, qsizetype count, bool* ok) {
    // The length is checked before any at(), so a text that is too short fails here instead of
    // being read past its end.
    if (from + count > s.size()) {
        *ok = false;
        return 0;
    }
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (!s.at(i).isDigit()) {
            *ok = false;
            return 0;
        }
        value = value * 10 + s.at(i).digitValue();
    }
    return value;
}

/// "yyyy-MM-dd", then optionally " HH:mm", ":ss" and a fraction of any length.
std::optional<QDateTime> parseDateTime(const QString& text) {
    const QStringView s = QStringView(text).trimmed();
    bool ok = true;
    const int year = digits(s, 0, 4, &ok);
    const int month = digits(s, 5, 2, &ok);
    const int day = digits(s, 8, 2, &ok);
    // Testing ok first also guards the two at() calls: once the day's digits at 8 and 9 were read,
    // the text has at least 10 characters.
    if (!ok || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-'))
        return std::nullopt;
    int hour = 0, minute = 0, second = 0, msec = 0;
    // A text of exactly 10 characters is a date alone and keeps the zeros above, which is
    // midnight.
    qsizetype pos = 10;
    if (pos < s.size()) {
        if (s.at(pos) != QLatin1Char(' ') && s.at(pos) != QLatin1Char('T'))
            return std::nullopt;
        hour = digits(s, pos + 1, 2, &ok);
        minute = digits(s, pos + 4, 2, &ok);
        // As with the date, ok proves that the text reaches past pos + 3 before the colon is
        // looked at.
        if (!ok || s.at(pos + 3) != QLatin1Char(':'))
            return std::nullopt;
        // Steps over the separator and "HH:mm", from 10 to 16. Seconds are optional, so the text
        // may end here.
        pos += 6;
        if (pos < s.size() && s.at(pos) == QLatin1Char(':')) {
            second = digits(s, pos + 1, 2, &ok);
            if (!ok)
                return std::nullopt;
            pos += 3;
            if (pos < s.size() &&
                (s.at(pos) == QLatin1Char('.') || s.at(pos) == QLatin1Char(','))) {
                ++pos;
                // The first fraction digit counts hundreds of milliseconds: ".25" gives 2 * 100 +
                // 5 * 10 = 250. After three digits scale is 0, so ".1239" gives 123.
                int scale = 100;
                while (pos < s.size() && s.at(pos).isDigit()) {
                    msec += s.at(pos).digitValue() * scale; // further digits are dropped
                    scale /= 10;
                    ++pos;
                }
            }
        }
        // Anything left over, such as a time zone suffix, makes the whole text unreadable rather
        // than being ignored.
        if (pos != s.size())
            return std::nullopt;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    // digits() checks characters, not ranges, so 30 February or hour 25 is caught only here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// Returns -1, 0 or 1. The first differing UTF-16 unit decides; rank() is needed only for that one.
int compareTexts(const QString& a, const QString& b) {
    // UTF-16 order differs from code point order only where a surrogate meets
    // a character above U+D7FF; compare code points so that both backends'
    // byte order of UTF-8 is matched.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        // Swaps the two top blocks: surrogates move to F800..FFFF, and E000..FFFF moves down to
        // D800..F7FF. U+FF5E thus ranks F75E, before U+1F600, whose first unit D83D ranks F83D.
        // Compared as plain units, the two would come out the other way round.
        auto rank = [](char16_t c) -> uint {
            if (c >= 0xD800 && c <= 0xDFFF)
                return c + 0x2000u; // surrogates sort after the rest of the BMP
            if (c >= 0xE000)
                return c - 0x800u;
            return c;
        };
        return rank(x) < rank(y) ? -1 : 1;
    }
    // With no difference in the shared length, the shorter text comes first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

/// Null, also for an empty date or date-time (Qt 6 does not count those as null).
bool isNullValue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QDateTime)
        return !v.toDateTime().isValid();
    if (v.typeId() == QMetaType::QDate)
        return !v.toDate().isValid();
    return false;
}

} // namespace

std::optional<bool> booleanFromText(const QString& text) {
    const QString s = text.trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("yes") ||
        s == QLatin1String("y") || s == QLatin1String("on"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("no") ||
        s == QLatin1String("n") || s == QLatin1String("off"))
        return false;
    // Numbers come after the words, so "-1" and "1" are true and "0.0" is false. An empty text is
    // neither word nor number and gives nullopt.
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (ok)
        return d != 0.0;
    return std::nullopt;
}

std::optional<QVariant> read(const QVariant& raw, FieldType type) {
    // A null of the engine is a successful read: the optional holds a null QVariant. Callers must
    // keep that apart from nullopt, which means the value was unreadable.
    if (!raw.isValid() || raw.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt: {
        const auto n = wholeNumber(raw);
        // Both types are held to the range of int and returned as int; the narrower range of
        // SmallInt is applied in fitsType(), when a value is bound.
        if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
            return std::nullopt;
        return QVariant(static_cast<int>(*n));
    }
    case FieldType::Int64: {
        const auto n = wholeNumber(raw);
        if (!n)
            return std::nullopt;
        return QVariant(static_cast<qlonglong>(*n));
    }
    case FieldType::Float: {
        const auto d = floatNumber(raw);
        if (!d)
            return std::nullopt;
        return QVariant(*d);
    }
    case FieldType::Boolean: {
        const auto b = booleanValue(raw);
        if (!b)
            return std::nullopt;
        return QVariant(*b);
    }
    case FieldType::DateTime: {
        if (raw.typeId() == QMetaType::QDateTime) {
            // A timestamp without time zone: its fields are the local time.
            const QDateTime dt = raw.toDateTime();
            return QVariant(QDateTime(dt.date(), dt.time()));
        }
        if (raw.typeId() == QMetaType::QDate)
            return QVariant(QDateTime(raw.toDate(), QTime(0, 0)));
        if (isTextKind(raw)) {
            const QString s = raw.toString();
            // Must come before parsing, which would turn an empty text down as malformed.
            if (s.trimmed().isEmpty())
                return QVariant();
            const auto dt = parseDateTime(s);
            if (!dt)
                return std::nullopt;
            return QVariant(*dt);
        }
        return std::nullopt;
    }
    case FieldType::Text:
    case FieldType::Memo:
        if (raw.typeId() == QMetaType::QString)
            return raw;
        if (raw.typeId() == QMetaType::QByteArray)
            return QVariant(QString::fromUtf8(raw.toByteArray()));
        // Any other kind is written out by text(), so a boolean in a text column reads as "True"
        // and 0.5 as "0.5".
        return QVariant(text(raw));
    }
    return std::nullopt;
}

// Expects a value that fitsType() accepted for the same type. The QVariant conversions here report
// no failure: toInt() on an unsuitable value simply yields 0.
QVariant forBinding(const QVariant& value, FieldType type, Backend backend) {
    if (isNullValue(value))
        return QVariant();
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
        return QVariant(value.toInt());
    case FieldType::Int64:
        return QVariant(value.toLongLong());
    case FieldType::Float:
        return QVariant(value.toDouble());
    case FieldType::Boolean:
        if (backend == Backend::SQLite)
            return QVariant(value.toBool() ? 1 : 0);
        return QVariant(value.toBool());
    case FieldType::DateTime: {
        QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                          : value.toDateTime();
        // The stored text carries no zone, so another time spec is first turned into local time:
        // 12:00 UTC on a machine two hours ahead is stored as 14:00. read() takes the fields back
        // as local time.
        if (dt.timeSpec() != Qt::LocalTime)
            dt = dt.toLocalTime();
        return QVariant(dt.toString(sqliteDateTimeFormat));
    }
    case FieldType::Text:
    case FieldType::Memo:
        return QVariant(value.toString());
    }
    return value;
}

// Stricter than read(): text is not accepted for a number, boolean or date-time, even where read()
// could convert it.
bool fitsType(const QVariant& value, FieldType type) {
    if (isNullValue(value))
        return true;
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Int64: {
        if (!isWholeNumberMetaType(value.typeId()))
            return false;
        // An unsigned value above the qint64 maximum would turn negative in toLongLong(), so it is
        // refused by its unsigned value.
        if (type == FieldType::Int64)
            return value.typeId() != QMetaType::ULongLong ||
                   value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
        const qint64 n = value.toLongLong();
        // Looks at the unsigned value before n is trusted: 18446744073709551615 becomes -1 as
        // qint64 and would pass the range tests below.
        if (value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(INT_MAX))
            return false;
        // SmallInt is a 16-bit column: 32767 fits, 40000 does not, though both are int.
        if (type == FieldType::SmallInt)
            return n >= std::numeric_limits<qint16>::min() &&
                   n <= std::numeric_limits<qint16>::max();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }
    case FieldType::Float:
        return isFloatingMetaType(value.typeId()) || isWholeNumberMetaType(value.typeId());
    case FieldType::Boolean:
        return value.typeId() == QMetaType::Bool;
    case FieldType::DateTime:
        return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
    case FieldType::Text:
    case FieldType::Memo:
        return value.typeId() == QMetaType::QString;
    }
    return false;
}

std::optional<FieldType> typeOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return FieldType::Integer;
    // Unsigned int belongs with the 64-bit kinds because its upper half, from 2147483648 on, does
    // not fit an int.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return FieldType::Int64;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return FieldType::Text;
    default:
        return std::nullopt;
    }
}

QString kindName(const QVariant& value) {
    // Only an invalid value is called null here; a null that still has a type is named after that
    // type.
    if (!value.isValid())
        return datatexts::nullKind;
    if (const auto type = typeOf(value))
        return fieldTypeName(*type);
    return QString::fromLatin1(value.typeName());
}

int compare(const QVariant& a, const QVariant& b) {
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    // Sorts the kinds into groups before any value is compared: numbers and booleans, then dates,
    // then everything else as text. The number 20 therefore comes before the text "10".
    auto rank = [](const QVariant& v) {
        if (isWholeNumberMetaType(v.typeId()) || isFloatingMetaType(v.typeId()) ||
            v.typeId() == QMetaType::Bool)
            return 0;
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return 1;
        return 2;
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 0) {
        // Two whole numbers are compared as integers because doubles cannot tell 9007199254740992
        // from 9007199254740993. Once either side is floating, both are compared as doubles.
        if (!isFloatingMetaType(a.typeId()) && !isFloatingMetaType(b.typeId())) {
            const qint64 x = a.toLongLong();
            const qint64 y = b.toLongLong();
            return x == y ? 0 : (x < y ? -1 : 1);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    if (ra == 1) {
        // A plain date converts to its midnight, so it equals a date-time at 00:00 of that day.
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    return compareTexts(a.toString(), b.toString());
}

QString text(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Gives the fewest digits that read back as the same double: 0.1 becomes "0.1", not
    // "0.10000000000000001".
    if (isFloatingMetaType(value.typeId()))
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (isWholeNumberMetaType(value.typeId()))
        return QString::number(value.toLongLong());
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(sqliteDateTimeFormat);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

} // namespace fl::storedvalue

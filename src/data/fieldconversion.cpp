/*
 * Converts between the typed values of fields, loosely typed values from callers and text from
 * users. toFieldValue picks a helper by field type and reads text in fixed, locale-independent
 * forms, while fieldValueFromText follows the user's locale and date pattern and fieldValueText
 * writes values out for display. Whole numbers from either route end in checkedWhole, which holds
 * the range limits. An invalid QVariant stands for null and passes through without an error.
 */
#include "data/fieldconversion.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "core/metatypes.h"
#include "core/numbertext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

namespace fl {

namespace {

Error invalidValue(const QString& text, FieldType type, const QString& fieldName) {
    return Error(datatexts::notValidTypedValue(text, fieldTypeName(type), fieldName));
}

// Int64 uses the full qlonglong range, so only the narrower types can fail the check. A SmallInt
// is limited to the range of short but returned as int, the type metaTypeOf names for it: 40000
// throws for SmallInt and passes for Integer.
QVariant checkedWhole(qlonglong value, FieldType type, const QString& fieldName) {
    qlonglong low = std::numeric_limits<qlonglong>::min();
    qlonglong high = std::numeric_limits<qlonglong>::max();
    if (type == FieldType::Integer) {
        low = std::numeric_limits<int>::min();
        high = std::numeric_limits<int>::max();
    } else if (type == FieldType::SmallInt) {
        low = std::numeric_limits<short>::min();
        high = std::numeric_limits<short>::max();
    }
    if (value < low || value > high)
        throw Error(datatexts::outOfRange(value, fieldName, low, high));
    if (type == FieldType::Int64)
        return qlonglong(value);
    return int(value);
}

QVariant toWhole(const QVariant& value, FieldType type, const QString& fieldName) {
    const int id = value.metaType().id();
    if (isWholeNumberMetaType(id)) {
        if (id == QMetaType::ULongLong &&
            value.toULongLong() > quint64(std::numeric_limits<qlonglong>::max()))
            return checkedWhole(std::numeric_limits<qlonglong>::max(), type, fieldName);
        return checkedWhole(value.toLongLong(), type, fieldName);
    }
    if (id == QMetaType::Bool)
        return checkedWhole(value.toBool() ? 1 : 0, type, fieldName);
    if (isFloatingMetaType(id)) {
        const double number = value.toDouble();
        // Only a finite double without a fraction is taken: 3.0 gives 3, while 3.5 throws. The
        // bound stays just below 2^63, about 9.223e18, because casting a double outside the range
        // of qlonglong is undefined behaviour.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.2e18)
            return checkedWhole(qlonglong(number), type, fieldName);
        throw invalidValue(QString::number(number, 'g', 17), type, fieldName);
    }
    // Text must be a plain whole number; "3.0" does not parse and falls through to the throw at
    // the end.
    if (id == QMetaType::QString) {
        bool ok = false;
        const qlonglong number = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return checkedWhole(number, type, fieldName);
    }
    throw invalidValue(value.toString(), type, fieldName);
}

QVariant toReal(const QVariant& value, const QString& fieldName) {
    const int id = value.metaType().id();
    if (isWholeNumberMetaType(id) || isFloatingMetaType(id))
        return value.toDouble();
    if (id == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    throw invalidValue(value.toString(), FieldType::Float, fieldName);
}

QVariant toBoolean(const QVariant& value, const QString& fieldName) {
    const int id = value.metaType().id();
    if (id == QMetaType::Bool)
        return value.toBool();
    if (isWholeNumberMetaType(id))
        return value.toLongLong() != 0;
    // The full word is needed here; a leading part such as "t" is accepted only by
    // fieldValueFromText.
    if (id == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    throw invalidValue(value.toString(), FieldType::Boolean, fieldName);
}

// The listed forms carry no zone and are read as local time. Other text is tried as ISO, where a
// zone may be given, so "2024-03-05T10:00:00Z" is shifted to local time. An invalid result tells
// the caller that nothing matched.
QDateTime parseStorageDateTime(const QString& text) {
    static const QStringList formats = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")};
    for (const QString& format : formats) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return parsed;
    }
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    return iso.isValid() ? iso.toLocalTime() : QDateTime();
}

QVariant toDateTime(const QVariant& value, const QString& fieldName) {
    const int id = value.metaType().id();
    if (id == QMetaType::QDateTime) {
        const QDateTime dateTime = value.toDateTime();
        if (!dateTime.isValid())
            return {};
        // Other time specs are converted so that field values share local time, the clock that
        // fieldValueText shows.
        return dateTime.timeSpec() == Qt::LocalTime ? dateTime : dateTime.toLocalTime();
    }
    // A bare date becomes midnight, which fieldValueText later shows without a time.
    if (id == QMetaType::QDate) {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
    }
    if (id == QMetaType::QString) {
        const QDateTime parsed = parseStorageDateTime(value.toString().trimmed());
        if (parsed.isValid())
            return parsed;
    }
    throw invalidValue(value.toString(), FieldType::DateTime, fieldName);
}

QString valueAsText(const QVariant& value) {
    const int id = value.metaType().id();
    if (isFloatingMetaType(id))
        return formatGeneral(value.toDouble());
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // This is the first form parseStorageDateTime tries, so the text reads back with its
    // milliseconds.
    if (id == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return value.toString();
}

// A two-digit year read as 19yy is moved into the window of 50 years before
// and after the current year.
QDateTime withYearWindow(const QDateTime& parsed, const QString& pattern) {
    if (pattern.contains(QLatin1String("yyyy")) || !pattern.contains(QLatin1String("yy")))
        return parsed;
    // With 2030 as the current year the threshold is 1980: "80" gives 1980 and stays, while "79"
    // gives 1979, lies below the threshold and becomes 2079. Only the last two digits of the
    // parsed year count.
    const int threshold = QDate::currentDate().year() - 50;
    int year = (threshold / 100) * 100 + parsed.date().year() % 100;
    if (year < threshold)
        year += 100;
    const QDate date(year, parsed.date().month(), parsed.date().day());
    return date.isValid() ? QDateTime(date, parsed.time()) : QDateTime();
}

QVariant dateTimeFromText(const QString& text, const QString& fieldName, const QString& pattern) {
    static const QStringList timeForms = {QString(), QStringLiteral(" H:mm"),
                                          QStringLiteral(" H:mm:ss"),
                                          QStringLiteral(" H:mm:ss.zzz")};
    // The text must match the pattern and time form as a whole, so under "d.M.yy" the text "5.3.24
    // 9:30" fails the bare date and fits " H:mm". A date that the year window makes invalid also
    // moves on to the next form.
    for (const QString& timeForm : timeForms) {
        const QDateTime parsed = QDateTime::fromString(text, pattern + timeForm);
        if (parsed.isValid()) {
            const QDateTime windowed = withYearWindow(parsed, pattern);
            if (windowed.isValid())
                return windowed;
        }
    }
    throw invalidValue(text, FieldType::DateTime, fieldName);
}

} // namespace

QVariant toFieldValue(const QVariant& value, FieldType type, const QString& fieldName) {
    // Null leaves before the dispatch, so the helpers can count on a valid value.
    if (!value.isValid())
        return {};
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Int64:
        return toWhole(value, type, fieldName);
    case FieldType::Float:
        return toReal(value, fieldName);
    case FieldType::Boolean:
        return toBoolean(value, fieldName);
    case FieldType::DateTime:
        return toDateTime(value, fieldName);
    case FieldType::Text:
    case FieldType::Memo:
        return valueAsText(value);
    }
    return {};
}

QVariant fieldValueFromText(const QString& text, FieldType type, const QString& fieldName,
                            const QString& shortDatePattern) {
    // Text is kept untrimmed: a few spaces are a value for a text field but null for the other
    // types below.
    if (isText(type))
        return text.isEmpty() ? QVariant() : QVariant(text);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Int64: {
        bool ok = false;
        const qlonglong number = trimmed.toLongLong(&ok);
        if (!ok)
            throw invalidValue(text, type, fieldName);
        return checkedWhole(number, type, fieldName);
    }
    case FieldType::Float: {
        QLocale locale;
        // Without this option, a locale with a decimal comma could read "1.500" as 1500; with it,
        // the text is refused.
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double number = locale.toDouble(trimmed, &ok);
        // "nan", "inf" and overflowing digits are no value a user means.
        if (!ok || !std::isfinite(number))
            throw invalidValue(text, type, fieldName);
        return number;
    }
    case FieldType::Boolean: {
        // trimmed is not empty at this point, which matters because an empty string is a leading
        // part of "True" and would give true. "TR" gives true, "f" gives false, and "yes" or "1"
        // throws.
        if (QStringLiteral("True").startsWith(trimmed, Qt::CaseInsensitive))
            return true;
        if (QStringLiteral("False").startsWith(trimmed, Qt::CaseInsensitive))
            return false;
        throw invalidValue(text, type, fieldName);
    }
    case FieldType::DateTime:
        return dateTimeFromText(trimmed, fieldName, shortDatePattern);
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return text;
}

// Expects a value already in the field's type, as toFieldValue returns it; the conversions here
// check nothing and throw no error of their own.
QString fieldValueText(const QVariant& value, FieldType type, const QString& shortDatePattern) {
    if (!value.isValid())
        return {};
    switch (type) {
    case FieldType::Float:
        return formatGeneral(value.toDouble(), localeDecimalSeparator());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::DateTime: {
        const QDateTime dateTime = value.toDateTime();
        QString text = dateTime.date().toString(shortDatePattern);
        // 14:05:09.250 is shown as " 14:05:09", so milliseconds are lost if the shown text is
        // parsed again.
        if (dateTime.time() != QTime(0, 0))
            text += dateTime.time().toString(QStringLiteral(" HH:mm:ss"));
        return text;
    }
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Int64:
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

} // namespace fl

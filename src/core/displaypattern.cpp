/*
 * Turns numbers into text by working on decimal digits, not by binary arithmetic. The constructor
 * reduces a pattern to a grouping flag and three digit counts; format() brings each kind of number
 * to a sign, whole digits and fraction digits; formatDigits() alone rounds, pads, trims and groups
 * them. Nothing changes after construction, so one object can format many values.
 */
#include "core/displaypattern.h"

#include "core/coretexts.h"
#include "core/error.h"
#include "core/metatypes.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace fl {

namespace {

QString notFiniteText(double value) {
    // Tested first because a NaN compares false with everything and would come out as "INF" below.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The exact decimal expansion of |value|, at least minFractionDigits long in
// the fraction. A double m × 2^(e-53) has at most 53 - e fractional decimal
// digits (never more than 1074), so printing that many involves no rounding.
void exactDigits(double value, int minFractionDigits, QString& whole, QString& fraction) {
    int exponent = 0;
    // frexp() gives the exponent for a mantissa from 0.5 up to 1. For 0.15 it is -2, so 55
    // decimals are printed; for 1e20 it is 67, and the clamp makes the count 0.
    std::frexp(value, &exponent);
    const int exactFraction = std::clamp(53 - exponent, 0, 1074);
    const int precision = std::max(minFractionDigits, exactFraction);

    // to_chars, unlike printf, ignores the C locale's decimal point.
    QByteArray buffer(precision + 320, Qt::Uninitialized);
    // The largest double has 309 whole digits, so the digits and the point fit into precision +
    // 320 bytes.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       std::fabs(value), std::chars_format::fixed, precision);
    const QLatin1String text(buffer.constData(), written.ptr - buffer.constData());
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) {
        whole = text;
        fraction.clear();
    } else {
        whole = text.left(point);
        fraction = text.mid(point + 1);
    }
}

} // namespace

DisplayPattern::DisplayPattern(const QString& pattern)
    : m_pattern(pattern) {
    const auto invalid = [&pattern] { return Error(coretexts::unsupportedPattern(pattern)); };

    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    // Without a point the whole pattern is the whole part. A second point lands in the fraction,
    // where the loop refuses it.
    const QStringView wholePart = QStringView(pattern).left(point < 0 ? pattern.size() : point);
    const QStringView fractionPart =
        point < 0 ? QStringView() : QStringView(pattern).mid(point + 1);

    bool anyDigit = false;
    for (const QChar c : wholePart) {
        if (c == QLatin1Char('0')) {
            ++m_minWholeDigits;
            anyDigit = true;
        } else if (c == QLatin1Char('#')) {
            anyDigit = true;
        } else if (c == QLatin1Char(' ')) {
            m_grouped = true;
        } else {
            throw invalid();
        }
    }
    for (const QChar c : fractionPart) {
        if (c == QLatin1Char('0')) {
            // The counts differ as soon as a "#" has been read: in "0.0#0" they are 1 and 2 when
            // the last "0" arrives.
            if (m_maxDecimals != m_minDecimals)
                throw invalid(); // a required decimal after an optional one
            ++m_minDecimals;
        } else if (c != QLatin1Char('#')) {
            throw invalid();
        }
        ++m_maxDecimals;
    }
    // Refuses patterns with no digit at all, such as "", " " or "."; ".0" passes because of its
    // decimal.
    if (!anyDigit && m_maxDecimals == 0)
        throw invalid();
}

QString DisplayPattern::format(const QVariant& value) const {
    if (!value.isValid() || value.isNull())
        return {};

    const int typeId = value.metaType().id();
    // Whole numbers do not pass through a double, which would lose digits beyond 2^53.
    if (isWholeNumberMetaType(typeId)) {
        if (isUnsignedMetaType(typeId))
            return formatDigits(false, QString::number(value.toULongLong()), {});
        // The unsigned subtraction below wraps round: -5 converts to 2^64 - 5, and 0 minus that is
        // 5.
        const qlonglong v = value.toLongLong();
        // The magnitude of the most negative value does not fit a qlonglong.
        const qulonglong magnitude = v < 0 ? qulonglong(0) - qulonglong(v) : qulonglong(v);
        return formatDigits(v < 0, QString::number(magnitude), {});
    }

    if (isFloatingMetaType(typeId)) {
        const double v = value.toDouble();
        // Must come before exactDigits(), as frexp() gives no usable exponent for these values.
        if (!std::isfinite(v))
            return notFiniteText(v);
        QString whole;
        QString fraction;
        // One decimal more than is shown, so that the rounding has a dropped digit to look at. As
        // the digits are exact, that digit alone decides: 0.15 is held as 0.1499…, the 4 is
        // dropped and "0.1" remains.
        exactDigits(v, m_maxDecimals + 1, whole, fraction);
        return formatDigits(std::signbit(v), whole, fraction);
    }

    const QString text = value.toString();
    if (typeId == QMetaType::QString || typeId == QMetaType::QByteArray) {
        // The digits are used as written, however many there are. Texts such as "1e5", "+3" or
        // ".5" do not match and are returned unchanged.
        static const QRegularExpression plainDecimal(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d+))?$"));
        const QRegularExpressionMatch match = plainDecimal.match(text);
        if (match.hasMatch())
            return formatDigits(!match.captured(1).isEmpty(), match.captured(2), match.captured(3));
    }
    return text;
}

QString DisplayPattern::formatDigits(bool negative, QString whole, QString fraction) const {
    // Round half away from zero: we work on the magnitude, so a first dropped
    // digit of 5 or more rounds the kept digits up.
    if (fraction.size() > m_maxDecimals) {
        const bool roundUp = fraction.at(m_maxDecimals) >= QLatin1Char('5');
        fraction.truncate(m_maxDecimals);
        if (roundUp) {
            // Adds one to the kept digits as text, carrying over nines. 9.96 with one decimal
            // keeps "99", which turns into "00" and, with the carry put in front, "100"; split
            // again by the fraction's length this is "10" and "0".
            QString digits = whole + fraction;
            qsizetype i = digits.size() - 1;
            for (; i >= 0; --i) {
                if (digits.at(i) == QLatin1Char('9')) {
                    digits[i] = QLatin1Char('0');
                } else {
                    digits[i] = QChar(digits.at(i).unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                digits.prepend(QLatin1Char('1'));
            whole = digits.left(digits.size() - fraction.size());
            fraction = digits.right(fraction.size());
        }
    }
    if (fraction.size() < m_minDecimals)
        fraction.append(QString(m_minDecimals - fraction.size(), QLatin1Char('0')));
    // Drops only the zeros beyond the required decimals: with "0.0#", 1.50 becomes "1.5" and 1.00
    // stays "1.0".
    while (fraction.size() > m_minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    qsizetype leadingZeros = 0;
    while (leadingZeros < whole.size() && whole.at(leadingZeros) == QLatin1Char('0'))
        ++leadingZeros;
    // Strips the value's own zeros so that the pattern alone decides how many are shown: the text
    // "007" gives "7" with "#0".
    whole.remove(0, leadingZeros);

    const auto isZeroDigit = [](QChar c) { return c == QLatin1Char('0'); };
    // Tested after the rounding, so a value that rounds to zero, or a -0.0, loses its sign. Empty
    // parts count as zero.
    const bool isZero = std::all_of(whole.cbegin(), whole.cend(), isZeroDigit) &&
                        std::all_of(fraction.cbegin(), fraction.cend(), isZeroDigit);

    if (whole.size() < m_minWholeDigits)
        whole.prepend(QString(m_minWholeDigits - whole.size(), QLatin1Char('0')));
    if (whole.isEmpty() && fraction.isEmpty())
        whole = QStringLiteral("0"); // a pattern of optional digits only still shows zero

    QString text;
    if (negative && !isZero)
        text.append(QLatin1Char('-'));
    if (m_grouped) {
        for (qsizetype i = 0; i < whole.size(); ++i) {
            // A space goes before a digit when the digits from it to the end are a multiple of
            // three: "12345678" gets one at positions 2 and 5. The test for i > 0 keeps "123" from
            // starting with a space.
            if (i > 0 && (whole.size() - i) % 3 == 0)
                text.append(QLatin1Char(' '));
            text.append(whole.at(i));
        }
    } else {
        text.append(whole);
    }
    if (!fraction.isEmpty()) {
        text.append(QLatin1Char('.'));
        text.append(fraction);
    }
    return text;
}

// Reads the pattern anew on each call and throws Error if it is invalid; for many values with one
// pattern, keep a DisplayPattern.
QString formatDisplay(const QVariant& value, const QString& pattern) {
    return DisplayPattern(pattern).format(value);
}

} // namespace fl

/*
 * Formats numbers without regard to the C locale. formatGeneral() settles the special values,
 * takes 15 rounded digits and a decimal exponent from to_chars, strips trailing zeros and then
 * places sign, separator and padding itself, in one of three layouts chosen by the exponent.
 */
#include "core/numbertext.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace fl {

namespace {

constexpr int significantDigits = 15;

} // namespace

QString formatGeneral(double value, QChar decimalSeparator) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    // Scientific form with 14 decimals rounds the exact binary value to 15
    // significant digits; the exponent it prints is that of the rounded value,
    // so 9.999999999999999E14 becomes 1E15 and leaves the fixed range, as it
    // should. to_chars, unlike printf, ignores the C locale's decimal point.
    char buffer[40];
    // The longest result has 21 characters, as in 1.79769313486232e+308, so it fits, and the byte
    // held back leaves room for the terminator that strchr and atoi rely on. The sign is left out
    // here and added later.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                       std::chars_format::scientific, significantDigits - 1);
    *written.ptr = '\0';
    const char* exponentMark = std::strchr(buffer, 'e');
    const int exponent = std::atoi(exponentMark + 1);

    QString digits;
    digits.reserve(significantDigits);
    for (const char* p = buffer; p != exponentMark; ++p) {
        if (*p != '.')
            digits.append(QLatin1Char(*p));
    }
    // 100 arrives as 1.00000000000000e+02 and leaves the single digit "1"; the exponent restores
    // the zeros below.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString text;
    if (value < 0)
        text.append(QLatin1Char('-'));

    // Exponents from -5 to 14 stay in fixed notation, so 0.00001 is still written out while
    // 0.000001 becomes 1E-6.
    if (exponent >= 15 || exponent < -5) {
        text.append(digits.at(0));
        if (digits.size() > 1) {
            text.append(decimalSeparator);
            text.append(QStringView(digits).mid(1));
        }
        text.append(QLatin1Char('E'));
        text.append(QString::number(exponent));
    } else if (exponent < 0) {
        text.append(QLatin1Char('0'));
        text.append(decimalSeparator);
        // 0.00123 has the exponent -3 and the digits "123", so two zeros go between the separator
        // and the digits.
        text.append(QString(-exponent - 1, QLatin1Char('0')));
        text.append(digits);
    } else {
        // 1234.5 has the exponent 3, so four of its digits "12345" come before the separator. 100
        // has three whole digits but only "1" left, so two zeros are added and no separator.
        const qsizetype wholeDigits = exponent + 1;
        if (digits.size() <= wholeDigits) {
            text.append(digits);
            text.append(QString(wholeDigits - digits.size(), QLatin1Char('0')));
        } else {
            text.append(QStringView(digits).left(wholeDigits));
            text.append(decimalSeparator);
            text.append(QStringView(digits).mid(wholeDigits));
        }
    }
    return text;
}

QString formatWhole(qlonglong value) {
    return QString::number(value);
}

QString formatWhole(qulonglong value) {
    return QString::number(value);
}

// Keeps only the first character if the locale's decimal point is longer.
QChar localeDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(QLatin1Char('.')) : point.front();
}

} // namespace fl

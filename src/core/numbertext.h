#pragma once

#include <QChar>
#include <QString>

namespace fl {

/// The plain text form of a floating-point value, as written into exported
/// files: the shortest general form with up to 15 significant digits.
///
/// - The value is first rounded to 15 significant digits (the binary value,
///   correctly rounded, exact ties to the even digit); trailing zeros of the
///   fraction are dropped.
/// - Fixed notation when the rounded value lies in 1E-5 ≤ |x| < 1E15
///   ("0.1", "100", "0.00001", "999999999999999"), otherwise the exponent
///   form: mantissa without trailing zeros, "E", the exponent without "+" and
///   without leading zeros ("1E15", "1.5E-7", "-2.25E16").
/// - No digit grouping; decimalSeparator between the whole and the fraction
///   (the locale's separator, "," or ".").
/// - Zero of either sign gives "0".
/// - Not-a-number gives "NAN", the infinities "INF" and "-INF".
QString formatGeneral(double value, QChar decimalSeparator = QLatin1Char('.'));

/// A whole number in decimal with a leading "-" when negative, without
/// grouping ("-42").
QString formatWhole(qlonglong value);
QString formatWhole(qulonglong value);

/// The decimal separator of the default locale, as one character ('.' when
/// the locale gives none). Writing and reading a file use this one answer, so
/// that what a run writes, a run in the same locale reads back.
QChar localeDecimalSeparator();

} // namespace fl

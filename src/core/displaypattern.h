#pragma once

#include <QString>
#include <QVariant>

namespace fl {

/// A number display pattern of the grids and frames, such as "# ### ##0.0"
/// (digits grouped in threes with a space, one decimal), "# ### ##0", "#0.00",
/// "##0.0", "###0" or "##0.00".
///
/// The pattern is read as: a whole part of "#" (optional digit), "0" (required
/// digit) and " " (grouping), then optionally "." and a fraction of "0"
/// (required decimal) followed by "#" (optional decimal).
///
/// - A space anywhere in the whole part groups all whole digits in threes with
///   a space, however many there are (12345678.9 gives "12 345 678.9"); a
///   pattern without a space never groups.
/// - At least as many whole digits as the pattern has "0"s ("#0.00" shows 0.5
///   as "0.50"; a pattern without a "0" before "." shows it as ".50").
/// - Rounded to the number of decimals the pattern allows, halves away from
///   zero, on the exact decimal value the number holds: 2.25 is exact and gives
///   "2.3"; the double nearest 0.15 lies just below it and gives "0.1".
/// - Optional decimals ("#" after "0") are shown only when not zero.
/// - A negative value gets a leading "-", unless it rounds to zero: -0.04
///   with one decimal gives "0.0", not "-0.0".
/// - A null or invalid value gives the empty text. Not-a-number gives "NAN",
///   the infinities "INF" and "-INF".
class DisplayPattern {
public:
    /// Throws Error for a pattern that does not follow the rules above.
    explicit DisplayPattern(const QString& pattern);

    /// Formats a number of any type: integer types exactly, floating-point
    /// types by their exact binary value, a text that is a plain decimal
    /// number ("-12.345") by its digits. Any other value is shown as its text.
    QString format(const QVariant& value) const;

    const QString& pattern() const { return m_pattern; }

private:
    QString formatDigits(bool negative, QString whole, QString fraction) const;

    QString m_pattern;
    bool m_grouped = false;
    int m_minWholeDigits = 0;
    int m_minDecimals = 0;
    int m_maxDecimals = 0;
};

/// DisplayPattern(pattern).format(value).
QString formatDisplay(const QVariant& value, const QString& pattern);

} // namespace fl

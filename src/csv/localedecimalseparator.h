#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace fl {

/// The decimal separator of the default locale, as one character ('.' when
/// the locale gives none). Writing and reading a file use this one answer, so
/// that what a run writes, a run in the same locale reads back.
inline QChar localeDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(QLatin1Char('.')) : point.front();
}

} // namespace fl

/*
 * Rounds a stored gross margin to a whole number, or refuses it with an error whose text names the
 * row and the value.
 */
#include "engine/inputvalueerror.h"

#include "core/progress.h"
#include "engine/calculationtexts.h"

#include <QLocale>

#include <cmath>

namespace fl {

QString storedNumberText(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // The shortest digits that read back as the same double: 0.1 stays "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

qint64 wholeRandGrossMargin(double grossMarginHa, qint64 agroEconId, qint64 enterpriseId) {
    // An empty result means the value has no whole number to give, and leads to the throw.
    if (const std::optional<qint64> whole = roundedWhole(grossMarginHa))
        return *whole;
    throw InputValueError(calculationtexts::grossMarginNotWhole(QString::number(agroEconId),
                                                                QString::number(enterpriseId),
                                                                storedNumberText(grossMarginHa)));
}

} // namespace fl

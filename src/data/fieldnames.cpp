/*
 * Splits a field list at semicolons, keeping order and duplicates: "B; ;A;B" gives B, A, B.
 */
#include "data/fieldnames.h"

namespace fl {

QStringList splitFieldNames(const QString& names) {
    QStringList parts;
    for (const QString& part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    return parts;
}

} // namespace fl

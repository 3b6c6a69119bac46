/*
 * Maps font family names to replacement lists and registers those lists with QFont, which consults
 * them when a requested family is not installed.
 */
#include "sharedwindows/fontsubstitutes.h"

#include <QFont>

namespace fl {

QStringList fontSubstitutesOf(const QString& family) {
    // The whole name must match, in either case: "ARIAL" gets this list, "Arial Narrow" gets an
    // empty one.
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    if (family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    if (family.compare(QLatin1String("Calibri"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Carlito"), QStringLiteral("Liberation Sans")};
    return {};
}

void installFontSubstitutes() {
    for (const QString& family :
         {QStringLiteral("Tahoma"), QStringLiteral("Arial"), QStringLiteral("Calibri")})
        QFont::insertSubstitutions(family, fontSubstitutesOf(family));
}

} // namespace fl

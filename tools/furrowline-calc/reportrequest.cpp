/*
 * Fills a report request one option at a time; each call touches only its own option's field, so
 * the order of different options does not matter.
 */
#include "furrowline-calc/reportexport.h"

#include "furrowline-calc/calctexts.h"
#include "furrowline-calc/exportsteps.h"

namespace fl {

const QStringList& ReportRequest::options() {
    static const QStringList names = {QStringLiteral("report"), QStringLiteral("scenarios"),
                                      QStringLiteral("field"), QStringLiteral("area-type"),
                                      QStringLiteral("title")};
    return names;
}

// True means only that the option is known, even when its value is bad, so a caller has to look at
// problem too.
bool ReportRequest::take(const QString& option, const QString& value, QString& problem) {
    if (option == QLatin1String("--report")) {
        file = value;
        if (file.isEmpty())
            problem = calctexts::noFileGiven;
    } else if (option == QLatin1String("--scenarios")) {
        // A repeated --scenarios replaces the earlier list instead of adding to it.
        scenarioIds.clear();
        // "3, 7" gives 3 and 7, while an empty value splits into one empty part, which is no
        // number and sets problem.
        for (const QString& id : value.split(QLatin1Char(','))) {
            const auto number =
                wholeNumberValue(QStringLiteral("--scenarios"), id.trimmed(), problem);
            if (!number)
                return true;
            scenarioIds.append(*number);
        }
    } else if (option == QLatin1String("--field")) {
        resultColumn = resultColumnValue(value, problem);
    } else if (option == QLatin1String("--area-type")) {
        // A bad number leaves the area type as it was.
        if (const auto number = wholeNumberValue(QStringLiteral("--area-type"), value, problem))
            areaTypeId = *number;
    } else if (option == QLatin1String("--title")) {
        title = value;
    } else {
        return false;
    }
    return true;
}

} // namespace fl

/*
 * Builds the detailed table's columns in display order: the area name, the twelve months, then the
 * result values.
 */
#include "results/detailcolumns.h"

#include "data/resultcolumns.h"
#include "results/resultstexts.h"

namespace fl {

GridColumn resultsColumn(const QString& field, const QString& title, int width,
                         const QString& pattern) {
    GridColumn c;
    c.fieldName = field;
    c.title = title;
    c.width = width;
    c.displayPattern = pattern;
    return c;
}

QList<GridColumn> detailColumns() {
    QList<GridColumn> columns{resultsColumn(QStringLiteral("AreaName"), resultstexts::area, 300)};
    for (const char* month :
         {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        columns.append(resultsColumn(QLatin1String(month), {}, 0, oneDecimalPattern));
    // Each result value brings its own title and number format, so one added to
    // resultValueColumns() gets its column here without a change to this loop.
    for (const ResultColumn& value : resultValueColumns())
        columns.append(resultsColumn(value.name, value.titleText(), 64, value.displayFormat));
    return columns;
}

} // namespace fl

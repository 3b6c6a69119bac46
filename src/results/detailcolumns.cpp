#include "results/detailcolumns.h"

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
    columns.append(resultsColumn(QStringLiteral("Annual"), {}, 64, noDecimalsPattern));
    columns.append(resultsColumn(QStringLiteral("UnitDem_m3ha"), resultstexts::unitDemand, 64,
                                 noDecimalsPattern));
    columns.append(resultsColumn(QStringLiteral("GrossMargin_Rk"), resultstexts::grossMarginRk, 64,
                                 noDecimalsPattern));
    columns.append(resultsColumn(QStringLiteral("GrossMargin_dm3"), resultstexts::grossMarginDm3,
                                 64, noDecimalsPattern));
    return columns;
}

} // namespace fl

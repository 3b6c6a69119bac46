#include "engine/nonfiniteresult.h"

#include "data/schema.h"
#include "engine/calculationtexts.h"

#include <QStringList>

#include <cmath>
#include <utility>

namespace fl {

namespace {

QString placeText(NonFiniteResult::Place place, qint32 id) {
    return place == NonFiniteResult::Place::Zone ? calculationtexts::zonePlace(id)
                                                 : calculationtexts::areaPlace(id);
}

template <typename Row>
void requireFiniteMonths(NonFiniteResult::Place place, qint32 id, const Row& row) {
    const QStringList& months = monthNames();
    for (std::size_t i = 0; i < row.months.size(); ++i)
        if (!std::isfinite(row.months[i]))
            throw NonFiniteResult(place, id, months[qsizetype(i)], row.months[i]);
}

void requireFiniteValue(NonFiniteResult::Place place, qint32 id, const char* column, double value) {
    if (!std::isfinite(value))
        throw NonFiniteResult(place, id, QLatin1String(column), value);
}

} // namespace

NonFiniteResult::NonFiniteResult(Place place, qint32 id, QString column, double value)
    : Error(calculationtexts::nonFiniteResult(column, placeText(place, id), nonFiniteText(value)))
    , m_place(place)
    , m_id(id)
    , m_column(std::move(column))
    , m_value(value) {}

QString nonFiniteText(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
}

void requireFinite(const ZoneResultRow& row) {
    const auto zone = NonFiniteResult::Place::Zone;
    requireFiniteMonths(zone, row.zoneId, row);
    requireFiniteValue(zone, row.zoneId, "Annual", row.annual);
    requireFiniteValue(zone, row.zoneId, "GrossMargin_Rk", row.grossMarginRk);
    requireFiniteValue(zone, row.zoneId, "GrossMargin_dm3", row.grossMarginDm3);
}

void requireFinite(const AreaResultRow& row) {
    const auto area = NonFiniteResult::Place::Area;
    requireFiniteMonths(area, row.areaId, row);
    requireFiniteValue(area, row.areaId, "Annual", row.annual);
    requireFiniteValue(area, row.areaId, "UnitDem_m3ha", row.unitDemM3Ha);
    requireFiniteValue(area, row.areaId, "GrossMargin_Rk", row.grossMarginRk);
    requireFiniteValue(area, row.areaId, "GrossMargin_dm3", row.grossMarginDm3);
}

} // namespace fl

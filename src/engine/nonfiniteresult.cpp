/*
 * Stops a calculated row at its first infinite or NaN number by throwing an error that names the
 * place, the column and the value. Both requireFinite overloads go through the month values and
 * then the remaining results, using the same two helpers.
 */
#include "engine/nonfiniteresult.h"

#include "data/resultcolumns.h"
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

// Works for zone and area rows alike, since both have a months array; position i there must match
// position i of monthNames().
template <typename Row>
void requireFiniteMonths(NonFiniteResult::Place place, qint32 id, const Row& row) {
    const QStringList& months = monthNames();
    for (std::size_t i = 0; i < row.months.size(); ++i)
        if (!std::isfinite(row.months[i]))
            throw NonFiniteResult(place, id, months[qsizetype(i)], row.months[i]);
}

void requireFiniteValue(NonFiniteResult::Place place, qint32 id, ResultValue column, double value) {
    if (!std::isfinite(value))
        throw NonFiniteResult(place, id, resultValueColumn(column).name, value);
}

} // namespace

// The Error base is built before the members, so column is still intact for the message when it is
// moved into m_column.
NonFiniteResult::NonFiniteResult(Place place, qint32 id, QString column, double value)
    : Error(calculationtexts::nonFiniteResult(column, placeText(place, id), nonFiniteText(value)))
    , m_place(place)
    , m_id(id)
    , m_column(std::move(column))
    , m_value(value) {}

// NaN is tested first because it fails value > 0 and would otherwise come out as "-inf". A finite
// value is not recognised here, so callers must have ruled it out.
QString nonFiniteText(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
}

void requireFinite(const ZoneResultRow& row) {
    const auto zone = NonFiniteResult::Place::Zone;
    requireFiniteMonths(zone, row.zoneId, row);
    requireFiniteValue(zone, row.zoneId, ResultValue::annual, row.annual);
    requireFiniteValue(zone, row.zoneId, ResultValue::grossMarginRk, row.grossMarginRk);
    requireFiniteValue(zone, row.zoneId, ResultValue::grossMarginDm3, row.grossMarginDm3);
}

// The columns come from resultValueColumns(), so a column added to that list is checked here too,
// whereas the zone overload names its three values itself.
void requireFinite(const AreaResultRow& row) {
    const auto area = NonFiniteResult::Place::Area;
    requireFiniteMonths(area, row.areaId, row);
    for (const ResultColumn& value : resultValueColumns())
        requireFiniteValue(area, row.areaId, value.value, valueOf(row, value.value));
}

} // namespace fl

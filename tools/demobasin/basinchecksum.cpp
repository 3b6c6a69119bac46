/*
 * Writes a basin out as one long text, a line for each table row and map ring, and folds the bytes
 * of that text into a 64-bit number. basinText() walks the containers in a fixed order, turns
 * fields into strings through the overloads of n() and months(), and lets Lines gather the rows.
 * basinChecksum() hashes the result. The order of tables, rows and columns is part of the text, so
 * reordering any of them changes the checksum even when the values stay the same.
 */
#include "demobasin/basinchecksum.h"

#include <QStringList>

namespace fl {

namespace {

class Lines {
public:
    // A bar goes before each field, so row("ZoneAreas", {"7", "3"}) appends "ZoneAreas|7|3" and a
    // newline.
    void row(const char* table, const QStringList& fields) {
        m_text += table;
        for (const QString& field : fields) {
            m_text += '|';
            m_text += field.toUtf8();
        }
        m_text += '\n';
    }
    // The explicit move is needed because a returned member would otherwise be copied. It empties
    // the collector, so call this last.
    QByteArray take() { return std::move(m_text); }

private:
    QByteArray m_text;
};

QString n(int value) {
    return QString::number(value);
}
// Seventeen significant digits are enough to tell any two different doubles apart; 0.1 becomes
// 0.10000000000000001.
QString n(double value) {
    return QString::number(value, 'g', 17);
}
QString n(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
// An invalid time becomes an empty field. Milliseconds are kept, but only the clock reading is
// written, without a time zone.
QString n(const QDateTime& value) {
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QString();
}

// The element type picks the overload of n(), so whole and fractional months each get their own
// format.
template <typename T, size_t N>
QStringList months(const std::array<T, N>& values) {
    QStringList fields;
    for (const T& value : values)
        fields << n(value);
    return fields;
}

// The index comes first, then x and y in turn: two points at index 4 give 4|x0|y0|x1|y1 after the
// kind.
void ring(Lines& lines, const char* kind, size_t index, const GeoRing& points) {
    QStringList fields{n(int(index))};
    for (const GeoPoint& p : points)
        fields << n(p.x) << n(p.y);
    lines.row(kind, fields);
}

} // namespace

QByteArray basinText(const Basin& b) {
    Lines lines;
    for (const auto& r : b.zones)
        lines.row("Zones", {n(r.zoneId), r.zoneName, r.country, r.description, n(r.agroEconId),
                            n(r.screenedArea), n(r.rsArea), n(r.demand)});
    // The first list is spelled out as QStringList because a bare braced list cannot be an operand
    // of +.
    for (const auto& r : b.evaporation)
        lines.row("MEvaporation",
                  QStringList{n(r.zoneId)} + months(r.months) + QStringList{n(r.annual)});
    for (const auto& r : b.precipitation)
        lines.row("MPrecipitation",
                  QStringList{n(r.zoneId)} + months(r.months) + QStringList{n(r.annual)});
    for (const auto& r : b.regions)
        lines.row("AgroEconGroups", {n(r.agroEconId), r.description});
    for (const auto& r : b.crops)
        lines.row("CropTypes", {n(r.cropId), r.cropName, n(r.cropEnterprise)});
    for (const auto& r : b.enterprises)
        lines.row("CropEnterprises", {n(r.enterpriseId), r.description});
    for (const auto& r : b.cropFactors)
        lines.row("CropFactors", QStringList{n(r.agroEconId), n(r.cropId)} + months(r.months) +
                                     QStringList{n(r.lfPerc), n(r.pia)});
    for (const auto& r : b.cropMixes)
        lines.row("CropMixes", {n(r.agroEconId), n(r.cropId), n(r.cropPercentage), r.comment});
    for (const auto& r : b.cropEconomics)
        lines.row("CropEconomics", {n(r.agroEconId), n(r.cropEnterpriseId), n(r.grossMarginHa)});
    for (const auto& r : b.methods)
        lines.row("IrrigationMethods", {n(r.methodId), r.methodName, n(r.efficiency)});
    for (const auto& r : b.methodMixes)
        lines.row("MethodMixes", {n(r.agroEconId), n(r.methodId), n(r.methodPercentage)});
    for (const auto& r : b.areaTypes)
        lines.row("AreaTypes", {n(r.areaTypeId), r.areaType});
    for (const auto& r : b.areas)
        lines.row("Areas", {n(r.areaId), n(r.areaTypeId), r.areaName, n(r.showResults)});
    for (const auto& r : b.zoneAreas)
        lines.row("ZoneAreas", {n(r.areaId), n(r.zoneId)});
    for (const auto& r : b.resultTypes)
        lines.row("ResultTypes", {n(r.resultTypeId), r.resultType, r.fieldName});
    for (const auto& r : b.mapZones)
        lines.row("Map_HVZones", {r.hvZone, n(r.zoneId)});
    for (const auto& r : b.mapRegions)
        lines.row("Map_HVAgroEconRegions", {r.agroZone, n(r.agroEconId)});
    for (const auto& r : b.scenarios)
        lines.row("Scenarios", {n(r.scenarioId), n(r.parentId), r.scenarioName, r.description,
                                n(r.hasChildren), n(r.lastChanged), n(r.lastCalculated),
                                n(r.isCalculated), n(r.calcResults), n(r.showResults)});
    for (const auto& r : b.cropChanges)
        lines.row("ScenarioCropChanges", {n(r.scenarioId), n(r.agroEconId), n(r.replaceEnterprise),
                                          n(r.replacePercentage), n(r.mixId)});
    for (const auto& r : b.methodChanges)
        lines.row("ScenarioMethodChanges", {n(r.scenarioId), n(r.agroEconId), n(r.oldMethodId),
                                            n(r.replacePercentage), n(r.newMethodId)});
    for (const auto& r : b.altMixes)
        lines.row("AltCropMixes", {n(r.mixId), r.description, n(r.mixOk), r.comment});
    for (const auto& r : b.altMixDetails)
        lines.row("AltCropMixDetails", {n(r.mixId), n(r.cropId), n(r.cropPercentage), r.comment});
    for (size_t i = 0; i < b.geometry.zones.size(); ++i)
        ring(lines, "ZoneShape", i, b.geometry.zones[i]);
    // All parts of one region carry the same index, so only their order tells them apart.
    for (size_t i = 0; i < b.geometry.regions.size(); ++i)
        for (const GeoRing& part : b.geometry.regions[i])
            ring(lines, "RegionShape", i, part);
    return lines.take();
}

quint64 basinChecksum(const Basin& basin) {
    quint64 hash = 0xCBF29CE484222325ull;
    for (const char c : basinText(basin)) {
        // The cast matters where char is signed: byte 0xC3 would otherwise be sign-extended and
        // flip the upper 56 bits too. The multiplication that follows wraps modulo 2^64, as
        // unsigned arithmetic does.
        hash ^= quint8(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

} // namespace fl

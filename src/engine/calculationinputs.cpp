/*
 * Reads a run's database rows into vectors and hash lookups, so that the calculation can work from
 * memory. Each loader opens a row reader on a statement, resolves its columns by name, then walks
 * the rows once, skipping those whose key is null where a lookup needs one. Lookups that stand for
 * a single row keep the first, the others append in row order. Zones have to be loaded before
 * areas, because an area refers to its zones by their position among the calculated ones.
 */
#include "engine/calculationinputs.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/numbercursor.h"
#include "data/queryview.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "data/sqltexts.h"
#include "data/sqltokenizer.h"
#include "data/statement.h"
#include "engine/calculationtexts.h"
#include "engine/inputvalueerror.h"

#include <QHash>

namespace fl {

namespace {

/// Reads the rows of one statement of numbers front to back, columns by name.
class RowReader {
public:
    // The cursor is opened from the statement in the initialiser list, so the query is under way
    // once the reader exists; next() has to be called before the first row is read.
    explicit RowReader(Connection& connection, const QString& sql)
        : m_statement(connection, sql)
        , m_rows(m_statement.openNumberCursor()) {}

    bool next() { return m_rows.next(); }

    /// The column's position; -1 if the statement has none of that name.
    int findColumn(const QString& name) const {
        const QList<ColumnInfo>& columns = m_rows.columns();
        for (int c = 0; c < columns.size(); ++c)
            if (columns.at(c).name.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }

    // Throws for a missing column, so callers that resolve their positions before the loop never
    // read with -1.
    int column(const QString& name) const {
        const int c = findColumn(name);
        if (c < 0)
            throw Error(calculationtexts::fieldNotFound(name));
        return c;
    }

    // Key columns are tested with this before they are read, because a null reads as 0 and would
    // otherwise be filed under the ID 0.
    bool isNull(int column) const { return m_rows.isNull(column); }
    int whole32(int column) const { return m_rows.toInt(column); }
    qint64 whole(int column) const { return m_rows.toInt64(column); }
    double number(int column) const { return m_rows.toDouble(column); }

private:
    // Must stay declared before m_rows: members are initialised in declaration order and destroyed
    // in reverse, so the statement exists before its cursor and outlives it.
    Statement m_statement;
    NumberCursor m_rows;
};

// Positions of the twelve month columns, January at index 0, looked up once per query. A missing
// month throws.
std::array<int, 12> monthColumns(const RowReader& reader) {
    std::array<int, 12> columns{};
    for (int i = 0; i < 12; ++i)
        columns[std::size_t(i)] = reader.column(monthNames().at(i));
    return columns;
}

/// Month values of a zone's climate row, ZoneID → the first row.
QHash<qint64, std::array<double, 12>> loadClimate(Connection& connection, const QString& perZone) {
    QHash<qint64, std::array<double, 12>> rows;
    RowReader reader(connection, withoutWhereClause(perZone));
    const int zone = reader.column(QStringLiteral("ZoneID"));
    const std::array<int, 12> months = monthColumns(reader);
    while (reader.next()) {
        if (reader.isNull(zone))
            continue;
        const qint64 id = reader.whole(zone);
        // Later rows of a zone are passed over before their months are read, so the first row
        // wins.
        if (rows.contains(id))
            continue;
        std::array<double, 12> values{};
        for (std::size_t i = 0; i < 12; ++i)
            values[i] = reader.number(months[i]);
        rows.insert(id, values);
    }
    return rows;
}

void loadCropMixes(Connection& connection, CalculationInputs& inputs) {
    // Gross margin of (region, enterprise): qryCropEcon_A_E's first row.
    // Kept as stored: only a margin that a crop-mix row takes is rounded.
    CalculationInputs::Lookup<double> grossMargins;
    {
        RowReader reader(connection, withoutWhereClause(sql::qryCropEcon_A_E));
        const int region = reader.column(QStringLiteral("AgroEconID"));
        const int enterprise = reader.column(QStringLiteral("EnterpriseID"));
        const int margin = reader.column(QStringLiteral("GrossMargin_ha"));
        while (reader.next()) {
            if (reader.isNull(region) || reader.isNull(enterprise))
                continue;
            // try_emplace leaves an existing entry alone, so the first margin of a region and
            // enterprise stays. The arguments are still evaluated, which means that the margin of
            // a duplicate row is read too.
            grossMargins.try_emplace({reader.whole(region), reader.whole(enterprise)},
                                     reader.number(margin));
        }
    }

    RowReader reader(connection, sql::qryCropMixes);
    const int region = reader.column(QStringLiteral("AgroEconID"));
    const int crop = reader.column(QStringLiteral("CropID"));
    const int percentage = reader.column(QStringLiteral("CropPercentage"));
    const int enterprise = reader.column(QStringLiteral("EnterpriseID"));
    while (reader.next()) {
        CropMixRow row;
        row.agroEconId = reader.whole(region);
        row.cropId = reader.whole(crop);
        row.cropPercentage = reader.number(percentage);
        row.enterpriseId = reader.whole(enterprise);
        const auto margin = grossMargins.find({row.agroEconId, row.enterpriseId});
        // A mix row whose enterprise has no margin in its region is kept with margin 0 rather than
        // dropped. Region and enterprise go along with the margin to the rounding function.
        row.grossMarginHa =
            margin == grossMargins.end()
                ? 0
                : wholeRandGrossMargin(margin->second, row.agroEconId, row.enterpriseId);
        inputs.presentCropMixes.push_back(row);

        // D sums qryC2R_A_E: the same rows, restricted to one region and
        // enterprise, in the same order.
        if (!reader.isNull(region)) {
            // A new pair starts at 0 and an existing one keeps its sum, so rows of 30 and 20 for
            // the same region and enterprise give 50. A row without a region still stands in
            // presentCropMixes but adds to no share.
            auto [share, fresh] =
                inputs.presentEnterpriseShare.try_emplace({row.agroEconId, row.enterpriseId}, 0.0);
            share->second = share->second + row.cropPercentage;
        }
    }
}

void loadCropChanges(Connection& connection, CalculationInputs& inputs) {
    {
        RowReader reader(connection, withoutWhereClause(sql::qrySCropC_SID));
        const int scenario = reader.column(QStringLiteral("ScenarioID"));
        const int region = reader.column(QStringLiteral("AgroEconID"));
        const int enterprise = reader.column(QStringLiteral("ReplaceEnterprise"));
        const int percentage = reader.column(QStringLiteral("ReplacePercentage"));
        while (reader.next()) {
            if (reader.isNull(scenario))
                continue;
            // Only the scenario is a key here, so a change with a null region or enterprise is
            // kept, with 0 in that field.
            CalculationInputs::CropChange change;
            change.agroEconId = qint32(reader.whole(region));
            change.replaceEnterprise = qint32(reader.whole(enterprise));
            change.replacePercentage = qint32(reader.whole(percentage));
            // The key holds the scenario alone and leaves its other two parts at 0; a reader of
            // this lookup has to build its key the same way.
            inputs.cropChanges[{reader.whole(scenario)}].push_back(change);
        }
    }
    {
        RowReader reader(connection, withoutWhereClause(sql::qryRCM_S_A_E));
        const int scenario = reader.column(QStringLiteral("ScenarioID"));
        const int region = reader.column(QStringLiteral("AgroEconID"));
        const int enterprise = reader.column(QStringLiteral("ReplaceEnterprise"));
        const int crop = reader.column(QStringLiteral("CropID"));
        const int percentage = reader.column(QStringLiteral("CropPercentage"));
        while (reader.next()) {
            if (reader.isNull(scenario) || reader.isNull(region) || reader.isNull(enterprise))
                continue;
            // The crops are collected per change target, so several rows with the same three keys
            // form one list, in row order.
            inputs
                .changeMixCrops[{reader.whole(scenario), reader.whole(region),
                                 reader.whole(enterprise)}]
                .push_back({reader.whole(crop), reader.number(percentage)});
        }
    }
    {
        RowReader reader(connection, withoutWhereClause(sql::qryGM_C_A));
        const int crop = reader.column(QStringLiteral("CropID"));
        const int region = reader.column(QStringLiteral("AgroEconID"));
        const int enterprise = reader.column(QStringLiteral("CropEnterpriseID"));
        const int margin = reader.column(QStringLiteral("GrossMargin_ha"));
        while (reader.next()) {
            if (reader.isNull(crop) || reader.isNull(region))
                continue;
            // The key is crop first, then region, the reverse of the region-first keys used for
            // the margins and shares above. Swapping them would compile, since both are whole
            // numbers, and would silently find the wrong row.
            inputs.cropEconomics.try_emplace(
                {reader.whole(crop), reader.whole(region)},
                CalculationInputs::CropEconomics{reader.whole(enterprise), reader.number(margin)});
        }
    }
}

void loadMethods(Connection& connection, CalculationInputs& inputs) {
    {
        // Present-day mixes go into a plain vector without a null test, because no lookup is keyed
        // by them.
        RowReader reader(connection, sql::qryMethodMixes);
        const int region = reader.column(QStringLiteral("AgroEconID"));
        const int method = reader.column(QStringLiteral("MethodID"));
        const int percentage = reader.column(QStringLiteral("MethodPercentage"));
        const int efficiency = reader.column(QStringLiteral("Efficiency"));
        while (reader.next())
            inputs.presentMethodMixes.push_back(
                {qint32(reader.whole(region)), qint32(reader.whole(method)),
                 reader.number(percentage), qint16(reader.whole(efficiency))});
    }
    RowReader reader(connection, withoutWhereClause(sql::qrySMethodC_SID));
    const int scenario = reader.column(QStringLiteral("ScenarioID"));
    const int region = reader.column(QStringLiteral("AgroEconID"));
    const int oldMethod = reader.column(QStringLiteral("OldMethodID"));
    const int percentage = reader.column(QStringLiteral("ReplacePercentage"));
    const int newMethod = reader.column(QStringLiteral("NewMethodID"));
    const int efficiency = reader.column(QStringLiteral("NewEfficiency"));
    while (reader.next()) {
        if (reader.isNull(scenario))
            continue;
        // Changes are appended under their scenario alone, so one scenario can hold several for
        // the same region and method, and their row order is kept.
        inputs.methodChanges[{reader.whole(scenario)}].push_back(
            {qint32(reader.whole(region)), qint32(reader.whole(oldMethod)),
             qint32(reader.whole(percentage)), qint32(reader.whole(newMethod)),
             qint16(reader.whole(efficiency))});
    }
}

// Fills the zones and the crop factors. Both climate tables are read in full first, so that each
// zone can pick up its months by ID as its row passes.
void loadZones(Connection& connection, const QueryView& zones, CalculationInputs& inputs) {
    const QHash<qint64, std::array<double, 12>> evaporation =
        loadClimate(connection, sql::qryMEvap_Z);
    const QHash<qint64, std::array<double, 12>> rainfall =
        loadClimate(connection, sql::qryMPrecip_Z);

    // The zones of the module's query, read afresh as the other inputs are:
    // each value in its column's type, converted (and refused) by the same rules.
    {
        RowReader reader(connection, zones.sql());
        // findColumn is used here instead of column() so that any missing field gives the one
        // message about the zone query, not the general one about a field.
        const int zoneField = reader.findColumn(QStringLiteral("ZoneID"));
        const int regionField = reader.findColumn(QStringLiteral("AgroEconID"));
        const int areaField = reader.findColumn(QStringLiteral("ScreenedArea"));
        if (zoneField < 0 || regionField < 0 || areaField < 0)
            throw Error(calculationtexts::zoneQueryLacksColumns);
        while (reader.next()) {
            CalculationInputs::Zone zone;
            zone.zoneId = reader.whole32(zoneField);
            zone.agroEconId = reader.whole32(regionField);
            zone.screenedArea = reader.number(areaField);
            // A zone without a climate row keeps twelve zeros, for evaporation here and for
            // rainfall below, and is still added.
            if (const auto e = evaporation.find(zone.zoneId); e != evaporation.end())
                zone.evaporation = *e;
            std::array<double, 12> rain{};
            if (const auto p = rainfall.find(zone.zoneId); p != rainfall.end())
                rain = *p;
            // Only the effective rainfall is stored; the measured rain is not kept in the zone.
            for (std::size_t i = 0; i < 12; ++i)
                zone.effectiveRain[i] = effectiveRainfall(rain[i]);
            inputs.zones.push_back(zone);
        }
    }

    RowReader reader(connection, withoutWhereClause(sql::qryCropInfo_C_A));
    const int crop = reader.column(QStringLiteral("CropID"));
    const int region = reader.column(QStringLiteral("AgroEconID"));
    const std::array<int, 12> months = monthColumns(reader);
    while (reader.next()) {
        if (reader.isNull(crop) || reader.isNull(region))
            continue;
        const CalculationInputs::Key key{reader.whole(crop), reader.whole(region)};
        // Tested before the months are read, so a repeated crop and region costs no conversions
        // and the first row's factors stay.
        if (inputs.cropFactors.contains(key))
            continue;
        std::array<double, 12> factors{};
        for (std::size_t i = 0; i < 12; ++i)
            factors[i] = reader.number(months[i]);
        inputs.cropFactors.emplace(key, factors);
    }
}

// Turns each area's zone IDs into positions among the calculated zone rows, the indices with which
// the area aggregation reads its zone vector. Needs inputs.zones filled already. Areas of 5, 0 and
// 8 for three different zones give the first position 0, the second none and the third position 1.
void loadAreas(Connection& connection, const DataSet& areas, CalculationInputs& inputs) {
    // A zone's ZoneResults row: the first calculated row of that zone, in
    // qryZones order (a zone is calculated when its ScreenedArea is above 0).
    QHash<qint64, int> resultRow;
    int calculated = 0;
    for (const CalculationInputs::Zone& zone : inputs.zones) {
        // Written as a negated comparison so that a value that is not a number is skipped as well.
        // The test must agree with the one that decides which zones get a result row, or every
        // later position shifts.
        if (!(zone.screenedArea > 0))
            continue;
        if (!resultRow.contains(zone.zoneId))
            resultRow.insert(zone.zoneId, calculated);
        // Counts repeated zones too, since each calculated row takes up a position even when its
        // zone is already in the hash.
        ++calculated;
    }

    QHash<qint64, std::vector<int>> areaZones;
    {
        RowReader reader(connection, withoutWhereClause(sql::qryAreaZones_A));
        const int area = reader.column(QStringLiteral("AreaID"));
        const int zone = reader.column(QStringLiteral("ZoneID"));
        while (reader.next()) {
            if (reader.isNull(area))
                continue;
            std::vector<int>& rows = areaZones[reader.whole(area)];
            // A zone ID that has no calculated row adds nothing, so the positions stored here all
            // refer to existing rows.
            if (const auto found = resultRow.find(reader.whole(zone)); found != resultRow.end())
                rows.push_back(*found);
        }
    }

    const int areaField = areas.fieldIndex(QStringLiteral("AreaID"));
    if (areaField < 0)
        throw Error(calculationtexts::areasLackAreaId);
    const int count = areas.recordCount();
    inputs.areas.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row) {
        CalculationInputs::Area area;
        area.areaId = FieldValue(areas.valueAt(row, areaField), FieldType::Integer).toInt();
        // value() returns an empty list for an area without zones. The area is still added, which
        // keeps inputs.areas in step with the table row by row.
        area.zoneResults = areaZones.value(area.areaId);
        inputs.areas.push_back(std::move(area));
    }
}

} // namespace

std::size_t CalculationInputs::KeyHash::operator()(const Key& key) const noexcept {
    // splitmix64's finaliser over the three keys.
    auto mix = [](quint64 x) {
        x += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    };
    // The keys are mixed one inside the other, c first and a last, so their order counts: (1, 2)
    // and (2, 1) are not bound to collide as they would under a plain XOR of the three.
    return std::size_t(mix(quint64(key.a) ^ mix(quint64(key.b) ^ mix(quint64(key.c)))));
}

CalculationInputs CalculationInputs::load(Connection& connection, const DataSet& areas,
                                          const QueryView& zones) {
    CalculationInputs inputs;
    loadCropMixes(connection, inputs);
    loadCropChanges(connection, inputs);
    loadMethods(connection, inputs);
    // Must come before loadAreas, which numbers the calculated zones from inputs.zones; with no
    // zones loaded, every area would end up with an empty list.
    loadZones(connection, zones, inputs);
    loadAreas(connection, areas, inputs);
    return inputs;
}

double effectiveRainfall(double rainfall) {
    // Both formulas give 150 at 250 mm, so the curve has no jump there, and 300 mm gives 155. The
    // formula below would peak at 312.5 mm and then fall, which this branch prevents.
    if (rainfall > 250)
        return 0.1 * rainfall + 125;
    // For 100 mm this is 100 × (125 − 20) / 125 = 84.
    return rainfall * (125 - 0.2 * rainfall) / 125;
}

} // namespace fl

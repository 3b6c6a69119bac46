/*
 * Tests a loaded basin's tables on their own and against each other, and adds what it finds to a
 * BasinProblems; the basin itself is only read. run() calls the checks one after another, and none
 * uses another's result, so their order decides only the order in which problems are added. A
 * check looks up its tables and columns by name, then goes through the rows by column index. Sets
 * of IDs from valuesOf answer whether a parent, a referenced key or a zone exists. A value marked
 * bad for its column is passed over by keys, parents and references rather than judged.
 */
#include "basin/basincheck.h"

#include "basin/basinproblems.h"
#include "basin/basintexts.h"
#include "basin/basinvalues.h"
#include "data/resultcolumns.h"

#include <QHash>

#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

namespace fl {

namespace {

/// Where a value of a table refers to another table's key.
struct Reference {
    const char* table;
    const char* column;
    const char* target;
    const char* targetColumn;
};

// One entry for each referring column, so a table with several references is listed several times.
// A CropTypes row with CropEnterprise 7, for example, needs a CropEnterprises row with
// EnterpriseID 7. The names are used for lookups as they stand and must match the table
// definitions. Scenarios' ParentID is not listed, because 0 is valid there without a row of its
// own; parents() checks it.
constexpr Reference references[] = {
    {"Zones", "AgroEconID", "AgroEconGroups", "AgroEconID"},
    {"MEvaporation", "ZoneID", "Zones", "ZoneID"},
    {"MPrecipitation", "ZoneID", "Zones", "ZoneID"},
    {"CropTypes", "CropEnterprise", "CropEnterprises", "EnterpriseID"},
    {"CropFactors", "AgroEconID", "AgroEconGroups", "AgroEconID"},
    {"CropFactors", "CropID", "CropTypes", "CropID"},
    {"CropMixes", "AgroEconID", "AgroEconGroups", "AgroEconID"},
    {"CropMixes", "CropID", "CropTypes", "CropID"},
    {"CropEconomics", "AgroEconID", "AgroEconGroups", "AgroEconID"},
    {"CropEconomics", "CropEnterpriseID", "CropEnterprises", "EnterpriseID"},
    {"MethodMixes", "AgroEconID", "AgroEconGroups", "AgroEconID"},
    {"MethodMixes", "MethodID", "IrrigationMethods", "MethodID"},
    {"Areas", "AreaTypeID", "AreaTypes", "AreaTypeID"},
    {"ZoneAreas", "AreaID", "Areas", "AreaID"},
    {"ZoneAreas", "ZoneID", "Zones", "ZoneID"},
    {"ScenarioCropChanges", "ScenarioID", "Scenarios", "ScenarioID"},
    {"ScenarioCropChanges", "AgroEconID", "AgroEconGroups", "AgroEconID"},
    {"ScenarioCropChanges", "ReplaceEnterprise", "CropEnterprises", "EnterpriseID"},
    {"ScenarioCropChanges", "MixID", "AltCropMixes", "MixID"},
    {"ScenarioMethodChanges", "ScenarioID", "Scenarios", "ScenarioID"},
    {"ScenarioMethodChanges", "AgroEconID", "AgroEconGroups", "AgroEconID"},
    {"ScenarioMethodChanges", "OldMethodID", "IrrigationMethods", "MethodID"},
    {"ScenarioMethodChanges", "NewMethodID", "IrrigationMethods", "MethodID"},
    {"AltCropMixDetails", "MixID", "AltCropMixes", "MixID"},
    {"AltCropMixDetails", "CropID", "CropTypes", "CropID"},
    {"Map_HVZones", "ZoneID", "Zones", "ZoneID"},
    {"Map_HVAgroEconRegions", "AgroEconID", "AgroEconGroups", "AgroEconID"},
};

/// Percent columns, with the table they are in.
constexpr std::pair<const char*, const char*> percentages[] = {
    {"CropMixes", "CropPercentage"},
    {"MethodMixes", "MethodPercentage"},
    {"AltCropMixDetails", "CropPercentage"},
    {"ScenarioCropChanges", "ReplacePercentage"},
    {"ScenarioMethodChanges", "ReplacePercentage"},
    {"IrrigationMethods", "Efficiency"},
    {"CropFactors", "LFPerc"},
};

/// The total a mix may miss 100 by, as the crop mix editor takes it.
constexpr double mixTolerance = 0.1;

/// The four result value columns, in ScenarioResults' order.
QStringList resultColumnNames() {
    QStringList names;
    for (const ResultColumn& column : resultValueColumns())
        names.append(column.name);
    return names;
}
// Built during static initialisation, before main runs, so resultValueColumns() must not depend on
// a dynamically initialised global of another source file: the order between source files is not
// fixed.
const QStringList resultColumns = resultColumnNames();

QString textOf(const QVariant& value) {
    // A null variant that has a number type can convert to "0", so null is tested first and
    // becomes an empty text.
    return value.isNull() ? QString() : value.toString();
}

} // namespace

BasinCheck::BasinCheck(const LoadedBasin& basin, BasinProblems& problems)
    : m_basin(basin)
    , m_problems(problems) {}

QSet<qint64> BasinCheck::valuesOf(const LoadedTable& table, const QString& column) {
    // Duplicates fall together in the set. The column must be one the table defines, as its index
    // is used without a test.
    QSet<qint64> values;
    const int index = table.column(column);
    for (const LoadedRow& row : table.rows)
        if (!row.values[index].isNull())
            values.insert(row.values[index].toLongLong());
    return values;
}

void BasinCheck::run() {
    keys();
    resultTypes();
    parents();
    references();
    ranges();
    mixTotals(QStringLiteral("CropMixes"), QStringLiteral("CropPercentage"));
    mixTotals(QStringLiteral("MethodMixes"), QStringLiteral("MethodPercentage"));
    duplicateRows(QStringLiteral("CropFactors"), QStringLiteral("AgroEconID"),
                  QStringLiteral("CropID"));
    duplicateRows(QStringLiteral("CropEconomics"), QStringLiteral("AgroEconID"),
                  QStringLiteral("CropEnterpriseID"));
    zones();
}

// Reports missing and repeated keys in tables whose primary key is a single column. Tables with a
// compound key or none are skipped, and so are tables that are not present.
void BasinCheck::keys() {
    for (const LoadedTable& table : m_basin.tables) {
        if (table.def->primaryKey.size() != 1 || !table.present)
            continue;
        const QString& keyName = table.def->primaryKey.first();
        const int key = table.column(keyName);
        std::unordered_map<qint64, qint64> firstLine;
        for (const LoadedRow& row : table.rows) {
            const QVariant& value = row.values[key];
            if (row.isBad(key))
                continue;
            if (value.isNull()) {
                m_problems.add({BasinProblemKind::Key, table.file, row.line, keyName,
                                basintexts::keyMissing(), std::nullopt});
                continue;
            }
            const auto [it, added] = firstLine.try_emplace(value.toLongLong(), row.line);
            if (!added)
                m_problems.add({BasinProblemKind::Key, table.file, row.line, keyName,
                                basintexts::keyDuplicate(it->second), value.toString()});
        }
    }
}

void BasinCheck::resultTypes() {
    const LoadedTable& table = m_basin.table(QStringLiteral("ResultTypes"));
    const int column = table.column(QStringLiteral("FieldName"));
    for (const LoadedRow& row : table.rows) {
        // A null name becomes an empty text, which is reported unless it is among the result
        // columns, just like a misspelt one. The comparison is case-sensitive.
        const QString name = textOf(row.values[column]);
        if (!row.isBad(column) && !resultColumns.contains(name))
            m_problems.add({BasinProblemKind::FieldName, table.file, row.line,
                            table.def->columns[column].name,
                            basintexts::fieldName(resultColumns.join(QStringLiteral(", "))), name});
    }
}

// Works in two passes: the first settles for each scenario with a parent whether its way up is
// Rooted or a Ring, the second goes through the rows and reports. With 1 under 2, 2 under 3 and 3
// under 2, the walk from 1 marks 1, 2 and 3 as Walking, meets 2 again and makes all three Ring, so
// all three rows are reported. With 4 under 0, the walk stops at 0 and 4 is Rooted.
void BasinCheck::parents() {
    const LoadedTable& table = m_basin.table(QStringLiteral("Scenarios"));
    const int idColumn = table.column(QStringLiteral("ScenarioID"));
    const int parentColumn = table.column(QStringLiteral("ParentID"));
    // Where a ScenarioID occurs twice, emplace keeps the parent of the first row, and the walk
    // follows that one.
    std::map<qint64, qint64> parentOf; // scenario -> parent, of scenarios with a known parent
    for (const LoadedRow& row : table.rows)
        if (!row.values[idColumn].isNull() && !row.values[parentColumn].isNull())
            parentOf.emplace(row.values[idColumn].toLongLong(),
                             row.values[parentColumn].toLongLong());
    // Each scenario's way up ends at 0 (a base scenario), at a missing
    // parent, or comes back to a scenario on it: a ring.
    enum class Way { Unknown, Walking, Rooted, Ring };
    std::map<qint64, Way> way;
    // A walk that meets a scenario settled by an earlier walk takes over its result, so each
    // scenario is put on a path only once, however deep the tree is.
    for (const auto& [start, ignored] : parentOf) {
        std::vector<qint64> path;
        qint64 at = start;
        // Also the result when the way up ends at a missing parent: that is no ring, and the
        // second pass reports the row that names the missing one.
        Way end = Way::Rooted;
        for (;;) {
            const auto known = way.find(at);
            if (known != way.end()) {
                end = known->second == Way::Walking ? Way::Ring : known->second;
                break;
            }
            const auto parent = parentOf.find(at);
            if (parent == parentOf.end())
                break; // 0 or missing: reported on its own
            // Has to be set before moving up: meeting this mark again is how the walk notices a
            // ring, even when a scenario is its own parent. Without it the loop would not end on a
            // ring.
            way[at] = Way::Walking;
            path.push_back(at);
            at = parent->second;
        }
        // On a ring, the scenarios on it are its members; those leading into it are not,
        // but they cannot reach a base either.
        for (qint64 scenario : path)
            way[scenario] = end;
    }
    const QSet<qint64> ids = valuesOf(table, QStringLiteral("ScenarioID"));
    for (const LoadedRow& row : table.rows) {
        const QVariant& id = row.values[idColumn];
        const QVariant& parent = row.values[parentColumn];
        if (row.isBad(parentColumn))
            continue;
        // 0 stands for no parent and needs no row. A null parent is not the same as 0: it counts
        // as missing and is reported.
        const bool known =
            !parent.isNull() && (parent.toLongLong() == 0 || ids.contains(parent.toLongLong()));
        if (!known)
            m_problems.add({BasinProblemKind::Parent, table.file, row.line,
                            table.def->columns[parentColumn].name, basintexts::parentMissing(),
                            textOf(parent)});
        else if (!id.isNull() && way[id.toLongLong()] == Way::Ring)
            m_problems.add({BasinProblemKind::Parent, table.file, row.line,
                            table.def->columns[parentColumn].name, basintexts::parentCycle(),
                            textOf(parent)});
    }
}

// Collects the target's keys once per reference, then looks up each row's value in that set. A
// null counts as a reference that finds nothing, and a target without rows leaves the set empty,
// so that each value not marked bad is reported.
void BasinCheck::references() {
    // The qualifier is needed: inside this method the plain name means the method itself, which
    // hides the array.
    for (const Reference& reference : fl::references) {
        const LoadedTable& table = m_basin.table(QLatin1String(reference.table));
        const int column = table.column(QLatin1String(reference.column));
        // Without this, a column that is not there would give a problem for each row of the table.
        if (!table.present || !table.hasColumn[column])
            continue;
        const LoadedTable& target = m_basin.table(QLatin1String(reference.target));
        const QSet<qint64> keys = valuesOf(target, QLatin1String(reference.targetColumn));
        for (const LoadedRow& row : table.rows) {
            const QVariant& value = row.values[column];
            if (row.isBad(column))
                continue;
            if (value.isNull() || !keys.contains(value.toLongLong()))
                m_problems.add({BasinProblemKind::Reference, table.file, row.line,
                                table.def->columns[column].name, basintexts::reference(target.file),
                                textOf(value)});
        }
    }
}

// Tests single values against fixed limits, without looking at other rows. Nulls are treated
// differently: a null area is reported, while a null climate value or percentage passes.
void BasinCheck::ranges() {
    {
        const LoadedTable& zones = m_basin.table(QStringLiteral("Zones"));
        const int area = zones.column(QStringLiteral("ScreenedArea"));
        for (const LoadedRow& row : zones.rows)
            if (!row.isBad(area) && (row.values[area].isNull() || row.values[area].toDouble() <= 0))
                m_problems.add({BasinProblemKind::Area, zones.file, row.line,
                                zones.def->columns[area].name, basintexts::areaNotPositive(),
                                basinvalues::format(row.values[area], FieldType::Float)});
    }
    // The column loop starts at 1, so the first column of both tables is not tested for its sign.
    for (const char* name : {"MEvaporation", "MPrecipitation"}) {
        const LoadedTable& table = m_basin.table(QLatin1String(name));
        for (const LoadedRow& row : table.rows)
            for (size_t column = 1; column < row.values.size(); ++column)
                if (!row.values[column].isNull() && row.values[column].toLongLong() < 0)
                    m_problems.add({BasinProblemKind::Negative, table.file, row.line,
                                    table.def->columns[int(column)].name, basintexts::negative(),
                                    row.values[column].toString()});
    }
    for (const auto& [name, share] : percentages) {
        const LoadedTable& table = m_basin.table(QLatin1String(name));
        const int column = table.column(QLatin1String(share));
        for (const LoadedRow& row : table.rows) {
            const QVariant& value = row.values[column];
            // Both ends are allowed: 0 and 100 pass, -0.5 and 100.5 are reported.
            if (!value.isNull() && (value.toDouble() < 0 || value.toDouble() > 100))
                m_problems.add({BasinProblemKind::Percentage, table.file, row.line,
                                table.def->columns[column].name, basintexts::percentage(),
                                basinvalues::format(value, FieldType::Float)});
        }
    }
}

// Adds up the shares of each AgroEconID and reports a region whose sum is not close enough to 100,
// once, at the line of its first row. Shares of 60 and 39.95 give 99.95 and pass; 60 and 39.8 give
// 99.8, which misses by more than mixTolerance. A region without rows in the table has no total
// and is not reported.
void BasinCheck::mixTotals(const QString& name, const QString& share) {
    const LoadedTable& table = m_basin.table(name);
    const int region = table.column(QStringLiteral("AgroEconID"));
    const int column = table.column(share);
    struct Total {
        double sum = 0;
        // 0 means not set yet, which works because records count their lines from 1.
        qint64 line = 0;
    };
    std::map<qint64, Total> totals;
    for (const LoadedRow& row : table.rows) {
        // A share without a region belongs to no total.
        if (row.values[region].isNull())
            continue;
        Total& total = totals[row.values[region].toLongLong()];
        if (total.line == 0)
            total.line = row.line;
        if (row.isBad(column))
            total.sum = std::numeric_limits<double>::quiet_NaN(); // its total is not known
        // A NaN set above survives each later addition, so one bad share takes the whole region
        // out of the test. A null share that is not marked bad adds 0.
        total.sum += row.values[column].toDouble();
    }
    // In file order of each region's first row.
    std::map<qint64, std::pair<qint64, double>> byLine;
    for (const auto& [id, total] : totals)
        if (!std::isnan(total.sum) && std::abs(total.sum - 100.0) >= mixTolerance)
            byLine[total.line] = {id, total.sum};
    for (const auto& [line, found] : byLine)
        m_problems.add({BasinProblemKind::MixTotal, table.file, line,
                        table.def->columns[column].name,
                        basintexts::mixTotal(QString::number(found.first),
                                             basinvalues::format(found.second, FieldType::Float)),
                        std::nullopt});
}

// Reports each row whose pair of values has already occurred, and names the line where it occurred
// first. The pair is compared as text with null as an empty text, so two rows that both lack the
// second value and agree in the first are duplicates too. Rows with the same first value but
// different second values are not.
void BasinCheck::duplicateRows(const QString& name, const QString& first, const QString& second) {
    const LoadedTable& table = m_basin.table(name);
    const int a = table.column(first);
    const int b = table.column(second);
    std::map<std::pair<QString, QString>, qint64> firstLine;
    for (const LoadedRow& row : table.rows) {
        const auto [it, added] = firstLine.try_emplace(
            std::make_pair(textOf(row.values[a]), textOf(row.values[b])), row.line);
        if (!added)
            m_problems.add(
                {BasinProblemKind::DuplicateRow,
                 table.file,
                 row.line,
                 {},
                 basintexts::duplicateRow(table.def->columns[a].name + QStringLiteral(" and ") +
                                              table.def->columns[b].name,
                                          it->second),
                 std::nullopt});
    }
}

// Looks from the zones towards the tables that should mention them, the opposite direction to
// references(). The three tests are independent, so a zone found in none of the tables gets three
// problems, all at its own row in Zones.
void BasinCheck::zones() {
    const LoadedTable& zones = m_basin.table(QStringLiteral("Zones"));
    const int id = zones.column(QStringLiteral("ZoneID"));
    const LoadedTable& zoneAreas = m_basin.table(QStringLiteral("ZoneAreas"));
    const LoadedTable& evaporation = m_basin.table(QStringLiteral("MEvaporation"));
    const LoadedTable& rainfall = m_basin.table(QStringLiteral("MPrecipitation"));
    // Collected once before the loop, so that each zone costs three set lookups instead of a
    // search through three tables.
    const QSet<qint64> inAreas = valuesOf(zoneAreas, QStringLiteral("ZoneID"));
    const QSet<qint64> withEvaporation = valuesOf(evaporation, QStringLiteral("ZoneID"));
    const QSet<qint64> withRainfall = valuesOf(rainfall, QStringLiteral("ZoneID"));
    const QString column = zones.def->columns[id].name;
    for (const LoadedRow& row : zones.rows) {
        const QVariant& value = row.values[id];
        // Zones from 999 on are never calculated.
        if (value.isNull() || value.toLongLong() >= 999)
            continue;
        const qint64 zone = value.toLongLong();
        if (!inAreas.contains(zone))
            m_problems.add({BasinProblemKind::ZoneArea, zones.file, row.line, column,
                            basintexts::zoneWithoutArea(), value.toString()});
        if (!withEvaporation.contains(zone))
            m_problems.add({BasinProblemKind::ZoneClimate, zones.file, row.line, column,
                            basintexts::zoneWithoutClimate(evaporation.file), value.toString()});
        if (!withRainfall.contains(zone))
            m_problems.add({BasinProblemKind::ZoneClimate, zones.file, row.line, column,
                            basintexts::zoneWithoutClimate(rainfall.file), value.toString()});
    }
}

} // namespace fl

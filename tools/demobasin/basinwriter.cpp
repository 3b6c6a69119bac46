/*
 * Stores a basin's rows in the database, table by table, through prepared INSERT statements. Each
 * table pairs a column list with a function that turns a row into values in the same order, and
 * insertAll runs the two together. Most rows keep the numbers they have in the basin, but mixes
 * and scenarios are numbered by the database. They are therefore inserted before the rows that
 * refer to them, and maps from old to new numbers translate those references. The work runs in the
 * caller's transaction if one is open, otherwise in one of its own that is rolled back on failure.
 */
#include "demobasin/basinwriter.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/resultcolumns.h"
#include "data/schema.h"
#include "data/statement.h"

#include <QVariantList>

#include <map>

namespace fl {

namespace {

// Optional texts pass through here so that an empty one is bound as a null value and not as an
// empty string.
QVariant text(const QString& value) {
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// A date that was never set, such as lastCalculated of a scenario not yet calculated, is bound as
// null.
QVariant dateTime(const QDateTime& value) {
    return value.isValid() ? QVariant(value) : QVariant();
}

/// One prepared INSERT of the named columns of a table, parameters named
/// after the columns so that they take the columns' types.
class Inserter {
public:
    Inserter(Connection& connection, const QString& table, const QStringList& columns)
        : m_columns(columns)
        , m_statement(connection, sqlOf(table, columns)) {}

    // Values are matched to columns by position alone, so the list must hold one value per column
    // in the constructor's order. Swapping two entries of like type would go unnoticed.
    void bind(const QVariantList& values) {
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            m_statement.bind(m_columns[i], values[i]);
    }

    void insert(const QVariantList& values) {
        bind(values);
        m_statement.execute();
    }

    // For tables that number their own rows: keyColumn is left out of the column list, and the
    // number given to the new row is returned.
    qint64 insertReturningKey(const QVariantList& values, const QString& keyColumn) {
        bind(values);
        return m_statement.insertReturningKey(keyColumn);
    }

private:
    // For ZoneAreas this gives "INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (:AreaID, :ZoneID)".
    // Names go into the text unquoted, so they must be plain identifiers; the data itself travels
    // only through parameters.
    static QString sqlOf(const QString& table, const QStringList& columns) {
        QStringList parameters;
        for (const QString& column : columns)
            parameters << QLatin1Char(':') + column;
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", ")));
    }

    QStringList m_columns;
    Statement m_statement;
};

// Prepares the statement once and executes it for each row. With no rows the statement is still
// built, but nothing is inserted.
template <typename Row, typename Values>
void insertAll(Connection& connection, const QString& table, const QStringList& columns,
               const std::vector<Row>& rows, Values values) {
    Inserter inserter(connection, table, columns);
    for (const Row& row : rows)
        inserter.insert(values(row));
}

/// Whole millimetres or factors, January to December.
template <typename T, size_t N>
QVariantList monthValues(const std::array<T, N>& months) {
    QVariantList values;
    for (T value : months)
        values << value;
    return values;
}

// Translates a basin number into the database's number. An unknown number throws an Error naming
// the kind and the number, so a dangling reference stops the write instead of being stored.
int mapped(const std::map<int, int>& numbers, int number, const char* what) {
    const auto it = numbers.find(number);
    if (it == numbers.end())
        throw Error(QStringLiteral("The basin names %1 %2, which it does not have.")
                        .arg(QLatin1String(what))
                        .arg(number));
    return it->second;
}

} // namespace

BasinWriter::BasinWriter(Connection& connection)
    : m_connection(connection) {}

void BasinWriter::write(const Basin& basin) {
    // A caller with an open transaction keeps control of it: nothing is committed or rolled back
    // here, and an exception leaves that decision to the caller.
    if (m_connection.inTransaction()) {
        writeRows(basin);
        return;
    }
    m_connection.beginTransaction();
    try {
        writeRows(basin);
        // The commit stands inside the try block so that a failing commit is also followed by a
        // rollback.
        m_connection.commit();
    } catch (...) {
        try {
            m_connection.rollback();
        } catch (...) {
            // The first failure is the one to report.
        }
        // Rethrows the exception from writeRows or commit; one thrown by the rollback has already
        // been swallowed by the inner handler.
        throw;
    }
}

// Inserts the tables in a fixed order. Only the last part, from the mixes on, depends on it,
// because there each step needs the number maps filled by the one before.
void BasinWriter::writeRows(const Basin& basin) {
    Connection& c = m_connection;
    const QStringList months = monthNames();

    insertAll(c, "Zones",
              {"ZoneID", "ZoneName", "Country", "Description", "AgroEconID", "ScreenedArea",
               "RSArea", "Demand"},
              basin.zones, [](const Basin::Zone& r) {
                  return QVariantList{
                      r.zoneId,     r.zoneName,     text(r.country), text(r.description),
                      r.agroEconId, r.screenedArea, r.rsArea,        r.demand};
              });
    // Both climate tables share this column list and the function below, so the two must change
    // together: zone, the months in calendar order, then the annual figure.
    const QStringList climateColumns =
        QStringList{"ZoneID"} + months + QStringList{climateAnnualColumn};
    const auto climateValues = [](const Basin::Climate& r) {
        return QVariantList{r.zoneId} + monthValues(r.months) + QVariantList{r.annual};
    };
    insertAll(c, "MEvaporation", climateColumns, basin.evaporation, climateValues);
    insertAll(c, "MPrecipitation", climateColumns, basin.precipitation, climateValues);
    insertAll(c, "AgroEconGroups", {"AgroEconID", "Description"}, basin.regions,
              [](const Basin::Region& r) {
                  return QVariantList{r.agroEconId, r.description};
              });
    insertAll(c, "CropTypes", {"CropID", "CropName", "CropEnterprise"}, basin.crops,
              [](const Basin::Crop& r) {
                  return QVariantList{r.cropId, r.cropName, r.cropEnterprise};
              });
    insertAll(c, "CropEnterprises", {"EnterpriseID", "Description"}, basin.enterprises,
              [](const Basin::Enterprise& r) {
                  return QVariantList{r.enterpriseId, r.description};
              });
    insertAll(c, "CropFactors",
              QStringList{"AgroEconID", "CropID"} + months + QStringList{"LFPerc", "PIA"},
              basin.cropFactors, [](const Basin::CropFactor& r) {
                  return QVariantList{r.agroEconId, r.cropId} + monthValues(r.months) +
                         QVariantList{r.lfPerc, r.pia};
              });
    insertAll(c, "CropMixes", {"AgroEconID", "CropID", "CropPercentage", "Comment"},
              basin.cropMixes, [](const Basin::CropMix& r) {
                  return QVariantList{r.agroEconId, r.cropId, r.cropPercentage, text(r.comment)};
              });
    insertAll(c, "CropEconomics", {"AgroEconID", "CropEnterpriseID", "GrossMargin_ha"},
              basin.cropEconomics, [](const Basin::CropEconomics& r) {
                  return QVariantList{r.agroEconId, r.cropEnterpriseId, r.grossMarginHa};
              });
    insertAll(c, "IrrigationMethods", {"MethodID", "MethodName", "Efficiency"}, basin.methods,
              [](const Basin::Method& r) {
                  return QVariantList{r.methodId, r.methodName, r.efficiency};
              });
    insertAll(c, "MethodMixes", {"AgroEconID", "MethodID", "MethodPercentage"}, basin.methodMixes,
              [](const Basin::MethodMix& r) {
                  return QVariantList{r.agroEconId, r.methodId, r.methodPercentage};
              });
    insertAll(c, "AreaTypes", {"AreaTypeID", "AreaType"}, basin.areaTypes,
              [](const Basin::AreaType& r) {
                  return QVariantList{r.areaTypeId, r.areaType};
              });
    insertAll(c, "Areas", {"AreaID", "AreaTypeID", "AreaName", "ShowResults"}, basin.areas,
              [](const Basin::Area& r) {
                  return QVariantList{r.areaId, r.areaTypeId, r.areaName, r.showResults};
              });
    insertAll(c, "ZoneAreas", {"AreaID", "ZoneID"}, basin.zoneAreas, [](const Basin::ZoneArea& r) {
        return QVariantList{r.areaId, r.zoneId};
    });
    insertAll(c, "ResultTypes", {"ResultTypeID", "ResultType", "FieldName"}, basin.resultTypes,
              [](const Basin::ResultType& r) {
                  return QVariantList{r.resultTypeId, r.resultType, r.fieldName};
              });
    insertAll(c, "Map_HVZones", {"HVZONE", "ZoneID"}, basin.mapZones, [](const Basin::MapZone& r) {
        return QVariantList{r.hvZone, r.zoneId};
    });
    insertAll(c, "Map_HVAgroEconRegions", {"AGROZONE", "AgroEconID"}, basin.mapRegions,
              [](const Basin::MapRegion& r) {
                  return QVariantList{r.agroZone, r.agroEconId};
              });

    // Auto-numbered rows: the database's numbers replace the basin's.
    std::map<int, int> mixIds;
    {
        // The block ends this statement's life before the next table is written. The basin's own
        // mix number is not inserted; it only serves as the key of the map.
        Inserter mixes(c, "AltCropMixes", {"Description", "MixOK", "Comment"});
        for (const Basin::AltMix& r : basin.altMixes)
            mixIds[r.mixId] =
                int(mixes.insertReturningKey({r.description, r.mixOk, text(r.comment)}, "MixID"));
    }
    insertAll(c, "AltCropMixDetails", {"MixID", "CropID", "CropPercentage", "Comment"},
              basin.altMixDetails, [&](const Basin::AltMixDetail& r) {
                  // If the basin's mix 3 was stored as 13, its details must carry 13. Crop numbers
                  // need no such step, since CropTypes was written with the basin's own.
                  return QVariantList{mapped(mixIds, r.mixId, "mix"), r.cropId, r.cropPercentage,
                                      text(r.comment)};
              });
    // The entry for 0 lets a scenario without a parent pass through the same lookup and keep 0 as
    // its parent number.
    std::map<int, int> scenarioIds{{0, 0}};
    {
        Inserter scenarios(c, "Scenarios",
                           {"ParentID", "ScenarioName", "Description", "HasChildren", "LastChanged",
                            "LastCalculated", "IsCalculated", "CalcResults", "ShowResults"});
        // Parents must come before their children in basin.scenarios, because the lookup finds
        // only scenarios already inserted. The right side of the assignment is evaluated first, so
        // a scenario naming itself or a later one as its parent throws.
        for (const Basin::Scenario& r : basin.scenarios)
            scenarioIds[r.scenarioId] = int(scenarios.insertReturningKey(
                {mapped(scenarioIds, r.parentId, "parent scenario"), r.scenarioName,
                 text(r.description), r.hasChildren, dateTime(r.lastChanged),
                 dateTime(r.lastCalculated), r.isCalculated, r.calcResults, r.showResults},
                "ScenarioID"));
    }
    insertAll(c, "ScenarioCropChanges",
              {"ScenarioID", "AgroEconID", "ReplaceEnterprise", "ReplacePercentage", "MixID"},
              basin.cropChanges, [&](const Basin::CropChange& r) {
                  // A crop change needs both maps, for its scenario and for its mix; region and
                  // enterprise keep their basin numbers.
                  return QVariantList{mapped(scenarioIds, r.scenarioId, "scenario"), r.agroEconId,
                                      r.replaceEnterprise, r.replacePercentage,
                                      mapped(mixIds, r.mixId, "mix")};
              });
    insertAll(c, "ScenarioMethodChanges",
              {"ScenarioID", "AgroEconID", "OldMethodID", "ReplacePercentage", "NewMethodID"},
              basin.methodChanges, [&](const Basin::MethodChange& r) {
                  // Only the scenario number is translated, as both method numbers refer to
                  // IrrigationMethods rows stored under the basin's own numbers.
                  return QVariantList{mapped(scenarioIds, r.scenarioId, "scenario"), r.agroEconId,
                                      r.oldMethodId, r.replacePercentage, r.newMethodId};
              });
}

} // namespace fl

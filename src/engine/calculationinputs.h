#pragma once

#include "engine/calculationrows.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace fl {

class Connection;
class DataSet;
class QueryView;

/// Everything a calculation run reads from the database, loaded once at the
/// start of the run; nothing can change the data during a run.
///
/// Each per-row query of the literal algorithm is run once for the whole
/// basin instead, as the same text without its WHERE clause, so its rows
/// come in the same stored order (docs/engine.md); a lookup then takes the
/// rows that the parameterised query would have returned, in the same
/// order, or its first row where the algorithm reads one row. Rows whose key
/// column is empty are left out of the lookups, as an SQL comparison with an
/// empty value is never true. Values are read as the steps read them: an
/// empty number counts as 0.
class CalculationInputs {
public:
    /// Two or three whole-number keys of a lookup.
    struct Key {
        qint64 a = 0;
        qint64 b = 0;
        qint64 c = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    template <typename T>
    using Lookup = std::unordered_map<Key, T, KeyHash>;

    struct CropChange {
        qint32 agroEconId = 0;
        qint32 replaceEnterprise = 0;
        qint32 replacePercentage = 0;
    };
    struct MixCrop {
        qint64 cropId = 0;
        double percentage = 0; ///< the crop's share of its alternative mix
    };
    struct CropEconomics {
        qint64 enterpriseId = 0;
        double grossMarginHa = 0; ///< as stored; rounded where a crop takes it
    };
    struct MethodChange {
        qint32 agroEconId = 0;
        qint32 oldMethodId = 0;
        qint32 replacePercentage = 0;
        qint32 newMethodId = 0;
        qint16 newEfficiency = 0;
    };
    struct Zone {
        qint32 zoneId = 0;
        qint32 agroEconId = 0;
        double screenedArea = 0;
        std::array<double, 12> evaporation{};   ///< E, millimetres
        std::array<double, 12> effectiveRain{}; ///< Pe of the month's rainfall, millimetres
    };
    struct Area {
        qint32 areaId = 0;
        /// The ZoneResults rows of its zones, in qryAreaZones_A order; zones
        /// without a row (not calculated) are left out.
        std::vector<int> zoneResults;
    };

    /// Loads the run's inputs: zones as the SQL of the module's qryZones gives
    /// them (run afresh), areas in the order of the module's Areas table.
    /// Throws DbError with the engine's message for a failing query.
    static CalculationInputs load(Connection& connection, const DataSet& areas,
                                  const QueryView& zones);

    /// Step 2 of building the crop mixes: every present-day crop-mix row with
    /// the gross margin of its enterprise in its region.
    std::vector<CropMixRow> presentCropMixes;
    /// D of a crop change: the summed present-day CropPercentage of
    /// (region, enterprise), absent where the region has no such rows.
    Lookup<double> presentEnterpriseShare;
    /// The crop changes of each scenario (key: scenario), in stored order.
    Lookup<std::vector<CropChange>> cropChanges;
    /// The crops of the mixes named by the crop changes of (scenario, region,
    /// replaced enterprise), in qryRCM_S_A_E order.
    Lookup<std::vector<MixCrop>> changeMixCrops;
    /// Enterprise and gross margin of (crop, region): qryGM_C_A's first row.
    Lookup<CropEconomics> cropEconomics;

    std::vector<MethodMixRow> presentMethodMixes;
    /// The method changes of each scenario whose new method exists, in stored order.
    Lookup<std::vector<MethodChange>> methodChanges;

    /// The zones of qryZones, in its order.
    std::vector<Zone> zones;
    /// Crop factors of (crop, region), January to December: qryCropInfo_C_A's first row.
    Lookup<std::array<double, 12>> cropFactors;
    /// The areas in table order.
    std::vector<Area> areas;
};

/// Effective rainfall of a month with P millimetres of rain (the USDA Soil
/// Conservation Service formula): 0.1 P + 125 above 250 mm, otherwise
/// P (125 − 0.2 P) / 125.
double effectiveRainfall(double rainfall);

} // namespace fl

#pragma once

#include "data/resultcolumns.h"

#include <QtGlobal>

#include <array>

namespace fl {

// The rows of the calculation's in-memory tables, kept in the order they
// were added. Several rows may carry the same region and crop or method: a
// change never merges rows, it scales existing rows and appends new ones.

/// A row of sCropMixes: the crop mix of a region for the scenario being built.
struct CropMixRow {
    qint64 agroEconId = 0;
    qint64 cropId = 0;
    double cropPercentage = 0; ///< share of every zone's irrigated area, percent
    qint64 enterpriseId = 0;   ///< 0 where none is found
    qint64 grossMarginHa = 0;  ///< whole rand per hectare, 0 where none is recorded

    bool operator==(const CropMixRow&) const = default;
};

/// A row of sMethodMixes: the irrigation-method mix of a region.
struct MethodMixRow {
    qint32 agroEconId = 0;
    qint32 methodId = 0;
    double methodPercentage = 0; ///< share of the region's irrigated area, percent
    qint16 efficiency = 0;       ///< application efficiency, percent

    bool operator==(const MethodMixRow&) const = default;
};

/// A row of ZoneResults: one calculated zone.
struct ZoneResultRow {
    qint32 zoneId = 0;
    std::array<double, 12> months{}; ///< demand of each month, million m3
    double annual = 0;               ///< sum of the months, million m3
    double areaHa = 0;               ///< the zone's ScreenedArea
    double grossMarginRk = 0;        ///< thousands of rand
    double grossMarginDm3 = 0;       ///< rand per 1000 m3; 0 when annual is 0

    bool operator==(const ZoneResultRow&) const = default;
};

/// A ScenarioResults row: one scenario in one area.
struct AreaResultRow {
    qint32 scenarioId = 0;
    qint32 areaId = 0;
    std::array<double, 12> months{};
    double annual = 0;
    double unitDemM3Ha = 0;
    double grossMarginRk = 0;
    double grossMarginDm3 = 0;

    bool operator==(const AreaResultRow&) const = default;
};

/// One of a ScenarioResults row's result values.
inline double valueOf(const AreaResultRow& row, ResultValue value) {
    switch (value) {
    case ResultValue::annual:
        return row.annual;
    case ResultValue::unitDemand:
        return row.unitDemM3Ha;
    case ResultValue::grossMarginRk:
        return row.grossMarginRk;
    case ResultValue::grossMarginDm3:
        return row.grossMarginDm3;
    }
    return 0;
}

} // namespace fl

#pragma once

#include "demobasin/basingeometry.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

namespace fl {

/// A whole basin as plain rows, one struct per table of the database, with
/// the table's columns in the same order. Empty texts and invalid date-times
/// are stored as NULL.
struct Basin {
    struct Zone {
        int zoneId = 0;
        QString zoneName;
        QString country;
        QString description;
        int agroEconId = 0;
        double screenedArea = 0;
        double rsArea = 0;
        double demand = 0;
    };
    /// A row of MEvaporation or MPrecipitation: whole millimetres.
    struct Climate {
        int zoneId = 0;
        std::array<int, 12> months{};
        int annual = 0;
    };
    struct Region {
        int agroEconId = 0;
        QString description;
    };
    struct Crop {
        int cropId = 0;
        QString cropName;
        int cropEnterprise = 0;
    };
    struct Enterprise {
        int enterpriseId = 0;
        QString description;
    };
    struct CropFactor {
        int agroEconId = 0;
        int cropId = 0;
        std::array<double, 12> months{};
        double lfPerc = 0;
        int pia = 0;
    };
    struct CropMix {
        int agroEconId = 0;
        int cropId = 0;
        double cropPercentage = 0;
        QString comment;
    };
    struct CropEconomics {
        int agroEconId = 0;
        int cropEnterpriseId = 0;
        double grossMarginHa = 0;
    };
    struct Method {
        int methodId = 0;
        QString methodName;
        int efficiency = 0;
    };
    struct MethodMix {
        int agroEconId = 0;
        int methodId = 0;
        double methodPercentage = 0;
    };
    struct AreaType {
        int areaTypeId = 0;
        QString areaType;
    };
    struct Area {
        int areaId = 0;
        int areaTypeId = 0;
        QString areaName;
        bool showResults = true;
    };
    struct ZoneArea {
        int areaId = 0;
        int zoneId = 0;
    };
    struct ResultType {
        int resultTypeId = 0;
        QString resultType;
        QString fieldName;
    };
    struct MapZone {
        QString hvZone;
        int zoneId = 0;
    };
    struct MapRegion {
        QString agroZone;
        int agroEconId = 0;
    };
    /// scenarioId and parentId are the generator's numbers; a database gives
    /// its own auto-numbers and the writer maps them.
    struct Scenario {
        int scenarioId = 0;
        int parentId = 0;
        QString scenarioName;
        QString description;
        bool hasChildren = false;
        QDateTime lastChanged;
        QDateTime lastCalculated;
        bool isCalculated = false;
        bool calcResults = true;
        bool showResults = true;
    };
    struct CropChange {
        int scenarioId = 0;
        int agroEconId = 0;
        int replaceEnterprise = 0;
        int replacePercentage = 0;
        int mixId = 0;
    };
    struct MethodChange {
        int scenarioId = 0;
        int agroEconId = 0;
        int oldMethodId = 0;
        int replacePercentage = 0;
        int newMethodId = 0;
    };
    /// mixId is the generator's number, mapped like the scenarios'.
    struct AltMix {
        int mixId = 0;
        QString description;
        bool mixOk = false;
        QString comment;
    };
    struct AltMixDetail {
        int mixId = 0;
        int cropId = 0;
        double cropPercentage = 0;
        QString comment;
    };

    std::vector<Zone> zones;
    std::vector<Climate> evaporation;
    std::vector<Climate> precipitation;
    std::vector<Region> regions;
    std::vector<Crop> crops;
    std::vector<Enterprise> enterprises;
    std::vector<CropFactor> cropFactors;
    std::vector<CropMix> cropMixes;
    std::vector<CropEconomics> cropEconomics;
    std::vector<Method> methods;
    std::vector<MethodMix> methodMixes;
    std::vector<AreaType> areaTypes;
    std::vector<Area> areas;
    std::vector<ZoneArea> zoneAreas;
    std::vector<ResultType> resultTypes;
    std::vector<MapZone> mapZones;
    std::vector<MapRegion> mapRegions;
    std::vector<Scenario> scenarios;
    std::vector<CropChange> cropChanges;
    std::vector<MethodChange> methodChanges;
    std::vector<AltMix> altMixes;
    std::vector<AltMixDetail> altMixDetails;
    // Users, Logins and ScenarioResults start empty.

    /// The shapes of the map layers: zones in mapZones order, regions in
    /// mapRegions order.
    BasinGeometry geometry;
};

} // namespace fl

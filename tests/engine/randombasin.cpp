/*
 * Builds a small irrigation basin from a seed, mixing random values with fixed awkward cases that
 * a scenario calculation has to cope with. One generator runs through the whole of make, so equal
 * seeds give equal basins, and a draw that is added, removed or moved changes the values drawn
 * after it. Later steps use the ids of earlier ones: regions and crops come first, then mixes,
 * margins and methods, then zones and the areas grouping them, and last the scenarios with their
 * changes. Empty column values travel separately, as SQL to run once the basin is stored.
 */
#include "randombasin.h"

#include "demobasin/splitmix64.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace fl::test {

namespace {

constexpr int regionCount = 5; // regions 1 … 5, and 999
constexpr int cropCount = 14;  // crop 14 belongs to enterprise 9, which does not exist
constexpr int zoneCount = 30;  // zones 1 … 28, 999 and 1200
// These three ids must stay outside the ids inserted below (enterprises 1 to 3, methods 1 to 5,
// zones 1 to 28, 999 and 1200), or the cases built on a missing row disappear.
constexpr int missingEnterprise = 9;
constexpr int missingMethod = 77;
constexpr int missingZone = 4242;

// Crops below the last cycle through the enterprises: crop 3 gives 1 + 0 = 1, crop 4 gives 1 + 1 =
// 2, crop 5 gives 1 + 2 = 3.
int enterpriseOf(int crop) {
    return crop == cropCount ? missingEnterprise : 1 + crop % 3;
}

/// A share in percent: a random fraction, or one ending in .5.
double share(SplitMix64& random, double low, double high) {
    // Setting the lowest bit makes the doubled value odd, so half of it ends in .5: a draw of 10
    // becomes 11 and gives 5.5. A draw of twice the upper bound therefore ends half a percent
    // above it.
    if (random.chance(0.5))
        return double(random.between(int(low) * 2, int(high) * 2) | 1) / 2;
    return random.between(low, high);
}

} // namespace

RandomBasin RandomBasin::make(quint64 seed) {
    // The unsigned product wraps around, so large seeds need no check; seed 0 starts the generator
    // at 12345.
    SplitMix64 random(seed * 0x9E3779B97F4A7C15ull + 12345);
    RandomBasin result;
    Basin& b = result.basin;
    QStringList extra;

    std::vector<int> regions;
    for (int r = 1; r <= regionCount; ++r)
        regions.push_back(r);
    // The vector holds ids, not positions: index 5 is region 999, so random picks below go through
    // an index.
    regions.push_back(999);
    for (int r : regions)
        b.regions.push_back({r, QStringLiteral("Region %1").arg(r)});
    for (int e = 1; e <= 3; ++e)
        b.enterprises.push_back({e, QStringLiteral("Enterprise %1").arg(e)});
    for (int c = 1; c <= cropCount; ++c)
        b.crops.push_back({c, QStringLiteral("Crop %1").arg(c), enterpriseOf(c)});

    // Crop factors: most crops in most regions, a few missing, two doubled.
    for (int r : regions) {
        for (int c = 1; c <= cropCount; ++c) {
            if (random.chance(0.12))
                continue;
            Basin::CropFactor factor{r, c, {}, random.between(5.0, 15.0), random.between(60, 100)};
            for (double& k : factor.months)
                k = random.chance(0.2) ? 0.0
                                       : (random.chance(0.5) ? double(random.between(0, 120)) / 100
                                                             : random.between(0.0, 1.2));
            b.cropFactors.push_back(factor);
        }
    }
    for (int i = 0; i < 2; ++i) {
        // A copy, not a reference, since push_back may move the vector's elements. Region and crop
        // stay the same while each month differs by 0.25, so reading the later row instead of the
        // first gives other factors.
        Basin::CropFactor twice =
            b.cropFactors[std::size_t(random.between(0, int(b.cropFactors.size()) - 1))];
        for (double& k : twice.months)
            k = k + 0.25;
        b.cropFactors.push_back(twice); // the first row of the pair counts
    }

    // Crop mixes: region 1 grows no crop of enterprise 3, region 3 grows crop 14.
    for (int r : regions) {
        std::vector<int> crops;
        for (int c = 1; c <= cropCount; ++c) {
            // Keeps crops 2, 5, 8 and 11 out of region 1, which the change of enterprise 3 there
            // in scenario 2 relies on for its D = 0.
            if (r == 1 && enterpriseOf(c) == 3)
                continue;
            if (c == cropCount && r != 3)
                continue;
            // The chance is drawn first even for crop 14 in region 3, which is then taken whatever
            // the draw says. The shares are drawn independently and need not add up to 100.
            if (random.chance(0.55) || (r == 3 && c == cropCount))
                crops.push_back(c);
        }
        for (int c : crops)
            b.cropMixes.push_back({r, c, share(random, 1, 30), QString()});
    }

    // Gross margins: region 2 has none for enterprise 2, others miss some.
    for (int r : regions) {
        for (int e = 1; e <= 3; ++e) {
            if ((r == 2 && e == 2) || random.chance(0.15))
                continue;
            // Margins ending in .5 show the rounding rule: half to even turns 6000.5 into 6000 and
            // 6001.5 into 6002.
            const double margin = random.chance(0.5) ? double(random.between(6000, 40000)) + 0.5
                                                     : random.between(5000.0, 50000.0);
            b.cropEconomics.push_back({r, e, margin});
        }
    }

    const int efficiencies[] = {60, 75, 85, 90, 95};
    for (int m = 1; m <= 5; ++m)
        b.methods.push_back({m, QStringLiteral("Method %1").arg(m), efficiencies[m - 1]});
    // Method mixes: region 1 has method 2 as 33.5 and 32.5 (T = 66), no method 5 anywhere but 999.
    b.methodMixes.push_back({1, 1, 34});
    b.methodMixes.push_back({1, 2, 33.5});
    // Rounded half to even, 33.5 and 32.5 become 34 and 32, together 66; rounding halves up would
    // give 34 + 33 = 67.
    b.methodMixes.push_back({1, 2, 32.5});
    for (int r : regions) {
        if (r == 1)
            continue;
        // Shares are taken from what is left of 100, and method 4 takes the rest. When method 4 is
        // skipped by chance the region stays below 100, so the efficiency sum has to work with
        // incomplete mixes too.
        double left = 100;
        for (int m = 1; m <= 4 && left > 0; ++m) {
            if (m > 1 && random.chance(0.3))
                continue;
            const double part = m == 4 ? left : std::min(left, share(random, 5, 60));
            b.methodMixes.push_back({r, m, part});
            left -= part;
        }
    }
    b.methodMixes.push_back({999, 5, 12.5});

    // Zones.
    std::vector<int> zones;
    for (int z = 1; z <= 28; ++z)
        zones.push_back(z);
    zones.push_back(999);
    zones.push_back(1200);
    for (int z : zones) {
        Basin::Zone zone;
        zone.zoneId = z;
        zone.zoneName = QStringLiteral("Zone %1").arg(z);
        zone.country = QStringLiteral("ZAF");
        zone.agroEconId = regions[std::size_t(random.between(0, int(regions.size()) - 1))];
        // Zones 7 and 8 get their fixed areas without a draw; neither passes the test for an area
        // above 0.
        zone.screenedArea = z == 7 ? 0.0 : z == 8 ? -5.0 : random.between(100.0, 9000.0);
        zone.rsArea = zone.screenedArea;
        b.zones.push_back(zone);
    }
    // Overrides the region drawn for index 1. This has to happen before the region areas are
    // filled, because they read agroEconId from the zones.
    b.zones[1].agroEconId = 999; // zone 2 lies in the cross-border region
    for (int z : zones) {
        Basin::Climate evaporation{z, {}, 0};
        Basin::Climate rainfall{z, {}, 0};
        for (int i = 0; i < 12; ++i) {
            evaporation.months[std::size_t(i)] = random.between(40, 420);
            // 250 is the value at which the effective rainfall formula changes branch, so it is
            // drawn on purpose besides the values on both sides.
            rainfall.months[std::size_t(i)] = random.chance(0.15)  ? 0
                                              : random.chance(0.1) ? 250
                                                                   : random.between(0, 400);
        }
        // Without evaporation the rain term alone remains and the zone's demand ends at 0; without
        // rainfall, the case of zone 10, nothing is taken off the crops' need.
        if (z != 9)
            b.evaporation.push_back(evaporation);
        if (z != 10)
            b.precipitation.push_back(rainfall);
    }
    // Which crops region 4 grows is random, so the subquery picks the lowest one present instead
    // of naming a crop that may be absent.
    extra << QStringLiteral("UPDATE MEvaporation SET Jun = NULL WHERE ZoneID = 3")
          << QStringLiteral("UPDATE MPrecipitation SET Jan = NULL WHERE ZoneID = 4")
          << QStringLiteral("UPDATE CropFactors SET Feb = NULL WHERE CropID = 2")
          << QStringLiteral("UPDATE CropMixes SET CropPercentage = NULL WHERE AgroEconID = 4 "
                            "AND CropID = (SELECT Min(CropID) FROM CropMixes WHERE AgroEconID = 4)")
          << QStringLiteral("UPDATE CropEconomics SET GrossMargin_ha = NULL WHERE AgroEconID = 5 "
                            "AND CropEnterpriseID = 1");

    // Areas: one per zone, one per region, three groups; area 500 has only
    // zones that are never calculated; area 501 names a zone that does not exist.
    b.areaTypes = {{1, QStringLiteral("Zones")},
                   {2, QStringLiteral("Regions")},
                   {3, QStringLiteral("Groups")}};
    for (int z : zones) {
        // The id ranges must not meet: zone areas run from 101 to 128 plus 1099 and 1300, region
        // areas from 2001 to 2005 plus 2999, and groups from 300 to 302.
        b.areas.push_back({100 + z, 1, QStringLiteral("Zone area %1").arg(z), true});
        b.zoneAreas.push_back({100 + z, z});
    }
    for (const Basin::Region& region : b.regions)
        b.areas.push_back({2000 + region.agroEconId, 2, region.description, true});
    for (const Basin::Zone& zone : b.zones)
        b.zoneAreas.push_back({2000 + zone.agroEconId, zone.zoneId});
    for (int g = 0; g < 3; ++g) {
        b.areas.push_back({300 + g, 3, QStringLiteral("Group %1").arg(g), true});
        for (int z : zones)
            if (random.chance(0.4))
                b.zoneAreas.push_back({300 + g, z});
    }
    b.areas.push_back({500, 3, QStringLiteral("Never calculated"), true});
    b.zoneAreas.push_back({500, 7});
    b.zoneAreas.push_back({500, 999});
    b.areas.push_back({501, 3, QStringLiteral("With a missing zone"), true});
    // The missing zone is added before zones 5 and 6, so a lookup that fails has to be skipped
    // without ending the sum over the area.
    b.zoneAreas.push_back({501, missingZone});
    b.zoneAreas.push_back({501, 5});
    b.zoneAreas.push_back({501, 6});
    b.resultTypes = {{1, QStringLiteral("Annual"), QStringLiteral("Annual")},
                     {2, QStringLiteral("Unit"), QStringLiteral("UnitDem_m3ha")},
                     {3, QStringLiteral("Margin"), QStringLiteral("GrossMargin_Rk")},
                     {4, QStringLiteral("Margin per water"), QStringLiteral("GrossMargin_dm3")}};

    // Alternative mixes: crops without an enterprise or crop factors among them.
    b.altMixes = {{1, QStringLiteral("Mix 1"), true, QStringLiteral("OK")},
                  {2, QStringLiteral("Mix 2"), true, QStringLiteral("OK")},
                  {3, QStringLiteral("Mix 3"), true, QStringLiteral("OK")}};
    // Mix 1 adds up to 100 with two crops of enterprise 2. Mix 3 pairs a random share with 33.3,
    // so its total is usually not 100.
    b.altMixDetails = {{1, 1, 60, QString()},  {1, 4, 40, QString()},
                       {2, 2, 50, QString()},  {2, 5, 30, QString()},
                       {2, 14, 20, QString()}, {3, 3, share(random, 10, 90), QString()},
                       {3, 6, 33.3, QString()}};

    const QDateTime changed(QDate(2024, 6, 1), QTime(8, 0));
    auto scenario = [&](int id, int parent, bool calculate) {
        Basin::Scenario s;
        s.scenarioId = id;
        s.parentId = parent;
        s.scenarioName = QStringLiteral("Scenario %1").arg(id);
        s.lastChanged = changed;
        s.calcResults = calculate;
        b.scenarios.push_back(s);
    };
    scenario(1, 0, true);
    scenario(2, 1, true);
    scenario(3, 1, true);
    scenario(4, 2, true);
    scenario(5, 1, true);
    scenario(6, 1, false);

    // 2: two changes of region 2, enterprise 1; D = 0 in region 1; 100 % in region 3.
    b.cropChanges.push_back({2, 2, 1, 20, 1});
    // Scaling compounds over the two changes: the original rows keep 0.8 * 0.7 = 56 % of their
    // share.
    b.cropChanges.push_back({2, 2, 1, 30, 2});
    b.cropChanges.push_back({2, 1, 3, 40, 3});
    b.cropChanges.push_back({2, 3, 2, 100, 1});
    // 3: a chain in region 2, a missing new method, T = 0, and T = 66 in region 1.
    b.methodChanges.push_back({3, 2, 1, 50, 2});
    // The old method here is the new method of the change before, so the order of these two rows
    // affects the result.
    b.methodChanges.push_back({3, 2, 2, 50, 3});
    b.methodChanges.push_back({3, 3, 1, 30, missingMethod});
    b.methodChanges.push_back({3, 4, 5, 40, 1});
    // With T = 66 this change adds 0.25 * 66 = 16.5 % for method 4.
    b.methodChanges.push_back({3, 1, 2, 25, 4});
    // 4: region 999, and random changes; 5 and 6: random changes.
    b.cropChanges.push_back({4, 999, 1 + int(random.next() % 3), 35, 2});
    // The 12.5 % of method 5 in region 999 round to T = 12, so method 2 gains 0.6 * 12 = 7.2 while
    // the old row keeps 0.4 * 12.5 = 5.
    b.methodChanges.push_back({4, 999, 5, 60, 2});
    for (int s = 4; s <= 6; ++s) {
        for (int i = 0; i < 4; ++i) {
            const int region = regions[std::size_t(random.between(0, int(regions.size()) - 1))];
            b.cropChanges.push_back(
                {s, region, random.between(1, 3), random.between(5, 100), random.between(1, 3)});
            // Braces evaluate their values from left to right, which fixes the order of the draws.
            // Method 5 as the old method exists in region 999 only, so elsewhere such a change
            // meets T = 0 unless an earlier one brought method 5 in.
            b.methodChanges.push_back({s, region, random.between(1, 5), random.between(5, 100),
                                       random.chance(0.2) ? missingMethod : random.between(1, 5)});
        }
    }
    result.extraSql = extra.join(QStringLiteral(";\n"));
    return result;
}

} // namespace fl::test

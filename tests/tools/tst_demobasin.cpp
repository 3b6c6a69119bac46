// The demo basin as plain rows: deterministic, self-consistent, and carrying
// the edge cases the calculation and the pages are tried on.
#include "demobasin/basinchecksum.h"
#include "demobasin/basingenerator.h"
#include "demobasin/demobasin.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace fl;

namespace {

// Checks basins as rows in memory, without a database: first the demo basin, then synthetic ones
// of given sizes. The helpers here look rows up by their numbers, so the tests can follow
// references from table to table and recompute stored totals and flags. Where tables run in
// parallel, as climate and map shapes do with the zones, a test asserts equal sizes before it uses
// one index for them all. The last two suites ask BasinGenerator for sizes it must meet exactly
// and for sizes it must refuse.
template <typename Rows, typename Predicate>
size_t countIf(const Rows& rows, Predicate predicate) {
    // std::count_if() returns a signed number; as size_t it compares with size() and with literals
    // such as 1u without mixing signs.
    return size_t(std::count_if(rows.begin(), rows.end(), predicate));
}

// The pointer leads into basin.regions and holds only while the basin lives and that vector is
// unchanged. An unknown number gives nullptr.
const Basin::Region* region(const Basin& basin, int id) {
    for (const auto& r : basin.regions)
        if (r.agroEconId == id)
            return &r;
    return nullptr;
}

// A region without crop rows gives 0, which no check of a full mix accepts.
double cropMixTotal(const Basin& basin, int region) {
    double total = 0;
    for (const auto& row : basin.cropMixes)
        if (row.agroEconId == region)
            total += row.cropPercentage;
    return total;
}

// The row alone decides: a method listed with a share of 0 would count as used.
bool usesMethod(const Basin& basin, int region, int method) {
    return countIf(basin.methodMixes, [&](const auto& m) {
               return m.agroEconId == region && m.methodId == method;
           }) > 0;
}

// A mix row is tied to a region and a crop; the enterprise is reached through the crop, so a crop
// number missing from basin.crops counts for nothing.
bool growsEnterprise(const Basin& basin, int region, int enterprise) {
    for (const auto& mix : basin.cropMixes)
        if (mix.agroEconId == region)
            for (const auto& crop : basin.crops)
                if (crop.cropId == mix.cropId && crop.cropEnterprise == enterprise)
                    return true;
    return false;
}

} // namespace

TEST(DemoBasinDeterminism, twoRunsGiveTheSameRowsAndShapes) {
    const Basin first = BasinGenerator::demo();
    const Basin second = BasinGenerator::demo();
    EXPECT_EQ(basinText(first), basinText(second));
    // Ties the shared basin the other tests use to a fresh run of the generator.
    EXPECT_EQ(basinText(first), basinText(demoBasin()));
}

TEST(DemoBasinDeterminism, checksumIsPinned) {
    // The committed map files are written from these rows and shapes: a
    // change here must be deliberate, and the map files written anew with it.
    EXPECT_EQ(basinChecksum(demoBasin()), 0x8477a496a8febfa4ull);
}

TEST(DemoBasinDeterminism, syntheticBasinsDependOnTheSeedOnly) {
    const BasinSize size{60, 6, 12, 4, 20, 8, 2, 3, true};
    EXPECT_EQ(basinText(BasinGenerator::synthetic(size, 11)),
              basinText(BasinGenerator::synthetic(size, 11)));
    // Without this a generator that ignored its seed would pass the check above.
    EXPECT_NE(basinChecksum(BasinGenerator::synthetic(size, 11)),
              basinChecksum(BasinGenerator::synthetic(size, 12)));
}

TEST(DemoBasin, hasTheZonesRegionsAndSpecialCases) {
    const Basin& b = demoBasin();
    EXPECT_GE(b.zones.size(), 40u);
    EXPECT_GE(countIf(b.regions, [](const auto& r) { return r.agroEconId < 999; }), 8u);

    const auto special = std::find_if(b.regions.begin(), b.regions.end(),
                                      [](const auto& r) { return r.agroEconId >= 999; });
    // Fatal, because the next check dereferences the iterator.
    ASSERT_NE(special, b.regions.end());
    EXPECT_GE(countIf(b.zones, [&](const auto& z) { return z.agroEconId == special->agroEconId; }),
              2u);
    EXPECT_EQ(countIf(b.zones, [](const auto& z) { return z.zoneId >= 999; }), 1u);
    // This is another zone than the one numbered from 999 up, whose area is checked to be positive
    // below. One is kept out of the calculation by its number, the other by its area.
    EXPECT_EQ(countIf(b.zones, [](const auto& z) { return z.screenedArea <= 0; }), 1u);
    // The zone never calculated still has an irrigated area: only its number
    // keeps it out.
    EXPECT_GT(
        std::find_if(b.zones.begin(), b.zones.end(), [](const auto& z) { return z.zoneId >= 999; })
            ->screenedArea,
        0);

    std::set<int> zoneIds;
    for (const auto& z : b.zones) {
        // insert() reports false for a number it already holds, so a duplicate fails here with the
        // number as the message.
        EXPECT_TRUE(zoneIds.insert(z.zoneId).second) << z.zoneId;
        EXPECT_NE(region(b, z.agroEconId), nullptr) << z.zoneId;
        EXPECT_FALSE(z.zoneName.isEmpty());
        EXPECT_GE(z.rsArea, z.screenedArea);
    }
    std::set<QString> names;
    for (const auto& z : b.zones)
        EXPECT_TRUE(names.insert(z.zoneName).second) << z.zoneName.toStdString();
}

TEST(DemoBasin, climateIsThatOfASemiAridSummerRainfallBasin) {
    const Basin& b = demoBasin();
    // Fatal, because the loop reads the three tables with the same index; that row i belongs to
    // zone i is checked inside it.
    ASSERT_EQ(b.evaporation.size(), b.zones.size());
    ASSERT_EQ(b.precipitation.size(), b.zones.size());
    bool above250 = false;
    bool dryMonth = false;
    for (size_t i = 0; i < b.zones.size(); ++i) {
        for (const Basin::Climate* row : {&b.evaporation[i], &b.precipitation[i]}) {
            EXPECT_EQ(row->zoneId, b.zones[i].zoneId);
            int sum = 0;
            for (int value : row->months)
                sum += value;
            // Whole numbers on both sides, so the yearly figure has to match the twelve months
            // without a tolerance.
            EXPECT_EQ(row->annual, sum) << "zone " << row->zoneId;
        }
        const auto& rain = b.precipitation[i].months;
        const auto& pan = b.evaporation[i].months;
        // Rain in November to March, little from May to August.
        const int summer = rain[10] + rain[11] + rain[0] + rain[1] + rain[2];
        // Index 0 is January, so 4 to 7 are May to August. With a winter total of 20 the five
        // summer months must come to more than 100.
        const int winter = rain[4] + rain[5] + rain[6] + rain[7];
        EXPECT_GT(summer, 5 * winter) << "zone " << b.zones[i].zoneId;
        // January against June: the evaporation of midsummer is more than twice that of midwinter.
        EXPECT_GT(pan[0], 2 * pan[5]) << "zone " << b.zones[i].zoneId;
        EXPECT_GE(b.evaporation[i].annual, 1400);
        EXPECT_LE(b.evaporation[i].annual, 3200);
        EXPECT_GE(b.precipitation[i].annual, 80);
        EXPECT_LE(b.precipitation[i].annual, 1600);
        EXPECT_GT(b.evaporation[i].annual, b.precipitation[i].annual);
        for (int value : rain) {
            // Calculated zones only: the wettest months take the P > 250 branch.
            if (value > 250 && b.zones[i].zoneId < 999 && b.zones[i].screenedArea > 0)
                above250 = true;
            // Any zone may supply the dry month, while the wet one has to come from a zone that is
            // calculated.
            if (value == 0)
                dryMonth = true;
        }
    }
    EXPECT_TRUE(above250);
    EXPECT_TRUE(dryMonth);
}

TEST(DemoBasin, everyCropOfEveryMixHasItsCropFactors) {
    const Basin& b = demoBasin();
    EXPECT_GE(b.crops.size(), 25u);
    ASSERT_EQ(b.enterprises.size(), 3u);
    EXPECT_EQ(b.enterprises[0].description, "Annual/Cash");
    EXPECT_EQ(b.enterprises[1].description, "Fodder");
    EXPECT_EQ(b.enterprises[2].description, "Orchard");
    for (const auto& crop : b.crops)
        EXPECT_TRUE(crop.cropEnterprise >= 1 && crop.cropEnterprise <= 3)
            << crop.cropName.toStdString();

    std::map<std::pair<int, int>, int> factors;
    for (const auto& f : b.cropFactors) {
        // Counts rows per region and crop. A pair without a row reads as 0 and a pair listed twice
        // as 2, so the comparisons with 1 below catch both.
        ++factors[{f.agroEconId, f.cropId}];
        for (double k : f.months) {
            EXPECT_GE(k, 0);
            EXPECT_LE(k, 1.0);
        }
    }
    for (const auto& mix : b.cropMixes)
        EXPECT_EQ((factors[{mix.agroEconId, mix.cropId}]), 1)
            << mix.agroEconId << "/" << mix.cropId;
    // The crops that crop changes bring into a region have factors there too.
    for (const auto& change : b.cropChanges)
        for (const auto& detail : b.altMixDetails)
            if (detail.mixId == change.mixId) {
                // The inner parentheses keep the macro from taking the comma inside the braces as
                // the end of its first argument.
                EXPECT_EQ((factors[{change.agroEconId, detail.cropId}]), 1);
            }
}

TEST(DemoBasin, mixesAndEconomicsAreConsistent) {
    const Basin& b = demoBasin();
    for (const auto& r : b.regions) {
        const double total = cropMixTotal(b, r.agroEconId);
        // The region that leaves land fallow is known only by the word in a crop row's comment;
        // its shares add up to 95 instead of 100.
        const bool fallow = countIf(b.cropMixes, [&](const auto& m) {
                                return m.agroEconId == r.agroEconId && m.comment.contains("fallow");
                            }) > 0;
        EXPECT_NEAR(total, fallow ? 95.0 : 100.0, 1e-9) << r.description.toStdString();
        EXPECT_TRUE(growsEnterprise(b, r.agroEconId, 1));
        EXPECT_TRUE(growsEnterprise(b, r.agroEconId, 2));

        double methods = 0;
        for (const auto& m : b.methodMixes)
            if (m.agroEconId == r.agroEconId)
                methods += m.methodPercentage;
        // Compared exactly, unlike the crop total: shares that are whole or end in a half add up
        // in binary without rounding.
        EXPECT_EQ(methods, 100.0) << r.description.toStdString();
        EXPECT_TRUE(usesMethod(b, r.agroEconId, 1)) << "flood in " << r.description.toStdString();

        // Gross margins for every enterprise the region grows, and none else.
        for (int e = 1; e <= 3; ++e)
            EXPECT_EQ(countIf(b.cropEconomics,
                              [&](const auto& g) {
                                  // The expected count is exactly 1 or 0, so a second row for the
                                  // same region and enterprise fails as well as a missing one.
                                  return g.agroEconId == r.agroEconId && g.cropEnterpriseId == e;
                              }),
                      growsEnterprise(b, r.agroEconId, e) ? 1u : 0u)
                << r.description.toStdString() << " enterprise " << e;
    }
    // The limit of 99 lies between the two totals allowed above, so a rounding error in a sum of
    // 100 cannot make a region count as incomplete.
    EXPECT_EQ(countIf(b.regions, [&](const auto& r) { return cropMixTotal(b, r.agroEconId) < 99; }),
              1u);
    // Some method shares end in a half, so rounding them to even matters.
    EXPECT_GT(countIf(b.methodMixes,
                      [](const auto& m) { return m.methodPercentage != int(m.methodPercentage); }),
              0u);

    ASSERT_EQ(b.methods.size(), 5u);
    const std::vector<std::pair<QString, int>> expected = {
        {"Flood", 60}, {"Sprinkler", 75}, {"Centre pivot", 85}, {"Micro", 90}, {"Drip", 95}};
    // Methods are compared by position, so their order matters as well as their values. Only the
    // start of a name is fixed, and text may follow it.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(b.methods[i].methodName.startsWith(expected[i].first))
            << b.methods[i].methodName.toStdString();
        EXPECT_EQ(b.methods[i].efficiency, expected[i].second);
    }
}

TEST(DemoBasin, areasCoverEveryZoneOncePerAreaType) {
    const Basin& b = demoBasin();
    ASSERT_EQ(b.areaTypes.size(), 3u);
    // Maps each area to its type. emplace() leaves an existing entry alone and reports false,
    // which is how a repeated area number is found.
    std::map<int, int> typeOfArea;
    for (const auto& a : b.areas)
        EXPECT_TRUE(typeOfArea.emplace(a.areaId, a.areaTypeId).second) << a.areaId;
    std::map<std::pair<int, int>, int> areasOfZone; // (zone, type) -> count
    for (const auto& za : b.zoneAreas) {
        // Has to come before typeOfArea[...] below, which would add an unknown area with type 0
        // instead of failing.
        ASSERT_TRUE(typeOfArea.count(za.areaId));
        EXPECT_EQ(countIf(b.zones, [&](const auto& z) { return z.zoneId == za.zoneId; }), 1u);
        ++areasOfZone[{za.zoneId, typeOfArea[za.areaId]}];
    }
    // Goes through zones and types rather than through the counted pairs, so a zone missing from a
    // type is seen: it reads as 0. A zone in two areas of one type reads as 2.
    for (const auto& z : b.zones)
        for (int type = 1; type <= 3; ++type)
            EXPECT_EQ((areasOfZone[{z.zoneId, type}]), 1)
                << "zone " << z.zoneId << " type " << type;
    // Type 1 has as many areas as there are zones and type 2 as many as there are regions; type 3
    // needs at least two areas.
    EXPECT_EQ(countIf(b.areas, [](const auto& a) { return a.areaTypeId == 1; }), b.zones.size());
    EXPECT_EQ(countIf(b.areas, [](const auto& a) { return a.areaTypeId == 2; }), b.regions.size());
    EXPECT_GE(countIf(b.areas, [](const auto& a) { return a.areaTypeId == 3; }), 2u);
}

TEST(DemoBasin, resultTypesNameTheFourResultColumns) {
    const Basin& b = demoBasin();
    ASSERT_EQ(b.resultTypes.size(), 4u);
    const std::map<int, std::pair<QString, QString>> expected = {
        {1, {"Annual demand [million m3]", "Annual"}},
        {2, {"Unit demand [m3/ha]", "UnitDem_m3ha"}},
        {3, {"Gross margin [R1000]", "GrossMargin_Rk"}},
        {4, {"Gross margin [R/1000m3]", "GrossMargin_dm3"}}};
    for (const auto& r : b.resultTypes) {
        // Fatal, because expected.at() throws for a number it does not have.
        ASSERT_TRUE(expected.count(r.resultTypeId));
        EXPECT_EQ(r.resultType, expected.at(r.resultTypeId).first);
        EXPECT_EQ(r.fieldName, expected.at(r.resultTypeId).second);
    }
}

TEST(DemoBasin, alternativeMixesAreFlaggedByTheirTotals) {
    const Basin& b = demoBasin();
    int incomplete = 0;
    // Recomputes from the details what each mix says about itself, its flag and its comment, so
    // neither can drift from the percentages.
    for (const auto& mix : b.altMixes) {
        double total = 0;
        size_t crops = 0;
        for (const auto& d : b.altMixDetails)
            if (d.mixId == mix.mixId) {
                total += d.cropPercentage;
                ++crops;
            }
        // A total may be off by a little less than 0.55: 99.5 is complete, 99.4 is not. A mix
        // without crops is never complete.
        const bool complete = crops > 0 && std::abs(total - 100) < 0.55;
        EXPECT_EQ(mix.mixOk, complete) << mix.description.toStdString();
        EXPECT_EQ(mix.comment, crops == 0 ? "No crops selected"
                               : complete ? "OK"
                                          : "Total crop % <> 100");
        // A mix without crops is not counted here, so the one incomplete mix expected below has
        // crops whose total is wrong.
        if (crops > 0 && !complete)
            ++incomplete;
    }
    EXPECT_EQ(incomplete, 1);
}

TEST(DemoBasin, scenariosFormATreeThatIsOutOfDate) {
    const Basin& b = demoBasin();
    // The pointers lead into the shared basin, which stays unchanged while the test runs.
    std::map<int, const Basin::Scenario*> byId;
    for (const auto& s : b.scenarios)
        byId[s.scenarioId] = &s;
    // One scenario without a parent, together with the check below that a parent has the smaller
    // number, makes this a single tree: following parents always goes down in number and cannot
    // run in a circle.
    EXPECT_EQ(countIf(b.scenarios, [](const auto& s) { return s.parentId == 0; }), 1u);
    EXPECT_GE(b.scenarios.size(), 4u);
    for (const auto& s : b.scenarios) {
        if (s.parentId != 0) {
            ASSERT_TRUE(byId.count(s.parentId)) << s.scenarioId;
            EXPECT_LT(s.parentId, s.scenarioId);
            EXPECT_LT(byId[s.parentId]->lastChanged, s.lastChanged);
        }
        const bool parent =
            countIf(b.scenarios, [&](const auto& o) { return o.parentId == s.scenarioId; }) > 0;
        // The flag is stored with the scenario, so it is compared with what the parent numbers of
        // the other scenarios say.
        EXPECT_EQ(s.hasChildren, parent) << s.scenarioId;
        EXPECT_TRUE(s.lastChanged.isValid());
        // With a time of change but none of calculation, each scenario starts as out of date.
        EXPECT_FALSE(s.lastCalculated.isValid());
        EXPECT_FALSE(s.isCalculated);
        EXPECT_TRUE(s.calcResults);
    }
    // Every change names a scenario, a region, an enterprise or methods, and a complete mix.
    for (const auto& c : b.cropChanges) {
        EXPECT_TRUE(byId.count(c.scenarioId));
        EXPECT_NE(region(b, c.agroEconId), nullptr);
        EXPECT_TRUE(c.replaceEnterprise >= 1 && c.replaceEnterprise <= 3);
        // The number and the flag are tested in one predicate, so a change that names an
        // incomplete mix counts 0 and fails like one that names no mix.
        EXPECT_EQ(countIf(b.altMixes, [&](const auto& m) { return m.mixId == c.mixId && m.mixOk; }),
                  1u);
    }
    for (const auto& m : b.methodChanges) {
        EXPECT_TRUE(byId.count(m.scenarioId));
        EXPECT_NE(region(b, m.agroEconId), nullptr);
        EXPECT_NE(m.oldMethodId, m.newMethodId);
    }
    // An inherited scenario starts with its parent's changes.
    for (const auto& s : b.scenarios) {
        if (s.parentId == 0)
            continue;
        // The tuples leave the scenario's number out, since it is the one part in which an
        // inherited change must differ from its original.
        std::vector<std::tuple<int, int, int, int>> parentCrops, ownCrops;
        for (const auto& c : b.cropChanges) {
            if (c.scenarioId == s.parentId)
                parentCrops.emplace_back(c.agroEconId, c.replaceEnterprise, c.replacePercentage,
                                         c.mixId);
            if (c.scenarioId == s.scenarioId)
                ownCrops.emplace_back(c.agroEconId, c.replaceEnterprise, c.replacePercentage,
                                      c.mixId);
        }
        // Fatal, because std::equal() reads as many elements from ownCrops as parentCrops has.
        ASSERT_GE(ownCrops.size(), parentCrops.size());
        // The parent's changes must come first and in the same order: with A, B in the parent, A,
        // B, C passes in the child and B, A, C does not.
        EXPECT_TRUE(std::equal(parentCrops.begin(), parentCrops.end(), ownCrops.begin()))
            << s.scenarioId;
    }
}

TEST(DemoBasin, scenarioChangesReachTheCalculationsEdgeCases) {
    const Basin& b = demoBasin();
    // A crop change of an enterprise the region does not grow (no base to replace).
    EXPECT_TRUE(std::any_of(b.cropChanges.begin(), b.cropChanges.end(), [&](const auto& c) {
        return !growsEnterprise(b, c.agroEconId, c.replaceEnterprise);
    }));
    // Two crop changes of one scenario for the same region and enterprise.
    std::map<std::tuple<int, int, int>, int> same;
    // The key leaves the mix out, so two changes with different mixes still meet in one entry,
    // which then counts 2.
    for (const auto& c : b.cropChanges)
        ++same[{c.scenarioId, c.agroEconId, c.replaceEnterprise}];
    EXPECT_TRUE(std::any_of(same.begin(), same.end(), [](const auto& e) { return e.second > 1; }));
    // All of an enterprise replaced; a change in the cross-border region.
    EXPECT_GT(countIf(b.cropChanges, [](const auto& c) { return c.replacePercentage == 100; }), 0u);
    EXPECT_GT(countIf(b.cropChanges, [](const auto& c) { return c.agroEconId >= 999; }), 0u);
    // Chained method changes: a later change moves area from an earlier change's new method.
    bool chained = false;
    // Both references point into the same vector, so comparing their addresses compares their
    // positions. Method 1 to 2 followed by 2 to 3 is a chain; the same two changes the other way
    // round are not.
    for (const auto& first : b.methodChanges)
        for (const auto& later : b.methodChanges)
            if (&later > &first && later.scenarioId == first.scenarioId &&
                later.agroEconId == first.agroEconId && later.oldMethodId == first.newMethodId)
                chained = true;
    EXPECT_TRUE(chained);
    // A method change away from a method the region does not use.
    EXPECT_TRUE(std::any_of(b.methodChanges.begin(), b.methodChanges.end(), [&](const auto& m) {
        // An earlier change in the same scenario may have brought the method into the region. Such
        // a change has area to move, so it does not count as the case looked for.
        const bool movedThereBefore =
            std::any_of(b.methodChanges.begin(), b.methodChanges.end(), [&](const auto& o) {
                return &o < &m && o.scenarioId == m.scenarioId && o.agroEconId == m.agroEconId &&
                       o.newMethodId == m.oldMethodId;
            });
        return !usesMethod(b, m.agroEconId, m.oldMethodId) && !movedThereBefore;
    }));
}

TEST(DemoBasin, mapTablesHaveOneRowPerShapeInShapeOrder) {
    const Basin& b = demoBasin();
    // These four sizes are fatal checks because the loops below use one index for rows, map rows
    // and shapes.
    ASSERT_EQ(b.mapZones.size(), b.zones.size());
    ASSERT_EQ(b.geometry.zones.size(), b.mapZones.size());
    ASSERT_EQ(b.mapRegions.size(), b.regions.size());
    ASSERT_EQ(b.geometry.regions.size(), b.mapRegions.size());
    for (size_t i = 0; i < b.zones.size(); ++i) {
        EXPECT_EQ(b.mapZones[i].zoneId, b.zones[i].zoneId);
        EXPECT_EQ(b.mapZones[i].hvZone, b.zones[i].zoneName);
    }
    for (size_t i = 0; i < b.regions.size(); ++i) {
        EXPECT_EQ(b.mapRegions[i].agroEconId, b.regions[i].agroEconId);
        EXPECT_EQ(b.mapRegions[i].agroZone, b.regions[i].description);
    }
    // Exactly one region of the demo basin lies in two separate pieces; the synthetic basins below
    // have none.
    EXPECT_EQ(countIf(b.geometry.regions, [](const auto& parts) { return parts.size() == 2; }), 1u);
    // Counts the word in the whole text, so the shapes of the zones take part in the text
    // comparisons and not just the rows.
    EXPECT_EQ(basinText(b).count("ZoneShape"), qsizetype(b.zones.size()));
    // The same shapes as the map files are written from.
    ASSERT_EQ(demoBasinGeometry().zones.size(), b.geometry.zones.size());
    for (size_t i = 0; i < b.geometry.zones.size(); ++i)
        EXPECT_EQ(demoBasinGeometry().zones[i], b.geometry.zones[i]);
}

// Shared by the accepted and the refused sizes. The name becomes the end of the test's name, so it
// must be unique within its suite and made of letters, digits or underscores.
struct SizeCase {
    const char* name;
    // Filled by position; going by the cases below: zones, regions, crops, methods, areas,
    // scenarios, the two numbers of changes per scenario, and whether there are special cases.
    BasinSize size;
};

// GoogleTest finds this by argument type and prints the name in failures; without it the value
// would appear as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class SyntheticBasin : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SyntheticBasin, hasExactlyTheRowsAskedFor) {
    const BasinSize& size = GetParam().size;
    const Basin b = BasinGenerator::synthetic(size);
    EXPECT_EQ(int(b.zones.size()), size.zones);
    EXPECT_EQ(int(b.regions.size()), size.regions);
    EXPECT_EQ(int(b.crops.size()), size.crops);
    EXPECT_EQ(int(b.methods.size()), size.methods);
    EXPECT_EQ(int(b.areas.size()), size.areas);
    EXPECT_EQ(int(b.scenarios.size()), size.scenarios);
    // Changes are asked for per scenario: OverThousandZones has 10 scenarios with 5 crop changes
    // each, so 50 rows.
    EXPECT_EQ(int(b.cropChanges.size()), size.scenarios * size.cropChangesPerScenario);
    EXPECT_EQ(int(b.methodChanges.size()), size.scenarios * size.methodChangesPerScenario);
    // Every region has a factor row for every crop, whether it grows it or not: 3 regions and 3
    // crops give 9 rows in the case Small.
    EXPECT_EQ(b.cropFactors.size(), b.regions.size() * b.crops.size());
    EXPECT_EQ(b.mapZones.size(), b.geometry.zones.size());
    EXPECT_EQ(b.mapRegions.size(), b.geometry.regions.size());

    // However many zones, all but the special one can be calculated.
    const size_t calculated = countIf(b.zones, [](const auto& z) { return z.zoneId < 999; });
    // With 1200 zones, 1199 different numbers must lie below 999. The numbers 1 to 998 are not
    // enough for that, so at least 201 zones carry zero or a negative number.
    EXPECT_EQ(calculated, b.zones.size() - (size.specialCases ? 1 : 0));
    EXPECT_EQ(countIf(b.zones, [](const auto& z) { return z.screenedArea <= 0; }),
              size.specialCases ? 1u : 0u);
    EXPECT_EQ(countIf(b.regions, [](const auto& r) { return r.agroEconId >= 999; }),
              size.specialCases ? 1u : 0u);
    std::set<int> ids;
    for (const auto& z : b.zones)
        EXPECT_TRUE(ids.insert(z.zoneId).second);
    // Each region in one piece: regions of a synthetic basin are runs of neighbouring cells.
    for (const auto& parts : b.geometry.regions)
        EXPECT_EQ(parts.size(), 1u);
    for (const auto& s : b.scenarios)
        EXPECT_EQ(s.hasChildren, countIf(b.scenarios, [&](const auto& o) {
                                     return o.parentId == s.scenarioId;
                                 }) > 0);
    // Unlike the demo basin, a synthetic one has no change away from a method its region lacks.
    for (const auto& c : b.methodChanges)
        EXPECT_TRUE(usesMethod(b, c.agroEconId, c.oldMethodId));
}

// The last argument names each test after its case, as in
// Sizes/SyntheticBasin.hasExactlyTheRowsAskedFor/Small.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SyntheticBasin,
    ::testing::Values(SizeCase{"Small", {12, 3, 3, 2, 5, 1, 1, 1, true}},
                      SizeCase{"NoSpecialCases", {30, 4, 10, 3, 12, 5, 0, 2, false}},
                      SizeCase{"Medium", BasinSize::medium()},
                      SizeCase{"OverThousandZones", {1200, 30, 40, 6, 400, 10, 5, 5, true}}),
    [](const auto& info) { return std::string(info.param.name); });

class ImpossibleBasin : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ImpossibleBasin, isRefusedWithAReason) {
    try {
        BasinGenerator::synthetic(GetParam().size);
        // Reached only when synthetic() returns instead of throwing. An exception that is not an
        // Error passes the catch below and fails the test as well.
        FAIL() << "built";
    } catch (const Error& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

// From TwoCrops on, the cases share one set of values (20, 4, 10, 3, 20, 2, 1, 1, true) and change
// a single one of them, so the refusal can be traced to it. The first two sit around one limit: 5
// zones for 6 regions, then 6 zones for 6 regions with special zones wanted too.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ImpossibleBasin,
    ::testing::Values(SizeCase{"FewerZonesThanRegions", {5, 6, 10, 3, 20, 2, 1, 1, false}},
                      SizeCase{"NoRoomForTheSpecialZones", {6, 6, 10, 3, 20, 2, 1, 1, true}},
                      SizeCase{"OnlyTheSpecialRegion", {10, 1, 10, 3, 20, 2, 1, 1, true}},
                      SizeCase{"TwoCrops", {20, 4, 2, 3, 20, 2, 1, 1, true}},
                      SizeCase{"OneMethod", {20, 4, 10, 1, 20, 2, 1, 1, true}},
                      SizeCase{"NoScenario", {20, 4, 10, 3, 20, 0, 1, 1, true}},
                      SizeCase{"TooFewAreas", {20, 4, 10, 3, 5, 2, 1, 1, true}},
                      SizeCase{"NegativeChanges", {20, 4, 10, 3, 20, 2, -1, 1, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The calculation's worked examples, literally, on both calculations and
// both backends: crop and method mixes, zone demand and economics, area sums.
#include "calculationrig.h"

#include "engine/calculationinputs.h"
#include "support/testdatabase.h"

#include <functional>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

/// One region, two enterprises, crops 1 to 6, methods 1 to 3, one area
/// type and one out-of-date scenario; each example adds the rest.
const char* baseSql = R"sql(
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (1, 'Region');
INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (1, 'Annual/Cash');
INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (2, 'Fodder');
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (1, 'Maize', 1);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (2, 'Wheat', 1);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (3, 'Lucerne', 2);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (4, 'Sorghum', 1);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (5, 'Soya', 1);
INSERT INTO CropTypes (CropID, CropName, CropEnterprise) VALUES (6, 'Orphan', 7);
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (1, 'Flood', 80);
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (2, 'Sprinkler', 90);
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (3, 'Drip', 60);
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (1, 'Zones');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, LastChanged)
  VALUES (1, 0, 'Example', '2024-06-01 08:00:00.000');
)sql";

using Check = std::function<void(CalculationRig&, Connection&)>;

// One worked example: rows added to the base data and a check of the outcome. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores. The
// check gets the rig for the mixes, zone results and progress reports, and the connection for the
// stored area rows.
struct Example {
    const char* name;
    QString sql;
    Check check;
};

// Keeps the order of the table and repeated crops, so an example can state the exact rows: two
// changes that both add crop 4 give two entries for it, not one sum.
std::vector<std::pair<qint64, double>> cropShares(CalculationRig& rig) {
    std::vector<std::pair<qint64, double>> shares;
    for (const CropMixRow& row : rig.calculation().sCropMixes())
        shares.emplace_back(row.cropId, row.cropPercentage);
    return shares;
}

// Like cropShares, it leaves several rows of one method apart.
std::vector<std::pair<int, double>> methodShares(CalculationRig& rig) {
    std::vector<std::pair<int, double>> shares;
    for (const MethodMixRow& row : rig.calculation().sMethodMixes())
        shares.emplace_back(row.methodId, row.methodPercentage);
    return shares;
}

// Compares by position, so the order of the rows is part of what an example states. The function
// has to return void because ASSERT_EQ returns from it on failure; that ends this helper only, not
// the check that called it.
template <typename Key>
void expectShares(const std::vector<std::pair<Key, double>>& actual,
                  const std::vector<std::pair<Key, double>>& expected) {
    // Keeps the loop from reading past the end of a shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].first, expected[i].first) << "row " << i;
        // The tolerance absorbs rounding in products such as 30 × 0.2 × 0.7, which need not give
        // exactly the double nearest to 4.2.
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-12) << "row " << i;
    }
}

// Matches the start of the message, so the counter after it, such as (1/1), need not be given, and
// the word Applying alone finds the reports of crop and method changes alike. The reports keep
// their order.
QList<ProgressReport> reportsOf(CalculationRig& rig, const QString& message) {
    QList<ProgressReport> reports;
    for (const ProgressReport& report : rig.progress().reports())
        if (report.message.startsWith(message))
            reports.append(report);
    return reports;
}

// Shared by the examples that differ only in their irrigation methods, so it sets no method mix
// itself. Before any efficiency is applied the January demand is 0.38 million m3; the other months
// have neither evaporation nor rain.
const char* zoneOfThousandHectares = R"sql(
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (1, 'Z', 1, 1000);
INSERT INTO MEvaporation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO MPrecipitation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 50);
INSERT INTO CropFactors (AgroEconID, CropID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 1, 0.8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) VALUES (1, 1, 12000);
)sql";

// Each entry runs in its own database on top of the base data, so IDs can be reused from one
// example to the next and the order of the entries does not matter.
const Example examples[] = {
    {"HalfOfAnEnterpriseGoesToAMix",
     R"sql(
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 20);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 2, 10);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 3, 30);
INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) VALUES (1, 1, 1000.5);
INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) VALUES (1, 2, 1001.5);
INSERT INTO AltCropMixes (MixID, Description) VALUES (1, 'Sorghum and soya');
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (1, 4, 60);
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (1, 5, 40);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (1, 1, 1, 50, 1);
)sql",
     [](CalculationRig& rig, Connection&) {
         // Maize 10, Wheat 5, Lucerne 30, Sorghum 9 and Soya 6 (D = 30).
         expectShares(cropShares(rig), {{1, 10.0}, {2, 5.0}, {3, 30.0}, {4, 9.0}, {5, 6.0}});
         // The rows follow the order checked above: 0 is Maize, 2 Lucerne and 3 the added Sorghum.
         // The shares come from D = 20 + 10 = 30: half of it, 15, goes to the mix, 60 % of that to
         // Sorghum (9) and 40 % to Soya (6).
         const std::vector<CropMixRow> rows = rig.calculation().sCropMixes();
         // Gross margins rounded half to even: 1000.5 gives 1000, 1001.5 gives 1002.
         EXPECT_EQ(rows[0].grossMarginHa, 1000);
         // Rounding down would give 1001 here and rounding half up would give 1001 for Maize, so
         // the two margins together pin down half to even.
         EXPECT_EQ(rows[2].grossMarginHa, 1002);
         // An added crop gets the enterprise and the rounded margin of the region's economics row,
         // just as a present-day crop does.
         EXPECT_EQ(rows[3].enterpriseId, 1);
         EXPECT_EQ(rows[3].grossMarginHa, 1000);
         // One report for each crop of the mix, with the steps done and the total; the counter in
         // the message is that of the change and stays at 1/1.
         EXPECT_EQ(reportsOf(rig, "Applying crop changes"),
                   (QList<ProgressReport>{{"Applying crop changes (1/1)", 1, 2},
                                          {"Applying crop changes (1/1)", 2, 2}}));
     }},
    {"AnEnterpriseTheRegionDoesNotGrowChangesNothing",
     R"sql(
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 20);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 2, 10);
INSERT INTO AltCropMixes (MixID, Description) VALUES (1, 'Lucerne');
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (1, 3, 100);
INSERT INTO AltCropMixes (MixID, Description) VALUES (2, 'Maize');
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (2, 1, 100);
INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) VALUES (1, 2, 5000);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (1, 1, 1, 50, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (1, 1, 2, 40, 2);
)sql",
     [](CalculationRig& rig, Connection&) {
         // The first change adds Lucerne (Fodder) on 15 %; the second, of
         // Fodder, finds no present-day Fodder (D = 0) and changes nothing.
         expectShares(cropShares(rig), {{1, 10.0}, {2, 5.0}, {3, 15.0}});
         // The change that alters nothing still sends its report. Lucerne also keeps its 15: it
         // came from the first change, so it does not count towards D, and the second change does
         // not scale it down by 40 % to 9.
         EXPECT_EQ(reportsOf(rig, "Applying crop changes").size(), 2);
     }},
    {"TwoChangesOfOneEnterpriseEachAddBothMixes",
     R"sql(
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 20);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 2, 10);
INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) VALUES (1, 1, 9000);
INSERT INTO AltCropMixes (MixID, Description) VALUES (1, 'A');
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (1, 4, 100);
INSERT INTO AltCropMixes (MixID, Description) VALUES (2, 'B');
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (2, 5, 100);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (1, 1, 1, 20, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (1, 1, 1, 30, 2);
)sql",
     [](CalculationRig& rig, Connection&) {
         // Scaled by 0.8, then (with the crops added meanwhile) by 0.7; each
         // change adds the crops of A and B, on 20 % and then 30 % of D = 30.
         expectShares(cropShares(rig),
                      {{1, 11.2}, {2, 5.6}, {4, 4.2}, {5, 4.2}, {4, 9.0}, {5, 9.0}});
         // The added shares come from 30 × 0.2 = 6 for each crop, which the second change scales
         // to 6 × 0.7 = 4.2 before it adds 30 × 0.3 = 9 for each. Crops 4 and 5 therefore stand in
         // two rows each, which are not merged.
         EXPECT_EQ(reportsOf(rig, "Applying crop changes").size(), 2 + 4);
     }},
    {"ReplacingAllOfAnEnterpriseLeavesItsRowsAtZero",
     R"sql(
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 20);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 3, 30);
INSERT INTO AltCropMixes (MixID, Description) VALUES (1, 'Soya');
INSERT INTO AltCropMixDetails (MixID, CropID, CropPercentage) VALUES (1, 5, 100);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (1, 1, 1, 100, 1);
)sql",
     [](CalculationRig& rig, Connection&) {
         // Soya has no gross margin in the region: enterprise and margin 0.
         expectShares(cropShares(rig), {{1, 0.0}, {3, 30.0}, {5, 20.0}});
         // Row 2 is Soya. CropTypes puts it in enterprise 1, but without a matching economics row
         // in the region the added row gets 0; in the first example, where that row exists,
         // Sorghum gets 1.
         EXPECT_EQ(rig.calculation().sCropMixes()[2].enterpriseId, 0);
     }},
    {"WithoutChangesThePresentDayMixesStand",
     R"sql(
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 3, 12.5);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 6, 40);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 47.5);
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 2, 60);
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 9, 10);
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 1, 30);
)sql",
     [](CalculationRig& rig, Connection&) {
         // The crop without an enterprise and the method without a row drop out.
         expectShares(cropShares(rig), {{3, 12.5}, {1, 47.5}});
         // The shares left are not scaled up to 100: methods 2 and 1 keep 60 and 30, and the 10 of
         // the unknown method 9 is lost. The rows are also not sorted by ID.
         expectShares(methodShares(rig), {{2, 60.0}, {1, 30.0}});
         // Without changes there is nothing to count, so neither the crop step nor the method step
         // reports.
         EXPECT_TRUE(reportsOf(rig, "Applying").isEmpty());
     }},
    {"AZoneOfAThousandHectares",
     QString(zoneOfThousandHectares) +
         "INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 1, 100)",
     [](CalculationRig& rig, Connection&) {
         // Pe = 84 mm; 76 mm on 500 ha is 0.38 million m3, 0.475 after η = 80.
         const std::vector<ZoneResultRow> zones = rig.calculation().ZoneResults();
         // Stops the check before it indexes an empty list.
         ASSERT_EQ(zones.size(), 1u);
         // The factor 0.8 on 200 mm gives 160 mm, less 84 mm of effective rain leaves 76 mm. One
         // millimetre on one hectare is 10 m3, so 500 ha need 380,000 m3, and dividing by 0.8
         // gives 475,000 m3.
         EXPECT_NEAR(zones[0].months[0], 0.475, 1e-15);
         // With no evaporation and no rain the demand has to be exactly 0, so no tolerance is
         // allowed.
         for (std::size_t i = 1; i < 12; ++i)
             EXPECT_EQ(zones[0].months[i], 0.0);
         EXPECT_NEAR(zones[0].annual, 0.475, 1e-15);
         // The area is that of the whole zone, not the 500 ha under crops.
         EXPECT_EQ(zones[0].areaHa, 1000.0);
         // The margin counts cropped hectares only: 500 × 12,000 = 6,000,000, held in thousands.
         EXPECT_DOUBLE_EQ(zones[0].grossMarginRk, 6000.0);
         // Thousands divided by millions of m3, about 12,631.6, which is the margin for each
         // thousand m3. The divisor is the demand after efficiency, 0.475, not 0.38.
         EXPECT_DOUBLE_EQ(zones[0].grossMarginDm3, 6000.0 / 0.475);
     }},
    {"WithoutMethodsTheDemandStaysUndivided", zoneOfThousandHectares,
     [](CalculationRig& rig, Connection&) {
         // A region without any method row skips the division by efficiency instead of dividing by
         // 0, so the result stays at 0.38.
         EXPECT_NEAR(rig.calculation().ZoneResults().at(0).months[0], 0.38, 1e-15);
     }},
    {"TwoMethodsAtFiftyPercentGiveSeventyFive",
     QString(zoneOfThousandHectares) +
         "INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 2, 50);"
         "UPDATE IrrigationMethods SET Efficiency = 60 WHERE MethodID = 3;"
         "INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 3, 50)",
     [](CalculationRig& rig, Connection&) {
         // η = 45 + 30 = 75.
         EXPECT_NEAR(rig.calculation().ZoneResults().at(0).months[0], 0.38 / 0.75, 1e-15);
     }},
    {"SharesBelowAHundredRaiseTheDemand",
     QString(zoneOfThousandHectares) +
         "INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 1, 50)",
     [](CalculationRig& rig, Connection&) {
         // The efficiency is the sum of share × efficiency, 0.5 × 80 = 40, and is not divided by
         // the sum of the shares. Half the shares thus double the demand, from 0.475 to 0.95.
         EXPECT_NEAR(rig.calculation().ZoneResults().at(0).months[0], 0.38 / 0.4, 1e-15);
     }},
    {"EffectiveRainAtTwoHundredFiftyThreeHundredAndNothing",
     R"sql(
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (1, 'Z', 1, 1000);
INSERT INTO MEvaporation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 400, 400, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO MPrecipitation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 250, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 100);
INSERT INTO CropFactors (AgroEconID, CropID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
)sql",
     [](CalculationRig& rig, Connection&) {
         // (400 − Pe) mm on 1000 ha: Pe 150, 155 and 0.
         const ZoneResultRow zone = rig.calculation().ZoneResults().at(0);
         // 400 - 150 = 250 mm on 1000 ha is 2.5 million m3. The crop factor is 1 and no method is
         // set, so the effective rain alone makes the three months differ.
         EXPECT_NEAR(zone.months[0], 2.5, 1e-15);
         EXPECT_NEAR(zone.months[1], 2.45, 1e-15);
         // A month without rain has no effective rain, so the full 400 mm remain.
         EXPECT_NEAR(zone.months[2], 4.0, 1e-15);
     }},
    {"RainBeyondTheNeedGivesNothingAndACropWithoutFactorsOffsetsTheOther",
     R"sql(
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (1, 'Z', 1, 1000);
INSERT INTO MEvaporation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 100, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO MPrecipitation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 50);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 2, 50);
INSERT INTO CropFactors (AgroEconID, CropID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) VALUES (1, 1, 10000);
)sql",
     [](CalculationRig& rig, Connection&) {
         // Pe = 84. January: (100 − 84) on 500 ha less 84 on the 500 ha of
         // Wheat, which has no factors, is below 0: nothing. February:
         // (300 − 84) − 84 = 132 mm on 500 ha.
         const ZoneResultRow zone = rig.calculation().ZoneResults().at(0);
         // The floor of 0 applies to the sum over the crops, not to each crop: 16 - 84 = -68 mm
         // gives nothing, whereas cutting off Wheat's negative part first would leave 16 mm on 500
         // ha, or 0.08 million m3.
         EXPECT_EQ(zone.months[0], 0.0);
         EXPECT_NEAR(zone.months[1], 0.66, 1e-15);
         // Wheat has no factors but still earns the margin of its enterprise, so all 1000 ha
         // count: 1000 × 10,000 is 10,000 thousand.
         EXPECT_DOUBLE_EQ(zone.grossMarginRk, 10000.0);
     }},
    {"AZoneWithoutDemandHasNoMarginPerWater",
     R"sql(
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (1, 'Z', 1, 1000);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 50);
INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) VALUES (1, 1, 10000);
)sql",
     [](CalculationRig& rig, Connection&) {
         // The zone has neither evaporation nor rain rows and still gets a result row; at() would
         // throw if it were left out.
         const ZoneResultRow zone = rig.calculation().ZoneResults().at(0);
         EXPECT_EQ(zone.annual, 0.0);
         // The margin does not depend on the water: 500 ha × 10,000 gives 5000 thousand.
         EXPECT_DOUBLE_EQ(zone.grossMarginRk, 5000.0);
         // With an annual demand of 0 the quotient is not formed, and 0 is stored in its place
         // rather than infinity.
         EXPECT_EQ(zone.grossMarginDm3, 0.0);
     }},
    {"SharesOfOneMethodRoundToEvenBeforeTheyAdd",
     R"sql(
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 1, 33.5);
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 1, 32.5);
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 3, 34);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (1, 1, 1, 25, 2);
)sql",
     [](CalculationRig& rig, Connection&) {
         // T = 34 + 32 = 66; the rows keep their unrounded shares.
         expectShares(methodShares(rig),
                      {{1, 33.5 * 0.75}, {1, 32.5 * 0.75}, {3, 34.0}, {2, 16.5}});
         // The last row is the one the change added. It takes 25 % of 66, or 16.5, and the
         // efficiency of the new method; rounding half up would have made the total 34 + 33 = 67
         // and the share 16.75.
         EXPECT_EQ(rig.calculation().sMethodMixes().back().efficiency, 90);
         // The two rows of the old method are handled as one change, so there is one report.
         EXPECT_EQ(reportsOf(rig, "Applying irrigation method changes"),
                   (QList<ProgressReport>{{"Applying irrigation method changes (1/1)", 1, 1}}));
     }},
    {"MethodChangesChain",
     R"sql(
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 1, 100);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (1, 1, 1, 50, 2);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (1, 1, 2, 50, 3);
)sql",
     [](CalculationRig& rig, Connection&) {
         // A method change sees the rows that earlier changes added, unlike the total D of the
         // crop changes. The first moves 50 from method 1 to method 2, and the second then finds
         // that 50 and moves half of it, 25, to method 3.
         expectShares(methodShares(rig), {{1, 50.0}, {2, 25.0}, {3, 25.0}});
     }},
    {"UnusedOldMethodsAndMissingNewMethodsChangeNothing",
     R"sql(
INSERT INTO MethodMixes (AgroEconID, MethodID, MethodPercentage) VALUES (1, 1, 100);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (1, 1, 3, 50, 2);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (1, 1, 1, 50, 77);
)sql",
     [](CalculationRig& rig, Connection&) {
         // Neither change leaves a trace: the unused method 3 does not bring in a row of method 2
         // with share 0, and the missing method 77 does not take 50 % away from method 1. The
         // single report belongs to the change of method 3.
         expectShares(methodShares(rig), {{1, 100.0}});
         // The change to method 77 is not even counted.
         EXPECT_EQ(reportsOf(rig, "Applying irrigation method changes"),
                   (QList<ProgressReport>{{"Applying irrigation method changes (1/1)", 1, 1}}));
     }},
    {"AnAreaSumsItsCalculatedZones",
     R"sql(
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (2, 'Regions');
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (1, 'A', 1, 1000);
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (2, 'B', 1, 500);
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (3, 'Dry', 1, 0);
INSERT INTO Zones (ZoneID, ZoneName, AgroEconID, ScreenedArea) VALUES (999, 'Planned', 1, 700);
INSERT INTO MEvaporation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 600, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO MEvaporation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (2, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO MEvaporation (ZoneID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (999, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 100);
INSERT INTO CropFactors (AgroEconID, CropID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec)
  VALUES (1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO CropEconomics (AgroEconID, CropEnterpriseID, GrossMargin_ha) VALUES (1, 1, 2000);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (1, 2, 'Both');
INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (2, 1, 'Zone A');
INSERT INTO Areas (AreaID, AreaTypeID, AreaName) VALUES (3, 1, 'Uncalculated');
INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (1, 1);
INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (1, 2);
INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (1, 4242);
INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (2, 1);
INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (3, 3);
INSERT INTO ZoneAreas (AreaID, ZoneID) VALUES (3, 999);
)sql",
     [](CalculationRig& rig, Connection& connection) {
         // Zone A: 6 + 4 = 10 million m3 on 1000 ha, zone B 10 on 500 ha in
         // January; no methods, so undivided.
         const std::vector<AreaResultRow> areas = storedResults(connection);
         // All three areas are stored, including the one without a calculated zone, and the
         // indexes below rely on that.
         ASSERT_EQ(areas.size(), 3u);
         const AreaResultRow& both = areas[0];
         EXPECT_EQ(both.areaId, 1);
         // 600 mm on the 1000 ha of zone A is 6 million m3 and 1000 mm on the 500 ha of zone B is
         // 5, together 11. The link to zone 4242, which has no row in Zones, adds nothing.
         EXPECT_DOUBLE_EQ(both.months[0], 11.0);
         EXPECT_DOUBLE_EQ(both.months[1], 4.0);
         EXPECT_DOUBLE_EQ(both.annual, 15.0);
         EXPECT_DOUBLE_EQ(both.unitDemM3Ha, 10000.0); // 15 million m3 on 1500 ha
         // 1500 ha at 2000 each is 3,000,000, or 3000 thousand.
         EXPECT_DOUBLE_EQ(both.grossMarginRk, 3000.0);
         // Formed from the totals of the area: 3000 / 15 = 200.
         EXPECT_DOUBLE_EQ(both.grossMarginDm3, 200.0);
         double months = 0;
         for (double month : both.months)
             months += month;
         // Compared exactly, so the annual value has to equal the sum of the stored months added
         // from January to December.
         EXPECT_EQ(both.annual, months);
         // A zone in areas of two types counts in full in each.
         EXPECT_DOUBLE_EQ(areas[1].annual, 10.0);
         // Zone A alone: 1000 ha × 2000 gives 2000 thousand, the same amount that it adds to the
         // first area.
         EXPECT_DOUBLE_EQ(areas[1].grossMarginRk, 2000.0);
         // An area without a calculated zone is stored with zeros.
         const AreaResultRow zeros{1, 3, {}, 0, 0, 0, 0};
         EXPECT_TRUE(sameBits(areas[2], zeros)) << areas[2];
         // Only zones 1 and 2 are calculated. Zone 3 has no screened area, and zone 999 is left
         // out although it has both an area and evaporation.
         EXPECT_EQ(rig.calculation().ZoneResults().size(), 2u);
     }},
};

// Takes the backend, the calculation and the example as one parameter, so each example has to hold
// for all four pairs of backend and calculation with the same expected numbers.
class WorkedExamples
    : public ::testing::TestWithParam<std::tuple<Backend, CalculationPath, Example>> {};

TEST_P(WorkedExamples, GiveTheStatedNumbers) {
    TestDatabase db(std::get<0>(GetParam()));
    const Example& example = std::get<2>(GetParam());
    // The base rows come first, because the examples refer to them and one updates a method that
    // they insert.
    db.run(baseSql);
    db.run(example.sql);
    CalculationRig rig(db.connection(), std::get<1>(GetParam()));
    rig.calculate();
    ASSERT_TRUE(rig.scenarios().lastRun().committed)
        << rig.scenarios().lastRun().error.toStdString();
    // Runs while the rig still exists, since the checks read the mixes and zone results that the
    // calculation holds after the run. The base data has a single scenario, so these tables belong
    // to it.
    example.check(rig, db.connection());
}

// Two backends, two calculations and 16 examples make 64 tests.
INSTANTIATE_TEST_SUITE_P(
    Examples, WorkedExamples,
    ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                       ::testing::Values(CalculationPath::Reference, CalculationPath::Default),
                       ::testing::ValuesIn(examples)),
    [](const ::testing::TestParamInfo<std::tuple<Backend, CalculationPath, Example>>& info) {
        // Joins the three parts with underscores, with SQLite or PostgreSQL first and the
        // example's name last; the path in the middle is written by its stream operator.
        std::ostringstream name;
        name << (std::get<0>(info.param) == Backend::SQLite ? "SQLite" : "PostgreSQL") << "_"
             << std::get<1>(info.param) << "_" << std::get<2>(info.param).name;
        return name.str();
    });

// The expected values fit P × (125 - 0.2 P) / 125 up to 250 mm and 125 + 0.1 P above it. At 250
// both give 150, so the curve has no jump there.
TEST(EffectiveRainfall, BothBranchesMeetAtTwoHundredFifty) {
    struct Case {
        double rain;
        double effective;
    };
    // 251 tells the branches apart: the upper one gives 150.1, while the lower one would give
    // about 150.2. The value 125 lies inside the lower branch: 125 × 100 / 125 = 100.
    for (const Case& c : {Case{250, 150}, Case{300, 155}, Case{0, 0}, Case{100, 84},
                          Case{251, 150.1}, Case{125, 100}})
        EXPECT_NEAR(effectiveRainfall(c.rain), c.effective, 1e-12) << c.rain;
}

} // namespace

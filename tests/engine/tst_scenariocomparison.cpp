// What a scenario changed against its parent and what that did to each
// area, on a small hand-made basin whose answers are stated below, on both
// backends.
#include "core/error.h"
#include "data/memtable.h"
#include "engine/scenariocomparison.h"
#include "support/scenariochanges.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fl;
using namespace fl::test;

namespace {

// Parent 1 "Base" and child 2 "Drip" (ParentID 1) with the changes of
// scenariochanges.h; Drip also adds Vaal flood → drip at 50 (added).
// Annual results, area type 2: Vaal 10 → 12.5 (+2.5, +25 %), Orange 0 → 4
// (+4, no percent), Karoo only in Base (30), Lonely in neither; Zone (type 1)
// is another area type.
const char* basinSql = R"sql(
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (3, 'Drip', 90);
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, LastChanged, LastCalculated)
  VALUES (1, 0, 'Base', True, True, '2024-01-01 00:00:00.000', '2024-02-01 00:00:00.000');
INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults, IsCalculated, LastChanged, LastCalculated)
  VALUES (2, 1, 'Drip', True, True, '2024-01-01 00:00:00.000', '2024-02-01 00:00:00.000');
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID) VALUES (2, 1, 1, 50, 3);
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (1, 'Zones');
INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (2, 'Regions');
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (1, 2, 'Vaal', True);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (2, 2, 'Orange', True);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (3, 2, 'Karoo', False);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (4, 2, 'Lonely', True);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (5, 1, 'Zone', True);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual, UnitDem_m3ha) VALUES (1, 1, 10, 100);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual, UnitDem_m3ha) VALUES (1, 2, 0, 0);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual, UnitDem_m3ha) VALUES (1, 3, 30, 300);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual, UnitDem_m3ha) VALUES (1, 5, 1, 1);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual, UnitDem_m3ha) VALUES (2, 1, 12.5, 80);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual, UnitDem_m3ha) VALUES (2, 2, 4, 40);
INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual, UnitDem_m3ha) VALUES (2, 5, 2, 2);
)sql";

class ScenarioComparisonTest : public BackendTest {
protected:
    // The shared changes go in before basinSql, which adds only what is special to this test. Its
    // own method change refers to region 1 and MethodID 1, neither of which it creates.
    void SetUp() override {
        BackendTest::SetUp();
        db().run(scenarioChangesSql(2));
        db().run(basinSql);
    }
};

// Puts a difference on one line, so that a failed comparison prints something readable. The
// percentages appear only in a "changed" status; for added and removed entries the test checks
// them separately.
QString line(const InputDifference& d) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(d.kindText(), d.region, d.replaced, d.replacement, d.statusText());
}

TEST_P(ScenarioComparisonTest, InputsOfAChildAgainstItsParent) {
    ScenarioComparison comparison(connection());
    // The result 0 has two meanings: scenario 1 is a root whose ParentID is 0, and scenario 99
    // does not exist. A caller cannot tell the two apart from this value.
    EXPECT_EQ(comparison.parentOf(2), 1);
    EXPECT_EQ(comparison.parentOf(1), 0);
    EXPECT_EQ(comparison.parentOf(99), 0);

    // The first argument is the scenario looked at, the second the base. "Added" therefore means
    // present in 2 and absent from 1.
    const QList<InputDifference> inputs = comparison.inputs(2, 1);
    QStringList lines;
    for (const InputDifference& d : inputs)
        lines.append(line(d));
    // The order is part of the check: crop mixes before methods, then by region name, then by what
    // is replaced, which puts Maize before Wheat within Vaal.
    EXPECT_EQ(lines, QStringList({
                         "Crop mix|Orange|Maize|Mix B|added",
                         "Crop mix|Vaal|Maize|Mix A|changed 20 → 35",
                         "Crop mix|Vaal|Wheat|Mix B|same",
                         "Method|Orange|Flood|Sprinkler|removed",
                         "Method|Vaal|Flood|Drip|added",
                     }));
    // An added entry has only its own percentage, a removed one only that of the base. The missing
    // side is an empty optional and not 0, since 0 would read as an actual percentage.
    EXPECT_EQ(inputs[0].percent, 15);
    EXPECT_FALSE(inputs[0].basePercent);
    EXPECT_EQ(inputs[3].basePercent, 40);
    EXPECT_FALSE(inputs[3].percent);

    // The other way round, added and removed swap; a scenario against itself is all the same.
    EXPECT_EQ(line(comparison.inputs(1, 2)[0]), "Crop mix|Orange|Maize|Mix B|removed");
    // The text runs from base to scenario, so with the arguments exchanged 20 → 35 becomes 35 →
    // 20.
    EXPECT_EQ(line(comparison.inputs(1, 2)[1]), "Crop mix|Vaal|Maize|Mix A|changed 35 → 20");
    for (const InputDifference& d : comparison.inputs(2, 2))
        EXPECT_EQ(d.status, ChangeStatus::Same) << line(d).toStdString();
}

TEST_P(ScenarioComparisonTest, ResultsDifferenceWithAMissingSideAndAZeroBase) {
    ScenarioComparison comparison(connection());
    // The column name is accepted in other letter case. Four rows come back because the list is
    // made from the areas of the type: Karoo is in it although its ShowResults is False, and
    // Lonely although it has no result.
    const QList<AreaDifference> rows = comparison.results(2, 1, "annual", 2);
    ASSERT_EQ(rows.size(), 4);
    // By name: Karoo, Lonely, Orange, Vaal.
    EXPECT_EQ(rows[0].areaName, "Karoo");
    // Karoo has a value only in the base. Without both sides there is neither a difference nor a
    // percentage; counting the missing side as 0 would report a drop of 30.
    EXPECT_FALSE(rows[0].value);
    EXPECT_EQ(rows[0].baseValue, 30.0);
    EXPECT_FALSE(rows[0].difference);
    EXPECT_FALSE(rows[0].percent);
    EXPECT_EQ(rows[1].areaName, "Lonely");
    // Tests four optionals at once: the expression is true as soon as one of them holds a value,
    // even a 0.
    EXPECT_FALSE(rows[1].value || rows[1].baseValue || rows[1].difference || rows[1].percent);
    EXPECT_EQ(rows[2].areaName, "Orange");
    EXPECT_EQ(rows[2].difference, 4.0);
    EXPECT_FALSE(rows[2].percent); // a zero base: no percentage
    EXPECT_EQ(rows[3].areaName, "Vaal");
    EXPECT_EQ(rows[3].value, 12.5);
    EXPECT_EQ(rows[3].baseValue, 10.0);
    // Exact comparison works here because 12.5, 10 and 2.5 have exact binary forms; 2.5 / 10 × 100
    // gives 25.
    EXPECT_EQ(rows[3].difference, 2.5);
    EXPECT_EQ(rows[3].percent, 25.0);

    const QList<AreaDifference> demand = comparison.results(2, 1, "UnitDem_m3ha", 2);
    // Index 3 is Vaal again: unit demand falls from 100 to 80, which is -20 / 100 × 100 = -20.
    EXPECT_EQ(demand[3].percent, -20.0);

    // The column has to be a known result column; other text is refused with an Error.
    EXPECT_THROW(comparison.results(2, 1, "Annual FROM Users; --", 2), Error);
    // An area type without areas is no error and gives an empty list.
    EXPECT_TRUE(comparison.results(2, 1, "Annual", 42).isEmpty());
}

// Needs no database, as difference() is static, so it runs once and not per backend.
TEST(ScenarioComparisonRules, PercentOfTheBase) {
    struct Case {
        std::optional<double> value, base, difference, percent;
    };
    // The percentage is taken of the size of the base, without its sign: from -10 to 5 the
    // difference is 15, and 15 / 10 × 100 = 150. Dividing by -10 would show a rise as -150. A base
    // of 0 gives no percentage, even where the difference is 0 too.
    const QList<Case> cases = {
        {12.5, 10.0, 2.5, 25.0},
        {5.0, -10.0, 15.0, 150.0}, // a rise on a negative base is a positive percent
        {0.0, 8.0, -8.0, -100.0},
        {3.0, 0.0, 3.0, std::nullopt},
        {0.0, 0.0, 0.0, std::nullopt},
        {std::nullopt, 4.0, std::nullopt, std::nullopt},
        {4.0, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const AreaDifference d = ScenarioComparison::difference("A", c.value, c.base);
        // Optionals are compared whole: two empty ones are equal, and an empty one never equals a
        // 0.
        EXPECT_EQ(d.difference, c.difference);
        EXPECT_EQ(d.percent, c.percent);
    }
}

TEST_P(ScenarioComparisonTest, TheResultsTableHoldsEmptiesForMissingValues) {
    ScenarioComparison comparison(connection());
    MemTable table;
    // The table is passed in without any fields; filling it also sets up its five columns.
    ScenarioComparison::fillResultsTable(table, comparison.results(2, 1, "Annual", 2));
    ASSERT_EQ(table.recordCount(), 4);
    EXPECT_EQ(table.fieldCount(), 5);
    // value() reads the current record, so the cursor is put on the first row, which is Karoo by
    // name.
    table.first();
    EXPECT_EQ(table.value("Area").toString(), "Karoo");
    // Null keeps a missing result apart from a real 0, such as Orange's in the base scenario.
    EXPECT_TRUE(table.value("ScenarioA").isNull());
    EXPECT_EQ(table.value("ScenarioB").toDouble(), 30.0);
    EXPECT_TRUE(table.value("Difference").isNull());
    // Filling again replaces the rows.
    ScenarioComparison::fillResultsTable(table, comparison.results(2, 1, "Annual", 1));
    // Area type 1 holds only Zone, going from 1 to 2, hence 100 percent. A count of 5 would mean
    // that the four earlier rows had been kept.
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.value("DifferencePercent").toDouble(), 100.0);
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(ScenarioComparisonTest);

} // namespace

// How the summary chart's bars come from its rows: series by scenario name,
// categories by area name, sums, zero bars, exact matching.
#include "results/chartbars.h"

#include "data/memtable.h"

#include <gtest/gtest.h>

namespace {

using fl::ChartBars;

// The value is a QVariant so that a row can also hold a null.
struct Row {
    const char* scenario;
    const char* area;
    QVariant value;
};

// Puts the rows into a memory table in the given order, since the order of series and categories
// depends on it. Appending leaves the cursor on the last row, so first() moves it back before the
// bars are filled.
ChartBars barsOf(const std::vector<Row>& rows, bool caseSensitive = true) {
    fl::MemTable table;
    table.addField("Scenario", fl::FieldType::Text);
    table.addField("AreaName", fl::FieldType::Text);
    table.addField("Annual", fl::FieldType::Float);
    table.createDataSet();
    for (const Row& row : rows) {
        table.append();
        table.setValue("Scenario", QString::fromUtf8(row.scenario));
        table.setValue("AreaName", QString::fromUtf8(row.area));
        table.setValue("Annual", row.value);
        table.post();
    }
    table.first();
    return ChartBars::fill(table, {"Scenario", "AreaName", "Annual", caseSensitive});
}

// Values are indexed by series, then category. Twin's row for West is 4.0 + 0.5 = 4.5. North
// appears first with Twin, yet Base gets a 0.0 for it, so all series have one value per category.
// Base's null row for East leaves its 2.0 unchanged.
TEST(ChartBars, FollowTheOrderOfFirstRowsWithZeroBarsAndSums) {
    const ChartBars bars = barsOf({{"Base", "West", 1.0},
                                   {"Base", "East", 2.0},
                                   {"Twin", "North", 3.0}, // a category new to every series
                                   {"Twin", "West", 4.0},
                                   {"Twin", "West", 0.5},        // a second row adds to the bar
                                   {"twin", "East", 10.0},       // another name in exact matching
                                   {"Base", "East", QVariant()}, // null adds nothing
                                   {"Twin", "East", 6.0}});
    EXPECT_EQ(bars.series, QStringList({"Base", "Twin", "twin"}));
    EXPECT_EQ(bars.categories, QStringList({"West", "East", "North"}));
    // Fatal, because the lines below index the three series.
    ASSERT_EQ(bars.values.size(), 3u);
    EXPECT_EQ(bars.values[0], (std::vector<double>{1.0, 2.0, 0.0}));
    EXPECT_EQ(bars.values[1], (std::vector<double>{4.5, 6.0, 3.0}));
    EXPECT_EQ(bars.values[2], (std::vector<double>{0.0, 10.0, 0.0}));
}

// The spelling met first names both the series and the category; the second row adds to the same
// bar, 1.0 + 2.0 = 3.0.
TEST(ChartBars, MatchWithoutLetterCaseWhenAsked) {
    const ChartBars bars = barsOf({{"Base", "West", 1.0}, {"BASE", "west", 2.0}}, false);
    EXPECT_EQ(bars.series, QStringList({"Base"}));
    EXPECT_EQ(bars.categories, QStringList({"West"}));
    EXPECT_EQ(bars.values[0], (std::vector<double>{3.0}));
}

// The table still has its fields here, just no rows.
TEST(ChartBars, NoRowsNoBars) {
    const ChartBars bars = barsOf({});
    EXPECT_TRUE(bars.isEmpty());
    EXPECT_TRUE(bars.categories.isEmpty());
}

} // namespace

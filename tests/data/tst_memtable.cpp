// In-memory tables: the edit log that decides whether an editing dialog
// writes back, ordering by a field, the running sum, and the restrict, walk
// and edit-in-place pattern of the calculation.

#include "datasettesthelpers.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fl;
using namespace fl::test;

namespace {

// Exercises MemTable through small crop tables, mostly built by a helper and then changed with
// edit, setValue and post on the current row. Much depends on which row is current after an
// append, a removal or a post, since the edits name no row themselves. The change log, the sort
// order, the filter and the running sum are each checked after such changes. The last tests cover
// emptying, recreating and cloning a table.
const FieldList mixFields = {{"CropID", FieldType::Int64},
                             {"CropName", FieldType::Text},
                             {"CropPercentage", FieldType::Float}};

// The table comes back with an empty change log and Maize as the current row; the cases below edit
// without positioning first and rely on both.
std::unique_ptr<MemTable> loadedMix() {
    return memTable(mixFields, {{1, "Maize", 50.0}, {2, "Wheat", 30.0}, {3, "Soya", 20.0}});
}

// ------------------------------------------------------------ edit log

struct LogCase {
    const char* name;
    std::function<void(MemTable&)> edits;
    // Net number of rows that differ from the loaded ones, not the number of edits made.
    int changeCount;
};

class ChangeLog : public testing::TestWithParam<LogCase> {};

TEST_P(ChangeLog, CountsTheRowsThatDifferFromTheLoadedOnes) {
    auto table = loadedMix();
    GetParam().edits(*table);
    EXPECT_EQ(table->changeCount(), GetParam().changeCount) << GetParam().name;
    // Clearing the log makes the present rows the new starting point, so the count drops to 0
    // whatever the case did.
    table->clearChangeLog();
    EXPECT_EQ(table->changeCount(), 0);
}

// Changes the current row only, so the caller must be on the right row. Posting the value already
// there, such as 50 for Maize, counts as no change.
void setPercentage(MemTable& t, double value) {
    t.edit();
    t.setValue("CropPercentage", value);
    t.post();
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ChangeLog,
    testing::Values(LogCase{"nothing", [](MemTable&) {}, 0},
                    LogCase{"append",
                            [](MemTable& t) {
                                appendRow(t, {4, "Lucerne", 0.0});
                            },
                            1},
                    LogCase{"append and edit it",
                            [](MemTable& t) {
                                appendRow(t, {4, "Lucerne", 0.0});
                                // appendRow leaves the new row current, so this edits Lucerne. An
                                // added row that is edited is still one difference.
                                setPercentage(t, 5);
                            },
                            1},
                    LogCase{"append and delete it",
                            [](MemTable& t) {
                                appendRow(t, {4, "Lucerne", 0.0});
                                // Removing a row that was never loaded cancels its addition, which
                                // leaves nothing to write back.
                                t.remove();
                            },
                            0},
                    LogCase{"edit a loaded row twice",
                            [](MemTable& t) {
                                setPercentage(t, 10);
                                setPercentage(t, 11);
                            },
                            1},
                    LogCase{"store without a new value", [](MemTable& t) { setPercentage(t, 50); },
                            0},
                    LogCase{"edit then cancel",
                            [](MemTable& t) {
                                t.edit();
                                t.setValue("CropPercentage", 1.0);
                                t.cancel();
                            },
                            0},
                    LogCase{"delete a loaded row", [](MemTable& t) { t.remove(); }, 1},
                    LogCase{"edit then delete a loaded row",
                            [](MemTable& t) {
                                setPercentage(t, 10);
                                // The edit and the removal concern the same loaded row, so they
                                // count once.
                                t.remove();
                            },
                            1},
                    LogCase{"edit two rows, delete a third",
                            [](MemTable& t) {
                                setPercentage(t, 10);
                                t.next();
                                setPercentage(t, 10);
                                t.next();
                                // Maize and Wheat are edited and Soya is removed: 2 + 1 = 3.
                                t.remove();
                            },
                            3},
                    LogCase{"empty the table", [](MemTable& t) { t.emptyTable(); }, 0}));

// ------------------------------------------------------------ ordering

TEST(MemTable, OrderedTableKeepsRowsByNameAsTheyArrive) {
    auto list = memTable({{"CropID", FieldType::Int64}, {"CropName", FieldType::Text}},
                         {{1, "Wheat"}, {2, "Maize"}, {3, "Sorghum"}, {4, "Maize"}});
    list->setIndexFieldNames("CropName");
    list->first();
    EXPECT_EQ(columnValues(*list, "CropName"),
              (QVariantList{"Maize", "Maize", "Sorghum", "Wheat"}));
    EXPECT_EQ(columnInts(*list, "CropID"), (QList<int>{2, 4, 3, 1})); // equals keep their order

    appendRow(*list, {5, "Lucerne"});
    EXPECT_EQ(columnValues(*list, "CropName"),
              (QVariantList{"Lucerne", "Maize", "Maize", "Sorghum", "Wheat"}));
    EXPECT_EQ(list->value("CropName").toString(), "Lucerne"); // the stored row stays current

    // Renaming moves the row to its new place, still current.
    ASSERT_TRUE(list->locate("CropID", {1}));
    list->edit();
    list->setValue("CropName", "Barley");
    list->post();
    // Barley sorts before Lucerne, so the row that was last as Wheat is now at index 0.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->field("CropID").asInteger(), 1);

    // An empty field name drops the ordering and brings back the order of arrival, with the later
    // row 5 at the end.
    list->setIndexFieldNames(QString());
    EXPECT_EQ(columnInts(*list, "CropID"), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_THROW(list->setIndexFieldNames("Nope"), Error);
}

// ------------------------------------------------------------ aggregate

TEST(MemTable, RunningSumIsNullOverNoRowsAndFollowsEveryChange) {
    MemTable mix;
    for (const auto& [name, type] : mixFields)
        mix.addField(name, type);
    mix.addAggregate("agSumPerc", "Sum(CropPercentage)");
    mix.createDataSet();
    // Over no rows the sum is an invalid variant, not 0.
    EXPECT_FALSE(mix.aggregateValue("agSumPerc").isValid());

    appendRow(mix, {1, "Maize", 50.0});
    appendRow(mix, {2, "Wheat", 30.0});
    EXPECT_EQ(mix.aggregateValue("agSumPerc").toDouble(), 80.0);

    mix.edit();
    mix.setValue("CropPercentage", 45.0); // the total follows what is being typed
    // Wheat is current and its unposted 45 already replaces 30: 50 + 45 = 95. The aggregate's name
    // is found regardless of case.
    EXPECT_EQ(mix.aggregateValue("AGSUMPERC").toDouble(), 95.0);
    mix.cancel();
    EXPECT_EQ(mix.aggregateValue("agSumPerc").toDouble(), 80.0);

    // Over all rows of the table, whatever the filter shows.
    mix.setFilterConditions({{"CropID", 1}});
    mix.setFiltered(true);
    EXPECT_EQ(mix.recordCount(), 1);
    EXPECT_EQ(mix.aggregateValue("agSumPerc").toDouble(), 80.0);
    mix.setFiltered(false);

    mix.first();
    mix.remove();
    // After Maize is removed the cursor stands on Wheat, so a second remove without moving empties
    // the table.
    mix.remove();
    EXPECT_FALSE(mix.aggregateValue("agSumPerc").isValid());
    EXPECT_THROW(mix.aggregateValue("other"), Error);
    EXPECT_THROW(mix.addAggregate("bad", "Avg(CropPercentage)"), Error);
}

// ------------------------------------------------------------ restrict, walk, edit in place

TEST(MemTable, RestrictWalkAndEditInPlace) {
    // Region 7 has Maize 20 and Wheat 10 (enterprise 1) and Lucerne 30
    // (enterprise 2); half of enterprise 1 is given over.
    auto mixes = memTable({{"AgroEconID", FieldType::Int64},
                           {"CropID", FieldType::Int64},
                           {"CropPercentage", FieldType::Float},
                           {"EnterpriseID", FieldType::Int64}},
                          {{7, 1, 20.0, 1}, {8, 1, 40.0, 1}, {7, 2, 10.0, 1}, {7, 3, 30.0, 2}});
    mixes->setFilterConditions({{"AgroEconID", 7}, {"EnterpriseID", 1}});
    mixes->setFiltered(true);
    EXPECT_EQ(mixes->recordCount(), 2);
    mixes->first();
    while (!mixes->eof()) {
        // The Field is tied to the table's current row: taken before edit(), it still reads the
        // old share and writes the new one into the row being edited.
        Field share = mixes->field("CropPercentage");
        mixes->edit();
        // Turns 20 into 10 and 10 into 5.
        share.setValue((100 - 50) * share.asFloat() / 100);
        mixes->post();
        // The edit leaves the filtered fields alone, so the row stays visible and the walk must
        // step on itself.
        mixes->next();
    }
    appendRow(*mixes, {7, 4, 9.0, 1});
    EXPECT_EQ(mixes->recordCount(), 3); // the appended row matches the restriction
    mixes->setFiltered(false);
    // Without the filter, region 8's 40 and enterprise 2's 30 prove untouched.
    EXPECT_EQ(columnValues(*mixes, "CropPercentage"), (QVariantList{10.0, 40.0, 5.0, 30.0, 9.0}));

    // Editing the restricting field itself takes rows out of the walk.
    mixes->setFilterConditions({{"AgroEconID", 7}});
    mixes->setFiltered(true);
    mixes->first();
    // There is no next() here: posting 9 hides the row and another matching row becomes current.
    // The loop ends once none is left, and stepping as well would skip rows.
    while (!mixes->isEmpty()) {
        mixes->edit();
        mixes->setValue("AgroEconID", 9);
        mixes->post();
    }
    mixes->setFiltered(false);
    EXPECT_EQ(columnInts(*mixes, "AgroEconID"), (QList<int>{9, 8, 9, 9, 9}));
}

TEST(MemTable, EmptyTableStartsAgainAndFieldsComeFirst) {
    auto table = loadedMix();
    // The table is already created, so its fields are fixed.
    EXPECT_THROW(table->addField("Late", FieldType::Text), Error);
    table->emptyTable();
    EXPECT_TRUE(table->isEmpty());
    EXPECT_TRUE(table->eof());
    // emptyTable drops the rows but keeps the fields, so rows can be added at once.
    appendRow(*table, {9, "Soya", 1.0});
    EXPECT_EQ(columnInts(*table, "CropID"), QList<int>{9});
    table->close();
    // The fields survive close(), so the table is created again without adding them, and without
    // its old row.
    table->createDataSet();
    EXPECT_TRUE(table->isEmpty());
}

TEST(MemTable, SecondCursorOverAMemTable) {
    auto table = loadedMix();
    auto clone = table->createClone();
    appendRow(*table, {4, "Lucerne", 0.0});
    // The clone was made before the append and still sees the fourth row: both cursors work on the
    // same rows, not on a copy.
    EXPECT_EQ(clone->recordCount(), 4);
    table->emptyTable();
    EXPECT_TRUE(clone->isEmpty());
}

} // namespace

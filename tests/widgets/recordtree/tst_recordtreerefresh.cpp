// The record tree after its table read the stored rows again, on both
// backends: rows stored by another connection show, gone rows lose their
// nodes, the opened nodes stay open and the current row stays selected.
#include "recordtreefixture.h"

namespace fl::test {
namespace {

class RecordTreeRefresh : public RecordTreeTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override { m_db = std::make_unique<TestDatabase>(GetParam()); }
};

TEST_P(RecordTreeRefresh, KeepsTheOpenedNodesAndTheCurrentRow) {
    bindSample();
    makeCurrent(5); // opens 1 and 2
    tree->expandNode(node(3));
    tree->collapse(tree->indexOf(node(2)));
    tree->expandNode(node(2));
    ASSERT_EQ(shape(), QStringLiteral("1[2[4 5] 3] 6"));
    ASSERT_FALSE(isExpanded(4));

    // Stored by others: a new child of 2, a rename, a row gone with its node.
    db().run("INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, HasChildren) "
             "VALUES (8, 2, 'A1c', False);"
             "UPDATE Scenarios SET ScenarioName = 'A2 renamed' WHERE ScenarioID = 3;"
             "DELETE FROM Scenarios WHERE ScenarioID = 6;");
    table->refresh();

    EXPECT_EQ(shape(), QStringLiteral("1[2[4 5 8] 3]"));
    EXPECT_TRUE(isExpanded(1));
    EXPECT_TRUE(isExpanded(2));
    EXPECT_FALSE(isExpanded(4));
    EXPECT_EQ(tree->NodeText(node(3)), QStringLiteral("A2 renamed"));
    EXPECT_EQ(selectedKey(), QStringLiteral("5"));
    EXPECT_EQ(currentKey(), QStringLiteral("5"));
    EXPECT_EQ(node(6), nullptr);
    EXPECT_TRUE(messages.shown().isEmpty());

    // The tree goes on following the table as before.
    makeCurrent(8);
    EXPECT_EQ(selectedKey(), QStringLiteral("8"));
}

TEST_P(RecordTreeRefresh, ACurrentRowGoneSelectsTheRowNowAtItsPlace) {
    bindSample();
    makeCurrent(4);
    db().run("DELETE FROM Scenarios WHERE ScenarioID IN (4, 7)");
    table->refresh();
    // Stored order 1 2 3 5 6: the fourth row is now 5.
    EXPECT_EQ(currentKey(), QStringLiteral("5"));
    EXPECT_EQ(selectedKey(), QStringLiteral("5"));
    EXPECT_EQ(node(4), nullptr);
    EXPECT_TRUE(isExpanded(2));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(RecordTreeRefresh);

} // namespace
} // namespace fl::test

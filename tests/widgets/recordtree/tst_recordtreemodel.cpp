// The view's item model under Qt's own model checker while the tree is
// built, followed and changed.
#include "recordtreefixture.h"

#include <QAbstractItemModelTester>

namespace fl::test {
namespace {

TEST_F(RecordTreeTest, TheModelStaysConsistentThroughBuildingAndFollowing) {
    insertRows(sampleScenarios());
    openTable();
    makeTree();
    // The checker reads every node's children as it goes, also while the
    // view is in the middle of reading others.
    QAbstractItemModelTester checker(tree->model(),
                                     QAbstractItemModelTester::FailureReportingMode::Fatal);
    tree->SetDataSource(source.get());
    EXPECT_EQ(shape(), QStringLiteral("1[2[4[7] 5] 3] 6"));

    makeCurrent(7);
    EXPECT_EQ(selectedKey(), QStringLiteral("7"));

    table->append();
    table->setValue(QStringLiteral("ParentID"), 3);
    table->post();
    EXPECT_EQ(childKeys(3), QStringList{QStringLiteral("8")});

    makeCurrent(5);
    table->edit();
    table->setValue(QStringLiteral("ParentID"), 6);
    table->setValue(QStringLiteral("ScenarioName"), QStringLiteral("Moved"));
    table->post();
    EXPECT_EQ(childKeys(6), QStringList{QStringLiteral("5")});
    EXPECT_EQ(tree->NodeText(node(5)), QStringLiteral("Moved"));

    makeCurrent(2);
    table->remove();
    EXPECT_EQ(shape(), QStringLiteral("1[3[8]] 6[5]"));
    table->close();
    EXPECT_EQ(tree->nodeCount(), 0);
}

} // namespace
} // namespace fl::test

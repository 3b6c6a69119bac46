// The record tree view and its bound data set in step: the current row,
// stored rows, deletions, renames, new parents, user selection, the in-place
// editor, drag and drop, and rows whose parent is missing.
#include "recordtreefixture.h"

#include "data/statement.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace fl::test {
namespace {

// Each test changes one side, the table or the tree, and reads the other, with the stored rows as
// a third witness where saving matters. The sample rows form 1[2[4[7] 5] 3] 6, brackets holding a
// node's loaded children. Binding makes only nodes 1 and 6; making a deeper row current reads and
// opens the levels above it. So most tests call bindSample() first, then makeCurrent() to bring
// the nodes they need into being, since node() gives null for a key without one.
const QString missingParent =
    QStringLiteral("Не могу найти родителя (ScenarioID=%1). Нарушена структура таблицы.");

// Asks the database through its own statement, so a name still held in the table's edit buffer
// does not count as stored. A missing row gives a null string instead of reading a cell of an
// empty set.
QString storedName(TestDatabase& db, int id) {
    Statement query(db.connection(),
                    QStringLiteral("SELECT ScenarioName FROM Scenarios WHERE ScenarioID = :ID"));
    query.bind("ID", id);
    const RowSet rows = query.open();
    return rows.isEmpty() ? QString() : rows.value(0, 0).toString();
}

// ---------------------------------------------------------------- current row → tree

TEST_F(RecordTreeTest, BindingSelectsTheCurrentRow) {
    // The table stands on its first row, 1, once it is open, so no makeCurrent() is needed here.
    bindSample();
    EXPECT_EQ(selectedKey(), QStringLiteral("1"));
    EXPECT_EQ(tree->focusedNode(), node(1));
}

TEST_F(RecordTreeTest, ARowThreeLevelsDownMadeCurrentExpandsItsAncestors) {
    bindSample();
    // Nodes 2, 4 and 7 do not exist yet. The tree has to follow the stored parents up, 7 to 4 to 2
    // to 1, and then open the levels downwards.
    makeCurrent(7);
    EXPECT_EQ(selectedKey(), QStringLiteral("7"));
    EXPECT_TRUE(isExpanded(1));
    EXPECT_TRUE(isExpanded(2));
    EXPECT_TRUE(isExpanded(4));
    // Only the levels opened exist: the children of 1, 2 and 4.
    EXPECT_EQ(shape(), QStringLiteral("1[2[4[7] 5] 3] 6"));
    // Node 5 came along as a sibling when the children of 2 were read; being listed must not make
    // it read a level of its own.
    EXPECT_FALSE(node(5)->childrenLoaded());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(currentKey(), QStringLiteral("7")) << "the view does not move the table";
}

struct MissingParentCase {
    const char* name;
    // Stored in addition to the sample rows, whose keys end at 7.
    QList<ScenarioRow> rows;
    int current;
    // The key the message names: the parent that is not stored, or a key of the chain itself when
    // the parent is null or the chain runs in a ring.
    int reported;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Failures then print the case's name instead of its raw bytes.
void PrintTo(const MissingParentCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds only the parameter interface, because RecordTreeTest already brings the GoogleTest base
// class; TestWithParam would bring it a second time.
class MissingParent : public RecordTreeTest,
                      public ::testing::WithParamInterface<MissingParentCase> {};

TEST_P(MissingParent, TellsTheKeyAndLeavesNoNodeSelected) {
    // Built by hand instead of with bindSample(), since the extra rows have to be stored before
    // the table opens.
    insertRows(sampleScenarios());
    insertRows(GetParam().rows);
    openTable();
    makeTree();
    tree->SetDataSource(source.get());
    makeCurrent(GetParam().current);
    // Comparing the whole list also fails when the message comes twice, for instance once for each
    // level climbed.
    EXPECT_EQ(messages.texts(), QStringList{missingParent.arg(GetParam().reported)});
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().request.title, QStringLiteral("Information"));
    EXPECT_EQ(messages.shown().first().request.kind, MessageKind::Information);
    // Row 1 was selected after binding. That selection must go, as it would no longer match the
    // table, which stays on the row without a place in the tree.
    EXPECT_EQ(selectedKey(), QString());
    EXPECT_EQ(currentKey(), QString::number(GetParam().current));
}

// Row 9 has a stored parent, 8, but the climb goes on to 99 and reports that. In the ring, 10
// leads to 11 and back to 10, so the climb has to notice the repeat and end; 10 is reported.
INSTANTIATE_TEST_SUITE_P(
    Rows, MissingParent,
    ::testing::Values(
        MissingParentCase{"ParentNotStored", {{8, 99, "Orphan"}}, 8, 99},
        MissingParentCase{"ParentNull", {{8, QVariant(), "Loose"}}, 8, 8},
        MissingParentCase{
            "GrandparentNotStored", {{8, 99, "Orphan"}, {9, 8, "Orphan child"}}, 9, 99},
        MissingParentCase{
            "ParentsNameEachOther", {{10, 11, "Ring A"}, {11, 10, "Ring B"}}, 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordTreeTest, NothingReachesTheTreeWhileTheTableHasItsControlsDisabled) {
    bindSample();
    table->disableControls();
    makeCurrent(7);
    EXPECT_EQ(selectedKey(), QStringLiteral("1"));
    // Nodes 1 and 6 only: with the controls disabled, not even the ancestors of 7 are read.
    EXPECT_EQ(tree->nodeCount(), 2);
    // Enabling has to make up for the missed move by itself; nothing moves the table again before
    // the check.
    table->enableControls();
    EXPECT_EQ(selectedKey(), QStringLiteral("7"));
}

// ---------------------------------------------------------------- tree → current row

TEST_F(RecordTreeTest, SelectingANodeMovesTheTable) {
    bindSample();
    // Item rectangles and mouse clicks need a view that is laid out.
    tree->show();
    makeCurrent(2);
    const QRect target = tree->visualRect(tree->indexOf(node(6)));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, target.center());
    EXPECT_EQ(currentKey(), QStringLiteral("6"));
    EXPECT_EQ(selectedKey(), QStringLiteral("6"));

    // Making 2 current opened node 1, so the lines run 1, 2, 3, 6. One step up from 6 is 3, a node
    // under another parent.
    QTest::keyClick(tree.get(), Qt::Key_Up);
    EXPECT_EQ(selectedKey(), QStringLiteral("3"));
    EXPECT_EQ(currentKey(), QStringLiteral("3"));
}

TEST_F(RecordTreeTest, APendingEditIsStoredWhenAnotherNodeIsSelected) {
    bindSample();
    makeCurrent(2);
    table->edit();
    table->setValue(QStringLiteral("Description"), QStringLiteral("typed"));
    // Leaving row 2 has to post its open edit before the table can move to 6.
    tree->selectionModel()->setCurrentIndex(tree->indexOf(node(6)),
                                            QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(currentKey(), QStringLiteral("6"));
    EXPECT_EQ(selectedKey(), QStringLiteral("6"));
    EXPECT_EQ(table->state(), DataSetState::Browse);
    // Read from the database, because the table could show the typed text without having stored
    // it.
    Statement query(db().connection(),
                    QStringLiteral("SELECT Description FROM Scenarios WHERE ScenarioID = 2"));
    EXPECT_EQ(query.open().value(0, 0).toString(), QStringLiteral("typed"));
}

TEST_F(RecordTreeTest, WithAutoExpandAFocusedNodeOpens) {
    bindSample();
    tree->setAutoExpand(true);
    makeCurrent(2);
    // Without auto expand only the ancestors of the current node open; here the node itself does
    // too.
    EXPECT_TRUE(isExpanded(2));
    EXPECT_EQ(childKeys(2), (QStringList{"4", "5"}));
    // Opening stops after one level: 4 has a stored child, 7, that stays unread.
    EXPECT_FALSE(node(4)->childrenLoaded());
}

TEST_F(RecordTreeTest, ANodeWhoseRowCannotBeMadeCurrentDoesNotStaySelected) {
    bindSample();
    makeCurrent(6);
    // Row 1 is hidden from the table after its node was made.
    table->setFilterText(QStringLiteral("ScenarioID <> 1"));
    table->setFiltered(true);
    // Made current again so that the test starts from row 6, whatever the filter did to the
    // position.
    makeCurrent(6);
    tree->selectionModel()->setCurrentIndex(tree->indexOf(node(1)),
                                            QItemSelectionModel::ClearAndSelect);
    // The table cannot go to the hidden row 1, so the selection has to come back to the row it
    // still stands on.
    EXPECT_EQ(currentKey(), QStringLiteral("6"));
    EXPECT_EQ(selectedKey(), QStringLiteral("6"));
}

// ---------------------------------------------------------------- stored rows

struct InsertCase {
    const char* name;
    // 0 stands for the top level.
    int parent;
    bool openedBefore;    ///< the parent's children were read before the store
    QStringList siblings; ///< the parent's children afterwards
};

void PrintTo(const InsertCase& c, std::ostream* out) {
    *out << c.name;
}

class StoredRow : public RecordTreeTest, public ::testing::WithParamInterface<InsertCase> {};

// Stores a row twice, first as a nameless child and then with a name, and checks that the second
// store neither moves the node nor adds another.
TEST_P(StoredRow, AppearsUnderItsParentAsTheLastChildAndIsSelected) {
    bindSample();
    const InsertCase& c = GetParam();
    // Making 7 current reads the children of 2. Making the parent itself current gives it a node
    // but leaves its children unread, so the new row must appear together with those already
    // stored.
    if (c.openedBefore)
        makeCurrent(7);
    else if (c.parent != 0)
        makeCurrent(c.parent);
    // Inheriting: a new child stored first, then named after its number.
    table->append();
    table->setValue(QStringLiteral("ParentID"), c.parent);
    table->setValue(QStringLiteral("HasChildren"), false);
    table->post();
    // The test sets no key, so it can be read only after the post. The sample ends at 7, which
    // makes the new one 8.
    const QString key = currentKey();
    ASSERT_EQ(key, QStringLiteral("8"));
    EXPECT_EQ(selectedKey(), key);
    // The top level has no row of its own; the root node takes its place.
    RecordTreeNode* parent = c.parent == 0 ? tree->rootNode() : node(c.parent);
    EXPECT_EQ(childKeys(parent), c.siblings);
    if (c.parent != 0) {
        EXPECT_TRUE(isExpanded(c.parent));
    }

    table->edit();
    table->setValue(QStringLiteral("ScenarioName"), QStringLiteral("New Scenario %1").arg(key));
    // The name shows while the row is still in edit, before the post.
    EXPECT_EQ(tree->NodeText(node(8)), QStringLiteral("New Scenario 8"));
    table->post();
    EXPECT_EQ(tree->NodeText(node(8)), QStringLiteral("New Scenario 8"));
    EXPECT_EQ(selectedKey(), key);
    EXPECT_EQ(childKeys(parent), c.siblings);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Row 3 starts as a leaf, so its first child also has to make it a node that can open.
INSTANTIATE_TEST_SUITE_P(Parents, StoredRow,
                         ::testing::Values(InsertCase{"LoadedParent", 2, true, {"4", "5", "8"}},
                                           InsertCase{
                                               "ParentNotYetOpened", 2, false, {"4", "5", "8"}},
                                           InsertCase{"ParentWithoutChildren", 3, false, {"8"}},
                                           InsertCase{"TopLevel", 0, false, {"1", "6", "8"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// After binding, 4 has no node to hang the new row under. The stored row becomes current, so the
// tree opens 1, 2 and 4, and reading the children of 4 brings 7 and 8 together, 8 only once.
TEST_F(RecordTreeTest, ARowStoredUnderAParentWithoutNodeWaitsForThatParent) {
    bindSample();
    table->append();
    table->setValue(QStringLiteral("ParentID"), 4);
    table->setValue(QStringLiteral("ScenarioName"), QStringLiteral("Deep"));
    table->post();
    // Found through its ancestors when it became current.
    EXPECT_EQ(selectedKey(), QStringLiteral("8"));
    EXPECT_EQ(childKeys(4), (QStringList{"7", "8"}));
}

// ---------------------------------------------------------------- deletions

struct DeleteCase {
    const char* name;
    int deleted;
    // The key of the row that is both selected and current after the deletion.
    int replacement;
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << c.name;
}

class DeletedRow : public RecordTreeTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeletedRow, GivesWayToTheNextSiblingThePreviousOrTheParent) {
    bindSample();
    // Reads every level first, so that the siblings and parents the choice depends on have nodes.
    makeCurrent(7);
    makeCurrent(GetParam().deleted);
    table->remove();
    const QString replacement = QString::number(GetParam().replacement);
    EXPECT_EQ(node(GetParam().deleted), nullptr);
    EXPECT_EQ(selectedKey(), replacement);
    EXPECT_EQ(currentKey(), replacement);
}

// The tree's order decides, not the table's: after 5 the next stored row would be 6, but 5 is the
// last child of 2, so its sibling 4 is taken. Row 7 has no sibling and gives its parent, 4.
INSTANTIATE_TEST_SUITE_P(Rows, DeletedRow,
                         ::testing::Values(DeleteCase{"NextSibling", 4, 5},
                                           DeleteCase{"PreviousSibling", 5, 4},
                                           DeleteCase{"OnlyChildGivesItsParent", 7, 4},
                                           DeleteCase{"LastOfTwo", 3, 2},
                                           DeleteCase{"TopLevel", 6, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordTreeTest, DeletingARowDeletesTheNodesBelowIt) {
    bindSample();
    makeCurrent(7);
    makeCurrent(2);
    table->remove();
    // The nodes 4, 5 and 7 go with 2, and its next sibling, 3, takes over the selection.
    EXPECT_EQ(shape(), QStringLiteral("1[3] 6"));
    EXPECT_EQ(tree->nodeCount(), 3);
    for (int gone : {2, 4, 5, 7})
        EXPECT_EQ(node(gone), nullptr) << gone;
    EXPECT_EQ(selectedKey(), QStringLiteral("3"));
}

TEST_F(RecordTreeTest, DeletingTheLastRowLeavesNothingSelected) {
    // A single top-level row has neither a sibling nor a parent to pass the selection to.
    insertRows({{1, 0, "Only"}});
    openTable();
    makeTree();
    tree->SetDataSource(source.get());
    table->remove();
    EXPECT_EQ(tree->nodeCount(), 0);
    EXPECT_EQ(selectedKey(), QString());
}

// ---------------------------------------------------------------- renames

TEST_F(RecordTreeTest, ChangingTheListFieldRenamesTheNodeAtOnce) {
    bindSample();
    makeCurrent(5);
    table->edit();
    // Written in lower case on purpose of the check: the tree must recognise its list field
    // whatever the case of the name.
    table->setValue(QStringLiteral("scenarioname"), QStringLiteral("Dry years"));
    EXPECT_EQ(tree->NodeText(node(5)), QStringLiteral("Dry years"));
    EXPECT_EQ(selectedKey(), QStringLiteral("5"));
    table->cancel();
    EXPECT_EQ(tree->NodeText(node(5)), QStringLiteral("A1b")) << "a cancelled edit is undone";
}

TEST_F(RecordTreeTest, TheInPlaceEditorStoresTheNewNameAtOnce) {
    bindSample();
    tree->show();
    makeCurrent(5);
    tree->edit(tree->indexOf(node(5)));
    auto* editor = tree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Wet years"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor hands its text over as a posted call
    // The test never posts; the tree puts the row into edit, sets the name and stores it.
    EXPECT_EQ(table->state(), DataSetState::Browse);
    EXPECT_EQ(storedName(db(), 5), QStringLiteral("Wet years"));
    EXPECT_EQ(tree->NodeText(node(5)), QStringLiteral("Wet years"));
    EXPECT_EQ(currentKey(), QStringLiteral("5"));
}

TEST_F(RecordTreeTest, TheInPlaceEditorRenamesTheEditedNodesRow) {
    bindSample();
    makeCurrent(5);
    // The edited node is not the current row's: its own row is renamed.
    tree->model()->setData(tree->indexOf(node(6)), QStringLiteral("Base Z"));
    EXPECT_EQ(storedName(db(), 6), QStringLiteral("Base Z"));
    // A rename written to the current row instead of the edited node's would land here.
    EXPECT_EQ(storedName(db(), 5), QStringLiteral("A1b"));
    EXPECT_EQ(tree->NodeText(node(6)), QStringLiteral("Base Z"));
}

TEST_F(RecordTreeTest, AnApplicationsNewTextHandlerTakesTheEditorsText) {
    bindSample();
    QString taken;
    // With a handler set, the text goes to it alone: the tree neither stores the name nor puts the
    // row into edit.
    tree->setOnNewText(
        [&](TDTDBTreeView&, RecordTreeNode* edited, int column, const QString& text) {
            EXPECT_EQ(edited, node(1));
            EXPECT_EQ(column, 0);
            taken = text;
        });
    tree->model()->setData(tree->indexOf(node(1)), QStringLiteral("Other"));
    EXPECT_EQ(taken, QStringLiteral("Other"));
    EXPECT_EQ(storedName(db(), 1), QStringLiteral("Base A"));
    EXPECT_EQ(table->state(), DataSetState::Browse);
}

// ---------------------------------------------------------------- new parents

struct ReparentCase {
    const char* name;
    int opened; ///< made current first, to read its levels
    int row;
    // 0 stands for the top level; a key without a node is allowed.
    int newParent;
    QString shape; ///< the nodes afterwards
};

void PrintTo(const ReparentCase& c, std::ostream* out) {
    *out << c.name;
}

class NewParent : public RecordTreeTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(NewParent, MovesTheNodeUnderALoadedNodeOnly) {
    bindSample();
    const ReparentCase& c = GetParam();
    makeCurrent(c.opened);
    makeCurrent(c.row);
    // Taken before the move. A moved node may lose its loaded children, but must still show that
    // it has some.
    const bool hadChildren = node(c.row)->hasChildren();
    table->edit();
    table->setValue(QStringLiteral("ParentID"), c.newParent);
    // The node moves as soon as the field is set, before the post.
    EXPECT_EQ(shape(), c.shape);
    EXPECT_EQ(selectedKey(), QString::number(c.row));
    EXPECT_EQ(node(c.row)->hasChildren(), hadChildren);
    table->post();
    EXPECT_EQ(shape(), c.shape) << "storing it changes nothing more";
    EXPECT_EQ(selectedKey(), QString::number(c.row));
}

// Under 4, whose children were unread, the stored 7 is read first and 5 follows it. Moving 4 under
// 3 drops its loaded child 7. The last three cases leave the node where it is: for the parent 0,
// for 7 while it has no node, and for 2 under its own descendant 7, which would close a ring.
INSTANTIATE_TEST_SUITE_P(
    Moves, NewParent,
    ::testing::Values(ReparentCase{"ToALoadedLeaf", 5, 5, 6, "1[2[4] 3] 6[5]"},
                      ReparentCase{"WithItsChildren", 7, 4, 3, "1[2[5] 3[4]] 6"},
                      ReparentCase{"ToAnotherLevel", 5, 5, 1, "1[2[4] 3 5] 6"},
                      ReparentCase{"UnderANodeWhoseChildrenWereNotRead", 5, 5, 4,
                                   "1[2[4[7 5]] 3] 6"},
                      ReparentCase{"ToTheTopLevel", 5, 5, 0, "1[2[4 5] 3] 6"},
                      ReparentCase{"UnderAParentNotLoaded", 5, 5, 7, "1[2[4 5] 3] 6"},
                      ReparentCase{"IntoItsOwnSubtree", 7, 2, 7, "1[2[4[7] 5] 3] 6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordTreeTest, AMovedNodeReadsItsChildrenAgainWhenOpened) {
    bindSample();
    makeCurrent(7);
    makeCurrent(4);
    table->edit();
    table->setValue(QStringLiteral("ParentID"), 6);
    table->post();
    EXPECT_EQ(shape(), QStringLiteral("1[2[5] 3] 6[4]"));
    // Row 7 still names 4 as its parent, so reading the level again finds it at the new place.
    tree->expandNode(node(4));
    EXPECT_EQ(shape(), QStringLiteral("1[2[5] 3] 6[4[7]]"));
}

// ---------------------------------------------------------------- drag and drop

class DragAndDrop : public RecordTreeTest {
protected:
    void SetUp() override {
        // The base set-up has to run before bindSample(), which needs what it prepares.
        RecordTreeTest::SetUp();
        bindSample();
        tree->show();
        // The drag takes the current node, so 5 is what the tests drag unless they make another
        // row current.
        makeCurrent(5);
    }

    /// A drop on the node, handed to the view as the drag machinery does.
    void dropOn(int key) {
        // Left empty: the view knows the dragged node from doStartDrag(), not from the data
        // dropped.
        QMimeData data;
        const QPoint at = tree->visualRect(tree->indexOf(node(key))).center();
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        tree->dropEvent(&drop);
        // Qt's item views remove the dragged rows themselves after a drag that ends as a move,
        // which would take out a node the table has already placed.
        EXPECT_EQ(drop.dropAction(), Qt::IgnoreAction) << "the control moves nothing itself";
    }
};

TEST_F(DragAndDrop, AsksAndSetsTheParentLeavingTheRowInEditMode) {
    // No answer is queued, so the question gets the default one, which lets the move go ahead.
    tree->doStartDrag();
    dropOn(6);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Переместить элемент A1b в элемент Base B?")});
    EXPECT_EQ(messages.shown().first().request.title, QStringLiteral("Question"));
    EXPECT_EQ(table->state(), DataSetState::Edit);
    EXPECT_EQ(table->value(QStringLiteral("ParentID")).toInt(), 6);
    EXPECT_EQ(shape(), QStringLiteral("1[2[4] 3] 6[5]"));
    // The drop only sets the field; storing or cancelling the change is left to whoever uses the
    // table.
    table->post();
    EXPECT_EQ(shape(), QStringLiteral("1[2[4] 3] 6[5]"));
}

TEST_F(DragAndDrop, AnsweringNoChangesNothing) {
    // Queued before the drop, because the question is answered while dropOn() is still running.
    messages.queueAnswer(Answer::No);
    tree->doStartDrag();
    dropOn(6);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(table->state(), DataSetState::Browse);
    EXPECT_EQ(shape(), QStringLiteral("1[2[4 5] 3] 6"));
}

TEST_F(DragAndDrop, ADropOnTheDraggedNodeItsSubtreeOrWithoutDragAsksNothing) {
    // Has to come before the first doStartDrag(), while there is no dragged node.
    dropOn(6); // no drag started
    tree->doStartDrag();
    dropOn(5);
    makeCurrent(2);
    tree->doStartDrag();
    // Node 4 lies under the dragged 2, so the drop would put 2 below itself.
    dropOn(4);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(table->state(), DataSetState::Browse);
}

TEST_F(DragAndDrop, ADragIsWelcomeFromTheViewItselfUnlessTheApplicationDecides) {
    QObject stranger;
    EXPECT_TRUE(tree->doDragOver(tree.get(), node(6)));
    EXPECT_FALSE(tree->doDragOver(&stranger, node(6)));
    // Qt gives no source object for a drag that comes from another application.
    EXPECT_FALSE(tree->doDragOver(nullptr, node(6)));
    // The handler's answer replaces the built-in rule both ways: it lets the stranger in and turns
    // the view's own drag away.
    tree->setOnDragOver([&](TDTDBTreeView&, QObject* from, RecordTreeNode* target) {
        return from == &stranger && target == node(6);
    });
    EXPECT_TRUE(tree->doDragOver(&stranger, node(6)));
    EXPECT_FALSE(tree->doDragOver(tree.get(), node(6)));
}

} // namespace
} // namespace fl::test

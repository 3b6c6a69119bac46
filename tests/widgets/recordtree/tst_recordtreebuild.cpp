// Binding the record tree view and building its nodes: the top level, lazy
// children, field validity, the has-children flag, texts, images, errors.
#include "recordtreefixture.h"

#include "core/error.h"
#include "data/memtable.h"

#include <QApplication>
#include <QCursor>

namespace fl::test {
namespace {

// ---------------------------------------------------------------- both ways of finding children

class TreeBuilding : public RecordTreeTest, public ::testing::WithParamInterface<bool> {
protected:
    // Each test runs once with the filter setting on and once with it off, named Filter and Walk
    // below. The expected trees are the same for both.
    bool useFilter() const { return GetParam(); }
};

// The root value is "0", so rows 1 and 6 make up the top level. Node 1 reports children from its
// stored flag before any child node exists.
TEST_P(TreeBuilding, TopLevelIsTheRowsUnderZeroAndChildrenWaitForTheirFirstExpansion) {
    bindSample(useFilter());
    EXPECT_EQ(shape(), QStringLiteral("1 6"));
    EXPECT_EQ(tree->nodeCount(), 2);
    EXPECT_TRUE(node(1)->hasChildren());
    EXPECT_FALSE(node(1)->childrenLoaded());
    EXPECT_FALSE(node(6)->hasChildren());

    // Expanded the way a click on the button does.
    tree->expand(tree->indexOf(node(1)));
    // One expansion reads one level: 2 and 3 join 1 and 6, which makes 4 nodes, and node 2 stays
    // unread.
    EXPECT_EQ(shape(), QStringLiteral("1[2 3] 6"));
    EXPECT_EQ(tree->nodeCount(), 4);

    tree->collapse(tree->indexOf(node(1)));
    tree->expand(tree->indexOf(node(1)));
    EXPECT_EQ(tree->nodeCount(), 4) << "children are read once";
}

TEST_P(TreeBuilding, ExpandingEverythingGivesTheWholeTableInStoredOrder) {
    bindSample(useFilter());
    expandAll();
    // Brackets hold the children of the node before them, so 7 lies under 4, 4 under 2 and 2 under
    // 1.
    EXPECT_EQ(shape(), QStringLiteral("1[2[4[7] 5] 3] 6"));
    EXPECT_EQ(tree->nodeCount(), 7);
    // However the children were found, no filter may stay behind on the working data set.
    EXPECT_FALSE(tree->workingDataSet()->isFiltered());
}

// The data set has both a filter text and a filter condition of its own, and the view must search
// for children within them. Row 5 is gone from under node 2, while the other six rows keep their
// places.
TEST_P(TreeBuilding, KeepsTheBoundDataSetsOwnFilter) {
    insertRows(sampleScenarios());
    openTable();
    table->setFilterText(QStringLiteral("ScenarioID <> 5"));
    table->setFilterConditions({{QStringLiteral("CalcResults"), true}});
    table->setFiltered(true);
    makeTree(useFilter());
    tree->SetDataSource(source.get());
    expandAll();
    EXPECT_EQ(shape(), QStringLiteral("1[2[4[7]] 3] 6"));
}

// A null parent is not the root value "0", so row 8 appears neither at the top level nor under a
// node, even with everything expanded.
TEST_P(TreeBuilding, ARowWithoutParentIsNoChildOfAnyNode) {
    insertRows(sampleScenarios());
    insertRows({{8, QVariant(), "No parent"}});
    openTable();
    makeTree(useFilter());
    tree->SetDataSource(source.get());
    expandAll();
    EXPECT_EQ(shape(), QStringLiteral("1[2[4[7] 5] 3] 6"));
}

INSTANTIATE_TEST_SUITE_P(UseFilter, TreeBuilding, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Filter" : "Walk"; });

// ---------------------------------------------------------------- composite keys

class CompositeKeys : public ::testing::TestWithParam<bool> {
protected:
    // Fields are added before the data set is created, and their order fixes the indexes by which
    // the rows below are filled.
    void SetUp() override {
        regions.addField(QStringLiteral("Region"), FieldType::Integer);
        regions.addField(QStringLiteral("Code"), FieldType::Integer);
        regions.addField(QStringLiteral("ParentRegion"), FieldType::Integer);
        regions.addField(QStringLiteral("ParentCode"), FieldType::Integer);
        regions.addField(QStringLiteral("Name"), FieldType::Text);
        regions.createDataSet();
        // Both key parts must be compared. "Borrowed" (2;2) belongs to 1;1 in another region, and
        // "South lower" (2;3) has parent 2;1, so a match on the parent code alone would wrongly
        // put it under 1;1.
        const QList<QVariantList> rows = {
            {1, 1, 0, 0, "North"},    {1, 2, 1, 1, "North upper"}, {2, 1, 0, 0, "South"},
            {2, 2, 1, 1, "Borrowed"}, {1, 3, 1, 2, "North top"},   {2, 3, 2, 1, "South lower"},
        };
        for (const QVariantList& row : rows) {
            regions.append();
            for (int f = 0; f < row.size(); ++f)
                regions.field(f).setValue(row[f]);
            regions.post();
        }
        // Binding then starts with the top-level row 1;1 as the current one.
        regions.first();
        // The settings precede the data source, so the view finds them complete when it is bound.
        // Key and parent fields correspond by position: Region with ParentRegion, Code with
        // ParentCode.
        tree.DBTreeFields().setKeyFieldName(QStringLiteral("Region;Code"));
        tree.DBTreeFields().setParentFieldName(QStringLiteral("ParentRegion;ParentCode"));
        tree.DBTreeFields().setListFieldName(QStringLiteral("Name"));
        tree.DBTreeFields().setParentOfRootValue(QStringLiteral("0;0"));
        tree.setUseFilter(GetParam());
        tree.SetDataSource(&source);
    }

    // Reads the key of each child directly, so it expects every child to carry data, as nodes made
    // from rows do.
    QStringList childKeys(const RecordTreeNode* parent) {
        QStringList keys;
        for (int r = 0; r < parent->childCount(); ++r)
            keys.append(parent->child(r)->data()->key);
        return keys;
    }

    // The order is needed: source is initialized with the address of regions, and tree with
    // messages. Destruction runs backwards, so the view goes first.
    ScriptedMessages messages;
    MemTable regions;
    DataSource source{&regions};
    ProbeTree tree{messages};
};

TEST_P(CompositeKeys, JoinTheirPartsWithSemicolons) {
    EXPECT_EQ(childKeys(tree.rootNode()), (QStringList{"1;1", "2;1"}));
    // Expanding 1;1 creates 1;2 and 2;2 but not yet 1;3, which lies one level deeper.
    tree.expandNode(tree.findNode(QStringLiteral("1;1")));
    EXPECT_EQ(childKeys(tree.findNode(QStringLiteral("1;1"))), (QStringList{"1;2", "2;2"}));

    // Neither 1;3 nor 2;3 has a node yet, as their parents 1;2 and 2;1 were never expanded. Moving
    // the table must make the view read the path down to the row and focus it.
    ASSERT_TRUE(regions.locate(QStringLiteral("Region;Code"), {1, 3}));
    EXPECT_EQ(tree.focusedNode(), tree.findNode(QStringLiteral("1;3")));
    ASSERT_TRUE(regions.locate(QStringLiteral("Region;Code"), {2, 3}));
    EXPECT_EQ(tree.focusedNode(), tree.findNode(QStringLiteral("2;3")));
    EXPECT_EQ(tree.NodeText(tree.focusedNode()), QStringLiteral("South lower"));
    EXPECT_TRUE(messages.shown().isEmpty());

    // Selecting a node moves the table by both key fields.
    tree.selectionModel()->setCurrentIndex(tree.indexOf(tree.findNode(QStringLiteral("2;2"))),
                                           QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(regions.value(QStringLiteral("Name")).toString(), QStringLiteral("Borrowed"));
}

INSTANTIATE_TEST_SUITE_P(UseFilter, CompositeKeys, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Filter" : "Walk"; });

// ---------------------------------------------------------------- binding

TEST_F(RecordTreeTest, TwoRowsWithOneKeyStringCannotBothHaveNodes) {
    // Keyed by name here, so that the table can hold a key twice.
    insertRows({{1, 0, "Dry"}, {2, 0, "Wet"}, {3, 0, "Dry"}});
    // Description serves as the parent field here, so giving each row the root value puts all
    // three at the top level.
    db().run(QStringLiteral("UPDATE Scenarios SET Description = 'top'"));
    openTable();
    makeTree();
    tree->DBTreeFields().setKeyFieldName(QStringLiteral("ScenarioName"));
    tree->DBTreeFields().setParentFieldName(QStringLiteral("Description"));
    tree->DBTreeFields().setParentOfRootValue(QStringLiteral("top"));
    try {
        tree->SetDataSource(source.get());
        // Reached only when nothing was thrown. The try block is used instead of EXPECT_THROW so
        // that the message can be checked as well.
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Duplicate list Key Dry"));
    }
    // The nodes made before the duplicate stay: the first Dry and Wet, but none for row 3.
    EXPECT_EQ(childKeys(tree->rootNode()), (QStringList{"Dry", "Wet"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone after a failure";
}

TEST_F(RecordTreeTest, ShowsTheHourglassWhileItBuilds) {
    insertRows(sampleScenarios());
    openTable();
    makeTree();
    QList<Qt::CursorShape> shapes;
    // Set before binding, because the top level is built inside SetDataSource. At each call the
    // rows argument must stand on the row of the node just created.
    tree->setOnDBTreeCreateNode([&](TDTDBTreeView& sender, RecordTreeNode* created, DataSet& rows) {
        EXPECT_EQ(&sender, tree.get());
        EXPECT_EQ(created->data()->key, rows.value(QStringLiteral("ScenarioID")).toString());
        const QCursor* cursor = QApplication::overrideCursor();
        // The arrow stands in for a missing override cursor, so a node built without the hourglass
        // shows up as a mismatch in the list.
        shapes.append(cursor ? cursor->shape() : Qt::ArrowCursor);
    });
    tree->SetDataSource(source.get());
    // Two entries, one each for the top-level nodes 1 and 6; deeper nodes are not created yet.
    EXPECT_EQ(shapes, (QList<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

/// A data set of a kind that cannot have a second cursor.
class SingleCursorDataSet : public DataSet {
protected:
    // Offers the key, parent and list fields the view is set to, so the refusal cannot come from
    // an unknown name. It adds no rows.
    void openData() override {
        QList<FieldDef> fields;
        for (const char* name : {"ScenarioID", "ParentID", "ScenarioName"}) {
            FieldDef def;
            def.name = QString::fromLatin1(name);
            def.type =
                def.name == QLatin1String("ScenarioName") ? FieldType::Text : FieldType::Integer;
            fields.append(def);
        }
        createStore(fields);
    }
};

TEST_F(RecordTreeTest, ADataSetThatCannotBeClonedIsRefused) {
    bindSample();
    // The view is filled first, so the zero counts further down show that the refusal emptied it.
    ASSERT_EQ(tree->nodeCount(), 2);
    SingleCursorDataSet single;
    single.open();
    try {
        // The view reacts to the change inside this call, and its error passes through the source
        // to the caller.
        source->setDataSet(&single);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("DataSource Dataset is not TCustomADODataSet"));
    }
    EXPECT_EQ(tree->nodeCount(), 0);
    EXPECT_EQ(tree->model()->rowCount(), 0);
    EXPECT_EQ(tree->workingDataSet(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // single is a local and is destroyed before the fixture's source, so it must be detached
    // first.
    source->setDataSet(nullptr);
}

// One set of field names in which a single setting is wrong; the other two are valid.
struct FieldSettingCase {
    const char* name;
    const char* key;
    const char* parent;
    const char* list;
};

void PrintTo(const FieldSettingCase& c, std::ostream* out) {
    *out << c.name;
}

class InvalidFields : public RecordTreeTest,
                      public ::testing::WithParamInterface<FieldSettingCase> {};

TEST_P(InvalidFields, LeaveTheViewEmptyUntilTheyAreRight) {
    insertRows(sampleScenarios());
    openTable();
    makeTree();
    TDTDBTreeFields& fields = tree->DBTreeFields();
    fields.setKeyFieldName(QString::fromLatin1(GetParam().key));
    fields.setParentFieldName(QString::fromLatin1(GetParam().parent));
    fields.setListFieldName(QString::fromLatin1(GetParam().list));
    tree->SetDataSource(source.get());
    EXPECT_EQ(tree->nodeCount(), 0);
    EXPECT_EQ(tree->workingDataSet(), nullptr);
    // An unbound view lets the table work undisturbed.
    makeCurrent(7);
    table->edit();
    table->setValue(QStringLiteral("ScenarioName"), QStringLiteral("Renamed"));
    // Moves row 7 from under 4 to under 1, which the rebuilt tree has to show.
    table->setValue(QStringLiteral("ParentID"), 1);
    table->post();
    EXPECT_EQ(tree->nodeCount(), 0);

    // Each corrected setting rebuilds the view.
    fields.setKeyFieldName(QStringLiteral("ScenarioID"));
    fields.setParentFieldName(QStringLiteral("ParentID"));
    fields.setListFieldName(QStringLiteral("ScenarioName"));
    // Row 7 is current, so the rebuild reads node 1's children to reach it and selects it. Node 2
    // is not on that path and shows no brackets.
    EXPECT_EQ(shape(), QStringLiteral("1[2 3 7] 6"));
    EXPECT_EQ(selectedKey(), QStringLiteral("7"));
}

// OneOfTwoUnknown shows that a composite key is invalid as soon as one of its parts is unknown.
INSTANTIATE_TEST_SUITE_P(
    Settings, InvalidFields,
    ::testing::Values(FieldSettingCase{"UnknownKey", "ScenarioNo", "ParentID", "ScenarioName"},
                      FieldSettingCase{"EmptyKey", "", "ParentID", "ScenarioName"},
                      FieldSettingCase{"UnknownParent", "ScenarioID", "Parent", "ScenarioName"},
                      FieldSettingCase{"OneOfTwoUnknown", "ScenarioID;Nope", "ParentID;ParentID",
                                       "ScenarioName"},
                      FieldSettingCase{"UnknownList", "ScenarioID", "ParentID", "Name"},
                      FieldSettingCase{"EmptyList", "ScenarioID", "ParentID", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An expanded node serves as the marker: a rebuild would give "2 3" again, so "2[4 5] 3" proves
// that the nodes were left alone.
TEST_F(RecordTreeTest, TheFourTreeSettingsRebuildAndTheHasChildrenFieldDoesNot) {
    bindSample();
    tree->DBTreeFields().setParentOfRootValue(QStringLiteral("1"));
    EXPECT_EQ(shape(), QStringLiteral("2 3"));
    tree->expandNode(node(2));
    EXPECT_EQ(tree->nodeCount(), 4);

    tree->DBTreeFields().setHasChildrenFieldName(QString());
    EXPECT_EQ(shape(), QStringLiteral("2[4 5] 3"));
    tree->DBTreeFields().setParentOfRootValue(QStringLiteral("1"));
    EXPECT_EQ(shape(), QStringLiteral("2[4 5] 3")) << "the same value again changes nothing";
}

TEST_F(RecordTreeTest, EmptiesWhenItsDataSourceGoesAway) {
    bindSample();
    ASSERT_EQ(tree->nodeCount(), 2);
    // Destroys the source while the table lives on, so the later move of the table must no longer
    // reach the view.
    source.reset();
    EXPECT_EQ(tree->dataSource(), nullptr);
    EXPECT_EQ(tree->nodeCount(), 0);
    EXPECT_EQ(tree->model()->rowCount(), 0);
    EXPECT_EQ(tree->workingDataSet(), nullptr);
    makeCurrent(7);
    EXPECT_EQ(tree->nodeCount(), 0);
}

TEST_F(RecordTreeTest, FollowsItsDataSetClosingOpeningAndBeingReplaced) {
    bindSample();
    table->close();
    EXPECT_EQ(tree->nodeCount(), 0);
    EXPECT_EQ(tree->workingDataSet(), nullptr);
    table->open();
    EXPECT_EQ(shape(), QStringLiteral("1 6"));

    TableView second(db().connection(), QStringLiteral("Scenarios"));
    // The filter hides row 6, which lets the shape tell which of the two data sets the view is
    // showing.
    second.setFilterText(QStringLiteral("ScenarioID <> 6"));
    second.setFiltered(true);
    second.open();
    source->setDataSet(&second);
    EXPECT_EQ(shape(), QStringLiteral("1"));
    // Also takes the source off second, a local that ends before the fixture does.
    source->setDataSet(table.get());
    EXPECT_EQ(shape(), QStringLiteral("1 6"));
}

// ---------------------------------------------------------------- has-children flag

struct HasChildrenCase {
    const char* name;
    // Field reads the stored flag, Handler asks the callback, and Lookup searches the rows for a
    // child.
    enum Source { Field, Handler, Lookup } source;
    QList<bool> flags; ///< of the top-level nodes 1, 6, 8
};

void PrintTo(const HasChildrenCase& c, std::ostream* out) {
    *out << c.name;
}

class HasChildrenFlag : public RecordTreeTest,
                        public ::testing::WithParamInterface<HasChildrenCase> {};

TEST_P(HasChildrenFlag, ComesFromTheFieldTheHandlerOrTheRows) {
    // The stored flags are wrong for 6 (no children) and null for 8 (one child).
    insertRows({{1, 0, "Base A", true},
                {2, 1, "A1", false},
                {6, 0, "Base B", true},
                {8, 0, "Base C", QVariant()},
                {9, 8, "C1", false}});
    openTable();
    makeTree();
    switch (GetParam().source) {
    case HasChildrenCase::Field:
        break;
    case HasChildrenCase::Handler:
        // Without a field name the stored flag is out of play, and the handler decides.
        tree->DBTreeFields().setHasChildrenFieldName(QString());
        tree->setOnGetHasChildren([](DataSet& rows, bool& hasChildren) {
            EXPECT_FALSE(hasChildren);
            // Even keys count as parents: false for 1, true for 6 and 8. This matches neither the
            // stored flags nor the actual rows, so the result can only come from the handler.
            hasChildren = rows.value(QStringLiteral("ScenarioID")).toInt() % 2 == 0;
        });
        break;
    case HasChildrenCase::Lookup:
        tree->DBTreeFields().setHasChildrenFieldName(QString());
        break;
    }
    tree->SetDataSource(source.get());
    ASSERT_EQ(shape(), QStringLiteral("1 6 8"));
    const QList<bool> flags = {node(1)->hasChildren(), node(6)->hasChildren(),
                               node(8)->hasChildren()};
    EXPECT_EQ(flags, GetParam().flags);
    // The look-ups leave the working data set as the walk needs it.
    EXPECT_FALSE(tree->workingDataSet()->isFiltered());
}

// Field takes the stored values as they are, with null read as false. Lookup finds row 2 under 1,
// nothing under 6 and row 9 under 8.
INSTANTIATE_TEST_SUITE_P(
    Sources, HasChildrenFlag,
    ::testing::Values(HasChildrenCase{"Field", HasChildrenCase::Field, {true, true, false}},
                      HasChildrenCase{"Handler", HasChildrenCase::Handler, {false, true, true}},
                      HasChildrenCase{"Lookup", HasChildrenCase::Lookup, {true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 1 is flagged false although row 2 is its child, and row 2 is flagged true without any, so
// the first half can tell the flag from a search.
TEST_F(RecordTreeTest, CurrentHasChildrenReadsTheFieldOrLooksUpAndRestores) {
    insertRows({{1, 0, "Base A", false}, {2, 1, "A1", true}, {6, 0, "Base B", false}});
    openTable();
    makeTree();
    tree->SetDataSource(source.get());
    makeCurrent(1);
    EXPECT_FALSE(tree->CurrentHasChildren()) << "the stored flag counts";
    makeCurrent(2);
    EXPECT_TRUE(tree->CurrentHasChildren());

    tree->DBTreeFields().setHasChildrenFieldName(QString());
    DataSet& working = *tree->workingDataSet();
    // Leaves rows 1 and 6 in sight. Row 2, the only child, is hidden by this filter, so the
    // look-up has to search beyond it and then put it back.
    working.setFilterConditions({{QStringLiteral("ParentID"), 0}});
    working.setFiltered(true);
    working.last();
    ASSERT_EQ(working.value(QStringLiteral("ScenarioID")).toInt(), 6);
    EXPECT_FALSE(tree->CurrentHasChildren());
    working.first();
    EXPECT_TRUE(tree->CurrentHasChildren());
    // After the look-up the filter is on again, with its 2 rows, and the cursor is back on row 1.
    EXPECT_TRUE(working.isFiltered());
    EXPECT_EQ(working.recordCount(), 2);
    EXPECT_EQ(working.value(QStringLiteral("ScenarioID")).toInt(), 1);
}

// ---------------------------------------------------------------- text and images

TEST_F(RecordTreeTest, ANodeShowsItsCaptionOrOneValuePerHeaderColumn) {
    bindSample();
    QAbstractItemModel& model = *tree->model();
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_EQ(model.data(tree->indexOf(node(1))).toString(), QStringLiteral("Base A"));

    // The second argument names the field a column shows. Notes has none, and its cells stay
    // empty.
    tree->addColumn(QStringLiteral("Scenario"), QStringLiteral("ScenarioName"));
    tree->addColumn(QStringLiteral("Locked"), QStringLiteral("HasChildren"));
    tree->addColumn(QStringLiteral("Notes"));
    // Changing the root value rebuilds the view, so the nodes read below are created with the
    // columns in place. Row 2, A1, is now the first of them.
    tree->DBTreeFields().setParentOfRootValue(QStringLiteral("1"));
    EXPECT_FALSE(tree->isHeaderHidden());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Locked"));
    const QModelIndex first = tree->indexOf(node(2));
    EXPECT_EQ(model.data(first.siblingAtColumn(0)).toString(), QStringLiteral("A1"));
    EXPECT_EQ(model.data(first.siblingAtColumn(1)).toString(), QStringLiteral("True"));
    EXPECT_EQ(model.data(first.siblingAtColumn(2)).toString(), QString());
    EXPECT_EQ(model.data(tree->indexOf(node(3)).siblingAtColumn(1)).toString(),
              QStringLiteral("False"));
}

TEST_F(RecordTreeTest, NodesCanHaveOneFixedHeight) {
    bindSample();
    tree->setDefaultNodeHeight(26);
    EXPECT_EQ(tree->defaultNodeHeight(), 26);
    // Measures a laid-out row, so the height must have reached the view and not just the property.
    EXPECT_EQ(tree->visualRect(tree->indexOf(node(6))).height(), 26);
    tree->setDefaultNodeHeight(0);
    EXPECT_EQ(tree->defaultNodeHeight(), 0);
}

TEST_F(RecordTreeTest, ImageIndexesFollowTheHasChildrenFlagAndTheHandler) {
    bindSample();
    using Kind = TDTDBTreeView::ImageKind;
    // An index of -1 means no image, and the model then gives no decoration at all.
    for (Kind kind : {Kind::Normal, Kind::Selected, Kind::State, Kind::Overlay})
        EXPECT_EQ(tree->ImageIndex(node(1), kind), -1) << "none until set";
    EXPECT_FALSE(tree->model()->data(tree->indexOf(node(1)), Qt::DecorationRole).isValid());

    TDTDBTreeImages& images = tree->DBTreeImages();
    // These indexes are positions in the icon list set further down. Node 1 has children and uses
    // 0 and 2; node 6 has none and uses 1 and 3.
    images.setHasChildrenImageIndex(0);
    images.setNoChildrenImageIndex(1);
    images.setHasChildrenSelectedIndex(2);
    images.setNoChildrenSelectedIndex(3);
    EXPECT_EQ(tree->ImageIndex(node(1), Kind::Normal), 0);
    EXPECT_EQ(tree->ImageIndex(node(1), Kind::Selected), 2);
    EXPECT_EQ(tree->ImageIndex(node(6), Kind::Normal), 1);
    EXPECT_EQ(tree->ImageIndex(node(6), Kind::Selected), 3);
    // The four settings cover the normal and selected images; the state image keeps -1.
    EXPECT_EQ(tree->ImageIndex(node(6), Kind::State), -1);

    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    // Node 6 takes blue from position 1 when normal and red from position 3 when selected. Node 1
    // would give the opposite colours, so a mixed-up flag is noticed.
    tree->setImages({QIcon(red), QIcon(blue), QIcon(blue), QIcon(red)});
    const QIcon icon =
        tree->model()->data(tree->indexOf(node(6)), Qt::DecorationRole).value<QIcon>();
    // The model's one icon carries both pictures as modes; the centre pixel tells which was used.
    EXPECT_EQ(icon.pixmap(16, QIcon::Normal).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(icon.pixmap(16, QIcon::Selected).toImage().pixelColor(8, 8), QColor(Qt::red));

    // The handler starts from -1 even where a setting exists, and its answer wins: node 1 gets 5
    // instead of the 0 set above.
    tree->setOnGetImageIndex([](TDTDBTreeView&, RecordTreeNode*, Kind kind, int, int& index) {
        EXPECT_EQ(index, -1);
        index = kind == Kind::State ? 7 : 5;
    });
    EXPECT_EQ(tree->ImageIndex(node(1), Kind::Normal), 5);
    EXPECT_EQ(tree->ImageIndex(node(6), Kind::State), 7);
}

} // namespace
} // namespace fl::test

/*
 * Drives a fl::DbGrid with simulated clicks and keys over in-memory tables, then checks the grid,
 * the data set and the recorded messages against each other. The Grid fixture joins a crops table,
 * a data source, scripted messages and a second control in one window; several tests point the
 * source at a table of their own instead. A typed value travels from the cell editor into the data
 * set's edit buffer and reaches the stored row when the row or the grid is left. The tests
 * therefore tell value() and the Edit state, which show the buffer, from valueAt() and
 * changeCount(), which show what was stored.
 */
#include "widgets/db/dbgrid.h"

#include "core/error.h"
#include "core/scriptedmessages.h"
#include "data/datasource.h"
#include "tables.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using fl::DataSetState;
using fl::FieldType;
using fl::GridColumn;

// A grid in a window beside another control that can take the focus.
class Grid : public ::testing::Test {
protected:
    void SetUp() override {
        // The C locale fixes how numbers are written and read, so 40.0 shows as "40" and "41.5" is
        // read with a point whatever the machine's own settings are.
        QLocale::setDefault(QLocale::c());
        crops =
            fl::test::filledTable({{"CropID", FieldType::Integer},
                                   {"CropName", FieldType::Text},
                                   {"Share", FieldType::Float}},
                                  {{1, "Maize", 40.0}, {2, "Wheat", 35.0}, {3, "Cotton", 25.0}});
        // The source gets a plain pointer; the table stays owned by the fixture or, where a test
        // attaches another one, by that test.
        source.setDataSet(crops.get());
        auto* layout = new QVBoxLayout(&window);
        // The window is the parent of both controls and deletes them. A test that deletes the grid
        // itself is still in order, because a deleted child takes itself off its parent's list.
        grid = new fl::DbGrid(&window);
        other = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->setMessages(&messages);
        grid->setDataSource(&source);
        window.resize(400, 300);
        // The window has to be active before the focus is set: QApplication::focusWidget(), which
        // the helpers below rely on, finds a widget only in the active window.
        fl::test::showActive(window);
        grid->setFocus();
    }
    // The default locale is shared by the whole process, so it is put back for the tests that run
    // afterwards.
    void TearDown() override { QLocale::setDefault(savedLocale); }

    QModelIndex cell(int row, int column) const { return grid->model()->index(row, column); }
    // Clicks go to the viewport because visualRect() answers in viewport coordinates; sent to the
    // grid itself they would be off by the size of the headers. The cell has to be scrolled into
    // view.
    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                          grid->visualRect(cell(row, column)).center());
    }
    // Opens the cell editor of the current cell with F2 and types into it.
    QLineEdit* typeIntoCurrentCell(const QString& text) {
        QTest::keyClick(grid, Qt::Key_F2);
        // An open editor holds the focus, which is how it is found. The result is null when no
        // editor opened or when it is not a line edit, such as the combo box of a lookup column,
        // so callers assert on it.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            return nullptr;
        // Selecting the old text makes the typed text replace it. An empty text types nothing and
        // so leaves the old one standing, selected. The editor stays open; the caller decides how
        // it ends.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }

    // Return in a cell editor: the view takes the value from the event loop.
    static void returnInEditor(QWidget* editor) {
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // A default-constructed QLocale copies the default of that moment. The member is built with
    // the fixture, before SetUp() changes the default, so it holds the earlier one.
    QLocale savedLocale;
    // Members are destroyed in reverse order: the window goes first and takes the grid along, then
    // the messages, the source and at last this table. Moving the table or the source below the
    // window would let the grid outlive what it points to.
    std::unique_ptr<fl::MemTable> crops;
    fl::DataSource source;
    fl::ScriptedMessages messages;
    QWidget window;
    fl::DbGrid* grid = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(Grid, TakesItsColumnsFromTheDataSetOrTheDesign) {
    // No columns have been set yet, so the grid makes one for each of the three fields.
    ASSERT_EQ(grid->model()->columnCount(), 3);
    // The default width is the least; a longer title widens its column.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid->columnWidth(c), std::max(fl::DbGrid::defaultColumnWidth,
                                                 grid->horizontalHeader()->sectionSizeHint(c)))
            << c;

    GridColumn name{"CropName", "Crop", 220, true, true};
    GridColumn share{"Share", "Percentage", 100, true};
    // The set columns replace those made from the fields: CropID is gone, and column 1 is now
    // Share with the design's width of 100.
    grid->setColumns({name, share});
    ASSERT_EQ(grid->model()->columnCount(), 2);
    EXPECT_EQ(grid->columnWidth(0), 220);
    EXPECT_EQ(grid->columnWidth(1), 100);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Crop");

    // Storing a row keeps the widths the user gave the columns.
    grid->setColumnWidth(1, 150);
    // The post changes a row and the removal changes the row count. Neither may bring back the
    // design's 100 in place of the user's 150.
    crops->edit();
    crops->setValue("Share", 41.0);
    crops->post();
    crops->remove();
    EXPECT_EQ(grid->columnWidth(1), 150);
}

TEST_F(Grid, OptionsShowOrHideTitlesAndTheRowIndicator) {
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    grid->setShowTitles(false);
    grid->setRowIndicator(false);
    EXPECT_FALSE(grid->horizontalHeader()->isVisible());
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
}

TEST_F(Grid, CurrentRowsFollowEachOtherBothWays) {
    // With row selection on, the selected row can be checked along with the current one, and both
    // have to move together.
    grid->setRowSelect(true);
    // First direction: the data set moves and the grid follows.
    crops->moveTo(2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, {}));

    // Second direction: a click moves the data set. The selection of row 2 has to go as well, or
    // two rows would look current.
    clickCell(0, 1);
    EXPECT_EQ(crops->currentRow(), 0);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, {}));
    EXPECT_FALSE(grid->selectionModel()->isRowSelected(2, {}));

    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(crops->currentRow(), 1);
    crops->last();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    crops->first();
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(Grid, ATypedValueIsSetAndStoredWhenTheRowIsLeft) {
    clickCell(1, 1);
    ASSERT_NE(typeIntoCurrentCell("Sorghum"), nullptr);
    returnInEditor(QApplication::focusWidget());
    // Return brings the text only as far as the edit buffer: the row is in Edit and no change is
    // counted yet.
    EXPECT_EQ(crops->state(), DataSetState::Edit);
    EXPECT_EQ(crops->value("CropName").toString(), "Sorghum");
    EXPECT_EQ(crops->changeCount(), 0);

    // Moving from row 1 to row 2 posts the edit. From here on value() would read row 2, so the
    // stored name is read by its place with valueAt(1, 1).
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(crops->currentRow(), 2);
    EXPECT_EQ(crops->state(), DataSetState::Browse);
    EXPECT_EQ(crops->valueAt(1, 1).toString(), "Sorghum");
    EXPECT_EQ(crops->changeCount(), 1);
}

TEST_F(Grid, OpeningAndClosingAnEditorUnchangedChangesNothing) {
    clickCell(0, 2);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "40");
    // The editor hands back the same "40" it was opened with. Were that treated as a new value,
    // the row would go into Edit and the Down below would store it and count a change.
    returnInEditor(editor);
    EXPECT_EQ(crops->state(), DataSetState::Browse);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(crops->changeCount(), 0);
}

TEST_F(Grid, LeavingTheGridStoresThePendingEditAlsoFromAnOpenEditor) {
    QSignalSpy exited(grid, &fl::DbGrid::exited);
    clickCell(2, 1);
    ASSERT_NE(typeIntoCurrentCell("Cotton lint"), nullptr);
    // No Return: the text is still in the editor when the focus goes.
    other->setFocus();
    // One departure gives one signal, although the focus was in the editor, a child of the grid,
    // and not in the grid itself.
    EXPECT_EQ(exited.count(), 1);
    EXPECT_EQ(crops->state(), DataSetState::Browse);
    EXPECT_EQ(crops->valueAt(2, 1).toString(), "Cotton lint");
    EXPECT_EQ(crops->changeCount(), 1);

    // Focus moving inside the grid (into an editor and back) is no exit.
    grid->setFocus();
    clickCell(0, 1);
    ASSERT_NE(typeIntoCurrentCell("Maize grain"), nullptr);
    returnInEditor(QApplication::focusWidget());
    // The count is still 1 from the first departure, and the row stays in Edit because neither the
    // row nor the grid has been left.
    EXPECT_EQ(exited.count(), 1);
    EXPECT_EQ(crops->state(), DataSetState::Edit);
}

TEST_F(Grid, AGridReleasedWithTheFocusAndAnOpenEditorLeavesNothingBehind) {
    clickCell(1, 1);
    ASSERT_NE(typeIntoCurrentCell("Barley"), nullptr);
    delete grid; // the focus moves away while the grid is half gone
    grid = nullptr;
    other->setFocus();
    // The table outlives the grid and is moved, edited and posted here to show that it works on
    // without it. A callback of the deleted grid still attached to the source or the table would
    // be run by these calls.
    crops->moveTo(2);
    crops->edit();
    crops->setValue("CropName", "Cotton seed");
    crops->post();
    EXPECT_EQ(crops->valueAt(2, 1).toString(), "Cotton seed");
}

TEST_F(Grid, PostingElsewhereTakesWhatTheOpenEditorHolds) {
    clickCell(1, 2);
    ASSERT_NE(typeIntoCurrentCell("36"), nullptr);
    // At this point 36 exists only as text in the editor and the row still holds 35, so the post
    // can store it only if the grid hands the text over while the post is under way.
    crops->post(); // as a navigator's Post button does, the editor still open
    EXPECT_EQ(crops->valueAt(1, 2).toDouble(), 36.0);
    EXPECT_EQ(crops->state(), DataSetState::Browse);
}

// What is under way in the data set when the key arrives. The test brings it about on the table
// directly, so the grid's own options have no say in it.
enum class Pending { None, Insert, Append, Edit };

struct KeyCase {
    // Also serves as the name of the generated test, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    int startRow;
    Pending pending; // a new row is being inserted, or the row edited, when the key comes
    bool readOnly;
    bool allowInsert;
    bool allowDelete;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Queued for every case, also where no question is expected; there a count of 0 in questions
    // shows that the answer was not called for.
    fl::Answer answer;
    // The count includes a new row that is not yet posted: an insert into the three crops gives 4.
    int rows; // afterwards
    int currentRow;
    DataSetState state;
    int questions;
};

// GoogleTest finds this overload through the namespace of KeyCase and prints the name when a case
// fails; without it the struct would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class GridKeys : public Grid, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeys, ActOnTheDataSet) {
    const KeyCase& c = GetParam();
    grid->setReadOnly(c.readOnly);
    grid->setAllowInsert(c.allowInsert);
    grid->setAllowDelete(c.allowDelete);
    // The move comes before the insert or edit, since both act at the current row and a later move
    // would leave the row under test.
    crops->moveTo(c.startRow);
    if (c.pending == Pending::Insert)
        crops->insert();
    if (c.pending == Pending::Append)
        crops->append();
    if (c.pending == Pending::Edit) {
        crops->edit();
        crops->setValue("CropName", "Sorghum");
    }
    messages.queueAnswer(c.answer);

    QTest::keyClick(grid, c.key, c.modifiers);

    EXPECT_EQ(crops->recordCount(), c.rows);
    EXPECT_EQ(crops->currentRow(), c.currentRow);
    EXPECT_EQ(crops->state(), c.state);
    // The grid has to stand on the same row as the data set after every key, moved or not.
    EXPECT_EQ(grid->currentIndex().row(), c.currentRow);
    // Asserted, not just expected, because the first message is read below and a missing one would
    // be read out of range.
    ASSERT_EQ(messages.shown().size(), c.questions);
    if (c.questions > 0) {
        EXPECT_EQ(messages.shown()[0].request.text, "Delete record?");
        EXPECT_EQ(messages.shown()[0].request.buttons, fl::Buttons::OkCancel);
    }
}

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
using fl::Answer;

// Each case starts from three rows, counted from 0. Insert at row 1 gives 4 rows with the new one
// at 1, while Down on row 2 appends row 3. Deleting row 1 leaves 2 rows and the current row at 1,
// which was row 2 before. Dropping a pending insert goes from 4 rows back to 3 and asks nothing,
// as that row was never stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridKeys,
    ::testing::Values(KeyCase{"InsertInserts", 1, Pending::None, false, true, true, Qt::Key_Insert,
                              none, Answer::Ok, 4, 1, DataSetState::Insert, 0},
                      KeyCase{"DownOnLastAppends", 2, Pending::None, false, true, true,
                              Qt::Key_Down, none, Answer::Ok, 4, 3, DataSetState::Insert, 0},
                      KeyCase{"DownElsewhereMoves", 0, Pending::None, false, true, true,
                              Qt::Key_Down, none, Answer::Ok, 3, 1, DataSetState::Browse, 0},
                      KeyCase{"DownOnUntouchedNewRowStays", 2, Pending::Append, false, true, true,
                              Qt::Key_Down, none, Answer::Ok, 4, 3, DataSetState::Insert, 0},
                      KeyCase{"EscapeCancelsAnInsert", 1, Pending::Insert, false, true, true,
                              Qt::Key_Escape, none, Answer::Ok, 3, 1, DataSetState::Browse, 0},
                      KeyCase{"CtrlDeleteAnsweredOk", 1, Pending::None, false, true, true,
                              Qt::Key_Delete, ctrl, Answer::Ok, 2, 1, DataSetState::Browse, 1},
                      KeyCase{"CtrlDeleteAnsweredCancel", 1, Pending::None, false, true, true,
                              Qt::Key_Delete, ctrl, Answer::Cancel, 3, 1, DataSetState::Browse, 1},
                      KeyCase{"CtrlDeleteDropsANewRowUnasked", 1, Pending::Insert, false, true,
                              true, Qt::Key_Delete, ctrl, Answer::Ok, 3, 1, DataSetState::Browse,
                              0},
                      KeyCase{"CtrlDeleteDeletesAnEditedRow", 1, Pending::Edit, false, true, true,
                              Qt::Key_Delete, ctrl, Answer::Ok, 2, 1, DataSetState::Browse, 1},
                      KeyCase{"ReadOnlyInsertsNothing", 1, Pending::None, true, true, true,
                              Qt::Key_Insert, none, Answer::Ok, 3, 1, DataSetState::Browse, 0},
                      KeyCase{"ReadOnlyDownOnLastStays", 2, Pending::None, true, true, true,
                              Qt::Key_Down, none, Answer::Ok, 3, 2, DataSetState::Browse, 0},
                      KeyCase{"ReadOnlyDeletesNothing", 1, Pending::None, true, true, true,
                              Qt::Key_Delete, ctrl, Answer::Ok, 3, 1, DataSetState::Browse, 0},
                      KeyCase{"NoInsertAllowed", 2, Pending::None, false, false, true, Qt::Key_Down,
                              none, Answer::Ok, 3, 2, DataSetState::Browse, 0},
                      KeyCase{"NoDeleteAllowed", 0, Pending::None, false, true, false,
                              Qt::Key_Delete, ctrl, Answer::Ok, 3, 0, DataSetState::Browse, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Grid, EscapeFirstClosesTheEditorThenCancelsTheRow) {
    clickCell(0, 1);
    // Three texts are now in play: "Maize" in the stored row, "Maize meal" in the buffer and
    // "typed" in the editor. Each Escape drops just the topmost one.
    crops->edit();
    crops->setValue("CropName", "Maize meal");
    ASSERT_NE(typeIntoCurrentCell("typed"), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(crops->state(), DataSetState::Edit); // the editor's text is dropped
    EXPECT_EQ(crops->value("CropName").toString(), "Maize meal");
    // With the editor closed the key reaches the grid, which cancels the row, so value() shows the
    // stored "Maize" again.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(crops->state(), DataSetState::Browse);
    EXPECT_EQ(crops->value("CropName").toString(), "Maize");
}

TEST_F(Grid, TickBoxesToggleAndAreStoredWithTheRow) {
    auto areas =
        fl::test::filledTable({{"AreaName", FieldType::Text}, {"ShowResults", FieldType::Boolean}},
                              {{"North", true}, {"South", false}});
    source.setDataSet(areas.get());
    GridColumn show{"ShowResults", "Show results", 77};
    show.booleans = GridColumn::Booleans::TickBox;
    GridColumn name{"AreaName", "Area", 324};
    name.readOnly = true;
    grid->setColumns({name, show});

    clickCell(1, 1);
    // Space toggles the box in place, with no editor opened. South starts as false, so it turns
    // true in the edit buffer and the model reports it as checked at once.
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(areas->state(), DataSetState::Edit);
    EXPECT_TRUE(areas->value("ShowResults").toBool());
    EXPECT_EQ(grid->model()->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    QTest::keyClick(grid, Qt::Key_Up); // leaving the row stores the tick
    EXPECT_EQ(areas->state(), DataSetState::Browse);
    EXPECT_TRUE(areas->valueAt(1, 1).toBool());
    EXPECT_EQ(areas->changeCount(), 1);
}

// A screen reader hears a tick cell by its column's title, with its state.
TEST_F(Grid, TickCellsHaveANameAndTheirStateForAScreenReader) {
    auto areas =
        fl::test::filledTable({{"AreaName", FieldType::Text}, {"ShowResults", FieldType::Boolean}},
                              {{"North", true}, {"South", false}});
    source.setDataSet(areas.get());
    GridColumn show{"ShowResults", "Show results", 77};
    show.booleans = GridColumn::Booleans::TickBox;
    // A tick cell has to be announced alike whether or not it can be changed, so both kinds go
    // through the same checks.
    for (const bool readOnly : {false, true}) {
        show.readOnly = readOnly;
        // A grid of its own for each pass, on the stack: it is destroyed at the end of the pass,
        // before its parent window, and so is not deleted twice.
        fl::DbGrid ticks(&window);
        ticks.setDataSource(&source);
        ticks.setColumns({GridColumn{"AreaName", "Area", 200}, show});
        ticks.show();
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&ticks);
        ASSERT_TRUE(table && table->tableInterface());
        for (const auto& [row, checked] : {std::pair{0, true}, std::pair{1, false}}) {
            // The columns are counted without the row header, so 1 is the tick column and row 0 is
            // North.
            QAccessibleInterface* tick = table->tableInterface()->cellAt(row, 1);
            ASSERT_NE(tick, nullptr);
            EXPECT_EQ(tick->text(QAccessible::Name), "Show results") << readOnly;
            EXPECT_EQ(tick->state().checked, checked) << readOnly << row;
            EXPECT_EQ(tick->text(QAccessible::Description), checked ? "Ticked" : "Not ticked");
        }
        // A text cell is named by its value, unlike a tick cell, whose value would say nothing
        // without the column's title.
        EXPECT_EQ(table->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), "South");
    }
}

TEST_F(Grid, MultiRowSelectionListsTheSelectedRows) {
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setMultiSelect(true);
    clickCell(0, 0);
    // A plain click would replace the selection; with Control held row 2 is added to row 0, and
    // the data set follows to the row clicked last.
    clickCell(2, 0, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedRows(), QList<int>({0, 2}));
    EXPECT_EQ(crops->currentRow(), 2);

    // The data set moving leaves the user's selection as it was.
    crops->moveTo(1);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->selectedRows(), QList<int>({0, 2}));
}

TEST_F(Grid, RowColoursAreDrawn) {
    const QColor tooltip(255, 255, 225);
    grid->setRowColours([&](int row) -> fl::RowColours {
        if (row == 2)
            return {QColor(128, 0, 0), tooltip};
        return {};
    });
    // Puts the current row on 0, so that neither row compared below is drawn with the highlight of
    // the current cell.
    crops->first();
    // The picture is taken of the viewport, so positions from visualRect() apply to it without a
    // shift for the headers.
    const QImage image = grid->viewport()->grab().toImage();
    const QRect coloured = grid->visualRect(cell(2, 0));
    const QRect plain = grid->visualRect(cell(1, 0));
    // A point of the cell's background, clear of its text.
    EXPECT_EQ(image.pixelColor(coloured.left() + 2, coloured.top() + 2), tooltip);
    EXPECT_NE(image.pixelColor(plain.left() + 2, plain.top() + 2), tooltip);
}

TEST_F(Grid, LookupColumnsEditThroughADropDownList) {
    auto mixes =
        fl::test::filledTable({{"MixID", FieldType::Int64}, {"Description", FieldType::Text}},
                              {{1, "Citrus"}, {2, "Vegetables"}});
    auto changes = fl::test::table({{"Region", FieldType::Text}, {"MixID", FieldType::Int64}});
    changes->addLookupField("MixDesc", FieldType::Text, 60, "MixID", mixes.get(), "MixID",
                            "Description");
    // Highveld's key 7 has no row in mixes, while Lowveld's 2 finds Vegetables.
    fl::test::fill(*changes, {{"Lowveld", 2}, {"Highveld", 7}});
    source.setDataSet(changes.get());
    // Grid columns and table fields count differently here: column 1 of the grid is MixDesc, but
    // field 1 of the table is the key MixID. So cell (1, 1) shows the description while valueAt(1,
    // 1) reads the key below it.
    grid->setColumns({GridColumn{"Region"}, GridColumn{"MixDesc", "Mix"}});

    // A mix that is no longer defined shows an empty cell and keeps its key
    // when its list is opened and left without a choice.
    clickCell(1, 1);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "");
    QTest::keyClick(grid, Qt::Key_F2);
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3); // the empty entry and the two mixes
    // Key 7 matches no entry, so the empty one is current. Were it taken as a choice on leaving,
    // the key 7 would be lost.
    EXPECT_EQ(list->currentIndex(), 0);
    other->setFocus();
    EXPECT_EQ(changes->state(), DataSetState::Browse);
    EXPECT_EQ(changes->valueAt(1, 1).toLongLong(), 7);
    EXPECT_EQ(changes->changeCount(), 0);

    // Choosing an entry stores its key.
    grid->setFocus();
    clickCell(0, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), "Vegetables");
    list->setCurrentIndex(list->findText("Citrus"));
    // The chosen Citrus is turned back into its key 1 and set in MixID. The looked-up text follows
    // from that key, which is why the cell changes too.
    returnInEditor(list);
    EXPECT_EQ(changes->value("MixID").toLongLong(), 1);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "Citrus");
}

TEST_F(Grid, UpAndDownOnAClosedDropDownMoveBetweenRowsAndItsListOpensAsACombosDoes) {
    auto mixes =
        fl::test::filledTable({{"MixID", FieldType::Int64}, {"Description", FieldType::Text}},
                              {{1, "Citrus"}, {2, "Vegetables"}, {3, "Maize"}});
    auto changes = fl::test::table({{"Region", FieldType::Text}, {"MixID", FieldType::Int64}});
    changes->addLookupField("MixDesc", FieldType::Text, 60, "MixID", mixes.get(), "MixID",
                            "Description");
    fl::test::fill(*changes, {{"Lowveld", 2}, {"Highveld", 1}, {"Karoo", 3}});
    source.setDataSet(changes.get());
    grid->setColumns({GridColumn{"Region"}, GridColumn{"MixDesc", "Mix"}});

    // A click on the current cell opens its editor, the list still closed.
    clickCell(1, 1);
    // Waits out the double-click interval, so that the next click counts as a second single click
    // on a cell that is already current.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    clickCell(1, 1);
    // The view delays opening an editor on such a click, in case a double click follows, so the
    // test polls for the combo box instead of expecting it right away.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QComboBox*>(QApplication::focusWidget()), 2000);
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    EXPECT_FALSE(list->view()->isVisible());
    // A combo box by itself would take this key as a choice of the next entry; in the grid it has
    // to move to the next row.
    QTest::keyClick(list, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(grid->currentIndex(), cell(2, 1));
    EXPECT_EQ(changes->currentRow(), 2);
    QTest::keyClick(grid, Qt::Key_F2);
    list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(grid->currentIndex(), cell(1, 1));
    // Nothing was chosen on the way.
    EXPECT_EQ(changes->state(), DataSetState::Browse);
    EXPECT_EQ(changes->changeCount(), 0);
    // Taken as choices, Down on Citrus (1) and Up on Maize (3) would both have landed on
    // Vegetables (2). The keys 1 and 3 show that neither was.
    EXPECT_EQ(changes->valueAt(1, 1).toLongLong(), 1);
    EXPECT_EQ(changes->valueAt(2, 1).toLongLong(), 3);

    // Alt+Down opens the list, as it opens a combo box's (and F4 too).
    QTest::keyClick(grid, Qt::Key_F2);
    list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(list->view()->isVisible());
    list->hidePopup();
    QApplication::setActiveWindow(&window); // the offscreen popup keeps it
    EXPECT_EQ(changes->changeCount(), 0);
}

// A table whose store can be refused, as a database refuses a row.
class RefusingTable : public fl::MemTable {
public:
    // While this is set, each write of a changed row fails; tests switch it on after filling the
    // table.
    bool refuse = false;

protected:
    // Throws before the base class is called, so a refused change leaves the stored rows
    // untouched.
    void writeChange(RowChange& change) override {
        if (refuse)
            throw fl::DbError("constraint failed");
        fl::MemTable::writeChange(change);
    }
};

TEST_F(Grid, ARowThatCannotBeStoredKeepsTheGridOnIt) {
    RefusingTable numbers;
    numbers.addField("Value", FieldType::Integer);
    fl::test::fill(numbers, {{1}, {2}, {3}});
    source.setDataSet(&numbers);
    clickCell(0, 0);
    // Goes through the model, not an editor, and puts 10 into the edit buffer of row 0, where it
    // waits to be stored.
    ASSERT_TRUE(grid->model()->setData(cell(0, 0), QStringLiteral("10")));
    numbers.refuse = true;

    // The click has to store row 0 before it can move to row 2, and the store's exception comes
    // out of the click itself.
    EXPECT_THROW(clickCell(2, 0), fl::DbError);
    QApplication::processEvents();
    EXPECT_EQ(numbers.currentRow(), 0);
    EXPECT_EQ(numbers.state(), DataSetState::Edit);
    EXPECT_EQ(numbers.value("Value").toInt(), 10);
    EXPECT_EQ(grid->currentIndex().row(), 0);

    numbers.refuse = false;
    // The same click succeeds once the store accepts the row, and it stores the 10 kept in the
    // buffer since the refusal.
    clickCell(2, 0);
    EXPECT_EQ(numbers.currentRow(), 2);
    EXPECT_EQ(numbers.valueAt(0, 0).toInt(), 10);
}

// Without an error report the grid says itself why a text was refused, and
// the view stays able to commit the next cell (an exception through the
// view's commit would leave it refusing every later one).
TEST_F(Grid, ARefusedCellTextIsSaidAndTheNextCellIsStillTaken) {
    GridColumn share{"Share"};
    // Makes the empty text in the list below an error; the other four fail as numbers.
    share.required = true;
    grid->setColumns({GridColumn{"CropName"}, share});
    // A word, nothing at all, two values that are not finite, and 1e999, which is beyond the
    // largest double of about 1.8e308.
    for (const QString text : {"abc", "", "nan", "-inf", "1e999"}) {
        // Emptied for each text, so that the count of 1 below belongs to this text alone.
        messages.clear();
        grid->setCurrentIndex(cell(0, 1));
        QLineEdit* editor = typeIntoCurrentCell(text);
        ASSERT_NE(editor, nullptr);
        // Typing an empty text sends no keys, so the selected old value is deleted by hand.
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        returnInEditor(editor);
        ASSERT_EQ(messages.shown().size(), 1) << text.toStdString();
        EXPECT_EQ(messages.shown().first().request.kind, fl::MessageKind::Error);
        // The old 40 has to survive each refusal. That the next round can open and commit an
        // editor again shows the view was not left stuck.
        EXPECT_EQ(crops->value("Share").toDouble(), 40.0) << text.toStdString();
    }
    // A refused text still open: nothing is stored, and the caller hears so.
    QLineEdit* editor = typeIntoCurrentCell("forty");
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(grid->storePendingEdit());
    // The refusal left the editor open with its text, so the same one can be corrected and stored
    // at the second try.
    editor->selectAll();
    QTest::keyClicks(editor, "41.5");
    EXPECT_TRUE(grid->storePendingEdit());
    EXPECT_EQ(crops->state(), DataSetState::Browse);
    EXPECT_EQ(crops->valueAt(0, 2).toDouble(), 41.5);
}

TEST_F(Grid, ADeleteActionTakesOverTheDeletionOfAStoredRowAfterTheQuestion) {
    int taken = 0;
    // With an action set, the grid asks its question and then calls the action, and removes
    // nothing itself.
    grid->setDeleteAction([&taken] { ++taken; });
    crops->moveTo(1);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages.texts(), QStringList{"Delete record?"});
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(crops->recordCount(), 3); // the action's to delete

    crops->insert(); // never stored: dropped as before, without a question
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    // Still 1: the action is for stored rows, and the new row was dropped by the grid.
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(crops->state(), DataSetState::Browse);
    EXPECT_EQ(crops->recordCount(), 3);
}

TEST_F(Grid, ScrollsAHundredThousandRowsToTheEnd) {
    auto many = fl::test::table({{"ID", FieldType::Integer}, {"Name", FieldType::Text}});
    many->createDataSet();
    many->disableControls();
    for (int i = 0; i < 100000; ++i) {
        many->append();
        // The number equals the row's index, so row 99999 can be recognised by its text at the
        // end.
        many->field(0).setValue(i);
        many->field(1).setValue(QStringLiteral("Row %1").arg(i));
        many->post();
    }
    many->first();
    many->enableControls();
    source.setDataSet(many.get());
    ASSERT_EQ(grid->model()->rowCount(), 100000);

    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(many->currentRow(), 99999);
    // It is not enough that the row is current: its cell has to be inside the visible part, and
    // the point at its centre has to lead back to the same row.
    const QRect last = grid->visualRect(cell(99999, 1));
    EXPECT_TRUE(grid->viewport()->rect().intersects(last));
    EXPECT_EQ(grid->indexAt(last.center()).data().toString(), "Row 99999");
    // Here just the data set moves; the grid has to follow and scroll back to the top by itself.
    many->first();
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
}

} // namespace

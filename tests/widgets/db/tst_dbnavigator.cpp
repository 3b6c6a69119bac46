/*
 * Drives a navigator bar over a three-row in-memory table and checks that its buttons and the
 * table's state agree in both directions. The shared fixture chains table, data source and
 * navigator, and gives the navigator scripted messages that answer its questions. Parameterized
 * suites put the table into a state or on a row, then compare the enabled buttons, the row reached
 * or the rows left after a delete. Single tests cover hints, editing, visibility and a change of
 * data set.
 */
#include "widgets/db/dbnavigator.h"

#include "core/scriptedmessages.h"
#include "tables.h"

#include <QAccessible>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using fl::DataSetState;
using fl::FieldType;
using Button = fl::DbNavigator::Button;

// Order matters here: enabledButtons() collects in this order and lists compare element by
// element, so the expected lists must follow it. The accessible names are also paired with it by
// index.
const QList<Button> allButtons = {Button::First, Button::Prior,  Button::Next,
                                  Button::Last,  Button::Insert, Button::Delete,
                                  Button::Edit,  Button::Post,   Button::Cancel};

class Navigator : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows count from 0 and fields too, so valueAt(1, 1) is "Vegetables". The OnFirst case
        // relies on row 0 being current after this.
        mixes =
            fl::test::filledTable({{"MixID", FieldType::Integer}, {"Description", FieldType::Text}},
                                  {{1, "Citrus"}, {2, "Vegetables"}, {3, "Orchards"}});
        source.setDataSet(mixes.get());
        navigator.setDataSource(&source);
        navigator.setMessages(&messages);
        // A child widget counts as visible only while its parents are shown, which the visibility
        // test depends on.
        navigator.show();
    }

    QList<Button> enabledButtons() const {
        QList<Button> result;
        for (Button b : allButtons)
            if (navigator.button(b)->isEnabled())
                result.append(b);
        return result;
    }

    // Members are destroyed in reverse order, so the navigator goes before the messages, the
    // source and the table it was given.
    std::unique_ptr<fl::MemTable> mixes;
    fl::DataSource source;
    fl::ScriptedMessages messages;
    fl::DbNavigator navigator;
};

enum class Setup { OnFirst, OnMiddle, OnLast, Editing, Inserting, ReadOnly, Empty, Closed, OneRow };

struct EnabledCase {
    const char* name;
    Setup setup;
    QList<Button> enabled;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const EnabledCase& c, std::ostream* out) {
    *out << c.name;
}

class NavigatorButtons : public Navigator, public ::testing::WithParamInterface<EnabledCase> {};

TEST_P(NavigatorButtons, AreEnabledByTheDataSetsState) {
    switch (GetParam().setup) {
    case Setup::OnFirst:
        break;
    case Setup::OnMiddle:
        mixes->moveTo(1);
        break;
    case Setup::OnLast:
        mixes->last();
        break;
    // Editing and inserting start on the middle row, so a disabled move button could not be put
    // down to standing at an end.
    case Setup::Editing:
        mixes->moveTo(1);
        mixes->edit();
        break;
    case Setup::Inserting:
        mixes->moveTo(1);
        mixes->insert();
        break;
    case Setup::ReadOnly:
        mixes->setReadOnly(true);
        mixes->moveTo(1);
        break;
    case Setup::Empty:
        mixes->emptyTable();
        break;
    case Setup::Closed:
        mixes->close();
        break;
    // Moving to the last row before each removal takes Orchards, then Vegetables, and leaves
    // Citrus. The lone row is both first and last, so the four moves are off.
    case Setup::OneRow:
        mixes->last();
        mixes->remove();
        mixes->last();
        mixes->remove();
        break;
    }
    EXPECT_EQ(enabledButtons(), GetParam().enabled);
}

using B = Button;
// A pending edit or insert swaps Edit for Post and Cancel and keeps the moves. The closing lambda
// turns the case name into the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    States, NavigatorButtons,
    ::testing::Values(
        EnabledCase{"OnFirst", Setup::OnFirst, {B::Next, B::Last, B::Insert, B::Delete, B::Edit}},
        EnabledCase{"OnMiddle",
                    Setup::OnMiddle,
                    {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit}},
        EnabledCase{"OnLast", Setup::OnLast, {B::First, B::Prior, B::Insert, B::Delete, B::Edit}},
        EnabledCase{
            "Editing",
            Setup::Editing,
            {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel}},
        EnabledCase{
            "Inserting",
            Setup::Inserting,
            {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel}},
        EnabledCase{"ReadOnly", Setup::ReadOnly, {B::First, B::Prior, B::Next, B::Last}},
        EnabledCase{"Empty", Setup::Empty, {B::Insert}}, // editing makes no row
        EnabledCase{"Closed", Setup::Closed, {}},
        EnabledCase{"OneRow", Setup::OneRow, {B::Insert, B::Delete, B::Edit}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
    Button button;
    int from;
    int to;
};

class NavigatorMoves : public Navigator, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(NavigatorMoves, MoveTheCurrentRow) {
    mixes->moveTo(GetParam().from);
    // A real mouse click goes through the button itself, where other tests call click() on the
    // navigator.
    QTest::mouseClick(navigator.button(GetParam().button), Qt::LeftButton);
    EXPECT_EQ(mixes->currentRow(), GetParam().to);
}

// Starting two rows from the target end tells the steps from the jumps: from row 2 Prior gives 1
// but First gives 0, and from row 0 Next gives 1 but Last gives 2.
INSTANTIATE_TEST_SUITE_P(Buttons, NavigatorMoves,
                         ::testing::Values(MoveCase{Button::First, 2, 0},
                                           MoveCase{Button::Prior, 2, 1},
                                           MoveCase{Button::Next, 0, 1},
                                           MoveCase{Button::Last, 0, 2}));

// Each button is named by its hint, for a screen reader.
TEST_F(Navigator, EveryButtonHasAnAccessibleName) {
    // Entry i names allButtons[i], so both lists must change together.
    const QStringList names = {"First record", "Prior record",  "Next record",
                               "Last record",  "Insert record", "Delete record",
                               "Edit record",  "Post edit",     "Cancel edit"};
    for (int i = 0; i < allButtons.size(); ++i) {
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(navigator.button(allButtons[i]));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(QAccessible::Name), names[i]);
    }
}

TEST_F(Navigator, EditPostAndCancelWorkOnTheCurrentRow) {
    mixes->moveTo(1);
    navigator.click(Button::Edit);
    EXPECT_EQ(mixes->state(), DataSetState::Edit);
    mixes->setValue("Description", "Vegetable mix");
    navigator.click(Button::Cancel);
    EXPECT_EQ(mixes->state(), DataSetState::Browse);
    EXPECT_EQ(mixes->value("Description").toString(), "Vegetables");

    navigator.click(Button::Edit);
    mixes->setValue("Description", "Vegetable mix");
    navigator.click(Button::Post);
    // Reads the stored row by position: row 1, field 1 is Description.
    EXPECT_EQ(mixes->valueAt(1, 1).toString(), "Vegetable mix");
    // The cancelled edit left no trace; the one posted row is the single change.
    EXPECT_EQ(mixes->changeCount(), 1);

    navigator.click(Button::Insert);
    EXPECT_EQ(mixes->state(), DataSetState::Insert);
    // The new row counts before it is posted: 3 rows become 4, and it takes index 1, ahead of the
    // row that was current.
    EXPECT_EQ(mixes->recordCount(), 4);
    EXPECT_EQ(mixes->currentRow(), 1);
}

// rows and remaining describe the table after the question was answered. inserting and editing
// choose what is pending on the middle row beforehand.
struct DeleteCase {
    const char* name;
    bool inserting;
    fl::Answer answer;
    int rows;
    QStringList remaining;
    bool editing = false; ///< the row has a pending edit
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << c.name;
}

class NavigatorDelete : public Navigator, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(NavigatorDelete, AsksFirst) {
    const DeleteCase& c = GetParam();
    mixes->moveTo(1);
    if (c.inserting)
        mixes->insert();
    if (c.editing) {
        mixes->edit();
        mixes->setValue("Description", "Changed");
    }
    // The answer must be queued before the click, because the question is asked and answered
    // within it.
    messages.queueAnswer(c.answer);
    navigator.click(Button::Delete);

    // Stops the test here if nothing was asked, since the next lines index the first message.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].request.text, "Delete record?");
    EXPECT_EQ(messages.shown()[0].request.kind, fl::MessageKind::Confirmation);
    EXPECT_EQ(messages.shown()[0].request.buttons, fl::Buttons::OkCancel);
    EXPECT_EQ(mixes->recordCount(), c.rows);
    QStringList names;
    for (int row = 0; row < mixes->recordCount(); ++row)
        names.append(mixes->valueAt(row, 1).toString());
    EXPECT_EQ(names, c.remaining);
}

// NewRow starts with 4 rows, the pending one included, and ends with the stored 3. EditedRow ends
// like Ok, with no "Changed" among the names.
INSTANTIATE_TEST_SUITE_P(
    Answers, NavigatorDelete,
    ::testing::Values(
        DeleteCase{"Ok", false, fl::Answer::Ok, 2, {"Citrus", "Orchards"}},
        DeleteCase{"Cancel", false, fl::Answer::Cancel, 3, {"Citrus", "Vegetables", "Orchards"}},
        // a row never stored goes; the one it stood before stays
        DeleteCase{"NewRow", true, fl::Answer::Ok, 3, {"Citrus", "Vegetables", "Orchards"}},
        // the pending edit goes with its row, and is stored nowhere
        DeleteCase{"EditedRow", false, fl::Answer::Ok, 2, {"Citrus", "Orchards"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigator, ShowsOnlyItsButtonsAndCanBeSwitchedOffWhole) {
    navigator.setButtons({Button::First, Button::Prior, Button::Next, Button::Last});
    // The comparison relies on the enumerators of the four moves having values up to that of Last.
    for (Button b : allButtons)
        EXPECT_EQ(navigator.button(b)->isVisible(), int(b) <= int(Button::Last)) << int(b);
    EXPECT_EQ(navigator.buttons().size(), 4);

    // Next would have led to row 1, so staying on row 0 shows that the click was ignored.
    navigator.setEnabled(false);
    navigator.click(Button::Next);
    EXPECT_EQ(mixes->currentRow(), 0);
}

TEST_F(Navigator, FollowsAnotherDataSetOfItsSource) {
    auto other = fl::test::filledTable({{"Name", FieldType::Text}}, {{"a"}, {"b"}});
    // On row 1 of 2 the enabled buttons must match the OnLast case, while mixes still stands on
    // its first row.
    other->last();
    source.setDataSet(other.get());
    EXPECT_EQ(enabledButtons(), QList<Button>({B::First, B::Prior, B::Insert, B::Delete, B::Edit}));
    navigator.click(Button::First);
    EXPECT_EQ(other->currentRow(), 0);
    EXPECT_EQ(mixes->currentRow(), 0);
}

} // namespace

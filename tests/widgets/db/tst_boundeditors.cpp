/*
 * Drives five field editors bound to a three-row fl::MemTable through one data source, and checks
 * both directions: what the editors show as the current row moves, and when what the user enters
 * reaches the table. Text stays in its editor until focus leaves it, the row changes or the table
 * is posted, whereas a tick goes to the pending row at once. Reads with value() see the pending
 * row and reads with valueAt() name a row outright, so the tests can tell the stages apart. A
 * second, parameterised suite checks how a date and time is written in different locales.
 */
#include "widgets/db/dbcheckbox.h"
#include "widgets/db/dbdatetimetext.h"
#include "widgets/db/dbedit.h"
#include "widgets/db/dbmemo.h"

#include "core/error.h"
#include "data/datasource.h"
#include "tables.h"

#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using fl::DataSetState;
using fl::FieldType;

// Single-digit day, month and hour, so that the expected text "04/03/2026 09:05:07" also proves
// zero padding and day before month.
const QDateTime changed1(QDate(2026, 3, 4), QTime(9, 5, 7));
const QDateTime changed2(QDate(2026, 11, 30), QTime(17, 45, 0));

// The details of a scenario: a panel of editors on the current row.
class BoundEditors : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected date texts are British, so the default locale has to be set before the
        // editors are bound and first show a value.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        scenarios = fl::test::filledTable({{"ScenarioID", FieldType::Integer},
                                           {"ScenarioName", FieldType::Text},
                                           {"Description", FieldType::Memo},
                                           {"ShowResults", FieldType::Boolean},
                                           {"LastChanged", FieldType::DateTime},
                                           {"Weight", FieldType::Integer}},
                                          {{1, "Base", "Present day", true, changed1, 5},
                                           {2, "Dry years", "Less rain", false, changed2, 7},
                                           {3, "No date", "", QVariant(), QVariant(), QVariant()}});
        source.setDataSet(scenarios.get());
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{&name, &description, &show, &changed,
                                                          &weight, &elsewhere})
            layout->addWidget(w);
        // Field names are set before the data source, so each editor already knows its field when
        // the row arrives.
        name.setFieldName("ScenarioName");
        description.setFieldName("Description");
        show.setFieldName("ShowResults");
        changed.setFieldName("LastChanged");
        weight.setFieldName("Weight");
        name.setDataSource(&source);
        description.setDataSource(&source);
        show.setDataSource(&source);
        changed.setDataSource(&source);
        weight.setDataSource(&source);
        // Focus changes reach widgets only in an active window, and most of the tests below rely
        // on setFocus().
        fl::test::showActive(window);
    }
    void TearDown() override { QLocale::setDefault(savedLocale); }

    // A default-constructed QLocale copies the default in force at that moment. Members are built
    // before SetUp() runs, so this holds the locale to go back to.
    QLocale savedLocale;
    // Members are destroyed in reverse order: the editors go before their parent window, which
    // therefore does not delete them a second time, and the source and table outlive them all.
    std::unique_ptr<fl::MemTable> scenarios;
    fl::DataSource source;
    QWidget window;
    fl::DbEdit name{&window};
    fl::DbMemo description{&window};
    fl::DbCheckBox show{"Show results?", &window};
    fl::DbDateTimeText changed{&window};
    fl::DbEdit weight{&window};
    QLineEdit elsewhere{&window};
};

TEST_F(BoundEditors, FollowTheCurrentRow) {
    EXPECT_EQ(name.text(), "Base");
    EXPECT_EQ(description.toPlainText(), "Present day");
    EXPECT_TRUE(show.isChecked());
    EXPECT_EQ(changed.text(), "04/03/2026 09:05:07");
    EXPECT_EQ(weight.text(), "5");

    scenarios->next();
    EXPECT_EQ(name.text(), "Dry years");
    EXPECT_EQ(description.toPlainText(), "Less rain");
    EXPECT_FALSE(show.isChecked());
    EXPECT_EQ(changed.text(), "30/11/2026 17:45:00");

    scenarios->next(); // nulls show as nothing
    EXPECT_EQ(description.toPlainText(), "");
    EXPECT_FALSE(show.isChecked());
    EXPECT_EQ(changed.text(), "");
    EXPECT_EQ(weight.text(), "");

    // With the table closed the editors have no row: they empty themselves and accept no input.
    scenarios->close();
    EXPECT_EQ(name.text(), "");
    EXPECT_TRUE(name.isReadOnly());
    EXPECT_FALSE(show.isEnabled());
}

TEST_F(BoundEditors, TypedTextIsStoredOnTheRowItWasTypedOn) {
    description.setFocus();
    description.moveCursor(QTextCursor::End);
    // Typing alone puts the data set into Edit state, although the text itself is still only in
    // the memo.
    QTest::keyClicks(&description, " and more");
    EXPECT_EQ(scenarios->state(), DataSetState::Edit);

    // Another scenario becomes current, as a click in the tree makes it.
    scenarios->moveTo(1);
    // Focus never left the memo, so it is the move that stored the text. Column 2 of row 0 is read
    // explicitly, because row 1 is current by now.
    EXPECT_EQ(scenarios->valueAt(0, 2).toString(), "Present day and more");
    EXPECT_EQ(description.toPlainText(), "Less rain");
    EXPECT_EQ(scenarios->state(), DataSetState::Browse);
}

TEST_F(BoundEditors, FocusLeavingAnEditorWritesItsText) {
    name.setFocus();
    name.selectAll();
    QTest::keyClicks(&name, "Wet years");
    EXPECT_EQ(scenarios->state(), DataSetState::Edit);
    EXPECT_EQ(scenarios->value("ScenarioName").toString(), "Base"); // not yet
    elsewhere.setFocus();
    EXPECT_EQ(scenarios->value("ScenarioName").toString(), "Wet years");
    scenarios->post();
    EXPECT_EQ(scenarios->valueAt(0, 1).toString(), "Wet years");
}

TEST_F(BoundEditors, CancellingShowsTheStoredValuesAgain) {
    description.setFocus();
    QTest::keyClicks(&description, "xyz");
    // Moving the focus writes "xyz" to the pending row, while "abc" stays in its editor. The
    // cancel thus has to discard both kinds of unsaved text.
    name.setFocus();
    QTest::keyClicks(&name, "abc");
    scenarios->cancel();
    EXPECT_EQ(description.toPlainText(), "Present day");
    EXPECT_EQ(name.text(), "Base");
    EXPECT_EQ(scenarios->state(), DataSetState::Browse);
    // Leaving a row stores what was typed on it, so moving on shows that no cancelled text was
    // kept back to be written now.
    scenarios->next();
    EXPECT_EQ(scenarios->valueAt(0, 2).toString(), "Present day");
}

TEST_F(BoundEditors, ATickIsWrittenAtOnce) {
    scenarios->moveTo(1);
    // Row 1 starts as False, so three presses give True, False, True, and True is what the post
    // stores.
    QTest::keyClick(&show, Qt::Key_Space);
    EXPECT_TRUE(show.isChecked());
    EXPECT_EQ(scenarios->state(), DataSetState::Edit);
    EXPECT_TRUE(scenarios->value("ShowResults").toBool());
    QTest::keyClick(&show, Qt::Key_Space);
    EXPECT_FALSE(scenarios->value("ShowResults").toBool());
    QTest::keyClick(&show, Qt::Key_Space);
    scenarios->post();
    EXPECT_TRUE(scenarios->valueAt(1, 3).toBool());
}

TEST_F(BoundEditors, TextTheFieldCannotTakeRefusesTheStore) {
    weight.setFocus();
    weight.selectAll();
    QTest::keyClicks(&weight, "heavy");
    // post() first collects the text still in the editor. "heavy" does not convert to an integer,
    // so it throws and the row stays in Edit, where the text can be corrected and posted again.
    EXPECT_THROW(scenarios->post(), fl::Error);
    EXPECT_EQ(scenarios->state(), DataSetState::Edit);
    weight.selectAll();
    QTest::keyClicks(&weight, "12");
    scenarios->post();
    EXPECT_EQ(scenarios->valueAt(0, 5).toInt(), 12);
}

TEST_F(BoundEditors, NothingCanBeTypedIntoAReadOnlyDataSet) {
    scenarios->setReadOnly(true);
    scenarios->next(); // the editors take the new state with the next row
    EXPECT_TRUE(name.isReadOnly());
    EXPECT_TRUE(description.isReadOnly());
    EXPECT_FALSE(show.isEnabled());
    description.setFocus();
    QTest::keyClicks(&description, "xyz");
    // The move made row 1 current, so its own text is expected, without the typed "xyz".
    EXPECT_EQ(description.toPlainText(), "Less rain");
    EXPECT_EQ(scenarios->state(), DataSetState::Browse);
}

TEST_F(BoundEditors, AnEmptyDataSetMakesNoRowOutOfTyping) {
    scenarios->emptyTable();
    EXPECT_TRUE(name.isReadOnly());
    EXPECT_TRUE(description.isReadOnly());
    EXPECT_FALSE(show.isEnabled());
    name.setFocus();
    QTest::keyClicks(&name, "abc");
    description.setFocus();
    QTest::keyClicks(&description, "xyz");
    // click() does nothing on a disabled check box, so no edit starts here either.
    show.click();
    // Focus loss is what normally writes an editor's text, so the last editor has to lose it
    // before the state is checked.
    elsewhere.setFocus();
    EXPECT_EQ(scenarios->state(), DataSetState::Browse);
    EXPECT_TRUE(scenarios->isEmpty());

    // A row the user makes takes what is typed.
    scenarios->append();
    EXPECT_FALSE(name.isReadOnly());
    EXPECT_TRUE(show.isEnabled());
    name.setFocus();
    QTest::keyClicks(&name, "New");
    elsewhere.setFocus();
    scenarios->post();
    EXPECT_EQ(scenarios->recordCount(), 1);
    EXPECT_EQ(scenarios->valueAt(0, 1).toString(), "New");
}

struct LocaleCase {
    QLocale locale;
    QString shown;
};

// Needs no widget or table: localText() is called as a static function under each locale in turn.
class DateTimeText : public ::testing::TestWithParam<LocaleCase> {
protected:
    void TearDown() override { QLocale::setDefault(savedLocale); }
    QLocale savedLocale;
};

TEST_P(DateTimeText, UsesTheUsersLocale) {
    QLocale::setDefault(GetParam().locale);
    EXPECT_EQ(fl::DbDateTimeText::localText(QDateTime(QDate(2026, 12, 31), QTime(8, 5, 9))),
              GetParam().shown);
}

// The forms differ in more than order: the German and American short dates have two-digit years
// and the British one four, and only the American time has no leading zero and adds AM.
INSTANTIATE_TEST_SUITE_P(
    Locales, DateTimeText,
    ::testing::Values(
        LocaleCase{QLocale(QLocale::German, QLocale::Germany), "31.12.26 08:05:09"},
        LocaleCase{QLocale(QLocale::English, QLocale::UnitedKingdom), "31/12/2026 08:05:09"},
        LocaleCase{QLocale(QLocale::English, QLocale::UnitedStates), "12/31/26 8:05:09 AM"}));

} // namespace

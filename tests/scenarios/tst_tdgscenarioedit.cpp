// The scenario editor on both backends, opened by "Edit scenario": what it
// shows, which lists OK writes back, read-only mode, closing without
// saving, a refused "Replace %", and the rollback of a failing save.
#include "scenariopagefixture.h"

#include "core/error.h"
#include "data/connection.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "scenarios/changegrid.h"
#include "support/widgets/widgetdriving.h"
#include "widgets/db/dbnavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace fl;
using namespace fl::test;

namespace {

// Grandchild (3) is editable: three crop changes, one to a mix no longer
// defined (3), and three method changes, one to a method that is gone (77).
const char* const editorSql = R"sql(
INSERT INTO AltCropMixes (MixID, Description, MixOK, Comment) VALUES (3, 'Old mix', False, '');
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (3, 1, 1, 10, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (3, 2, 2, 20, 3);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID)
  VALUES (3, 1, 2, 30, 2);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (3, 1, 1, 40, 2);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (3, 2, 2, 50, 77);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID)
  VALUES (3, 2, 1, 60, 1)
)sql";

// Each entry reads AgroEconID/ReplaceEnterprise/ReplacePercentage/MixID, in the order editorSql
// inserts the rows: region 2, enterprise 2, 20 percent, mix 3 becomes "2/2/20/3". The list is not
// sorted by key, so comparisons against it also check that the order of rows survives a save.
const QStringList storedCrops{"1/1/10/1", "2/2/20/3", "1/2/30/2"};
// Here the parts are AgroEconID/OldMethodID/ReplacePercentage/NewMethodID. The row ending in 77 is
// the marker of a rewritten method list: the dialog does not show it, so it is lost as soon as
// that list is written back and stays otherwise.
const QStringList storedMethods{"1/1/40/2", "2/2/50/77", "2/1/60/1"};
// The time scenario 3 carries before any save. It differs from fixedNow(), which a successful save
// stores, so comparing the two tells whether a save touched the scenario.
const QDateTime grandchildChanged(QDate(2024, 2, 19), QTime(14, 2, 11, 125));

// Reads the text the model displays, so a lookup column gives the name it resolves to and an empty
// string where the key has no match.
QString cell(const QAbstractItemView& grid, int row, int column) {
    return grid.model()->index(row, column).data().toString();
}

// Returns the visible line editor below the grid, or null when none is open. Hidden ones are
// skipped because a view may still own an editor it has closed but not yet deleted.
QLineEdit* openLineEditor(QAbstractItemView& grid) {
    for (QLineEdit* line : grid.findChildren<QLineEdit*>())
        if (line->isVisible())
            return line;
    return nullptr;
}

/// Opens the cell's editor with F2 and types text over what it holds; Return
/// hands it over when asked.
QLineEdit* typeInto(QAbstractItemView& grid, int row, int column, const QString& text,
                    bool pressReturn) {
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(row, column));
    QTest::keyClick(&grid, Qt::Key_F2);
    QLineEdit* editor = openLineEditor(grid);
    // Null means that no editor opened. The read-only test counts on this result, and the other
    // tests assert against it before they go on.
    if (!editor)
        return nullptr;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    if (pressReturn) {
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's item delegate commits the text and closes the editor through a queued call after
        // Return, so pending events must run before the model holds the new value.
        QTest::qWait(0);
    }
    // After an accepted Return the editor is on its way to deletion, so callers may then only
    // compare the pointer with null. It stays usable when Return was not pressed or the value was
    // refused.
    return editor;
}

/// Chooses an entry of a lookup cell's drop-down.
void choose(QAbstractItemView& grid, int row, int column, const QString& entry) {
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(row, column));
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* list = grid.findChild<QComboBox*>();
    // A failing ASSERT leaves only this helper, not the calling test. It also needs a function
    // without a return value, which is why chooseFirst reports its failure by an empty string
    // instead.
    ASSERT_NE(list, nullptr);
    const int index = list->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    list->setCurrentIndex(index);
    QTest::keyClick(list, Qt::Key_Return);
    // As in typeInto, the choice reaches the model only after the queued commit has run.
    QTest::qWait(0);
}

/// Chooses the first entry after the empty one of a lookup cell's drop-down;
/// returns its text.
QString chooseFirst(QAbstractItemView& grid, int row, int column) {
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(row, column));
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* list = grid.findChild<QComboBox*>();
    if (!list || list->count() < 2)
        return {};
    // Index 0 is the empty entry, so a list needs at least two entries before there is anything to
    // choose.
    list->setCurrentIndex(1);
    // The text is read before Return, because the drop-down may be gone once events have run.
    const QString text = list->currentText();
    QTest::keyClick(list, Qt::Key_Return);
    QTest::qWait(0);
    return text;
}

class ScenarioEditor : public ScenarioPageTest {
protected:
    // The basin comes first because editorSql adds changes to its scenario 3, and the page is made
    // last so that it opens on the complete data.
    void SetUp() override {
        ScenarioPageTest::SetUp();
        db().run(QString::fromUtf8(scenarioBasinSql));
        db().run(QString::fromUtf8(editorSql));
        makePage();
    }

    /// "Edit scenario" on a scenario, the user acting as act says.
    void edit(int scenario, std::function<void(TdgScenarioEdit&)> act) {
        clickScenario(scenario);
        // Clearing after the click leaves only the messages of this one edit, so tests can compare
        // the whole list, even when they call edit several times.
        messages.clear();
        onEditor = std::move(act);
        // The actions in act run while this call has the dialog open, and the call returns after
        // the dialog has closed. That is why tests check the stored rows after edit and the
        // widgets inside the lambda. A failing ASSERT inside the lambda ends only the lambda.
        page().actEditScenarioExecute();
    }

    // Compares both lists and the time, since a save that rewrote equal rows would show in
    // LastChanged alone, or in the missing row to method 77.
    void expectUntouched() {
        EXPECT_EQ(cropChanges(3), storedCrops);
        EXPECT_EQ(methodChanges(3), storedMethods);
        EXPECT_EQ(stored(3, "LastChanged").toDateTime(), grandchildChanged);
    }

    /// A trigger that refuses the second crop change stored for scenario 3.
    void refuseSecondCropChange() {
        // The count is taken before the insert: it is 0 for the first row, which passes, and 1 for
        // the second, which is refused. The trigger must be created after SetUp, or it would stop
        // editorSql's own inserts. SQLite's ABORT undoes only the failing statement and leaves the
        // transaction open, so the rows written before it go away only if the save rolls back.
        if (backend() == Backend::SQLite) {
            connection().execute(QStringLiteral(
                "CREATE TRIGGER RefuseSecond BEFORE INSERT ON ScenarioCropChanges "
                "WHEN (SELECT COUNT(*) FROM ScenarioCropChanges WHERE ScenarioID = "
                "NEW.ScenarioID) >= 1 BEGIN SELECT RAISE(ABORT, 'second crop change refused'); "
                "END"));
        } else {
            // PostgreSQL keeps a trigger's body in a function, which therefore has to exist before
            // the trigger. RETURN NEW lets the row through; a BEFORE trigger that returned null
            // would skip the insert without any error.
            connection().execute(QStringLiteral(
                "CREATE FUNCTION refuse_second() RETURNS trigger LANGUAGE plpgsql AS $f$ "
                "BEGIN IF (SELECT COUNT(*) FROM ScenarioCropChanges WHERE ScenarioID = "
                "NEW.ScenarioID) >= 1 THEN RAISE EXCEPTION 'second crop change refused'; "
                "END IF; RETURN NEW; END $f$"));
            connection().execute(
                QStringLiteral("CREATE TRIGGER RefuseSecond BEFORE INSERT ON ScenarioCropChanges "
                               "FOR EACH ROW EXECUTE FUNCTION refuse_second()"));
        }
    }
};

TEST_P(ScenarioEditor, ShowsBothListsAndOkWithoutTouchingWritesNothing) {
    edit(3, [&](TdgScenarioEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Scenario Editor");
        EXPECT_EQ(dialog.caption(), "Scenario: Grandchild");
        EXPECT_EQ(dialog.size(), TdgScenarioEdit::clientSize);
        EXPECT_TRUE(dialog.okButton().isDefault());
        EXPECT_EQ(dialog.okButton().text(), "OK");
        EXPECT_TRUE(dialog.cancelButton().isVisible());
        EXPECT_FALSE(dialog.cropGrid().isReadOnly());
        EXPECT_TRUE(dialog.methodNavigator().isEnabled());
        EXPECT_EQ(dialog.methodNavigator().buttons().size(), 9);

        const ChangeGrid& crops = dialog.cropGrid();
        // An ASSERT, because the cell checks below index rows 1 and 2 and mean nothing with fewer
        // rows.
        ASSERT_EQ(crops.model()->rowCount(), 3);
        QStringList titles;
        for (int c = 0; c < crops.model()->columnCount(); ++c)
            titles.append(crops.model()->headerData(c, Qt::Horizontal).toString());
        EXPECT_EQ(titles, QStringList({"Region", "Replace %", "Enterprise", "Mix"}));
        EXPECT_EQ(QStringList(
                      {cell(crops, 1, 0), cell(crops, 1, 1), cell(crops, 1, 2), cell(crops, 1, 3)}),
                  QStringList({"Orange", "20", "Orchards", ""})); // the mix is not defined
        // Row 2 holds the stored change 1/2/30/2, so mix key 2 shows as its name.
        EXPECT_EQ(cell(crops, 2, 3), "Cereals");

        // The change to a method that is gone is not shown.
        const ChangeGrid& methods = dialog.methodGrid();
        ASSERT_EQ(methods.model()->rowCount(), 2);
        titles.clear();
        for (int c = 0; c < methods.model()->columnCount(); ++c)
            titles.append(methods.model()->headerData(c, Qt::Horizontal).toString());
        EXPECT_EQ(titles, QStringList({"Region", "Old Method", "Replace %", "New Method"}));
        // Grid row 1 is the third stored change, 2/1/60/1: with the row to method 77 left out, the
        // later row moves up. Both method columns look up key 1, hence "Flood" twice.
        EXPECT_EQ(QStringList({cell(methods, 1, 0), cell(methods, 1, 1), cell(methods, 1, 2),
                               cell(methods, 1, 3)}),
                  QStringList({"Orange", "Flood", "60", "Flood"}));
        // Filling the list must not count as editing it; OK writes nothing back here.
        EXPECT_EQ(dialog.cdCropC().changeCount(), 0);
        dialog.okButton().click();
    });
    // Without this check the test would pass even if no dialog had opened, because the
    // expectations inside the lambda would never have run.
    EXPECT_EQ(editorsShown, 1);
    EXPECT_TRUE(messages.texts().isEmpty());
    expectUntouched();
}

TEST_P(ScenarioEditor, OneChangedCropRowRewritesTheCropListOnly) {
    edit(3, [&](TdgScenarioEdit& dialog) {
        // Column 1 of the crop grid is "Replace %" and column 3 is "Mix". The first row 1/1/10/1
        // thus becomes 1/1/45/1 and, with "Cereals" as mix 2, 1/1/45/2.
        ASSERT_NE(typeInto(dialog.cropGrid(), 0, 1, "45", true), nullptr);
        choose(dialog.cropGrid(), 0, 3, "Cereals");
        dialog.okButton().click();
    });
    EXPECT_TRUE(errorTexts().isEmpty()) << errorTexts().join('\n').toStdString();
    // The undefined mix keeps its key although its list was written back.
    EXPECT_EQ(cropChanges(3), QStringList({"1/1/45/2", "2/2/20/3", "1/2/30/2"}));
    // The change to method 77 is still there, which shows that the method list was not written
    // back along with the crop list.
    EXPECT_EQ(methodChanges(3), storedMethods);
    // The save stamps the scenario and clears IsCalculated, since results calculated from the
    // former changes no longer match it.
    EXPECT_EQ(stored(3, "LastChanged").toDateTime(), fixedNow());
    EXPECT_FALSE(stored(3, "IsCalculated").toBool());
    // The page shows the new time at once.
    EXPECT_EQ(currentKey(), "3");
    // Read from the page's own dataset, not from the database, so this fails if the save leaves
    // the page on the old row.
    EXPECT_EQ(irrigation().tblScenarios().value("LastChanged").toDateTime(), fixedNow());
}

TEST_P(ScenarioEditor, SavingTheMethodListLosesTheChangeToAMethodThatIsGone) {
    edit(3, [&](TdgScenarioEdit& dialog) {
        // "Replace %" is column 2 in the method grid, not column 1 as in the crop grid.
        ASSERT_NE(typeInto(dialog.methodGrid(), 0, 2, "41", true), nullptr);
        dialog.okButton().click();
    });
    // Writing the list back stores only the rows the dialog holds. Of the three stored changes two
    // were loaded, so 2/2/50/77 is gone although nobody deleted it.
    EXPECT_EQ(methodChanges(3), QStringList({"1/1/41/2", "2/1/60/1"}));
    EXPECT_EQ(cropChanges(3), storedCrops);
    EXPECT_EQ(stored(3, "LastChanged").toDateTime(), fixedNow());
}

TEST_P(ScenarioEditor, DeletingEveryRowDeletesTheStoredChangesOfThatKind) {
    edit(3, [&](TdgScenarioEdit& dialog) {
        DbNavigator& navigator = dialog.methodNavigator();
        // Each click deletes the current row after a question, for which no answer is queued here,
        // so the test relies on the default answer of the scripted messages being a yes.
        navigator.click(DbNavigator::Button::Delete);
        navigator.click(DbNavigator::Button::Delete);
        EXPECT_EQ(dialog.cdMethodC().recordCount(), 0);
        dialog.okButton().click();
    });
    EXPECT_EQ(messages.texts(), QStringList({"Delete record?", "Delete record?"}));
    // The change to method 77, which the user never saw, goes with the two deleted rows.
    EXPECT_TRUE(methodChanges(3).isEmpty());
    EXPECT_EQ(cropChanges(3), storedCrops);
}

TEST_P(ScenarioEditor, EmptyKeysAndPercentagesAreStoredAsZero) {
    edit(3, [&](TdgScenarioEdit& dialog) {
        dialog.cropNavigator().click(DbNavigator::Button::Last);
        // Insert puts the new row in front of the current one. After Last that is row 1/2/30/2, so
        // the new row becomes the third of four, and the expected list below has it in that place.
        dialog.cropNavigator().click(DbNavigator::Button::Insert);
        // Only the enterprise is filled in, "Orchards" being key 2. Region, percentage and mix
        // stay empty and are stored as 0, which gives "0/2/0/0".
        choose(dialog.cropGrid(), dialog.cdCropC().currentRow(), 2, "Orchards");
        dialog.okButton().click();
    });
    EXPECT_EQ(cropChanges(3), QStringList({"1/1/10/1", "2/2/20/3", "0/2/0/0", "1/2/30/2"}));
}

TEST_P(ScenarioEditor, LockedScenariosOpenReadOnlyAfterTheirMessage) {
    struct Case {
        int scenario;
        const char* message;
    };
    for (const Case& c : {Case{1, "Base scenario. Cannot edit."},
                          Case{2, "Scenario has inherited scenario(s).  Cannot edit."}}) {
        SCOPED_TRACE(c.scenario);
        // Taken before the dialog opens, because scenarios 1 and 2 have no constant with their
        // expected rows.
        const QStringList crops = cropChanges(c.scenario);
        const QVariant changed = stored(c.scenario, "LastChanged");
        edit(c.scenario, [&](TdgScenarioEdit& dialog) {
            // The message came before the dialog.
            EXPECT_EQ(messages.texts(), QStringList{c.message});
            EXPECT_EQ(messages.shown().value(0).request.title, "Information");
            EXPECT_EQ(dialog.okButton().text(), "Close");
            EXPECT_FALSE(dialog.cancelButton().isVisible());
            EXPECT_TRUE(dialog.cropGrid().isReadOnly());
            EXPECT_TRUE(dialog.methodGrid().isReadOnly());
            EXPECT_FALSE(dialog.cropNavigator().isEnabled());
            EXPECT_FALSE(dialog.methodNavigator().isEnabled());
            EXPECT_EQ(dialog.cdCropC().recordCount(), crops.size());
            // No editor opens in a read-only grid.
            EXPECT_EQ(typeInto(dialog.cropGrid(), 0, 1, "99", true), nullptr);
            dialog.okButton().click();
        });
        EXPECT_EQ(cropChanges(c.scenario), crops);
        EXPECT_EQ(stored(c.scenario, "LastChanged"), changed);
    }
}

TEST_P(ScenarioEditor, OkStoresTheValueStillInAnOpenCellEditor) {
    edit(3, [&](TdgScenarioEdit& dialog) {
        // Without Return the text 77 exists only in the open editor when OK is clicked. OK has to
        // commit it before it decides what changed, or the edit would be lost without a word.
        ASSERT_NE(typeInto(dialog.cropGrid(), 2, 1, "77", false), nullptr);
        dialog.okButton().click();
    });
    EXPECT_EQ(cropChanges(3), QStringList({"1/1/10/1", "2/2/20/3", "1/2/77/2"}));
    EXPECT_EQ(methodChanges(3), storedMethods);

    edit(3, [&](TdgScenarioEdit& dialog) {
        // Grid row 1 is the stored change 2/1/60/1. This save rewrites the method list, so the row
        // to method 77 disappears from the expected result.
        ASSERT_NE(typeInto(dialog.methodGrid(), 1, 2, "66", false), nullptr);
        dialog.okButton().click();
    });
    EXPECT_EQ(methodChanges(3), QStringList({"1/1/40/2", "2/1/66/1"}));

    // OK without the focus leaving the cell (a key for the button).
    edit(3, [&](TdgScenarioEdit& dialog) {
        ASSERT_NE(typeInto(dialog.cropGrid(), 0, 1, "11", false), nullptr);
        dialog.accept();
    });
    // The three edits build on each other: the 77 stored by the first one is still in the third
    // row next to the new 11.
    EXPECT_EQ(cropChanges(3), QStringList({"1/1/11/1", "2/2/20/3", "1/2/77/2"}));
}

TEST_P(ScenarioEditor, ANameThatLooksLikeMarkupShowsAsTyped) {
    const QString name = QStringLiteral("<h1>Big</h1> <s>struck</s>");
    connection().execute("UPDATE Scenarios SET ScenarioName = '" + name + "' WHERE ScenarioID = 3");
    // The UPDATE goes past the page's dataset, so the dataset must be read again before the dialog
    // can take the new name from it.
    irrigation().tblScenarios().refresh();
    edit(3, [&](TdgScenarioEdit& dialog) {
        QStringList captions;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text().contains(name)) {
                captions.append(label->text());
                // QLabel's default format guesses from the content and would render the tags.
                // text() returns the raw string either way, so only the format shows whether the
                // user sees the name as typed.
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            }
        // Exactly one label carries the name; a count of 0 would mean the format check above never
        // ran.
        EXPECT_EQ(captions.size(), 1);
        dialog.reject();
    });
}

TEST_P(ScenarioEditor, CancelEscapeAndTheCloseBoxDiscardEveryEdit) {
    const QList<std::function<void(TdgScenarioEdit&)>> closers{
        [](TdgScenarioEdit& dialog) { dialog.cancelButton().click(); },
        [](TdgScenarioEdit& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](TdgScenarioEdit& dialog) { dialog.close(); },
    };
    for (int i = 0; i < closers.size(); ++i) {
        SCOPED_TRACE(i);
        edit(3, [&](TdgScenarioEdit& dialog) {
            // Return posts the 45 to the list in memory and the next line deletes a method row, so
            // both lists hold unsaved edits when the dialog is closed.
            ASSERT_NE(typeInto(dialog.cropGrid(), 0, 1, "45", true), nullptr);
            dialog.methodNavigator().click(DbNavigator::Button::Delete);
            dialog.setFocus();
            closers[i](dialog);
            EXPECT_FALSE(dialog.isVisible());
        });
        // Checked after each way of closing, which also makes sure the next round starts from the
        // same stored rows.
        expectUntouched();
    }
}

TEST_P(ScenarioEditor, ReplacePercentTakesWholeNumbersOfTheIntegerRangeOnly) {
    edit(3, [&](TdgScenarioEdit& dialog) {
        ChangeGrid& grid = dialog.cropGrid();
        // The box takes the focus from the cell editor while it is up.
        boxesTakeTheFocus(messages, dialog);
        // Counts up with each refused text, to 8 after two ways of leaving the cell with four
        // texts each, so a second message for the same refusal fails at once.
        int errors = 0;
        // The cell is left with Return, or by clicking into the other grid.
        for (const bool pressReturn : {true, false})
            for (const char* text : {"abc", "12.5", "99999999999", "-2147483649"}) {
                SCOPED_TRACE(std::string(text) + (pressReturn ? " Return" : " click"));
                QLineEdit* editor = typeInto(grid, 1, 1, text, pressReturn);
                ASSERT_NE(editor, nullptr);
                if (!pressReturn) {
                    // Clicking the other grid takes the focus from the cell, the second way in
                    // which the editor has to hand over its text.
                    QTest::mouseClick(dialog.methodGrid().viewport(), Qt::LeftButton);
                    QTest::qWait(0);
                }
                QApplication::processEvents(); // the window active again
                // One message, in words.
                ASSERT_EQ(errorTexts().size(), ++errors);
                EXPECT_TRUE(errorTexts().last().contains("Replace % takes a whole number"))
                    << errorTexts().last().toStdString();
                // The user is told what the field takes, without the bare upper limit of the
                // integer type.
                EXPECT_FALSE(errorTexts().last().contains("2147483647"));
                EXPECT_TRUE(grid.lastValueRefused());
                // The text stays in its cell for correction, the row in edit.
                EXPECT_EQ(openLineEditor(grid), editor);
                EXPECT_EQ(editor->text(), text);
                EXPECT_EQ(QApplication::focusWidget(), editor);
                EXPECT_TRUE(dialog.cdCropC().isEditing());
                // OK does not close over a refused value, nor says so twice.
                dialog.okButton().click();
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_EQ(errorTexts().size(), errors);
                // Escape drops the refused text and closes the editor, so that the next round can
                // open the cell again with F2.
                QTest::keyClick(editor, Qt::Key_Escape);
                QTest::qWait(0);
            }
        messages.whileShown = nullptr;
        // The smallest 32-bit integer itself is accepted, so together with -2147483649 above this
        // pins the lower limit exactly.
        ASSERT_NE(typeInto(grid, 1, 1, "-2147483648", true), nullptr);
        EXPECT_FALSE(grid.lastValueRefused());
        dialog.okButton().click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(cropChanges(3), QStringList({"1/1/10/1", "2/2/-2147483648/3", "1/2/30/2"}));
}

TEST_P(ScenarioEditor, FailingSaveIsRolledBackWhole) {
    refuseSecondCropChange();
    edit(3, [&](TdgScenarioEdit& dialog) {
        // The method edit could be stored by itself. It is there to show that a refused crop row
        // takes the changes of the other list back as well.
        ASSERT_NE(typeInto(dialog.methodGrid(), 0, 2, "41", true), nullptr);
        ASSERT_NE(typeInto(dialog.cropGrid(), 0, 1, "45", true), nullptr);
        dialog.okButton().click();
    });
    ASSERT_EQ(errorTexts().size(), 1);
    EXPECT_TRUE(errorTexts().first().contains("second crop change refused"))
        << errorTexts().first().toStdString();
    expectUntouched();
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_EQ(currentKey(), "3");
    // The dataset must not keep the time of the save that was undone.
    EXPECT_EQ(irrigation().tblScenarios().value("LastChanged").toDateTime(), grandchildChanged);
    // The page keeps working.
    edit(3, [&](TdgScenarioEdit& dialog) {
        // The refusing trigger is still in place. This edit leaves the crop list alone, so no crop
        // row is inserted and the save goes through.
        ASSERT_NE(typeInto(dialog.methodGrid(), 0, 2, "42", true), nullptr);
        dialog.okButton().click();
    });
    EXPECT_EQ(methodChanges(3), QStringList({"1/1/42/2", "2/1/60/1"}));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(ScenarioEditor);

// The planner's first two steps on the demo basin: inherit from the base
// scenario, then replace 30 percent of a crop enterprise in a region by a
// defined mix; the new scenario is then out of date for the calculation.
class TypicalUse : public ScenarioPageTest {};

// ---- two planners on one scenario: the other one is another process
// (scenario_save_victim, which sets every crop change's "Replace %" to 2 and
// saves), logged in as Ann by the login records.

class TwoPlanners : public ScenarioEditor {
protected:
    // Ann's user and login are added so that the messages about a foreign change can name her. The
    // login takes the generated UserID through a SELECT, so the user row has to be inserted first.
    void SetUp() override {
        ScenarioEditor::SetUp();
        db().run("INSERT INTO Users (UserRoleID, UserRoleCode, Firstname, Lastname, Initials, "
                 "Username, Active) VALUES (2, 'USER', 'Ann', 'Smith', 'AS', 'ann', True);"
                 "INSERT INTO Logins (UserID, TimeStart, Version) SELECT UserID, "
                 "'2020-01-01 00:00:00', '1.1.1.0' FROM Users WHERE Username = 'ann'");
    }

    /// The other planner's process stores its crop changes of scenario 3.
    void otherPlannerSaves() {
        QProcess other;
        other.start(QStringLiteral(FL_SAVE_VICTIM), {db().connectionString(), "3"});
        // Waits for the process to end, because its changes must be stored before the test goes
        // on. A program that cannot start and one that runs longer than a minute both fail here.
        ASSERT_TRUE(other.waitForFinished(60000));
        ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    }

    // Picks the question about foreign changes out of everything shown, and returns an empty
    // string if it was never asked.
    static QString question(const ScriptedMessages& messages) {
        for (const ScriptedMessages::Shown& shown : messages.shown())
            if (shown.request.text.contains("stored by someone else"))
                return shown.request.text;
        return {};
    }
};

// The stored rows of scenario 3 after the other process has set every percentage to 2, in text
// order: 2/2/20/3 has become 2/2/2/3.
const QStringList othersCrops{"1/1/2/1", "1/2/2/2", "2/2/2/3"};

// Sorts a copy, for comparisons in which the order of the stored rows does not matter.
QStringList sorted(QStringList rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_P(TwoPlanners, ChoosingToSeeTheStoredChangesKeepsBothUntilOk) {
    bool stayedOpen = false;
    int rowsShown = 0;
    edit(3, [&](TdgScenarioEdit& dialog) {
        ASSERT_NE(typeInto(dialog.cropGrid(), 0, 1, "45", true), nullptr);
        otherPlannerSaves();
        // The answer has to be queued before the click, because the question is asked and answered
        // inside it.
        messages.queueAnswer(Answer::No);
        dialog.okButton().click();
        // Visible alone would not do: the dialog must also not have been accepted.
        stayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        rowsShown = dialog.cropGrid().model()->rowCount();
        EXPECT_EQ(sorted(cropChanges(3)), othersCrops); // nothing stored yet
        dialog.okButton().click();                      // the lists as shown
    });
    const QString asked = question(messages);
    EXPECT_TRUE(asked.contains("Grandchild")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("while Ann Smith (ann) was logged in")) << asked.toStdString();
    EXPECT_TRUE(stayedOpen);
    // The stored three, then the user's three rows that they lack.
    EXPECT_EQ(rowsShown, 6);
    // The second OK asks nothing that needs an answer and stores all six rows. Both 1/1/2/1 and
    // 1/1/45/1 are kept, because rows that differ only in the percentage are not merged.
    EXPECT_EQ(sorted(cropChanges(3)),
              QStringList({"1/1/2/1", "1/1/45/1", "1/2/2/2", "1/2/30/2", "2/2/2/3", "2/2/20/3"}));
}

TEST_P(TwoPlanners, ChoosingToSaveOverStoresTheUsersLists) {
    edit(3, [&](TdgScenarioEdit& dialog) {
        ASSERT_NE(typeInto(dialog.cropGrid(), 0, 1, "45", true), nullptr);
        otherPlannerSaves();
        messages.queueAnswer(Answer::Yes);
        dialog.okButton().click();
    });
    EXPECT_FALSE(question(messages).isEmpty());
    EXPECT_TRUE(errorTexts().isEmpty()) << errorTexts().join('\n').toStdString();
    // The user's list replaces the stored one completely; none of the rows with percentage 2
    // remain.
    EXPECT_EQ(cropChanges(3), QStringList({"1/1/45/1", "2/2/20/3", "1/2/30/2"}));
}

// A save that meets the other planner's rows in its own transaction (they
// came after OK looked) stores nothing and says so.
TEST_P(TwoPlanners, TheSavesTransactionFindsAChangeThatCameAfterOk) {
    clickScenario(3);
    // The dialog is built here without the page, so that SaveChanges can be called directly. OK
    // would look for foreign changes first and ask, and the check inside the save's transaction
    // would not be reached.
    TdgScenarioEdit dialog(irrigation(), messages);
    dialog.setScenarioID(3);
    dialog.setScenarioName("Grandchild");
    dialog.setEditable(true);
    dialog.show();
    MemTable& crops = dialog.cdCropC();
    crops.first();
    // The edit, setValue, post sequence changes the list without the grid, giving the save
    // something to write.
    crops.edit();
    crops.setValue("ReplacePercentage", 45);
    crops.post();
    // The other planner saves after the dialog has loaded its lists, so what the dialog remembers
    // no longer matches what is stored.
    otherPlannerSaves();
    try {
        dialog.SaveChanges();
        // Reached only if SaveChanges did not throw, which means the other planner's rows were
        // overwritten.
        ADD_FAILURE() << "the save went through";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("while you saved them")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Ann Smith")) << e.message().toStdString();
    }
    EXPECT_EQ(sorted(cropChanges(3)), othersCrops);
    EXPECT_FALSE(connection().inTransaction());
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(TwoPlanners);

TEST_P(TypicalUse, InheritThenReplaceThirtyPercentByAMix) {
    // This fixture loads no basin of its own, so the demo data must be written before the page is
    // made.
    BasinWriter(connection()).write(demoBasin());
    makePage();
    clickScenario(1);
    const QString base = stored(1, "ScenarioName").toString();
    page().actInheritScenario()->trigger();
    ASSERT_EQ(messages.texts(), QStringList{"OK to inherit from " + base + "?"});
    // Inheriting makes the new scenario the current one, so its key is read from the page.
    const int child = currentKey().toInt();
    EXPECT_EQ(stored(child, "ScenarioName").toString(), "New Scenario " + QString::number(child));
    EXPECT_EQ(cropChanges(child), cropChanges(1));
    const int copied = cropChanges(child).size();

    messages.clear();
    QString mix;
    // Set directly because edit() belongs to ScenarioEditor. It must be in place before the action
    // is triggered, since the dialog runs inside that call.
    onEditor = [&](TdgScenarioEdit& dialog) {
        EXPECT_EQ(dialog.okButton().text(), "OK");
        dialog.cropNavigator().click(DbNavigator::Button::Insert);
        // Read right after Insert, so the four cells below are filled in the new row.
        const int row = dialog.cdCropC().currentRow();
        ChangeGrid& grid = dialog.cropGrid();
        EXPECT_FALSE(chooseFirst(grid, row, 0).isEmpty());
        ASSERT_NE(typeInto(grid, row, 1, "30", true), nullptr);
        EXPECT_FALSE(chooseFirst(grid, row, 2).isEmpty());
        mix = chooseFirst(grid, row, 3);
        dialog.okButton().click();
    };
    page().actEditScenario()->trigger();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_FALSE(mix.isEmpty());
    const QStringList crops = cropChanges(child);
    ASSERT_EQ(crops.size(), copied + 1);
    // Matches a row with 30 percent and a mix key other than zero. "1/1/30/2" passes, while
    // "1/1/30/0", which an empty mix would give, does not.
    const QStringList added = crops.filter(QRegularExpression("/30/[1-9][0-9]*$"));
    EXPECT_FALSE(added.isEmpty()) << crops.join(' ').toStdString();
    EXPECT_EQ(stored(child, "LastChanged").toDateTime(), fixedNow());

    QueryView& outOfDate = scenarios().qrySRecalc();
    // Reopening runs the query again, so that it sees the scenario just saved.
    outOfDate.close();
    outOfDate.open();
    EXPECT_TRUE(outOfDate.locate("ScenarioID", {child}));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(TypicalUse);

} // namespace

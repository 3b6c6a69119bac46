// The scenario list page on both backends: the tree and the bound details,
// inherit and delete with their questions, refusals and tree moves, the
// empty table, the rollback of a failing inherit or delete, and the page
// during a calculation.
#include "scenariopagefixture.h"

#include "data/connection.h"
#include "scenarios/delayedrename.h"
#include "support/refusingtrigger.h"
#include "widgets/db/dbcheckbox.h"
#include "widgets/db/dbdatetimetext.h"
#include "widgets/db/dbmemo.h"
#include "widgets/recordtree/recordtreenode.h"
#include "widgets/recordtree/tdtadotree.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

using namespace fl;
using namespace fl::test;

namespace {

const QString id = QStringLiteral("ScenarioID");

// Returns the visible rename editor below the tree, or null when no rename is under way.
QLineEdit* openEditorOf(QWidget& tree) {
    for (QLineEdit* line : tree.findChildren<QLineEdit*>())
        if (line->isVisible())
            return line;
    return nullptr;
}

class ScenarioPage : public ScenarioPageTest {
protected:
    // Does not make the page: each test calls makePage itself, so that it can first change the
    // data or install a trigger.
    void SetUp() override {
        ScenarioPageTest::SetUp();
        db().run(QString::fromUtf8(scenarioBasinSql));
    }

    // The details are looked up by object name on every call, so they belong to the present page
    // even after a test has called makePage again. The result is used unchecked, so renaming a
    // widget in the page makes these tests crash instead of failing with a message.
    DbMemo& description() { return *page().findChild<DbMemo*>(QStringLiteral("dbmDescription")); }
    QString lastChangedText() {
        return page().findChild<DbDateTimeText*>(QStringLiteral("dbeLastChanged"))->text();
    }
    QString lastCalculatedText() {
        return page().findChild<DbDateTimeText*>(QStringLiteral("dbeLastCalculated"))->text();
    }
    DbCheckBox& showResults() {
        return *page().findChild<DbCheckBox*>(QStringLiteral("dbcbShowResults"));
    }
    DbCheckBox& calcResults() {
        return *page().findChild<DbCheckBox*>(QStringLiteral("dbcbCalcResults"));
    }
    QString storedText(int scenario, const char* column) {
        return stored(scenario, QLatin1String(column)).toString();
    }
    QDateTime storedTime(int scenario, const char* column) {
        return stored(scenario, QLatin1String(column)).toDateTime();
    }

    /// A trigger that refuses the third crop change row of any scenario.
    void refuseThirdCropChange() {
        // The rows already stored under the new row's ScenarioID are counted: 0 and 1 let an
        // insert pass, 2 refuses it. Copying three crop changes thus fails only after a part of
        // the work is written, which is what a rollback test needs, while a scenario with one or
        // two can still be copied.
        if (backend() == Backend::SQLite) {
            connection().execute(QStringLiteral(
                "CREATE TRIGGER RefuseThirdCrop BEFORE INSERT ON ScenarioCropChanges "
                "WHEN (SELECT COUNT(*) FROM ScenarioCropChanges WHERE ScenarioID = "
                "NEW.ScenarioID) >= 2 BEGIN SELECT RAISE(ABORT, 'third crop change refused'); "
                "END"));
        } else {
            // The PostgreSQL form of the same rule; RETURN NEW is what lets the first two rows
            // through.
            connection().execute(QStringLiteral(
                "CREATE FUNCTION refuse_third_crop() RETURNS trigger LANGUAGE plpgsql AS $f$ "
                "BEGIN IF (SELECT COUNT(*) FROM ScenarioCropChanges WHERE ScenarioID = "
                "NEW.ScenarioID) >= 2 THEN RAISE EXCEPTION 'third crop change refused'; END IF; "
                "RETURN NEW; END $f$"));
            connection().execute(QStringLiteral(
                "CREATE TRIGGER RefuseThirdCrop BEFORE INSERT ON ScenarioCropChanges "
                "FOR EACH ROW EXECUTE FUNCTION refuse_third_crop()"));
        }
    }

    /// A trigger that refuses every deletion of a Scenarios row.
    void refuseScenarioDelete() {
        if (backend() == Backend::SQLite) {
            connection().execute(
                QStringLiteral("CREATE TRIGGER KeepScenarios BEFORE DELETE ON Scenarios "
                               "BEGIN SELECT RAISE(ABORT, 'scenario delete refused'); END"));
        } else {
            // The function has no RETURN because it raises on every call. The refusal concerns the
            // Scenarios row only, so rows of other tables can still be deleted before it.
            connection().execute(QStringLiteral(
                "CREATE FUNCTION keep_scenarios() RETURNS trigger LANGUAGE plpgsql AS $f$ "
                "BEGIN RAISE EXCEPTION 'scenario delete refused'; END $f$"));
            connection().execute(QStringLiteral("CREATE TRIGGER KeepScenarios BEFORE DELETE ON "
                                                "Scenarios FOR EACH ROW EXECUTE FUNCTION "
                                                "keep_scenarios()"));
        }
    }
};

// ---------------------------------------------------------------- tree and details

TEST_P(ScenarioPage, ClickedNodeShowsItsDetailsAtOnce) {
    makePage();
    clickScenario(6);
    EXPECT_EQ(currentKey(), "6");
    EXPECT_EQ(selectedKey(), "6");
    EXPECT_EQ(description().toPlainText(), "Sibling text");
    EXPECT_EQ(lastChangedText(),
              DbDateTimeText::localText(QDateTime(QDate(2024, 3, 18), QTime(11, 11, 11, 111))));
    EXPECT_EQ(lastCalculatedText(),
              DbDateTimeText::localText(QDateTime(QDate(2024, 4, 1), QTime(12, 0))));
    EXPECT_TRUE(showResults().isChecked());

    clickScenario(4);
    EXPECT_EQ(description().toPlainText(), "Another start");
    // Scenario 4 has no LastCalculated, and a missing date shows as empty text, not as the date of
    // the scenario clicked before.
    EXPECT_TRUE(lastCalculatedText().isEmpty());
    EXPECT_FALSE(showResults().isChecked());
    // The dates cannot be typed into.
    EXPECT_TRUE(page().findChild<DbDateTimeText*>(QStringLiteral("dbeLastChanged"))->isReadOnly());
}

TEST_P(ScenarioPage, TreeSettingsAreThePages) {
    makePage();
    TDTADOTree& tree = page().tree();
    EXPECT_EQ(tree.defaultNodeHeight(), 26);
    EXPECT_TRUE(tree.autoExpand());
    EXPECT_TRUE(tree.expandsOnDoubleClick());
    EXPECT_TRUE(tree.rootIsDecorated());
    EXPECT_EQ(tree.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(tree.headerColumns(), 0);
    EXPECT_EQ(tree.NodeText(tree.findNode("1")), "Present day");
    // One picture for every node, another for the selected one.
    RecordTreeNode* parent = tree.findNode("1");
    RecordTreeNode* leaf = tree.findNode("6");
    using Kind = TDTDBTreeView::ImageKind;
    // Node 1 has children and node 6 has none, so equal indexes show that the picture does not
    // depend on the place in the tree.
    EXPECT_EQ(tree.ImageIndex(parent, Kind::Normal), tree.ImageIndex(leaf, Kind::Normal));
    EXPECT_EQ(tree.ImageIndex(parent, Kind::Selected), tree.ImageIndex(leaf, Kind::Selected));
    EXPECT_NE(tree.ImageIndex(leaf, Kind::Normal), tree.ImageIndex(leaf, Kind::Selected));
    // The four actions with their captions, always enabled.
    const QStringList captions{page().actInheritScenario()->text(),
                               page().actEditScenario()->text(), page().actDeleteScenario()->text(),
                               page().actCalcSenarios()->text()};
    EXPECT_EQ(captions, QStringList({"Inherit scenario", "Edit scenario", "Delete scenario",
                                     "Calculate scenarios"}));
    for (QAction* action : page().actions())
        EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(page().detailsBox().title(), "  Scenario details  ");
}

TEST_P(ScenarioPage, TypedDescriptionIsStoredWhenAnotherScenarioIsClicked) {
    makePage();
    clickScenario(6);
    // The quotes, percent sign, line break and double dash would change or break a statement put
    // together from text, so the description must come back exactly as it went in.
    const QString text = QStringLiteral("It's 100% \"drip\";\nsecond line -- not SQL");
    description().setFocus();
    description().selectAll();
    // A real key press starts the edit as a user would; the complete text, line break included,
    // then replaces the x in one step.
    QTest::keyClicks(&description(), QStringLiteral("x"));
    description().selectAll();
    description().insertPlainText(text);
    // Clicking another node makes the dataset leave row 6, and the pending description must be
    // stored before that.
    clickScenario(3);
    EXPECT_EQ(storedText(6, "Description"), text);
    // A new description does not count as a change to the scenario: LastChanged keeps its time.
    EXPECT_EQ(storedTime(6, "LastChanged"), QDateTime(QDate(2024, 3, 18), QTime(11, 11, 11, 111)));
    clickScenario(6);
    EXPECT_EQ(description().toPlainText(), text);
}

TEST_P(ScenarioPage, TicksAreStoredWhenTheFocusLeavesTheDetails) {
    makePage();
    clickScenario(6);
    // Going from the first box to the second moves the focus within the details. The check after
    // the loop shows that this alone stores nothing.
    for (DbCheckBox* box : {&showResults(), &calcResults()}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    }
    // Still the old value, although the box has been unticked: the edit is pending in the dataset.
    EXPECT_TRUE(stored(6, "ShowResults").toBool());
    // Focus on the tree means that it has left the details, which posts both ticks together.
    page().tree().setFocus();
    EXPECT_FALSE(stored(6, "ShowResults").toBool());
    EXPECT_FALSE(stored(6, "CalcResults").toBool());
    EXPECT_EQ(storedTime(6, "LastChanged"), QDateTime(QDate(2024, 3, 18), QTime(11, 11, 11, 111)));
}

TEST_P(ScenarioPage, RefusedDescriptionIsReportedAndThePageStaysUsable) {
    const QString refusal = QStringLiteral("descriptions may not be Refused");
    // The arguments name the table, the column, the value to refuse and the message, so any other
    // description, such as "Mended" below, is still accepted.
    installRefusingTrigger(connection(), "Scenarios", "Description", "Refused", refusal);
    makePage();
    clickScenario(6);
    const QString before = storedText(6, "Description");
    description().setFocus();
    description().selectAll();
    QTest::keyClicks(&description(), QStringLiteral("Refused"));
    clickScenario(3); // leaving the details and the row stores it: refused
    ASSERT_FALSE(errorTexts().isEmpty());
    // The number of messages is left open, because leaving the details and leaving the row may
    // each try to store the text. Every one of them must give the trigger's reason.
    for (const QString& text : errorTexts())
        EXPECT_TRUE(text.contains(refusal)) << text.toStdString();
    EXPECT_EQ(storedText(6, "Description"), before);
    EXPECT_EQ(currentKey(), "6") << "the refused row stays current";
    EXPECT_EQ(description().toPlainText(), "Refused") << "what was typed is kept";

    // Mended, the description is stored and the other scenario shown.
    const qsizetype reported = errorTexts().size();
    description().setFocus();
    description().selectAll();
    QTest::keyClicks(&description(), QStringLiteral("Mended"));
    clickScenario(3);
    EXPECT_EQ(errorTexts().size(), reported);
    EXPECT_EQ(storedText(6, "Description"), "Mended");
    EXPECT_EQ(currentKey(), "3");
    EXPECT_EQ(selectedKey(), "3");
}

TEST_P(ScenarioPage, RenameStartsAfterAPauseAndLeavesLastChangedAlone) {
    makePage();
    clickScenario(6);
    TDTADOTree& tree = page().tree();
    const QModelIndex index = tree.indexOf(tree.findNode("6"));
    // A click on the selected node's text opens the editor, not at once.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
    // The editor must not be there yet, because a double click could still follow, and that must
    // not start a rename.
    EXPECT_EQ(tree.findChild<QLineEdit*>(), nullptr);
    QLineEdit* editor = nullptr;
    // Polls for up to three seconds until the delayed editor shows, and keeps the pointer for the
    // steps below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (editor = tree.findChild<QLineEdit*>()) && editor->isVisible(); }, 3000));
    // The editor limits the name to 255 characters, so longer input is cut while typing and not
    // refused by the database.
    EXPECT_EQ(editor->maxLength(), 255);
    const QString name = QStringLiteral("Drip 50% 'wet' \"year\"");
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the key's event is done.
    QTest::qWait(0);
    EXPECT_EQ(storedText(6, "ScenarioName"), name);
    EXPECT_EQ(tree.NodeText(tree.findNode("6")), name);
    EXPECT_EQ(storedTime(6, "LastChanged"), QDateTime(QDate(2024, 3, 18), QTime(11, 11, 11, 111)));
}

TEST_P(ScenarioPage, DoubleClickTogglesTheNodeAndStartsNoRename) {
    makePage();
    clickScenario(2);
    TDTADOTree& tree = page().tree();
    const QModelIndex index = tree.indexOf(tree.findNode("2"));
    // The state is noted first and only compared for a difference afterwards, so the test does not
    // depend on whether node 2 starts open.
    const bool expanded = tree.isExpanded(index);
    const QPoint point = tree.visualRect(index).center();
    // A real double click arrives as a click and then a double click. The first half falls on the
    // selected node and would start a rename by itself.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, point);
    EXPECT_NE(tree.isExpanded(index), expanded);
    // Waits 200 ms longer than the rename delay, so a rename that had not been called off would be
    // open by now.
    QTest::qWait(DelayedRename::delayMs + 200);
    EXPECT_EQ(openEditorOf(tree), nullptr);
    EXPECT_EQ(storedText(2, "ScenarioName"), "Child");
}

TEST_P(ScenarioPage, NameOfTheColumnsFullLengthRoundTrips) {
    makePage();
    clickScenario(3);
    TDTADOTree& tree = page().tree();
    // Opens the editor directly, without the pause after a click.
    tree.edit(tree.indexOf(tree.findNode("3")));
    auto* editor = tree.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // 250 percent signs and ten more characters make 260. The editor takes 255, so the name ends
    // in the five characters 'ab"c and "defgh" is dropped.
    const QString name = QString(250, QLatin1Char('%')) + QStringLiteral("'ab\"cdefgh");
    editor->setText(QString());
    // The name is typed key by key, so the length limit works as it does for a user.
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
    EXPECT_EQ(storedText(3, "ScenarioName"), name.left(255));
    // Inheriting from it names the child as usual and leaves the name alone.
    page().actInheritScenarioExecute();
    // The question repeats the name unaltered, so its percent signs are not taken for
    // placeholders.
    EXPECT_EQ(messages.texts().last(), "OK to inherit from " + name.left(255) + "?");
    EXPECT_EQ(storedText(3, "ScenarioName"), name.left(255));
}

TEST_P(ScenarioPage, RefusedRenameIsReportedAndTheStoredNameShown) {
    makePage();
    if (backend() == Backend::SQLite) {
        // UPDATE OF limits the trigger to statements that set ScenarioName; updates of other
        // columns still work.
        connection().execute(
            QStringLiteral("CREATE TRIGGER KeepNames BEFORE UPDATE OF ScenarioName ON Scenarios "
                           "BEGIN SELECT RAISE(ABORT, 'names are fixed'); END"));
    } else {
        connection().execute(
            QStringLiteral("CREATE FUNCTION keep_names() RETURNS trigger LANGUAGE plpgsql AS $f$ "
                           "BEGIN RAISE EXCEPTION 'names are fixed'; END $f$"));
        connection().execute(
            QStringLiteral("CREATE TRIGGER KeepNames BEFORE UPDATE OF ScenarioName ON Scenarios "
                           "FOR EACH ROW EXECUTE FUNCTION keep_names()"));
    }
    clickScenario(6);
    TDTADOTree& tree = page().tree();
    tree.edit(tree.indexOf(tree.findNode("6")));
    auto* editor = tree.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
    ASSERT_EQ(errorTexts().size(), 1);
    EXPECT_TRUE(errorTexts().first().contains("names are fixed"))
        << errorTexts().first().toStdString();
    EXPECT_EQ(storedText(6, "ScenarioName"), "Sibling");
    // The node must go back to the stored name and not keep showing the text that was refused.
    EXPECT_EQ(tree.NodeText(tree.findNode("6")), "Sibling");
    // A dataset left in edit mode would try to store the refused name again on the next move to
    // another row. The click on scenario 3 and the unchanged error count below check the same from
    // the user's side.
    EXPECT_FALSE(irrigation().tblScenarios().isEditing());
    // The page keeps working.
    clickScenario(3);
    EXPECT_EQ(currentKey(), "3");
    EXPECT_EQ(errorTexts().size(), 1);
}

// ---------------------------------------------------------------- inherit

struct InheritCase {
    // Names the case in the trace of a failing expectation.
    const char* name;
    int parent;
    // The number of crop changes the new scenario must have; all of the parent's are copied.
    int crops;
    int methods; ///< copied: the method changes whose new method exists
};

TEST_P(ScenarioPage, InheritFromBaseAndFromChild) {
    // Both cases run on the same database, so the second one starts with the scenario that the
    // first one added.
    for (const InheritCase& c : {InheritCase{"base", 1, 1, 0}, InheritCase{"child", 2, 3, 2}}) {
        SCOPED_TRACE(c.name);
        makePage();
        // The parent's rows are noted before inheriting, to show later that they were copied and
        // not moved.
        const QStringList parentCrops = cropChanges(c.parent);
        const QStringList parentMethods = methodChanges(c.parent);
        clickScenario(c.parent);
        messages.clear();
        page().actInheritScenarioExecute();
        ASSERT_EQ(messages.texts(),
                  QStringList{"OK to inherit from " + storedText(c.parent, "ScenarioName") + "?"});
        EXPECT_EQ(messages.shown().first().request.buttons, Buttons::YesNo);
        EXPECT_TRUE(errorTexts().isEmpty());

        const int child = currentKey().toInt();
        // A key above 6 shows that the page has moved to a new row and is not still on one of the
        // numbered scenarios these tests use.
        EXPECT_GT(child, 6);
        EXPECT_EQ(stored(child, "ParentID").toInt(), c.parent);
        // The default name contains the row's own key, for example "New Scenario 7" for key 7.
        EXPECT_EQ(storedText(child, "ScenarioName"), "New Scenario " + QString::number(child));
        EXPECT_EQ(storedTime(child, "LastChanged"), fixedNow());
        EXPECT_FALSE(stored(child, "HasChildren").toBool());
        EXPECT_FALSE(stored(child, "IsCalculated").toBool());
        EXPECT_TRUE(stored(child, "CalcResults").toBool());
        // Setting HasChildren on the parent is what locks it against deleting and editing.
        EXPECT_TRUE(stored(c.parent, "HasChildren").toBool());

        // Copies under the new key, the method to nowhere left out; the
        // parent keeps its own rows.
        EXPECT_EQ(cropChanges(child).size(), c.crops);
        EXPECT_EQ(cropChanges(child), cropChanges(c.parent));
        EXPECT_EQ(methodChanges(child).size(), c.methods);
        // Only membership is checked, because the child may have fewer method changes than the
        // parent.
        for (const QString& method : methodChanges(child))
            EXPECT_TRUE(parentMethods.contains(method));
        EXPECT_EQ(cropChanges(c.parent), parentCrops);
        EXPECT_EQ(methodChanges(c.parent), parentMethods);

        // The tree: parent open, the new node selected with its name.
        TDTADOTree& tree = page().tree();
        EXPECT_EQ(selectedKey(), QString::number(child));
        EXPECT_TRUE(tree.isExpanded(tree.indexOf(tree.findNode(QString::number(c.parent)))));
        EXPECT_EQ(tree.NodeText(tree.findNode(QString::number(child))),
                  "New Scenario " + QString::number(child));
        // The parent's description is not inherited; the new scenario starts with an empty one.
        EXPECT_EQ(description().toPlainText(), "");
        EXPECT_EQ(lastChangedText(), DbDateTimeText::localText(fixedNow()));

        // The parent is locked now.
        clickScenario(c.parent);
        messages.clear();
        page().actDeleteScenarioExecute();
        // Scenario 1 is a base and has children as well. The base message wins, so that check
        // comes before the one for children.
        EXPECT_EQ(messages.texts().value(0),
                  c.parent == 1 ? "Base scenario. Cannot delete."
                                : "Scenario has inherited scenario(s).  Cannot delete.");
    }
}

TEST_P(ScenarioPage, InheritFromAnUnlockedLeafLocksIt) {
    makePage();
    clickScenario(6);
    page().actInheritScenarioExecute();
    EXPECT_TRUE(stored(6, "HasChildren").toBool());
    // After inheriting, the new scenario is the current one, so currentKey() gives the child's
    // key.
    EXPECT_EQ(cropChanges(currentKey().toInt()), cropChanges(6));
    EXPECT_EQ(methodChanges(currentKey().toInt()), methodChanges(6));
}

TEST_P(ScenarioPage, AnsweringNoChangesNothing) {
    makePage();
    const int scenarios = count("Scenarios");
    const int crops = count("ScenarioCropChanges");
    // The two actions are run through member pointers, so the same checks cover both. Each round
    // queues its own No, since an answer serves one question.
    for (auto action :
         {&TfrmScenarios::actInheritScenarioExecute, &TfrmScenarios::actDeleteScenarioExecute}) {
        clickScenario(6);
        messages.queueAnswer(Answer::No);
        (page().*action)();
        EXPECT_EQ(count("Scenarios"), scenarios);
        EXPECT_EQ(count("ScenarioCropChanges"), crops);
        EXPECT_FALSE(stored(6, "HasChildren").toBool());
        EXPECT_EQ(currentKey(), "6");
    }
    // The messages are not cleared between the rounds, so the list shows that each action asked
    // exactly once.
    EXPECT_EQ(messages.texts(),
              QStringList({"OK to inherit from Sibling?",
                           "OK to delete scenario Sibling and all associated data?"}));
}

// ---------------------------------------------------------------- delete

TEST_P(ScenarioPage, DeletingTheOnlyChildUnlocksItsParent) {
    makePage();
    clickScenario(5);
    page().actDeleteScenarioExecute();
    EXPECT_EQ(messages.texts(),
              QStringList{"OK to delete scenario Only child and all associated data?"});
    // An invalid value means that there is no such row any more.
    EXPECT_FALSE(stored(5, "ScenarioID").isValid());
    // Scenario 5 was the only child of 4, so deleting it must clear the flag, or 4 would stay
    // locked for good.
    EXPECT_FALSE(stored(4, "HasChildren").toBool());
    // No sibling: the parent takes its place.
    EXPECT_EQ(selectedKey(), "4");
    EXPECT_EQ(currentKey(), "4");
    EXPECT_EQ(page().tree().findNode("5"), nullptr);
}

TEST_P(ScenarioPage, DeletingOneOfTwoChildrenKeepsTheParentLockedAndTakesItsData) {
    makePage();
    clickScenario(6);
    page().actDeleteScenarioExecute();
    EXPECT_TRUE(errorTexts().isEmpty());
    EXPECT_FALSE(stored(6, "ScenarioID").isValid());
    // Scenario 2 is still a child of 1, so the flag must stay set.
    EXPECT_TRUE(stored(1, "HasChildren").toBool());
    EXPECT_TRUE(cropChanges(6).isEmpty());
    EXPECT_TRUE(methodChanges(6).isEmpty());
    EXPECT_EQ(count("ScenarioResults WHERE ScenarioID = 6"), 0);
    // One result row is left, so the delete took the results of scenario 6 and no others.
    EXPECT_EQ(count("ScenarioResults"), 1);
    EXPECT_EQ(cropChanges(2).size(), 3);
    // The previous sibling takes its place.
    EXPECT_EQ(selectedKey(), "2");
    EXPECT_EQ(currentKey(), "2");
}

TEST_P(ScenarioPage, DeletedNodeGivesWayToItsNextSibling) {
    // Moves scenario 3 up beside 2 and clears the flag of 2, which would otherwise be refused as a
    // parent. It runs before makePage so that the tree is built from the changed rows.
    db().run("UPDATE Scenarios SET HasChildren = False WHERE ScenarioID = 2;"
             "UPDATE Scenarios SET ParentID = 1 WHERE ScenarioID = 3");
    makePage();
    clickScenario(2);
    page().actDeleteScenarioExecute();
    // Children of 1 in stored order: 2, 3, 6.
    EXPECT_EQ(selectedKey(), "3");
    EXPECT_EQ(currentKey(), "3");
}

TEST_P(ScenarioPage, LockedScenariosAreRefused) {
    struct Case {
        int scenario;
        QString deleteText;
        QString editText;
    };
    const QList<Case> cases{
        {1, "Base scenario. Cannot delete.", "Base scenario. Cannot edit."},
        {2, "Scenario has inherited scenario(s).  Cannot delete.",
         "Scenario has inherited scenario(s).  Cannot edit."},
    };
    // A base scenario without children is refused as a base all the same.
    db().run("INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, HasChildren) "
             "VALUES (9, 0, 'Lonely base', False)");
    makePage();
    const int scenarios = count("Scenarios");
    // Scenario 9 shares the texts of scenario 1 and is therefore appended from cases[0] instead of
    // repeating them.
    for (const Case& c : cases + QList<Case>{{9, cases[0].deleteText, cases[0].editText}}) {
        SCOPED_TRACE(c.scenario);
        clickScenario(c.scenario);
        messages.clear();
        page().actDeleteScenarioExecute();
        // Exactly one message: the refusal takes the place of the question, so nothing is asked
        // that could be answered with yes.
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().first().request.kind, MessageKind::Information);
        EXPECT_EQ(messages.shown().first().request.title, "Information");
        EXPECT_EQ(messages.texts().first(), c.deleteText);
        messages.clear();
        page().actEditScenarioExecute();
        EXPECT_EQ(messages.texts().value(0), c.editText);
        EXPECT_EQ(count("Scenarios"), scenarios);
    }
}

// ---------------------------------------------------------------- no scenario at all

TEST_P(ScenarioPage, EmptyTable) {
    // The tables that refer to scenarios are emptied before Scenarios itself.
    db().run("DELETE FROM ScenarioCropChanges; DELETE FROM ScenarioMethodChanges;"
             "DELETE FROM ScenarioResults; DELETE FROM Scenarios");
    makePage();
    // The details make no row out of nothing: with no scenario there is
    // nothing to type into or tick.
    EXPECT_TRUE(description().isReadOnly());
    EXPECT_FALSE(showResults().isEnabled());
    EXPECT_FALSE(calcResults().isEnabled());
    description().setFocus();
    QTest::keyClicks(&description(), QStringLiteral("typed"));
    showResults().click();
    calcResults().click();
    page().tree().setFocus();
    EXPECT_EQ(description().toPlainText(), QString());
    // Browse means that neither the keys nor the clicks have begun a new row that a later move
    // would store.
    EXPECT_EQ(irrigation().tblScenarios().state(), DataSetState::Browse);
    EXPECT_EQ(count("Scenarios"), 0);

    page().actEditScenarioExecute();
    page().actDeleteScenarioExecute();
    EXPECT_EQ(messages.texts(), QStringList({"There is no scenario.", "There is no scenario."}));
    EXPECT_EQ(count("Scenarios"), 0);

    messages.clear();
    // The first attempt is declined and must create nothing; the second has no queued answer and
    // runs with the default one.
    messages.queueAnswer(Answer::No);
    page().actInheritScenarioExecute();
    EXPECT_EQ(count("Scenarios"), 0);
    page().actInheritScenarioExecute();
    EXPECT_EQ(messages.texts(),
              QStringList({"OK to create a base scenario?", "OK to create a base scenario?"}));
    ASSERT_EQ(count("Scenarios"), 1);
    const int base = currentKey().toInt();
    // With no scenario to inherit from, the new one gets parent 0 and is thereby a base scenario.
    EXPECT_EQ(stored(base, "ParentID").toInt(), 0);
    EXPECT_EQ(storedText(base, "ScenarioName"), "New Scenario " + QString::number(base));
    EXPECT_FALSE(stored(base, "HasChildren").toBool());
    EXPECT_EQ(selectedKey(), QString::number(base));
    // The new row takes what is typed into its details.
    EXPECT_FALSE(description().isReadOnly());
    EXPECT_TRUE(showResults().isEnabled());
    EXPECT_TRUE(errorTexts().isEmpty());
}

// ---------------------------------------------------------------- rollback

TEST_P(ScenarioPage, FailingInheritIsRolledBackAndShown) {
    makePage();
    // Scenario 2 has three crop changes, so copying it fails at the last of them, after the new
    // scenario and two copies have been written.
    refuseThirdCropChange();
    const int scenarios = count("Scenarios");
    const int crops = count("ScenarioCropChanges");
    const int methods = count("ScenarioMethodChanges");
    // Visiting scenario 3 first opens the branch below 2, so the tree has opened nodes that it
    // could lose when it is rebuilt after the failure.
    clickScenario(3);
    clickScenario(2);
    const int nodes = page().tree().nodeCount();
    page().actInheritScenarioExecute();

    ASSERT_EQ(errorTexts().size(), 1);
    EXPECT_TRUE(errorTexts().first().contains("third crop change refused"))
        << errorTexts().first().toStdString();
    // All three tables must have their former counts: the new scenario and the two copied crop
    // changes are undone together with the refused one.
    EXPECT_EQ(count("Scenarios"), scenarios);
    EXPECT_EQ(count("ScenarioCropChanges"), crops);
    EXPECT_EQ(count("ScenarioMethodChanges"), methods);
    // The page shows what is stored, on the scenario it started from.
    EXPECT_EQ(irrigation().tblScenarios().recordCount(), scenarios);
    EXPECT_EQ(currentKey(), "2");
    EXPECT_EQ(selectedKey(), "2");
    EXPECT_EQ(page().tree().findNode(QString::number(scenarios + 1)), nullptr);
    // The tree keeps the nodes it had opened.
    EXPECT_EQ(page().tree().nodeCount(), nodes);
    // A transaction left open would make the next action on this connection fail or be lost with
    // it.
    EXPECT_FALSE(irrigation().connection().inTransaction());

    // The page keeps working: a scenario with fewer crop changes inherits.
    clickScenario(6);
    page().actInheritScenarioExecute();
    EXPECT_EQ(errorTexts().size(), 1);
    EXPECT_EQ(count("Scenarios"), scenarios + 1);
    EXPECT_EQ(cropChanges(currentKey().toInt()), cropChanges(6));
}

TEST_P(ScenarioPage, FailingDeleteIsRolledBackAndShown) {
    makePage();
    // The trigger protects only the Scenarios row, so the deletion of the scenario's changes and
    // results can succeed before the refusal. The checks below show that those rows are back.
    refuseScenarioDelete();
    clickScenario(6);
    page().actDeleteScenarioExecute();
    ASSERT_EQ(errorTexts().size(), 1);
    EXPECT_TRUE(errorTexts().first().contains("scenario delete refused"))
        << errorTexts().first().toStdString();
    EXPECT_TRUE(stored(6, "ScenarioID").isValid());
    EXPECT_EQ(cropChanges(6).size(), 1);
    EXPECT_EQ(methodChanges(6).size(), 1);
    EXPECT_EQ(count("ScenarioResults WHERE ScenarioID = 6"), 2);
    EXPECT_EQ(currentKey(), "6");
    EXPECT_EQ(selectedKey(), "6");
    // The node must not have been taken out of the tree before the delete was certain.
    EXPECT_NE(page().tree().findNode("6"), nullptr);
    EXPECT_EQ(description().toPlainText(), "Sibling text");
}

// ---------------------------------------------------------------- during a calculation

TEST_P(ScenarioPage, NothingStartsOrChangesDuringACalculation) {
    makePage();
    clickScenario(6);
    const int stored = count("Scenarios");
    bool checked = false;
    // The run's first question: the run is under way while it waits.
    messages.whileShown = [&](const MessageRequest& request) {
        if (checked || !request.text.startsWith("Recalculate"))
            return;
        // Set before the actions are triggered, so a question raised from inside this hook could
        // not start the checks a second time.
        checked = true;
        EXPECT_TRUE(scenarios().isCalculating());
        EXPECT_FALSE(page().tree().isEnabled());
        EXPECT_FALSE(page().detailsBox().isEnabled());
        // The number shown so far is compared after triggering every action. An action that got
        // through would show a question or a message and raise it.
        const int shown = messages.shown().size();
        for (QAction* action : page().actions())
            action->trigger();
        EXPECT_EQ(messages.shown().size(), shown);
        EXPECT_EQ(count("Scenarios"), stored);
        EXPECT_EQ(currentKey(), "6");
    };
    // Cancel ends the run at its first question, after the hook has done its checks.
    messages.queueAnswer(Answer::Cancel);
    page().actCalcSenarios()->trigger();
    // Fails if the question never came, in which case none of the expectations in the hook would
    // have run.
    EXPECT_TRUE(checked);
    // A cancelled run must hand the page back just as a finished one does.
    EXPECT_TRUE(page().tree().isEnabled());
    EXPECT_TRUE(page().detailsBox().isEnabled());
}

TEST_P(ScenarioPage, PendingDescriptionIsStoredBeforeARunAndLastCalculatedShowsAfterIt) {
    makePage();
    clickScenario(5);
    description().setFocus();
    QTest::keyClicks(&description(), QStringLiteral("before the run"));
    // The focus is still in the memo, so nothing has posted the text yet. The action has to store
    // it before the run starts.
    page().actCalcSenariosExecute();
    // endsWith leaves room for a description the scenario already had in front of the typed text.
    EXPECT_TRUE(storedText(5, "Description").endsWith("before the run"));
    // Stops here with the run's own error text if the run was not committed, since the dates below
    // would then say nothing.
    ASSERT_TRUE(scenarios().lastRun().committed) << scenarios().lastRun().error.toStdString();
    EXPECT_EQ(storedTime(5, "LastCalculated"), fixedNow());
    EXPECT_EQ(currentKey(), "5");
    EXPECT_EQ(selectedKey(), "5");
    // The label must show the new date without another click, and the page must still be on
    // scenario 5, so the dataset is read again after the run without losing its place.
    EXPECT_EQ(lastCalculatedText(), DbDateTimeText::localText(fixedNow()));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(ScenarioPage);

} // namespace

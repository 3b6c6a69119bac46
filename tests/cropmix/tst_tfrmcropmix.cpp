// The crop mix list page on both backends: naming a mix "New Mix" before the
// editor opens, the drawing of undefined mixes, the column limit of a name,
// deleting a mix with its crops while marking its scenarios, and the typical
// use of a mix from its definition to a recalculated scenario.
#include "cropmixrig.h"

#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "widgets/db/dbgrid.h"
#include "widgets/db/dbnavigator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// Drives the page through its grids, navigator and edit button, then compares the stored rows,
// read by SQL, with what the page's data sets show. startPage() comes first and loads three mixes,
// or none when passed false. editMix() hands the open editor to a callback whose result says how
// it closes: false cancels, pressOk() confirms. Message boxes are answered and recorded by the
// messages object. The test parameter is the backend, so a test body must hold on both.
class CropMixPage : public CropMixPageTest {};

/// The first column of the rows, as text.
QVariantList descriptions(const QList<QVariantList>& rows) {
    QVariantList names;
    // toString() turns a NULL into an empty string and gives the values one type, so the lists
    // compare alike on both backends.
    for (const QVariantList& row : rows)
        names.append(row[0].toString());
    return names;
}

TEST_P(CropMixPage, AMixWithoutANameIsNamedNewMixWhetherTheEditorEndsWithOkOrCancel) {
    startPage();
    // Written past the page, so its data set shows the row only after the refresh below. The three
    // mixes of startPage() make this one MixID 4.
    connection().execute("INSERT INTO AltCropMixes (Description) VALUES ('')");
    irrigation->tblMixes().refresh();
    irrigation->tblMixes().last(); // stored without a name
    // The editor is cancelled, yet the name is expected in the table: it has to be stored before
    // the editor opens.
    editMix([](TdgCropMix&) { return false; });
    EXPECT_EQ(descriptions(rows("SELECT Description FROM AltCropMixes WHERE MixID = 4")),
              QVariantList{"New Mix"});

    // Insert leaves a pending row without a MixID. Opening the editor has to post it first, which
    // is how it becomes mix 5 below.
    page->dbnMixList()->click(DbNavigator::Button::Insert); // not stored yet
    editMix([](TdgCropMix& editor) { return pressOk(editor); });
    EXPECT_EQ(messages.texts(), QStringList{"No crops selected."});
    EXPECT_EQ(descriptions(rows("SELECT Description FROM AltCropMixes WHERE MixID = 5")),
              QVariantList{"New Mix"});
    EXPECT_EQ(irrigation->tblMixes().value("MixID").toInt(), 5);
    EXPECT_EQ(flags(5), (QVariantList{false, QString()})); // nothing was edited, nothing saved
}

TEST_P(CropMixPage, WithNoMixTheButtonMakesTheFirstOneNewMix) {
    startPage(false);
    ASSERT_TRUE(irrigation->tblMixes().isEmpty());
    editMix([](TdgCropMix& editor) {
        // The callback runs while the editor is open, so this sees the crops of the mix just made,
        // before anything is included.
        EXPECT_TRUE(editor.cdCropMix().isEmpty());
        return false;
    });
    EXPECT_EQ(descriptions(rows("SELECT Description FROM AltCropMixes")), QVariantList{"New Mix"});
    // The grid has to show the new row without a refresh by the test.
    EXPECT_EQ(page->dbgMixList()->model()->rowCount(), 1);
}

TEST_P(CropMixPage, KeysAndTheNavigatorInAnEmptyListMakeNoMix) {
    startPage(false);
    for (DbGrid* grid : {page->dbgMixList(), page->dbgMixDetails()}) {
        grid->setFocus();
        // These keys could open a cell editor or start a row in a grid that has rows. Both grids
        // get them, since the details grid has no mix to belong to either.
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_F2, Qt::Key_A, Qt::Key_Return})
            QTest::keyClick(grid, key);
    }
    page->dbnMixList()->click(DbNavigator::Button::Edit); // nothing there to edit
    // Leaving a grid stores its pending edit, so a row begun by one of the keys would reach the
    // table here and fail the checks below.
    page->btnEditMix()->setFocus();
    EXPECT_TRUE(irrigation->tblMixes().isEmpty());
    // An empty table alone would not rule out an insert that is still pending; the Browse state
    // does.
    EXPECT_EQ(irrigation->tblMixes().state(), DataSetState::Browse);
    EXPECT_TRUE(rows("SELECT MixID FROM AltCropMixes").isEmpty());
}

TEST_P(CropMixPage, UndefinedMixesAreDrawnInMaroonOnTheTooltipColour) {
    startPage();
    const QAbstractItemModel& model = *page->dbgMixList()->model();
    ASSERT_EQ(model.rowCount(), 3);
    // Taken from the running palette, because the colour depends on the platform and theme.
    const QColor tooltip = QToolTip::palette().color(QPalette::ToolTipBase);
    for (int column = 0; column < model.columnCount(); ++column) {
        // An invalid variant leaves the colour to the view. Rows 0 and 1 are defined mixes, row 2
        // is the undefined one.
        EXPECT_FALSE(model.index(0, column).data(Qt::ForegroundRole).isValid());
        EXPECT_FALSE(model.index(1, column).data(Qt::BackgroundRole).isValid());
        EXPECT_EQ(model.index(2, column).data(Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(0x80, 0x00, 0x00));
        EXPECT_EQ(model.index(2, column).data(Qt::BackgroundRole).value<QBrush>().color(), tooltip);
    }
    EXPECT_EQ(model.index(2, 1).data().toString(), "False");
    EXPECT_EQ(model.index(0, 1).data().toString(), "True");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Mix Defined");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));
    // Only the name is edited in place.
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
}

TEST_P(CropMixPage, ANameTakesNoMoreThanItsColumnsSixtyCharacters) {
    startPage();
    // The last argument keeps the cell editor open after typing, so that the line edit can be
    // examined while it has the focus.
    typeIntoCell(*page->dbgMixList(), 0, 0, QString(70, 'x'), false);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The limit sits in the editor itself: of the 70 characters typed, the last 10 are refused
    // before anything is stored.
    EXPECT_EQ(editor->maxLength(), 60);
    EXPECT_EQ(editor->text().size(), 60);
    page->btnEditMix()->setFocus(); // leaving the grid stores the name
    EXPECT_EQ(descriptions(rows("SELECT Description FROM AltCropMixes WHERE MixID = 1")),
              QVariantList{QString(60, 'x')});
}

TEST_P(CropMixPage, DeletingAMixTakesItsCropsAndMarksItsScenariosOutOfDate) {
    startPage();
    selectMix(1);
    // Answers the next question only. The deletions further down queue no answer and go through.
    messages.queueAnswer(Answer::Cancel);
    page->dbnMixList()->click(DbNavigator::Button::Delete);
    EXPECT_EQ(messages.texts(), QStringList{"Delete record?"});
    EXPECT_EQ(details(1).size(), 2);

    page->dbnMixList()->click(DbNavigator::Button::Delete);
    EXPECT_TRUE(flags(1).isEmpty());
    EXPECT_TRUE(details(1).isEmpty());
    EXPECT_EQ(details(2), QStringList{"5:100"});
    // The three crop changes that name the mix stay behind; they lead to the two scenarios marked
    // below.
    EXPECT_EQ(rows("SELECT ScenarioID FROM ScenarioCropChanges WHERE MixID = 1").size(), 3);
    EXPECT_EQ(markedScenarios(), (QVariantList{2, 3}));
    EXPECT_EQ(outOfDateScenarios(), (QVariantList{2, 3}));
    // The next mix is current, with its crops.
    EXPECT_EQ(irrigation->tblMixes().value("Description").toString(), "Cash");
    EXPECT_EQ(columnOf(irrigation->tblMixDetails(), "CropName"), QVariantList{"Cotton"});

    // Ctrl+Delete in the grid goes the same way.
    page->dbgMixList()->setFocus();
    // Mix 2 is current after the first deletion. Its scenario 4 joins the marks already set on 2
    // and 3.
    QTest::keyClick(page->dbgMixList(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(flags(2).isEmpty());
    EXPECT_TRUE(details(2).isEmpty());
    EXPECT_EQ(markedScenarios(), (QVariantList{2, 3, 4}));
}

TEST_P(CropMixPage, AFailedDeletionDeletesNothing) {
    startPage();
    // Makes the marking of scenario 3 fail in the middle of the deletion.
    refuseScenarioUpdates(3);
    selectMix(1);
    page->dbnMixList()->click(DbNavigator::Button::Delete);
    // The first message is the question whether to delete, the second reports the failure.
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].request.kind, MessageKind::Error);
    EXPECT_TRUE(messages.texts()[1].contains("scenario 3 refused"));
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_EQ(flags(1), (QVariantList{true, "OK"}));
    EXPECT_EQ(details(1), (QStringList{"2:60", "1:40"}));
    // A mark set on scenario 2 before the refusal must be rolled back together with the deleted
    // rows.
    EXPECT_TRUE(markedScenarios().isEmpty());
    // The page has to stay on the mix that survived, with its crops loaded, not move on as after a
    // successful deletion.
    EXPECT_EQ(irrigation->tblMixes().value("MixID").toInt(), 1);
    EXPECT_EQ(columnOf(irrigation->tblMixDetails(), "CropName"), (QVariantList{"Maize", "Wheat"}));
}

// Define a mix, use it in a scenario's crop change, recalculate; saving the
// mix again makes the scenario out of date.
TEST_P(CropMixPage, AMixDefinedHereIsCalculatedIntoTheScenarioThatUsesIt) {
    BasinWriter(connection()).write(demoBasin());
    startPage(false);
    // A scenario with a parent and no children; the ordering picks the same one on both backends.
    const int scenario =
        rows("SELECT ScenarioID FROM Scenarios WHERE ParentID <> 0 AND HasChildren = False "
             "ORDER BY ScenarioID")
            .first()[0]
            .toInt();
    // An area and enterprise that occur together in the basin, so the crop change has something to
    // replace. The join is needed because CropMixes holds the crop but not its enterprise.
    const QVariantList replaced = rows("SELECT CropMixes.AgroEconID, CropTypes.CropEnterprise "
                                       "FROM CropMixes INNER JOIN CropTypes ON CropMixes.CropID = "
                                       "CropTypes.CropID WHERE CropMixes.AgroEconID < 999")
                                      .first();

    page->dbnMixList()->click(DbNavigator::Button::Insert);
    typeIntoCell(*page->dbgMixList(), page->dbgMixList()->currentIndex().row(), 0, "Vineyards");
    const auto defineMix = [](const QString& first, const QString& second) {
        // The strings are captured by value because the callback runs after defineMix has
        // returned.
        return [first, second](TdgCropMix& editor) {
            // Adds crops until there are two. When the saved mix is edited again it already has
            // both, so the loop is skipped and only the percentages change, from 70 and 30 to 60
            // and 40.
            while (editor.cdCropMix().recordCount() < 2) {
                editor.dbgCropList()->selectRow(0);
                editor.btnInclude()->click();
            }
            typeIntoCell(*editor.dbgCropMix(), 0, 1, first);
            typeIntoCell(*editor.dbgCropMix(), 1, 1, second);
            return pressOk(editor);
        };
    };
    editMix(defineMix("70", "30"));
    // Read after the editor has closed, since the inserted row has no number until it is stored.
    const int mixId = irrigation->tblMixes().value("MixID").toInt();
    EXPECT_EQ(flags(mixId), (QVariantList{true, "OK"}));
    EXPECT_TRUE(mixChoices().contains("Vineyards"));

    // The scenario editor's save: the crop change and LastChanged.
    db().run(
        QStringLiteral("INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, "
                       "ReplaceEnterprise, ReplacePercentage, MixID) VALUES (%1, %2, %3, 30, "
                       "%4); UPDATE Scenarios SET LastChanged = GetDate() WHERE ScenarioID = %1")
            .arg(scenario)
            .arg(replaced[0].toInt())
            .arg(replaced[1].toInt())
            .arg(mixId));
    // Without this the later check that the scenario is up to date would prove nothing about the
    // calculation.
    ASSERT_TRUE(outOfDateScenarios().contains(scenario));
    scenarios->CalculateScenarios();
    ASSERT_TRUE(scenarios->lastRun().committed) << scenarios->lastRun().error.toStdString();
    EXPECT_FALSE(outOfDateScenarios().contains(scenario));
    EXPECT_FALSE(rows(QStringLiteral("SELECT AreaID FROM ScenarioResults WHERE ScenarioID = %1")
                          .arg(scenario))
                     .isEmpty());

    // Puts the coming save a day after the calculation, so the comparison of times cannot hang on
    // how fast the test runs.
    connection().setClock([] { return QDateTime::currentDateTime().addDays(1); });
    selectMix(mixId);
    editMix(defineMix("60", "40"));
    // Compared with the whole list: the run must have left no other scenario out of date, and the
    // save must touch just the one that uses the mix.
    EXPECT_EQ(outOfDateScenarios(), QVariantList{scenario});
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(CropMixPage);

} // namespace

// The crop mix editor on both backends, opened from the page as the user
// opens it: the two lists, the running total, the close check with its
// tolerance, and what SaveMix stores, marks and keeps.
#include "cropmixrig.h"

#include "core/error.h"
#include "support/widgets/widgetdriving.h"

#include "widgets/db/dbgrid.h"
#include "widgets/db/dbnavigator.h"

#include <QApplication>
#include <QPushButton>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// Compared whole with the text shown, so the line break and the punctuation count.
const QString totalOff = QStringLiteral("Total mix percentage <> 100.\nSave as is?");
constexpr int percentageColumn = 1;

// Every test starts with the filled basin and the page on screen; after that it only picks a mix
// and drives the editor.
class CropMixEditor : public CropMixPageTest {
protected:
    void SetUp() override {
        CropMixPageTest::SetUp();
        startPage();
    }
};

// Follows a new mix from the empty editor to the stored rows. Being saved and being defined are
// separate: the crops are stored, but the mix is flagged as not OK and is not offered to
// scenarios.
TEST_P(CropMixEditor, ANewMixOffersEveryCropTypeByNameAndThreeCropsAtZeroAreSavedNotDefined) {
    page->dbnMixList()->click(DbNavigator::Button::Insert);
    editMix([this](TdgCropMix& editor) {
        EXPECT_EQ(columnOf(editor.cdCropList(), "CropName"),
                  (QVariantList{"Barley", "Cotton", "Maize", "Sorghum", "Wheat"}));
        EXPECT_TRUE(editor.cdCropMix().isEmpty());
        // A mix without crops shows no total at all, while three crops at zero show "0.00" further
        // down.
        EXPECT_EQ(editor.edTotal()->text(), "");

        // The rows of the sorted list are Barley, Maize and Wheat, so this also tests a selection
        // with gaps.
        selectCropTypes(editor, {0, 2, 4});
        editor.btnInclude()->click();
        EXPECT_EQ(columnOf(editor.cdCropMix(), "CropName"),
                  (QVariantList{"Barley", "Maize", "Wheat"}));
        EXPECT_EQ(columnOf(editor.cdCropMix(), "CropPercentage"), (QVariantList{0.0, 0.0, 0.0}));
        EXPECT_EQ(columnOf(editor.cdCropList(), "CropName"), (QVariantList{"Cotton", "Sorghum"}));
        // The selected rows have left the list, and the selection moves to the first one that
        // remains.
        EXPECT_EQ(editor.dbgCropList()->selectedRows(), QList<int>{0});
        EXPECT_EQ(editor.edTotal()->text(), "0.00");

        // Cancel in the question keeps the editor open; OK saves as is.
        messages.queueAnswer(Answer::Cancel);
        EXPECT_FALSE(pressOk(editor));
        messages.queueAnswer(Answer::Ok);
        return pressOk(editor);
    });
    // One question for each press of OK, so the first answer is not remembered.
    EXPECT_EQ(messages.texts(), (QStringList{totalOff, totalOff}));
    const int mixId = irrigation->tblMixes().value("MixID").toInt();
    EXPECT_EQ(flags(mixId), (QVariantList{false, "Total crop % <> 100"}));
    // Crop ids in the order of the mix: Barley is 3, Maize 2 and Wheat 1.
    EXPECT_EQ(details(mixId), (QStringList{"3:0", "2:0", "1:0"}));
    EXPECT_TRUE(markedScenarios().isEmpty());
    EXPECT_FALSE(mixChoices().contains("New Mix"));
}

TEST_P(CropMixEditor, AMixAtOneHundredIsDefinedAndItsScenariosBecomeOutOfDate) {
    // Makes sure that the scenarios found out of date later became so through this save.
    ASSERT_TRUE(outOfDateScenarios().isEmpty());
    selectMix(1);
    editMix([](TdgCropMix& editor) {
        EXPECT_EQ(columnOf(editor.cdCropMix(), "CropName"), (QVariantList{"Maize", "Wheat"}));
        EXPECT_EQ(editor.edTotal()->text(), "100.00");
        editor.dbgCropList()->selectRow(0); // Barley
        editor.btnInclude()->click();
        // Barley joins at 0, so 60 + 40 is unchanged.
        EXPECT_EQ(editor.edTotal()->text(), "100.00");
        DbGrid& mix = *editor.dbgCropMix();
        // 50 + 40 + 0 gives the 90 expected next; the two cells after that bring it back to 50 +
        // 30 + 20 = 100.
        typeIntoCell(mix, 0, percentageColumn, "50");
        EXPECT_EQ(editor.edTotal()->text(), "90.00"); // follows the committed cell at once
        typeIntoCell(mix, 1, percentageColumn, "30");
        typeIntoCell(mix, 2, percentageColumn, "20");
        EXPECT_EQ(editor.edTotal()->text(), "100.00");
        return pressOk(editor);
    });
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(flags(1), (QVariantList{true, "OK"}));
    EXPECT_EQ(details(1), (QStringList{"2:50", "1:30", "3:20"}));
    // The save must touch the rows of its own mix alone.
    EXPECT_EQ(details(2), QStringList{"5:100"});
    // Scenario 3 uses the mix in two rows but appears once, and scenario 4 uses mix 2 and stays as
    // it was.
    EXPECT_EQ(markedScenarios(), (QVariantList{2, 3}));
    EXPECT_EQ(outOfDateScenarios(), (QVariantList{2, 3}));
    // The page shows what was saved, and the scenario page's rows the new time.
    EXPECT_EQ(columnOf(irrigation->tblMixDetails(), "CropName"),
              (QVariantList{"Maize", "Wheat", "Barley"}));
    ASSERT_TRUE(irrigation->tblScenarios().locate("ScenarioID", {3}));
    EXPECT_EQ(irrigation->tblScenarios().value("LastChanged").toDateTime(), markTime());
}

TEST_P(CropMixEditor, ExcludingACropReturnsItByNameAndDropsItsShare) {
    selectMix(1);
    editMix([](TdgCropMix& editor) {
        // Exclude works on the current record of the mix, so the cursor is put on Maize first.
        editor.cdCropMix().first(); // Maize, 60
        editor.btnExclude()->click();
        EXPECT_EQ(columnOf(editor.cdCropList(), "CropName"),
                  (QVariantList{"Barley", "Cotton", "Maize", "Sorghum"}));
        // Maize takes its 60 along, and the remaining 40 is not scaled up to 100.
        EXPECT_EQ(columnOf(editor.cdCropMix(), "CropName"), QVariantList{"Wheat"});
        EXPECT_EQ(editor.edTotal()->text(), "40.00");
        return false; // Cancel
    });
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(details(1), (QStringList{"2:60", "1:40"}));
}

// A run on a computer whose clock is ahead stamped scenario 2 after this
// computer's time: the saved mix still leaves it out of date, a millisecond
// after its LastCalculated.
TEST_P(CropMixEditor, AScenarioCalculatedAheadOfThisClockStillBecomesOutOfDate) {
    // With LastCalculated a day after markTime(), a plain stamp of the clock's time would be older
    // than the last run and scenario 2 would still pass as current.
    connection().execute("UPDATE Scenarios SET LastCalculated = :Ahead WHERE ScenarioID = 2",
                         {{"Ahead", markTime().addDays(1)}});
    ASSERT_TRUE(outOfDateScenarios().isEmpty());
    selectMix(1);
    editMix([](TdgCropMix& editor) {
        DbGrid& mix = *editor.dbgCropMix();
        typeIntoCell(mix, 0, percentageColumn, "70");
        typeIntoCell(mix, 1, percentageColumn, "30");
        return pressOk(editor);
    });
    EXPECT_EQ(outOfDateScenarios(), (QVariantList{2, 3}));
    // Scenario 2 is missing here because its stamp is not the clock's time but one millisecond
    // after its LastCalculated, as the next check shows.
    EXPECT_EQ(markedScenarios(), QVariantList{3});
    EXPECT_EQ(rows("SELECT LastChanged FROM Scenarios WHERE ScenarioID = 2"),
              (QList<QVariantList>{{markTime().addDays(1).addMSecs(1)}}));
}

// The emptied mix loses its definition only: its stored crops stay, and no scenario is marked as
// changed.
TEST_P(CropMixEditor, AnEmptiedMixIsNotDefinedButKeepsItsCropsAndItsScenarios) {
    selectMix(1);
    editMix([this](TdgCropMix& editor) {
        editor.btnExclude()->click();
        editor.btnExclude()->click();
        // With the mix already empty, this click must change nothing and show no message.
        editor.btnExclude()->click(); // nothing left to exclude
        EXPECT_EQ(editor.edTotal()->text(), "");
        EXPECT_EQ(editor.cdCropList().recordCount(), 5);
        const bool closed = pressOk(editor);
        // Checked inside the callback, right after OK: the user is told that no crops are selected
        // and is not asked about a total.
        EXPECT_EQ(messages.texts(), QStringList{"No crops selected."});
        return closed;
    });
    EXPECT_EQ(flags(1), (QVariantList{false, "No crops selected"}));
    EXPECT_EQ(details(1), (QStringList{"2:60", "1:40"}));
    EXPECT_TRUE(markedScenarios().isEmpty());
    // Cereals has just dropped out and Orchard was never OK, which leaves Cash.
    EXPECT_EQ(mixChoices(), (QVariantList{"Cash"}));
}

// The question depends on the total and the save on a change. The mix opens at 50, so OK asks
// although nothing was edited, and then flags, crops and scenarios stay as they were.
TEST_P(CropMixEditor, OkWithoutAChangeSavesNothingEvenWhenTheTotalIsOff) {
    selectMix(3); // Barley at 50
    editMix([](TdgCropMix& editor) { return pressOk(editor); });
    EXPECT_EQ(messages.texts(), QStringList{totalOff});
    EXPECT_EQ(flags(3), (QVariantList{false, "Total crop % <> 100"}));
    EXPECT_EQ(details(3), QStringList{"3:50"});
    EXPECT_TRUE(markedScenarios().isEmpty());
}

// The deviation is counted in whole tenths of a percent with the rest cut off, and the question
// comes from 6 on. A total of 99.45 is off by 5.5 tenths and counts as 5, so it passes; 99.35 is
// off by 6.5, counts as 6 and is asked about.
TEST_P(CropMixEditor, TotalsWithinLessThanSixTenthsOfOneHundredPassWithoutAQuestion) {
    struct Case {
        QStringList percentages;
        bool asked;
        int deviation;
    };
    const QList<Case> cases = {
        {{"99.45"}, false, 5}, {{"50", "50.55"}, false, 5}, {{"50", "30", "19.45"}, false, 5},
        {{"99.4"}, false, 5}, // 5.99…: truncated
        {{"99.3"}, true, 7},   {{"50", "50.7"}, true, 7},   {{"99.35"}, true, 6},
        {{"100"}, false, 0},
    };
    selectMix(2); // Cotton
    for (const Case& c : cases) {
        messages.clear();
        // A value that no case expects, so a callback that never ran would fail the check below.
        int deviation = -1;
        editMix([&](TdgCropMix& editor) {
            editor.dbgCropList()->selectRow(0);
            // The mix opens with Cotton alone, so the cases with one percentage include nothing;
            // the others take the first listed crop until there is a row for each percentage.
            while (editor.cdCropMix().recordCount() < c.percentages.size()) {
                editor.dbgCropList()->selectRow(0);
                editor.btnInclude()->click();
            }
            for (int row = 0; row < c.percentages.size(); ++row)
                typeIntoCell(*editor.dbgCropMix(), row, percentageColumn, c.percentages[row]);
            // Needed by the cases that ask, where Cancel keeps the editor open; the others close
            // without a question.
            messages.queueAnswer(Answer::Cancel);
            const bool closed = pressOk(editor);
            deviation = editor.MixDeviation();
            EXPECT_EQ(closed, !c.asked);
            return false; // nothing stored: every case starts from Cotton at 100
        });
        EXPECT_EQ(messages.texts(), c.asked ? QStringList{totalOff} : QStringList())
            << c.percentages.join("+").toStdString();
        EXPECT_EQ(deviation, c.deviation) << c.percentages.join("+").toStdString();
    }
}

// Covers text, an empty cell, the words for special floating-point values and 1e999, which is too
// large for a double. In each case one error is shown and both the stored value and the total
// stay.
TEST_P(CropMixEditor, APercentageThatIsNoNumberIsRefusedInTheGrid) {
    selectMix(1);
    editMix([this](TdgCropMix& editor) {
        DbGrid& mix = *editor.dbgCropMix();
        for (const QString& text : QStringList{"abc", "", "nan", "inf", "1e999"}) {
            // Cleared for each text so that the count of one below belongs to this text alone.
            messages.clear();
            typeIntoCell(mix, 0, percentageColumn, text);
            EXPECT_EQ(messages.shown().size(), 1) << text.toStdString();
            // The emptiness test comes first because first() must not be called on an empty list,
            // and the size check above does not stop the test.
            EXPECT_TRUE(!messages.shown().isEmpty() &&
                        messages.shown().first().request.kind == MessageKind::Error);
            EXPECT_EQ(columnOf(editor.cdCropMix(), "CropPercentage"), (QVariantList{60.0, 40.0}))
                << text.toStdString();
            EXPECT_EQ(editor.edTotal()->text(), "100.00");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // gives up the text
        }
        // OK with a refused text still in its cell stays open for the user.
        messages.clear();
        // The cell is left open, so it is the press of OK that has to check the text.
        typeIntoCell(mix, 1, percentageColumn, "forty", false);
        EXPECT_FALSE(pressOk(editor));
        EXPECT_EQ(messages.shown().size(), 1);
        // Corrected in its open cell, a good number is stored before the
        // total is judged.
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // Written as an if because the callback returns a bool: a googletest ASSERT returns
        // without a value and would not compile here.
        if (!cell) {
            ADD_FAILURE() << "the refused cell's editor closed";
            return false;
        }
        // The refused text is still there to be corrected, and the old 40 has not been put back.
        EXPECT_EQ(cell->text(), "forty");
        cell->selectAll();
        QTest::keyClicks(cell, "45");
        messages.clear();
        const bool closed = pressOk(editor);
        // 60 + 45 is 105, so the question comes up. No answer is queued for it, and the rows
        // checked below show that the mix is saved all the same.
        EXPECT_EQ(messages.texts(), QStringList{totalOff});
        return closed;
    });
    EXPECT_EQ(details(1), (QStringList{"2:60", "1:45"}));
    EXPECT_EQ(flags(1), (QVariantList{false, "Total crop % <> 100"}));
    // Saved though not defined: its scenarios are recalculated without it.
    EXPECT_EQ(markedScenarios(), (QVariantList{2, 3}));
}

// Goes through each wrong text twice, once for each way of leaving the cell. Either way there must
// be one message, the text must still stand in its open cell with the focus, and the data must
// still hold 60 and 40.
TEST_P(CropMixEditor, APercentageOutsideZeroToHundredIsRefusedOnceAtItsCellAndStaysForCorrection) {
    selectMix(1);
    editMix([this](TdgCropMix& editor) {
        boxesTakeTheFocus(messages, editor);
        DbGrid& mix = *editor.dbgCropMix();
        // Counts over both rounds, since the messages are not cleared between texts; a second
        // message for the same text would break the count at once.
        int shown = 0;
        // The cell is left with Return, or by clicking into the crop list.
        const auto refuse = [&](bool pressReturn) {
            for (const QString& text : QStringList{"-10", "100.5", "abc", "20,5", "", "1e999"}) {
                SCOPED_TRACE((text + (pressReturn ? " Return" : " click")).toStdString());
                typeIntoCell(mix, 0, percentageColumn, text, pressReturn);
                if (!pressReturn) {
                    QTest::mouseClick(editor.dbgCropList()->viewport(), Qt::LeftButton);
                    QApplication::processEvents();
                }
                QApplication::processEvents(); // the window active again
                // Fatal, because the next lines read the last message. It leaves only the lambda,
                // not the test.
                ASSERT_EQ(messages.shown().size(), ++shown);
                EXPECT_EQ(messages.shown().last().request.kind, MessageKind::Error);
                EXPECT_EQ(messages.shown().last().request.text,
                          "'" + text +
                              "' is not a valid percentage: a crop's percentage is a number "
                              "from 0 to 100.");
                auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->text(), text);
                EXPECT_TRUE(mix.lastValueRefused());
                EXPECT_EQ(columnOf(editor.cdCropMix(), "CropPercentage"),
                          (QVariantList{60.0, 40.0}));
                // Drops the refused text so that the next one starts from a closed cell.
                QTest::keyClick(cell, Qt::Key_Escape);
                QApplication::processEvents();
            }
        };
        refuse(true);
        refuse(false);
        // Both ends are percentages.
        typeIntoCell(mix, 0, percentageColumn, "0");
        typeIntoCell(mix, 1, percentageColumn, "100");
        EXPECT_EQ(columnOf(editor.cdCropMix(), "CropPercentage"), (QVariantList{0.0, 100.0}));
        // One click on Cancel closes over a refused text, with no error report.
        typeIntoCell(mix, 0, percentageColumn, "-5", false);
        messages.clear();
        // A real mouse press takes the focus away from the open cell, as a user's click does and
        // click() would not. Leaving the cell must not bring up the message for -5 on the way to
        // Cancel.
        QTest::mouseClick(editor.btnCancel(), Qt::LeftButton);
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join("|").toStdString();
        EXPECT_TRUE(editor.isHidden());
        return false;
    });
    // The 0 and 100 accepted above were given up with Cancel, so the stored mix is as before.
    EXPECT_EQ(details(1), (QStringList{"2:60", "1:40"}));
}

TEST_P(CropMixEditor, AStoredPercentageOutsideTheRangeOpensMarkedAndCanBeCorrected) {
    // Written by SQL, past the check in the grid. The two values add up to 110 - 10 = 100, so the
    // total alone would not show that anything is wrong.
    connection().execute("UPDATE AltCropMixDetails SET CropPercentage = -10 WHERE MixID = 1 AND "
                         "CropID = 1");
    connection().execute("UPDATE AltCropMixDetails SET CropPercentage = 110 WHERE MixID = 1 AND "
                         "CropID = 2");
    // The page's table was loaded before these updates and has to read them before the editor
    // opens.
    irrigation->tblMixDetails().refresh();
    selectMix(1);
    editMix([this](TdgCropMix& editor) {
        DbGrid& mix = *editor.dbgCropMix();
        const QAbstractItemModel& model = *mix.model();
        EXPECT_EQ(columnOf(editor.cdCropMix(), "CropPercentage"), (QVariantList{110.0, -10.0}));
        EXPECT_EQ(editor.edTotal()->text(), "100.00");
        // Each cell outside the range is drawn in dark red. Once corrected, a cell gives no colour
        // of its own at all, which the second loop checks.
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(
                model.index(row, percentageColumn).data(Qt::ForegroundRole).value<QBrush>().color(),
                QColor(0x80, 0x00, 0x00));
        typeIntoCell(mix, 0, percentageColumn, "70");
        typeIntoCell(mix, 1, percentageColumn, "30");
        EXPECT_TRUE(messages.shown().isEmpty());
        for (int row = 0; row < 2; ++row)
            EXPECT_FALSE(model.index(row, percentageColumn).data(Qt::ForegroundRole).isValid());
        return pressOk(editor);
    });
    EXPECT_EQ(details(1), (QStringList{"2:70", "1:30"}));
    EXPECT_EQ(flags(1), (QVariantList{true, "OK"}));
}

// The save would mark scenarios 2 and 3, and the trigger refuses 3. Details, flags and the mark on
// scenario 2 all have to be undone together.
TEST_P(CropMixEditor, AFailedSaveStoresNothingAndReportsTheEnginesText) {
    refuseScenarioUpdates(3);
    selectMix(1);
    editMix([](TdgCropMix& editor) {
        editor.dbgCropList()->selectRow(0); // Barley
        editor.btnInclude()->click();
        // 40 + 40 + 20 is 100, so no question about the total comes up and the one message
        // expected below is the database's error.
        typeIntoCell(*editor.dbgCropMix(), 0, percentageColumn, "40");
        typeIntoCell(*editor.dbgCropMix(), 1, percentageColumn, "40");
        typeIntoCell(*editor.dbgCropMix(), 2, percentageColumn, "20");
        return pressOk(editor);
    });
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().request.kind, MessageKind::Error);
    EXPECT_TRUE(messages.texts().first().contains("scenario 3 refused"))
        << messages.texts().first().toStdString();
    // A transaction left open would catch every later statement on this connection.
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_EQ(details(1), (QStringList{"2:60", "1:40"}));
    EXPECT_EQ(flags(1), (QVariantList{true, "OK"}));
    EXPECT_TRUE(markedScenarios().isEmpty());
    // The page shows the stored rows again, still on the mix.
    EXPECT_EQ(irrigation->tblMixes().value("MixID").toInt(), 1);
    EXPECT_EQ(columnOf(irrigation->tblMixDetails(), "CropPercentage"), (QVariantList{60.0, 40.0}));
    EXPECT_EQ(irrigation->tblMixes().value("Comment").toString(), "OK");
}

// The crop rows are still there after the mix itself is deleted, so they can show that the save
// wrote nothing.
TEST_P(CropMixEditor, AMixGoneMeanwhileIsNotWrittenAndTheUserIsTold) {
    selectMix(1);
    editMix([this](TdgCropMix& editor) {
        editor.dbgCropList()->selectRow(0);
        editor.btnInclude()->click();
        // Another window deletes the mix while the editor is open.
        connection().execute("DELETE FROM AltCropMixes WHERE MixID = 1");
        // Without this the module's table would go on showing the deleted mix from its earlier
        // load.
        irrigation->tblMixes().refresh();
        return pressOk(editor);
    });
    EXPECT_EQ(messages.texts(), QStringList{"Unable to update mix list"});
    EXPECT_EQ(details(1), (QStringList{"2:60", "1:40"}));
    EXPECT_TRUE(markedScenarios().isEmpty());
}

// A TEST_P does not run until its fixture is instantiated; this runs each test above once for each
// backend.
FL_INSTANTIATE_ON_BOTH_BACKENDS(CropMixEditor);

// ---- two planners on one mix: the other one is another process
// (cropmix_other_planner, which shares the mix out evenly and saves), logged
// in as Ann by the login records.

class TwoPlannersOnAMix : public CropMixEditor {
protected:
    // The page and the basin come first, then the user and her login. The login row has a start
    // time and is given no end, and it is the source of the name that the question shows.
    void SetUp() override {
        CropMixEditor::SetUp();
        db().run("INSERT INTO Users (UserRoleID, UserRoleCode, Firstname, Lastname, Initials, "
                 "Username, Active) VALUES (2, 'USER', 'Ann', 'Smith', 'AS', 'ann', True);"
                 "INSERT INTO Logins (UserID, TimeStart, Version) SELECT UserID, "
                 "'2020-01-01 00:00:00', '1.1.1.0' FROM Users WHERE Username = 'ann'");
        selectMix(1); // Cereals: Maize 60, Wheat 40
    }

    // Runs the other save to its end while the user's editor stays open. The last check makes sure
    // that the two crops really are stored at 100 / 2 = 50 each before the test goes on.
    void otherPlannerSaves() {
        QProcess other;
        other.start(QStringLiteral(FL_OTHER_PLANNER), {db().connectionString(), "1"});
        ASSERT_TRUE(other.waitForFinished(60000));
        ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
        ASSERT_EQ(details(1), (QStringList{"2:50", "1:50"}));
    }

    /// The user's own mix: Maize 70, Wheat 30.
    static void typeOwnMix(TdgCropMix& editor) {
        // 70 + 30 is 100, so any question that comes up is about the other planner's save and not
        // about the total.
        typeIntoCell(*editor.dbgCropMix(), 0, percentageColumn, "70");
        typeIntoCell(*editor.dbgCropMix(), 1, percentageColumn, "30");
    }

    // Gives the first message about a foreign save, or an empty text when there was none, so the
    // tests can tell whether the user was asked.
    QString question() const {
        for (const ScriptedMessages::Shown& shown : messages.shown())
            if (shown.request.text.contains("stored by someone else"))
                return shown.request.text;
        return {};
    }
};

// Answering No throws nothing away: the editor stays open with the stored 50 and 50, and the
// user's 70 and 30 are written out beside them.
TEST_P(TwoPlannersOnAMix, ChoosingToSeeTheStoredCropsShowsTheUsersBeside) {
    editMix([this](TdgCropMix& editor) {
        typeOwnMix(editor);
        otherPlannerSaves();
        messages.queueAnswer(Answer::No);
        EXPECT_FALSE(pressOk(editor));
        EXPECT_TRUE(editor.lbYourMix()->isVisible());
        EXPECT_TRUE(editor.lbYourMix()->text().contains("Maize 70.00, Wheat 30.00"))
            << editor.lbYourMix()->text().toStdString();
        // This is now 50 + 50; the user's own mix gave the same total, so the check on changes
        // below is the one that tells them apart.
        EXPECT_EQ(editor.edTotal()->text(), "100.00");
        // The rows just loaded count as unchanged, which is why the second OK has nothing to save.
        EXPECT_EQ(editor.cdCropMix().changeCount(), 0);
        // OK now stores nothing new: the mix is as stored.
        return pressOk(editor);
    });
    const QString asked = question();
    EXPECT_TRUE(asked.contains("\"Cereals\"")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("while Ann Smith (ann) was logged in")) << asked.toStdString();
    EXPECT_EQ(details(1), (QStringList{"2:50", "1:50"}));
}

// The other planner's 50 and 50 are replaced only after the user was asked and answered Yes.
TEST_P(TwoPlannersOnAMix, ChoosingToSaveOverStoresTheUsersMix) {
    editMix([this](TdgCropMix& editor) {
        typeOwnMix(editor);
        otherPlannerSaves();
        messages.queueAnswer(Answer::Yes);
        return pressOk(editor);
    });
    EXPECT_FALSE(question().isEmpty());
    EXPECT_EQ(details(1), (QStringList{"2:70", "1:30"}));
}

// SaveMix() compares with the stored crops again within its transaction, because another save can
// arrive after the check made by OK. Here it throws instead of asking, and leaves the other
// planner's rows in place.
TEST_P(TwoPlannersOnAMix, TheSavesTransactionFindsAChangeThatCameAfterOk) {
    QString refused;
    editMix([&](TdgCropMix& editor) {
        typeOwnMix(editor);
        otherPlannerSaves();
        try {
            editor.SaveMix(); // as if the other save came between OK and this
        } catch (const Error& e) {
            // Kept for the checks after the editor has closed; an empty text there means that
            // nothing was refused.
            refused = e.message();
        }
        return false;
    });
    EXPECT_TRUE(refused.contains("while you saved them")) << refused.toStdString();
    EXPECT_EQ(details(1), (QStringList{"2:50", "1:50"}));
    // The refusal has to end the transaction that it was found in.
    EXPECT_FALSE(connection().inTransaction());
}

// The instantiation of the base fixture does not carry over to a derived one, so this fixture
// needs its own.
FL_INSTANTIATE_ON_BOTH_BACKENDS(TwoPlannersOnAMix);

} // namespace

// The irrigation data frame on the small hand-made basin, on both backends.
#include "mainwindow/tfrazonedata.h"

#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/tdmirrigation.h"
#include "mainwindow/regionchooser.h"
#include "support/testdatabase.h"
#include "widgets/db/dbgrid.h"
#include "widgets/db/dbnavigator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace {

using fl::TfraZoneData;

// Reads through the model's default data role, so the texts are the cells as displayed ("0.90",
// not 0.9), in the model's current row order. Calling it again after a reload therefore shows the
// new rows.
QStringList columnTexts(const fl::DbGrid& grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        texts.append(grid.model()->index(row, column).data().toString());
    return texts;
}

// Taken from the model rather than the header view, so the order is the model's column order and a
// resized section has no influence.
QStringList titles(const fl::DbGrid& grid) {
    QStringList texts;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        texts.append(grid.model()->headerData(c, Qt::Horizontal).toString());
    return texts;
}

// A designed width is the least a column gets, and no title is cut.
testing::AssertionResult widthsAtLeast(const fl::DbGrid& grid, const QList<int>& designed) {
    // Two floors apply to a column and the larger one counts: with a designed width of 60 and a
    // title that needs 75, a section of 70 fails although it is wider than designed. Only the
    // columns named in `designed` are judged, so a list shorter than the grid leaves the rest
    // unchecked.
    const QHeaderView* header = grid.horizontalHeader();
    for (int c = 0; c < designed.size(); ++c)
        if (header->sectionSize(c) < std::max(designed[c], header->sectionSizeHint(c)))
            return testing::AssertionFailure()
                   << "column " << c << ": " << header->sectionSize(c) << " < " << designed[c]
                   << " or its title's " << header->sectionSizeHint(c);
    return testing::AssertionSuccess();
}

QStringList listed(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

// Each test gets a freshly scripted basin and a frame already shown and initialised. The frame
// works on `irrigation`, `messages` and `report`, so the tests change data through db() and read
// the outcome from the grids or from `messages`.
class ZoneDataFrame : public fl::test::BackendTest {
protected:
    void SetUp() override {
        fl::test::BackendTest::SetUp();
        db().runFile("engine/basin.sql");
        irrigation = std::make_unique<fl::TdmIrrigation>(connection(), messages);
        // A fatal failure here leaves SetUp with `report` and `frame` still null. GoogleTest then
        // skips the test body but still runs TearDown, where resetting a null pointer does
        // nothing.
        ASSERT_TRUE(irrigation->startCompleted()) << messages.texts().join('\n').toStdString();
        report = std::make_unique<fl::ErrorReport>(messages, logFolder.filePath("errors.log"));
        frame = std::make_unique<TfraZoneData>(*irrigation, messages, *report);
        frame->resize(1000, 600);
        frame->show();
        // Qt gives keyboard focus to widgets of the active window, and several tests call
        // setFocus() before sending keys.
        QApplication::setActiveWindow(frame.get());
        frame->InitFrame();
        // Handles the pending layout and paint events, so that the column widths the tests read
        // have settled.
        QApplication::processEvents();
    }

    // Reverse order of SetUp: the frame was handed references to the report and the irrigation
    // module, so it goes first, and the base class ends last because the module was made on its
    // connection.
    void TearDown() override {
        frame.reset();
        report.reset();
        irrigation.reset();
        fl::test::BackendTest::TearDown();
    }

    fl::DbGrid& factors() { return *frame->grid(TfraZoneData::CropFactors); }
    fl::RegionChooser& cbxAZ() { return *frame->cbxAZ(); }

    /// Opens the list of cbxAZ, moves down `down` rows in it and closes it
    /// with Return (or with Escape when `down` is negative), as a user does.
    void chooseFromList(int down) {
        // With `down` at -1 the loop runs zero times and Escape closes the list with the choice
        // unchanged; with 1 the row below the current one is taken. The keys go to the list's
        // view, because that is what the user works in while the list is open.
        cbxAZ().showPopup();
        QAbstractItemView* list = cbxAZ().view();
        for (int i = 0; i < down; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, down < 0 ? Qt::Key_Escape : Qt::Key_Return);
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order of declaration, so the folder and the messages
    // outlive the three objects made with them.
    QTemporaryDir logFolder;
    fl::ScriptedMessages messages;
    std::unique_ptr<fl::TdmIrrigation> irrigation;
    std::unique_ptr<fl::ErrorReport> report;
    std::unique_ptr<TfraZoneData> frame;
};

TEST_P(ZoneDataFrame, StartsOnTheZonesTabWithTheFirstRegionsFactorsLoaded) {
    QTabWidget& tabs = *frame->pcZoneData();
    EXPECT_EQ(frame->groupBox()->title(), "  Zone Data  ");
    // Fatal on purpose: with fewer tabs the loop below would call objectName() on a null widget.
    ASSERT_EQ(tabs.count(), 5);
    const QStringList captions{"Irrigation Zones", "Monthly A-Pan Evaporation (mm)",
                               "Monthly Rainfall (mm)", "Crop factors", "Crop Mixes"};
    const QStringList names{"tsZones", "tsEvap", "tsRain", "tsCropF", "tsCropM"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs.tabText(i), captions[i]);
        EXPECT_EQ(tabs.widget(i)->objectName(), names[i]);
    }
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(frame->findChild<QTabWidget*>("pcZoneData"), &tabs);

    EXPECT_EQ(cbxAZ().keyValue().toInt(), 1);
    EXPECT_EQ(columnTexts(factors(), 0), QStringList({"Lucerne", "Maize"}));
    EXPECT_EQ(titles(factors()).first(), "Crop");
    EXPECT_EQ(columnTexts(factors(), 1), QStringList({"0.90", "0.80"})); // "#0.00"

    const fl::DbGrid& zones = *frame->grid(TfraZoneData::Zones);
    EXPECT_EQ(titles(zones), QStringList({"Zone", "Country", "Description", "Irrigation [ha]",
                                          "Agro-Econ Region"}));
    // The fourth column has no width of its own in the design and is held to the grid's default.
    EXPECT_TRUE(widthsAtLeast(zones, {60, 80, 200, fl::DbGrid::defaultColumnWidth, 100}));
    const fl::DbGrid& rain = *frame->grid(TfraZoneData::Rainfall);
    // The list below has a floor for each of the sixteen columns: three leading ones, twelve of 30
    // and a last one of 51. An extra column would go unjudged there, hence the count.
    EXPECT_EQ(rain.model()->columnCount(), 16);
    EXPECT_TRUE(
        widthsAtLeast(rain, {59, 50, 200, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 51}));
    // The casts rely on the Tab values running from 0 without a gap up to TabCount; the tests also
    // use them as tab indexes of pcZoneData.
    for (int tab = 0; tab < TfraZoneData::TabCount; ++tab) {
        const fl::DbGrid& grid = *frame->grid(static_cast<TfraZoneData::Tab>(tab));
        EXPECT_TRUE(grid.isReadOnly()) << tab;
        EXPECT_FALSE(grid.verticalHeader()->isHidden()) << tab;
        EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive) << tab;
        // One button for each move the navigator test makes: First, Prior, Next and Last.
        EXPECT_EQ(frame->navigator(static_cast<TfraZoneData::Tab>(tab))->buttons().size(), 4);
    }
}

TEST_P(ZoneDataFrame, ClosingTheRegionListReloadsTheFactorsWhetherOrNotTheRegionChanged) {
    chooseFromList(1);
    EXPECT_EQ(cbxAZ().keyValue().toInt(), 2);
    EXPECT_EQ(columnTexts(factors(), 0), QStringList({"Maize"}));

    // A factor stored meanwhile shows only when the same region is loaded again.
    db().run("INSERT INTO CropFactors (AgroEconID, CropID, Jan, Feb, Mar, Apr, May, Jun, Jul, "
             "Aug, Sep, Oct, Nov, Dec, LFPerc, PIA) VALUES "
             "(2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 10)");
    // The grid keeps the rows it loaded, so the insert alone changes nothing on screen. This check
    // makes sure that the reload below is what brings in the new row.
    EXPECT_EQ(columnTexts(factors(), 0), QStringList({"Maize"}));
    // Escape leaves region 2 chosen, so the reload must come from the list closing and not from a
    // change of key.
    chooseFromList(-1);
    EXPECT_EQ(cbxAZ().keyValue().toInt(), 2);
    // The crop stored last comes first, so the rows do not follow the order in which they were
    // inserted.
    EXPECT_EQ(columnTexts(factors(), 0), QStringList({"Lucerne", "Maize"}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_P(ZoneDataFrame, AKeyboardChoiceOnTheClosedListLoadsThatRegion) {
    // A widget on a hidden tab cannot take the focus, so the tab is brought up before setFocus().
    frame->pcZoneData()->setCurrentIndex(TfraZoneData::CropFactors);
    cbxAZ().setFocus();
    QTest::keyClick(&cbxAZ(), Qt::Key_Down);
    EXPECT_EQ(cbxAZ().keyValue().toInt(), 2);
    EXPECT_EQ(columnTexts(factors(), 0), QStringList({"Maize"}));
    QTest::keyClick(&cbxAZ(), Qt::Key_Down);
    EXPECT_EQ(cbxAZ().keyValue().toInt(), 3);
    // Region 3 has no factors: the grid must become empty instead of keeping region 2's Maize.
    EXPECT_EQ(factors().model()->rowCount(), 0);
}

TEST_P(ZoneDataFrame, TheCrossTabHasEveryRegionAsAColumnButTheChooserOnlyThoseBelow999) {
    // Capitals sort before small letters, so "bushveld" follows "Lowveld". Both backends must give
    // this order, whatever their own collation.
    EXPECT_EQ(listed(cbxAZ()), QStringList({"Highveld", "Lowveld", "bushveld"}));

    const fl::DbGrid& mixes = *frame->grid(TfraZoneData::CropMixes);
    EXPECT_EQ(titles(mixes),
              QStringList({"CropName", "Highveld", "Lowveld", "Unallocated", "bushveld"}));
    EXPECT_TRUE(widthsAtLeast(mixes, {200, 60, 60, 60, 60}));
    EXPECT_EQ(columnTexts(mixes, 0), QStringList({"Citrus", "Lucerne", "Maize", "Wheat"}));
    // Maize: 20 + 2.5 in Highveld; Lucerne has no share in bushveld.
    EXPECT_EQ(columnTexts(mixes, 1), QStringList({"5.0", "30.0", "22.5", "10.0"}));
    // Column 0 holds the crop names, so column 3 is "Unallocated". A crop without a share there
    // shows an empty cell, not "0.0".
    EXPECT_EQ(columnTexts(mixes, 3), QStringList({"", "", "50.0", ""}));
    EXPECT_EQ(columnTexts(mixes, 4), QStringList({"", "", "", "15.0"}));
}

TEST_P(ZoneDataFrame, EachNavigatorMovesTheRowsOfTheGridAboveIt) {
    for (int tab = 0; tab < TfraZoneData::TabCount; ++tab) {
        SCOPED_TRACE(tab);
        const auto which = static_cast<TfraZoneData::Tab>(tab);
        frame->pcZoneData()->setCurrentIndex(tab);
        QApplication::processEvents();
        fl::DbGrid& grid = *frame->grid(which);
        fl::DbNavigator& navigator = *frame->navigator(which);
        const int rows = grid.model()->rowCount();
        // Prior from the last row and Next from the first each need a second row to move to. With
        // exactly two, Prior already lands on row 0 and First has nothing left to move.
        ASSERT_GE(rows, 2);
        // Sharing one data set is what ties the two together: the button moves the data set's
        // current row and the grid's current index follows.
        EXPECT_EQ(navigator.dataSet(), grid.dataSet());
        QTest::mouseClick(navigator.button(fl::DbNavigator::Button::Last), Qt::LeftButton);
        EXPECT_EQ(grid.dataSet()->currentRow(), rows - 1);
        EXPECT_EQ(grid.currentIndex().row(), rows - 1);
        QTest::mouseClick(navigator.button(fl::DbNavigator::Button::Prior), Qt::LeftButton);
        EXPECT_EQ(grid.currentIndex().row(), rows - 2);
        QTest::mouseClick(navigator.button(fl::DbNavigator::Button::First), Qt::LeftButton);
        EXPECT_EQ(grid.currentIndex().row(), 0);
        QTest::mouseClick(navigator.button(fl::DbNavigator::Button::Next), Qt::LeftButton);
        EXPECT_EQ(grid.currentIndex().row(), 1);
    }
}

TEST_P(ZoneDataFrame, CtrlACtrlCCopiesAGridWithTitlesAsPlainNumbersAndAsShown) {
    fl::DbGrid& zones = *frame->grid(TfraZoneData::Zones);
    zones.setFocus();
    QTest::keyClick(&zones, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&zones, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Skipping empty parts drops the piece that a closing line break would leave, so the lines are
    // the titles plus one per row.
    const QStringList lines = data->text().split('\n', Qt::SkipEmptyParts);
    // Fatal because lines[0] and lines[1] are read next.
    ASSERT_EQ(lines.size(), zones.model()->rowCount() + 1);
    EXPECT_EQ(lines[0], "Zone\tCountry\tDescription\tIrrigation [ha]\tAgro-Econ Region");
    // The stored area, not the grouped "1 000" the grid shows; the HTML as shown.
    EXPECT_EQ(lines[1], "Zone A\tZAF\tnorth bank\t1000\tHighveld");
    EXPECT_TRUE(data->html().contains(
        "<tr><td>Zone A</td><td>ZAF</td><td>north bank</td><td>1 000</td><td>Highveld</td></tr>"))
        << data->html().toStdString();
}

// TEST_P bodies run only through an instantiation; this one runs each of them once per backend.
FL_INSTANTIATE_ON_BOTH_BACKENDS(ZoneDataFrame);

} // namespace

// The widgets over data sets of a real database, on both backends: what the
// selection dialogs, the crop-mix cross-tab and the mix list do with them.
#include "widgets/db/dbgrid.h"
#include "widgets/db/dblookupcombobox.h"
#include "widgets/db/dbnavigator.h"

#include "core/scriptedmessages.h"
#include "data/queryview.h"
#include "data/rowset.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "support/testdatabase.h"
#include "tables.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using fl::FieldType;
using fl::GridColumn;

// Gives each test a window with a grid and an OK button on top of a database connection, the
// backend being the test parameter. The data sets are made in the tests themselves, and column()
// reads the tables separately to show what has really been stored.
class DatabaseGrids : public fl::test::BackendTest {
protected:
    void SetUp() override {
        fl::test::BackendTest::SetUp();
        auto* layout = new QVBoxLayout(&window);
        grid = new fl::DbGrid(&window);
        ok = new QPushButton("OK", &window);
        layout->addWidget(grid);
        layout->addWidget(ok);
        grid->setMessages(&messages);
        window.resize(500, 400);
        fl::test::showActive(window);
    }

    // Runs its own statement, so it sees stored rows and not an edit still pending in the data set
    // under test. Only the first field of each row is returned, in the order the SQL gives.
    QVariantList column(const QString& sql) {
        fl::RowSet rows = fl::Statement(connection(), sql).open();
        QVariantList values;
        for (rows.first(); !rows.eof(); rows.next())
            values.append(rows.field(0).variant());
        return values;
    }

    // Declared before the window, and so destroyed after it: the grid, a child of the window,
    // holds a pointer to these messages.
    fl::ScriptedMessages messages;
    fl::DataSource source;
    QWidget window;
    // Owned by the window as its parent, like the button, so neither is deleted here.
    fl::DbGrid* grid = nullptr;
    QPushButton* ok = nullptr;
};

TEST_P(DatabaseGrids, ATickIsWrittenWhenTheFocusLeavesTheGrid) {
    db().run("INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES "
             "(1, 2, 'Upper', True), (2, 2, 'Lower', False), (3, 1, 'Whole basin', True)");
    fl::QueryView areas(connection(), fl::sql::qryAreas_T);
    // The rows come from a query, so the table and key that an edit is written back to are named
    // explicitly.
    areas.setUpdateTable("Areas", "AreaID");
    // Type 2 selects Upper and Lower and leaves out "Whole basin", which is of type 1.
    areas.setParameter("AreaTypeID", 2);
    areas.open();
    source.setDataSet(&areas);
    GridColumn name{"AreaName", "Area", 324};
    name.readOnly = true;
    GridColumn show{"ShowResults", "Show results", 77};
    show.booleans = GridColumn::Booleans::TickBox;
    grid->setColumns({name, show});
    grid->setDataSource(&source);
    grid->setAllowInsert(false);
    grid->setAllowDelete(false);

    // Rows in name order: Lower, Upper.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    grid->setFocus();
    // Row 0 is Lower, AreaID 2, stored as False. Column 1 is the tick box column, so the click
    // makes that cell current for the key press.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    QTest::keyClick(grid, Qt::Key_Space);
    // The tick is only pending so far, and the table still holds the old value.
    EXPECT_EQ(column("SELECT ShowResults FROM Areas WHERE AreaID = 2"), QVariantList{false});

    ok->setFocus(); // the dialog's OK button takes the focus
    EXPECT_EQ(areas.state(), fl::DataSetState::Browse);
    EXPECT_EQ(column("SELECT ShowResults FROM Areas WHERE AreaID = 2"), QVariantList{true});
    // Upper keeps its own value: only the edited row is written.
    EXPECT_EQ(column("SELECT ShowResults FROM Areas WHERE AreaID = 1"), QVariantList{true});
}

TEST_P(DatabaseGrids, ACrossTabGetsItsColumnsFromItsResult) {
    // Three regions and two crops, with no wheat row for region 2, so that the cross-tab has one
    // empty cell.
    db().run("INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (1, 'Lowveld');"
             "INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (2, 'Highveld');"
             "INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (999, 'Outside');"
             "INSERT INTO CropTypes (CropID, CropName) VALUES (1, 'Maize');"
             "INSERT INTO CropTypes (CropID, CropName) VALUES (2, 'Wheat');"
             "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 1, 60.25);"
             "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (1, 2, 39.75);"
             "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (2, 1, 100);"
             "INSERT INTO CropMixes (AgroEconID, CropID, CropPercentage) VALUES (999, 2, 100);");
    fl::QueryView pivot(connection(), fl::sql::qryXCropM);
    pivot.open();
    source.setDataSet(&pivot);
    // No columns are designed for the grid, so they are taken from the fields the query returns.
    grid->setDataSource(&source);
    grid->setReadOnly(true);

    const QAbstractItemModel* model = grid->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles.append(model->headerData(c, Qt::Horizontal).toString());
    // The region names have become column titles in alphabetical order, not in the order of their
    // keys 1, 2, 999.
    EXPECT_EQ(titles, QStringList({"CropName", "Highveld", "Lowveld", "Outside"}));
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Maize");
    EXPECT_EQ(model->index(1, 1).data().toString(), ""); // no wheat in the Highveld
    EXPECT_EQ(model->index(1, 3).data().toString(), "100");

    // The page gives the region columns their pattern and width.
    for (int f = 1; f < pivot.fieldCount(); ++f)
        pivot.setDisplayFormat(pivot.fieldDef(f).name, "# ### ##0.0");
    grid->setColumnWidth(0, 200);
    // Row 0, column 2 is maize in the Lowveld: 60.25 with one decimal becomes 60.3, so a half is
    // rounded up. The new pattern shows without reopening the query.
    EXPECT_EQ(model->index(0, 2).data().toString(), "60.3");
    EXPECT_EQ(grid->columnWidth(0), 200);
}

TEST_P(DatabaseGrids, TheNavigatorDeletesTheStoredRowAfterTheQuestion) {
    db().run("INSERT INTO AltCropMixes (Description, MixOK, Comment) VALUES "
             "('Citrus', True, 'OK'), ('Vegetables', False, 'Total crop % <> 100')");
    fl::TableView mixes(connection(), "AltCropMixes");
    mixes.open();
    source.setDataSet(&mixes);
    grid->setDataSource(&source);
    fl::DbNavigator navigator;
    navigator.setDataSource(&source);
    navigator.setMessages(&messages);

    // Makes Vegetables the current row, the one that Delete acts on.
    mixes.last();
    // Used up by the first question. The second click finds no queued answer.
    messages.queueAnswer(fl::Answer::Cancel);
    navigator.click(fl::DbNavigator::Button::Delete);
    // Cancelling leaves both rows in the table.
    EXPECT_EQ(column("SELECT Description FROM AltCropMixes ORDER BY MixID").size(), 2);

    navigator.click(fl::DbNavigator::Button::Delete); // answered OK
    // Both clicks asked, so a cancelled deletion is not remembered as an answer.
    EXPECT_EQ(messages.texts(), QStringList({"Delete record?", "Delete record?"}));
    EXPECT_EQ(column("SELECT Description FROM AltCropMixes ORDER BY MixID"),
              QVariantList{"Citrus"});
    // The grid follows a deletion made through the navigator, because both are bound to the same
    // source.
    EXPECT_EQ(grid->model()->rowCount(), 1);

    // A new mix is named by typing in its row and stored when the row is left.
    navigator.click(fl::DbNavigator::Button::Insert);
    // The inserted row need not be the last one, so its index is taken from currentRow(). Column 1
    // is Description.
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(mixes.currentRow(), 1),
                                       QStringLiteral("Orchards")));
    navigator.click(fl::DbNavigator::Button::Post);
    EXPECT_EQ(column("SELECT Description FROM AltCropMixes ORDER BY Description"),
              QVariantList({"Citrus", "Orchards"}));
}

// A selector over a query keeps its choice when the query is reopened (the
// results page reopens the scenario list behind its scenario selector after
// the scenario selection dialog), and shows none when the reopened list no
// longer has that row.
TEST_P(DatabaseGrids, ALookupSelectorKeepsItsChoiceWhenItsQueryIsReopened) {
    db().run("INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES "
             "(1, 2, 'Upper', True), (2, 2, 'Lower', False), (3, 1, 'Whole basin', True)");
    fl::QueryView areas(connection(), fl::sql::qryAreas_T);
    areas.setParameter("AreaTypeID", 2);
    areas.open();
    source.setDataSet(&areas);
    fl::DbLookupComboBox selector(&window);
    selector.setListField("AreaName");
    selector.setKeyField("AreaID");
    selector.setListSource(&source);
    // The choice is set by key, and the text shown is looked up in the list: AreaID 2 is Lower.
    selector.setKeyValue(2);
    ASSERT_EQ(selector.currentText(), "Lower");

    // Closing takes the list rows away. The selector has to hold on to the key meanwhile to find
    // its row again.
    areas.close();
    areas.open();
    EXPECT_EQ(selector.currentText(), "Lower");
    EXPECT_EQ(selector.keyValue().toInt(), 2);

    areas.close();
    // Type 1 contains only AreaID 3, so the key 2 chosen before is not in the reopened list.
    areas.setParameter("AreaTypeID", 1);
    areas.open();
    // One entry for the one area: the lost choice is not kept as an extra line.
    EXPECT_EQ(selector.count(), 1);
    EXPECT_FALSE(selector.keyValue().isValid());
}

// Tests written with TEST_P run only for the parameters of an instantiation.
FL_INSTANTIATE_ON_BOTH_BACKENDS(DatabaseGrids);

} // namespace

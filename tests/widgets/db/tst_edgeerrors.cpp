// Errors at the grid's edge, on both backends: a row the database refuses
// (a trigger) and a cell text the field cannot take, edited through the
// grid. The error report shows, the row stays in edit on its cell, nothing
// is stored, and the grid goes on working.
#include "widgets/db/dbgrid.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "support/refusingtrigger.h"
#include "support/testdatabase.h"
#include "tables.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using fl::DataSetState;

const QString refusal = QStringLiteral("zone names may not be Refused");

class GridEdge : public fl::test::BackendTest {
protected:
    void SetUp() override {
        fl::test::BackendTest::SetUp();
        db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (10, 'South');"
                 "INSERT INTO Zones (ZoneID, ZoneName) VALUES (20, 'North');"
                 "INSERT INTO Zones (ZoneID, ZoneName) VALUES (30, 'East');");
        fl::test::installRefusingTrigger(connection(), "Zones", "ZoneName", "Refused", refusal);
        zones = std::make_unique<fl::TableView>(connection(), "Zones");
        zones->open();
        source.setDataSet(zones.get());

        auto* layout = new QVBoxLayout(&window);
        grid = new fl::DbGrid(&window);
        other = new QPushButton("OK", &window);
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->setMessages(&messages);
        grid->setErrorReport(&report);
        grid->setColumns({fl::GridColumn{"ZoneID"}, fl::GridColumn{"ZoneName"}});
        grid->setDataSource(&source);
        window.resize(400, 300);
        fl::test::showActive(window);
        grid->setFocus();
    }

    QModelIndex cell(int row, int column) const { return grid->model()->index(row, column); }
    void clickCell(int row, int column) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(cell(row, column)).center());
        QApplication::processEvents();
    }
    /// Types into the current cell's editor and finishes with Return.
    void typeIntoCurrentCell(const QString& text) {
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    QString storedName(int id) {
        fl::Statement query(connection(), "SELECT ZoneName FROM Zones WHERE ZoneID = :ID");
        query.bind("ID", id);
        return query.open().value(0, 0).toString();
    }
    QStringList errorsShown() const {
        QStringList texts;
        for (const auto& shown : messages.shown())
            if (shown.request.kind == fl::MessageKind::Error)
                texts << shown.request.text;
        return texts;
    }

    QTemporaryDir logFolder;
    fl::ScriptedMessages messages;
    fl::ErrorReport report{messages, logFolder.filePath("errors.log")};
    std::unique_ptr<fl::TableView> zones;
    fl::DataSource source;
    QWidget window;
    fl::DbGrid* grid = nullptr;
    QPushButton* other = nullptr;
};

TEST_P(GridEdge, ARowTheDatabaseRefusesStaysInEditOnItsCell) {
    clickCell(0, 1);
    typeIntoCurrentCell("Refused");
    ASSERT_EQ(zones->state(), DataSetState::Edit);

    clickCell(2, 1); // leaving the row stores it: the trigger refuses
    ASSERT_EQ(errorsShown().size(), 1);
    EXPECT_TRUE(errorsShown()[0].contains(refusal)) << errorsShown()[0].toStdString();
    EXPECT_EQ(zones->state(), DataSetState::Edit);
    EXPECT_EQ(zones->currentRow(), 0);
    EXPECT_EQ(zones->value("ZoneName").toString(), "Refused");
    EXPECT_EQ(grid->currentIndex().row(), 0) << "the previous cell stays current";
    EXPECT_EQ(storedName(10), "South") << "nothing half-stored";

    // The grid goes on working: the corrected row is stored on leaving it.
    typeIntoCurrentCell("Coast");
    clickCell(2, 1);
    EXPECT_EQ(errorsShown().size(), 1);
    EXPECT_EQ(zones->currentRow(), 2);
    EXPECT_EQ(zones->state(), DataSetState::Browse);
    EXPECT_EQ(storedName(10), "Coast");
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_P(GridEdge, TheFocusLeavingARefusedRowReportsAndKeepsTheEdit) {
    QSignalSpy exited(grid, &fl::DbGrid::exited);
    clickCell(1, 1);
    typeIntoCurrentCell("Refused");
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(errorsShown().size(), 1);
    EXPECT_EQ(exited.count(), 0) << "nothing was stored";
    EXPECT_EQ(zones->state(), DataSetState::Edit);
    EXPECT_EQ(storedName(20), "North");
}

TEST_P(GridEdge, ACellTextTheFieldCannotTakeIsReportedAndChangesNothing) {
    clickCell(1, 0);
    typeIntoCurrentCell("twenty");
    ASSERT_EQ(errorsShown().size(), 1);
    EXPECT_EQ(zones->value("ZoneID").toInt(), 20);
    clickCell(2, 0);
    EXPECT_EQ(zones->currentRow(), 2);
    fl::Statement ids(connection(), "SELECT ZoneID FROM Zones ORDER BY ZoneID");
    EXPECT_EQ(ids.open().recordCount(), 3);
}

TEST_P(GridEdge, AReactionToANotificationThatFailsIsReportedAndTheStoreStands) {
    // A control's reaction to the stored row fails: the store itself has
    // been made and is not undone by it.
    fl::DataLink link;
    link.setErrorReport(&report);
    link.setDataSource(&source);
    QObject::connect(&link, &fl::DataLink::rowsChanged, &link,
                     [] { throw fl::Error("the chart could not be drawn"); });
    zones->edit();
    zones->setValue("ZoneName", "Stored");
    EXPECT_NO_THROW(zones->post());
    EXPECT_EQ(errorsShown(), QStringList{"the chart could not be drawn"});
    EXPECT_EQ(storedName(10), "Stored");
    EXPECT_EQ(zones->state(), DataSetState::Browse);
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(GridEdge);

} // namespace

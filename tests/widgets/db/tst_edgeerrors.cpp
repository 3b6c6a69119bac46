// Errors at the edge of the grid, the bound editors and the navigator, on
// both backends: a row the database refuses (a trigger) and a text the field
// cannot take. The error report shows, the row stays in edit, nothing is
// stored, and the controls go on working.
#include "widgets/db/dbedit.h"
#include "widgets/db/dbgrid.h"
#include "widgets/db/dblookupcombobox.h"
#include "widgets/db/dbmemo.h"
#include "widgets/db/dbnavigator.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "core/scriptedmessages.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "support/refusingtrigger.h"
#include "support/testdatabase.h"
#include "support/widgets/widgetdriving.h"
#include "tables.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using fl::DataSetState;

const QString refusal = QStringLiteral("zone names may not be Refused");

/// The Zones table of both fixtures below: the database refuses a zone named
/// "Refused"; the controls live in window.
class ZonesEdge : public fl::test::BackendTest {
protected:
    /// Installs the refusal and opens the table behind source.
    void openZones() {
        fl::test::installRefusingTrigger(connection(), "Zones", "ZoneName", "Refused", refusal);
        zones = std::make_unique<fl::TableView>(connection(), "Zones");
        zones->open();
        source.setDataSet(zones.get());
    }
    /// What the database holds in column of the zone id.
    QString stored(const QString& column, int id) {
        fl::Statement query(connection(), "SELECT " + column + " FROM Zones WHERE ZoneID = :ID");
        query.bind("ID", id);
        return query.open().value(0, 0).toString();
    }
    QStringList errorsShown() const { return fl::test::errorTexts(messages); }

    QTemporaryDir logFolder;
    fl::ScriptedMessages messages;
    fl::ErrorReport report{messages, logFolder.filePath("errors.log")};
    std::unique_ptr<fl::TableView> zones;
    fl::DataSource source;
    QWidget window;
};

class GridEdge : public ZonesEdge {
protected:
    void SetUp() override {
        fl::test::BackendTest::SetUp();
        db().run("INSERT INTO Zones (ZoneID, ZoneName) VALUES (10, 'South');"
                 "INSERT INTO Zones (ZoneID, ZoneName) VALUES (20, 'North');"
                 "INSERT INTO Zones (ZoneID, ZoneName) VALUES (30, 'East');");
        openZones();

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
    QString storedName(int id) { return stored("ZoneName", id); }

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

// A details panel: editors on the current zone and a navigator that stores it.
class EditorEdge : public ZonesEdge {
protected:
    using Button = fl::DbNavigator::Button;

    void SetUp() override {
        fl::test::BackendTest::SetUp();
        db().run("INSERT INTO Zones (ZoneID, ZoneName, Description) VALUES (10, 'South', 'Dry');"
                 "INSERT INTO Zones (ZoneID, ZoneName, Description) VALUES (20, 'North', 'Wet');");
        openZones();

        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w :
             std::initializer_list<QWidget*>{&name, &id, &description, &navigator, &other})
            layout->addWidget(w);
        name.setFieldName("ZoneName");
        id.setFieldName("ZoneID");
        description.setFieldName("ZoneName"); // a long name typed in full
        for (fl::DbEdit* edit : {&name, &id}) {
            edit->setErrorReport(&report);
            edit->setDataSource(&source);
        }
        description.setErrorReport(&report);
        description.setDataSource(&source);
        navigator.setErrorReport(&report);
        navigator.setMessages(&messages);
        navigator.setDataSource(&source);
        window.resize(400, 300);
        fl::test::showActive(window);
    }

    void type(QWidget& editor, const QString& text) {
        editor.setFocus();
        QApplication::processEvents();
        if (auto* line = qobject_cast<QLineEdit*>(&editor))
            line->selectAll();
        else
            QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&editor, text);
    }
    void press(Button which) {
        QTest::mouseClick(navigator.button(which), Qt::LeftButton);
        QApplication::processEvents();
    }
    fl::DbEdit name{&window};
    fl::DbEdit id{&window};
    fl::DbMemo description{&window};
    fl::DbNavigator navigator{&window};
    QPushButton other{"OK", &window};
};

TEST_P(EditorEdge, ARefusedRowIsReportedByTheNavigatorAndStaysInEdit) {
    // The name typed into a line edit or into a memo is refused by the
    // database when the navigator stores the row.
    struct Case {
        QWidget* editor;
        const char* column;
        QString shown() const {
            if (auto* line = qobject_cast<QLineEdit*>(editor))
                return line->text();
            return static_cast<fl::DbMemo*>(editor)->toPlainText();
        }
    };
    for (const Case& c : {Case{&name, "ZoneName"}, Case{&description, "ZoneName"}}) {
        SCOPED_TRACE(c.column);
        const int earlier = int(errorsShown().size());
        const QString before = stored(c.column, 10);
        type(*c.editor, "Refused");
        ASSERT_EQ(zones->state(), DataSetState::Edit);
        press(Button::Post);
        ASSERT_EQ(errorsShown().size(), earlier + 1);
        EXPECT_TRUE(errorsShown().last().contains(refusal)) << errorsShown().last().toStdString();
        EXPECT_EQ(zones->state(), DataSetState::Edit);
        EXPECT_EQ(c.shown(), "Refused") << "the editor keeps what was typed";
        EXPECT_TRUE(navigator.button(Button::Post)->isEnabled());
        EXPECT_EQ(stored(c.column, 10), before) << "nothing half-stored";

        // Mended, the row is stored by the same button.
        type(*c.editor, "Coast");
        press(Button::Post);
        EXPECT_EQ(errorsShown().size(), earlier + 1);
        EXPECT_EQ(zones->state(), DataSetState::Browse);
        EXPECT_EQ(stored(c.column, 10), "Coast");
        EXPECT_FALSE(navigator.button(Button::Post)->isEnabled());
    }
}

TEST_P(EditorEdge, TextTheFieldCannotTakeIsReportedAndRefusesTheStoreUntilCancelled) {
    type(id, "ten");
    other.setFocus(); // leaving the editor writes its text: the field refuses it
    QApplication::processEvents();
    ASSERT_EQ(errorsShown().size(), 1);
    EXPECT_EQ(id.text(), "ten");
    EXPECT_EQ(zones->value("ZoneID").toInt(), 10);
    EXPECT_EQ(zones->state(), DataSetState::Edit);

    press(Button::Post); // the text still cannot be written: the store is refused
    EXPECT_EQ(errorsShown().size(), 2);
    EXPECT_EQ(zones->state(), DataSetState::Edit);

    press(Button::Cancel);
    EXPECT_EQ(zones->state(), DataSetState::Browse);
    EXPECT_EQ(id.text(), "10");
    press(Button::Next);
    EXPECT_EQ(zones->currentRow(), 1);
    EXPECT_EQ(name.text(), "North");
    EXPECT_EQ(errorsShown().size(), 2);
}

TEST_P(EditorEdge, WithoutAnErrorReportTheNavigatorThrowsToItsCaller) {
    navigator.setErrorReport(nullptr);
    zones->edit();
    zones->setValue("ZoneName", "Refused");
    EXPECT_THROW(navigator.click(Button::Post), fl::Error);
    EXPECT_TRUE(errorsShown().isEmpty());
    EXPECT_EQ(zones->state(), DataSetState::Edit);
}

TEST_P(EditorEdge, AFailingCloseUpHandlerIsReported) {
    fl::DbLookupComboBox lookup(&window);
    lookup.setErrorReport(&report);
    lookup.setListSource(&source);
    lookup.setListField("ZoneName");
    lookup.setKeyField("ZoneID");
    QObject::connect(&lookup, &fl::DbLookupComboBox::closeUp, &lookup,
                     [] { throw fl::Error("the results could not be shown"); });
    lookup.show();
    lookup.showPopup();
    QApplication::processEvents();
    lookup.hidePopup();
    EXPECT_NO_THROW(QApplication::processEvents());
    EXPECT_EQ(errorsShown(), QStringList{"the results could not be shown"});
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(EditorEdge);

} // namespace

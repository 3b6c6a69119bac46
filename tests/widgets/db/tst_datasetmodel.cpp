/*
 * Checks the item model that presents a data set to a grid: rows, columns, cell texts, edits, row
 * markers, row colours and lookup columns. The tests change the data set and read the model, or
 * write through the model and read the data set, without any view. Edits follow the data set's
 * states: a write makes its row current and starts an edit, which is stored when another row is
 * edited. Texts depend on the default locale, so the fixtures set the C locale first and restore
 * the old one afterwards.
 */
#include "widgets/db/datasetmodel.h"

#include "core/error.h"
#include "data/datasource.h"
#include "tables.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

using fl::FieldType;
using fl::GridColumn;
using fl::test::filledTable;

// Numbers and dates in the C locale's form, whatever the machine's locale.
class CLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    // Copies the default locale when the fixture is built, which is before SetUp() replaces it.
    QLocale m_saved;
};

TEST_F(CLocale, ModelStaysConsistentThroughEveryKindOfChange) {
    auto crops = filledTable({{"CropID", FieldType::Integer}, {"CropName", FieldType::Text}},
                             {{1, "Maize"}, {2, "Wheat"}, {3, "Cotton"}});
    fl::DataSource source(crops.get());
    fl::DataSetModel model;
    model.setDataSource(&source);
    // Watches the model's signals from here on and aborts on the first inconsistency, such as rows
    // that change without a begin and end call. Most steps below need no check of their own for
    // that reason.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(model.rowCount(), 3);
    crops->moveTo(1);
    // The new row counts as soon as it is inserted, before it is posted: 3 + 1 = 4.
    crops->insert();
    EXPECT_EQ(model.rowCount(), 4);
    crops->setValue("CropName", "Sorghum");
    crops->post();
    crops->last();
    // An edit that is cancelled and then a removal, both on the last row, bring the count back to
    // 3.
    crops->edit();
    crops->setValue("CropName", "Cotton lint");
    crops->cancel();
    crops->remove();
    EXPECT_EQ(model.rowCount(), 3);
    // Of the remaining rows only Maize has a CropID below 2. Sorghum was stored without a CropID
    // and does not pass.
    crops->setFilterText("CropID < 2");
    crops->setFiltered(true);
    EXPECT_EQ(model.rowCount(), 1);
    crops->setFiltered(false);
    // The append is hidden from the model until the controls are enabled. It then has to catch up
    // in one step, from 3 rows to 4.
    crops->disableControls();
    crops->append();
    crops->setValue("CropID", 9);
    crops->post();
    crops->enableControls();
    EXPECT_EQ(model.rowCount(), 4);
    crops->close();
    EXPECT_EQ(model.rowCount(), 0);
    // A closed data set offers no columns either, as none were designed for this model.
    EXPECT_EQ(model.columnCount(), 0);
    crops->open();
    EXPECT_EQ(model.columnCount(), 2);
    source.setDataSet(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

struct DisplayCase {
    const char* name;
    FieldType type;
    QVariant value;
    QString pattern;
    GridColumn::Booleans booleans;
    QString display;
    Qt::Alignment alignment;
    QVariant checkState; // invalid: no tick box
};

// Found by GoogleTest through its name, so a failing case is reported by its own name and not as
// raw bytes.
void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes the locale handling from CLocale and adds the parameter, as TEST_P needs both a fixture
// and a parameter interface.
class CellDisplay : public CLocale, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(CellDisplay, FollowsTheFieldTypeAndPattern) {
    const DisplayCase& c = GetParam();
    auto values = fl::test::table({{"Value", c.type}});
    // The date pattern belongs to the data set, so the dates expected below have this form even
    // under the C locale.
    values->setShortDatePattern("dd/MM/yyyy");
    fl::test::fill(*values, {{c.value}});
    fl::DataSource source(values.get());
    fl::DataSetModel model;
    model.setDataSource(&source);
    GridColumn column{"Value"};
    column.displayPattern = c.pattern;
    column.booleans = c.booleans;
    model.setColumns({column});

    const QModelIndex cell = model.index(0, 0);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), c.display);
    EXPECT_EQ(Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt()), c.alignment);
    EXPECT_EQ(cell.data(Qt::CheckStateRole), c.checkState);
    // A cell is either ticked or edited as text, never both: a valid check state means checkable
    // and not editable, an invalid one the reverse.
    EXPECT_EQ(cell.flags().testFlag(Qt::ItemIsUserCheckable), c.checkState.isValid());
    EXPECT_EQ(cell.flags().testFlag(Qt::ItemIsEditable), !c.checkState.isValid());
}

const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
using B = GridColumn::Booleans;

// Halves are rounded away from zero: 1234567.25 with one decimal gives 1 234 567.3, and 98765.5 as
// a whole number 98 766. -0.04 rounds to zero and loses its sign. A null is shown as empty text,
// but as an unticked box in a tick column. Patterns apply to numbers only, so the text "12345"
// stays ungrouped. A time of midnight is left out and just the date is shown. The lambda at the
// end turns the case names into test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellDisplay,
    ::testing::Values(
        DisplayCase{"GroupedOneDecimal",
                    FieldType::Float,
                    1234567.25,
                    "# ### ##0.0",
                    B::Text,
                    "1 234 567.3",
                    right,
                    {}},
        DisplayCase{
            "GroupedWhole", FieldType::Float, 98765.5, "# ### ##0", B::Text, "98 766", right, {}},
        DisplayCase{
            "NegativeSmall", FieldType::Float, -0.04, "# ### ##0.0", B::Text, "0.0", right, {}},
        DisplayCase{"FloatPlain", FieldType::Float, 0.1, "", B::Text, "0.1", right, {}},
        DisplayCase{
            "NullNumber", FieldType::Float, QVariant(), "# ### ##0.0", B::Text, "", right, {}},
        DisplayCase{"Integer", FieldType::Integer, 42, "", B::Text, "42", right, {}},
        DisplayCase{"WholeWithPattern",
                    FieldType::Int64,
                    qint64(1234567),
                    "# ### ##0",
                    B::Text,
                    "1 234 567",
                    right,
                    {}},
        DisplayCase{"Text", FieldType::Text, "Maize", "", B::Text, "Maize", left, {}},
        DisplayCase{"TextIgnoresPattern",
                    FieldType::Text,
                    "12345",
                    "# ### ##0",
                    B::Text,
                    "12345",
                    left,
                    {}},
        DisplayCase{"TrueAsText", FieldType::Boolean, true, "", B::Text, "True", left, {}},
        DisplayCase{"FalseAsText", FieldType::Boolean, false, "", B::Text, "False", left, {}},
        DisplayCase{"NullBooleanAsText", FieldType::Boolean, QVariant(), "", B::Text, "", left, {}},
        DisplayCase{"TrueAsTick", FieldType::Boolean, true, "", B::TickBox, "", Qt::AlignCenter,
                    Qt::Checked},
        DisplayCase{"NullAsTick", FieldType::Boolean, QVariant(), "", B::TickBox, "",
                    Qt::AlignCenter, Qt::Unchecked},
        DisplayCase{"DateTime",
                    FieldType::DateTime,
                    QDateTime(QDate(2026, 12, 31), QTime(10, 15, 30)),
                    "",
                    B::Text,
                    "31/12/2026 10:15:30",
                    left,
                    {}},
        DisplayCase{"Midnight",
                    FieldType::DateTime,
                    QDateTime(QDate(2026, 1, 2), QTime(0, 0)),
                    "",
                    B::Text,
                    "02/01/2026",
                    left,
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CLocale, ColumnsComeFromTheFieldsWhenNoneAreDesigned) {
    auto zones = fl::test::table({{"ZoneName", FieldType::Text}, {"Irrig_ha", FieldType::Float}});
    // Label and format are set on the fields, and the model has to pick them up without any column
    // being designed.
    zones->setDisplayLabel("ZoneName", "Zone");
    zones->setDisplayLabel("Irrig_ha", "Irrigation [ha]");
    zones->setDisplayFormat("Irrig_ha", "# ### ##0");
    fl::test::fill(*zones, {{"Z1", 12345.4}});
    fl::DataSource source(zones.get());
    fl::DataSetModel model;
    model.setDataSource(&source);

    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Zone");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Irrigation [ha]");
    EXPECT_EQ(model.index(0, 1).data().toString(), "12 345");

    // Designed columns: their own titles first, then the field's label, then its name.
    GridColumn titled{"Irrig_ha", "Area", 80, true};
    // The designed order replaces that of the fields: Irrig_ha, the second field, is now column 0.
    // The last column names a field that the data set does not have.
    model.setColumns({titled, GridColumn{"ZoneName"}, GridColumn{"Missing"}});
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Area");
    EXPECT_EQ(Qt::Alignment(model.headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt()),
              Qt::AlignCenter);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Zone");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Missing");
    // A column without a field is kept, with -1 as its field index. Its cells are empty and cannot
    // be edited, so a design may name fields that are absent.
    EXPECT_EQ(model.fieldOf(2), -1);
    EXPECT_EQ(model.index(0, 2).data().toString(), "");
    EXPECT_FALSE(model.index(0, 2).flags().testFlag(Qt::ItemIsEditable));
}

TEST_F(CLocale, AutomaticColumnsAreRemadeWhenTheFieldsChange) {
    // A cross-tab gets other columns whenever it is opened with other data.
    auto pivot = filledTable({{"CropName", FieldType::Text}, {"Region A", FieldType::Float}},
                             {{"Maize", 40.0}});
    fl::DataSource source(pivot.get());
    fl::DataSetModel model;
    model.setDataSource(&source);
    int rebuilt = 0;
    // Connected after the data source is set, so the first building of the columns is not counted.
    QObject::connect(&model, &fl::DataSetModel::columnsRebuilt, [&rebuilt] { ++rebuilt; });

    pivot->close();
    pivot->open();
    // A rebuild would throw away what a view keeps for its columns, such as their widths, so
    // reopening with equal fields must not cause one.
    EXPECT_EQ(rebuilt, 0); // same fields: the columns stay as they were

    pivot->close();
    // The field is added while the table is closed, and createDataSet() opens it again with three
    // fields. That makes one rebuild, not one for each step.
    pivot->addField("Region B", FieldType::Float);
    pivot->createDataSet();
    EXPECT_EQ(rebuilt, 1);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Region B");
}

TEST_F(CLocale, EditingEntersEditStateOnlyOnARealChange) {
    auto crops = filledTable({{"CropID", FieldType::Integer}, {"Share", FieldType::Float}},
                             {{1, 12.5}, {2, 30.0}});
    fl::DataSource source(crops.get());
    fl::DataSetModel model;
    model.setDataSource(&source);

    // The same text as shown for editing: nothing changes, nothing is logged.
    EXPECT_EQ(model.index(1, 1).data(Qt::EditRole).toString(), "30");
    // Accepted, and row 1 becomes current, yet no edit is started because the value is the same.
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("30")));
    EXPECT_EQ(crops->currentRow(), 1);
    EXPECT_EQ(crops->state(), fl::DataSetState::Browse);

    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("33.5")));
    EXPECT_EQ(crops->state(), fl::DataSetState::Edit);
    EXPECT_EQ(model.index(1, 1).data().toString(), "33.5"); // the pending value shows
    // A pending edit is not counted as a change until it is stored.
    EXPECT_EQ(crops->changeCount(), 0);

    // Editing another row stores the first.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("10")));
    // Writing to row 0 first moves there, and the move posts row 1. So 33.5 is now stored and
    // counted, while the 10 is still pending.
    EXPECT_EQ(crops->currentRow(), 0);
    EXPECT_EQ(crops->valueAt(1, 1).toDouble(), 33.5);
    EXPECT_EQ(crops->changeCount(), 1);

    // Text that the field cannot convert throws, whereas a cell that takes no edits makes
    // setData() return false.
    EXPECT_THROW(model.setData(model.index(0, 0), QStringLiteral("ten")), fl::Error);
}

TEST_F(CLocale, ReadOnlyModelsColumnsAndDataSetsTakeNoEdits) {
    auto crops = filledTable({{"CropID", FieldType::Integer}, {"CropName", FieldType::Text}},
                             {{1, "Maize"}});
    fl::DataSource source(crops.get());
    fl::DataSetModel model;
    model.setDataSource(&source);
    GridColumn id{"CropID"};
    id.readOnly = true;
    model.setColumns({id, GridColumn{"CropName"}});

    EXPECT_FALSE(model.index(0, 0).flags().testFlag(Qt::ItemIsEditable));
    // setData() has to check for itself, since it can be called without looking at the flags.
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("5")));
    EXPECT_TRUE(model.index(0, 1).flags().testFlag(Qt::ItemIsEditable));

    // Editing is barred at three levels, each enough alone: the column above, the whole model
    // here, and the data set below.
    model.setReadOnly(true);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("Wheat")));
    // Released again, so that the next refusal can only come from the data set.
    model.setReadOnly(false);
    crops->setReadOnly(true);
    EXPECT_FALSE(model.index(0, 1).flags().testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("Wheat")));
    EXPECT_EQ(crops->value("CropName").toString(), "Maize");
}

TEST_F(CLocale, RowIndicatorShowsTheCurrentRowAndItsState) {
    auto crops = filledTable({{"CropName", FieldType::Text}}, {{"Maize"}, {"Wheat"}});
    fl::DataSource source(crops.get());
    fl::DataSetModel model;
    model.setDataSource(&source);
    // The row marker is served as the text of the vertical header.
    const auto indicator = [&model](int row) {
        return model.headerData(row, Qt::Vertical).toString();
    };

    // A triangle marks the current row while browsing, a pencil the row being edited, and an
    // asterisk a row newly added. Other rows have no marker.
    EXPECT_EQ(indicator(0), "\u25B6");
    EXPECT_EQ(indicator(1), "");
    crops->next();
    EXPECT_EQ(indicator(0), "");
    EXPECT_EQ(indicator(1), "\u25B6");
    crops->edit();
    EXPECT_EQ(indicator(1), "\u270E");
    // Ends the edit, so the append starts from Browse. The new row is the third, index 2.
    crops->cancel();
    crops->append();
    EXPECT_EQ(indicator(2), "*");
}

TEST_F(CLocale, RowColoursApplyToEveryCellOfTheRow) {
    auto mixes = filledTable({{"Description", FieldType::Text}, {"MixOK", FieldType::Boolean}},
                             {{"Citrus", true}, {"Vegetables", false}});
    fl::DataSource source(mixes.get());
    fl::DataSetModel model;
    model.setDataSource(&source);
    const QColor maroon(128, 0, 0);
    const QColor tooltip(255, 255, 225);
    // Looked up once, as the colour function may be called for each cell that is drawn.
    const int mixOk = mixes->fieldIndex("MixOK");
    // The function captures by reference, so the table, the colours and the index must live as
    // long as the model may call it. It is given a row and no column, which is why the whole row
    // gets the same colours.
    model.setRowColours([&](int row) -> fl::RowColours {
        if (mixes->valueAt(row, mixOk).toBool())
            return {};
        return {maroon, tooltip};
    });

    for (int column = 0; column < 2; ++column) {
        // Empty colours come out as an invalid value, which leaves the view its usual ones.
        EXPECT_FALSE(model.index(0, column).data(Qt::ForegroundRole).isValid());
        EXPECT_EQ(model.index(1, column).data(Qt::ForegroundRole).value<QBrush>().color(), maroon);
        EXPECT_EQ(model.index(1, column).data(Qt::BackgroundRole).value<QBrush>().color(), tooltip);
    }
}

// A lookup column: changes of a scenario naming a mix by key.
class LookupColumn : public CLocale {
protected:
    void SetUp() override {
        CLocale::SetUp();
        fl::test::fill(*mixes, {{1, "Citrus"}, {2, "Vegetables"}});
        // MixDesc stores nothing itself: the MixID of a change is searched among the MixIDs of the
        // mixes, and the Description found there is shown. It comes after the two stored fields,
        // so the rows filled below give values for those two only.
        changes->addLookupField("MixDesc", FieldType::Text, 60, "MixID", mixes.get(), "MixID",
                                "Description");
        fl::test::fill(*changes, {{10, 2}, {11, 7}}); // mix 7 is not defined
        source.setDataSet(changes.get());
        model.setDataSource(&source);
        model.setColumns({GridColumn{"MixDesc", "Mix"}});
    }

    // Declared before the changes, whose lookup field points to it, and so destroyed after them.
    std::unique_ptr<fl::MemTable> mixes =
        fl::test::table({{"MixID", FieldType::Int64}, {"Description", FieldType::Text}});
    std::unique_ptr<fl::MemTable> changes =
        fl::test::table({{"ScenarioID", FieldType::Int64}, {"MixID", FieldType::Int64}});
    fl::DataSource source;
    fl::DataSetModel model;
};

TEST_F(LookupColumn, ShowsTheLookupTextAndStoresTheChosenKey) {
    EXPECT_TRUE(model.isLookupColumn(0));
    EXPECT_EQ(model.index(0, 0).data().toString(), "Vegetables");
    EXPECT_EQ(model.index(1, 0).data().toString(), ""); // a key in no lookup row
    // The key can still be read although no text belongs to it, so an undefined mix can be told
    // from an empty one.
    EXPECT_EQ(model.index(1, 0).data(fl::DataSetModel::LookupKeysRole).toList(),
              QVariantList{qint64(7)});

    // One choice for each row of the mixes, not for the keys in use, so the undefined 7 is not
    // offered.
    const QList<fl::LookupChoice> choices = model.lookupChoices(0);
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].text, "Citrus");
    // Keys are a list, here with a single entry because the lookup uses one key field.
    EXPECT_EQ(choices[0].keys, QVariantList{qint64(1)});

    EXPECT_TRUE(
        model.setData(model.index(1, 0), choices[0].keys, fl::DataSetModel::LookupKeysRole));
    EXPECT_EQ(changes->state(), fl::DataSetState::Edit);
    // The choice is written to the key field MixID, and the text shown follows from it.
    EXPECT_EQ(changes->value("MixID").toLongLong(), 1);
    EXPECT_EQ(model.index(1, 0).data().toString(), "Citrus");

    // By its text, as a typed value would come.
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("Vegetables")));
    // Typed text is turned back into its key: Vegetables gives 2.
    EXPECT_EQ(changes->value("MixID").toLongLong(), 2);
    // A text without a matching mix is refused with false, as there is no key to store for it.
    EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("No such mix")));
}

TEST_F(LookupColumn, FollowsChangesOfTheLookupRows) {
    // Defines the mix that row 1 already refers to. The changes themselves are not touched, so the
    // new text can only come from the model following the lookup table as well.
    mixes->append();
    mixes->setValue("MixID", 7);
    mixes->setValue("Description", "Orchards");
    mixes->post();
    EXPECT_EQ(model.lookupChoices(0).size(), 3);
    EXPECT_EQ(model.index(1, 0).data().toString(), "Orchards");
}

} // namespace

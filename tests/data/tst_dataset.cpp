// The behaviour every data set shares (navigation, editing, search, filters,
// master and detail, lookups, notifications, second cursors), shown on
// in-memory tables; the database kinds run the same code over their rows.

#include "datasettesthelpers.h"

#include "core/error.h"
#include "data/datasource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

const FieldList scenarioFields = {{"ScenarioID", FieldType::Integer},
                                  {"ParentID", FieldType::Integer},
                                  {"ScenarioName", FieldType::Text},
                                  {"CalcResults", FieldType::Boolean},
                                  {"Area", FieldType::Float}};

std::unique_ptr<MemTable> scenarios(int count) {
    QList<QVariantList> rows;
    for (int id = 1; id <= count; ++id)
        rows.append({id, id <= 2 ? 0 : 1, QStringLiteral("S%1").arg(id), id % 2 == 1, id * 1.5});
    return memTable(scenarioFields, rows);
}

// ------------------------------------------------------------ navigation

class Navigation : public testing::TestWithParam<int> {};

TEST_P(Navigation, WalkSetsEofOnTheLastRowAndStaysThere) {
    const int count = GetParam();
    auto table = scenarios(count);

    table->first();
    EXPECT_TRUE(table->bof());
    EXPECT_EQ(table->eof(), count == 0);
    QList<int> walked;
    while (!table->eof()) {
        walked.append(table->field("ScenarioID").asInteger());
        table->next();
    }
    QList<int> expected;
    for (int id = 1; id <= count; ++id)
        expected.append(id);
    EXPECT_EQ(walked, expected);
    // next() past the end keeps the last row current.
    EXPECT_EQ(table->currentRow(), count - 1);
    if (count > 0) {
        EXPECT_EQ(table->field("ScenarioID").asInteger(), count);
    }

    table->last();
    EXPECT_TRUE(table->eof());
    EXPECT_EQ(table->bof(), count == 0);
    while (!table->bof())
        table->prior();
    EXPECT_EQ(table->currentRow(), count == 0 ? -1 : 0);
    EXPECT_EQ(table->recordCount(), count);
    EXPECT_EQ(table->isEmpty(), count == 0);
}

INSTANTIATE_TEST_SUITE_P(RowCounts, Navigation, testing::Values(0, 1, 3));

TEST(DataSet, ClosedDataSetRefusesWork) {
    MemTable table;
    table.addField("ID", FieldType::Integer);
    EXPECT_FALSE(table.isActive());
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_THROW(table.next(), Error);
    EXPECT_THROW(table.append(), Error);
    table.open();
    EXPECT_TRUE(table.isActive());
    EXPECT_EQ(table.state(), DataSetState::Browse);
    table.close();
    EXPECT_EQ(table.state(), DataSetState::Inactive);
}

TEST(DataSet, UnknownFieldIsAnErrorNamingIt) {
    auto table = scenarios(1);
    try {
        table->field("NoSuchColumn");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("NoSuchColumn")) << e.message().toStdString();
    }
    EXPECT_THROW(table->value("Missing"), Error);
    EXPECT_THROW(table->locate("Missing", {1}), Error);
    EXPECT_EQ(table->fieldIndex("scenarioname"), 2); // names ignore letter case
}

TEST(DataSet, ValuesTravelInTheirLogicalTypes) {
    MemTable table;
    const QList<QPair<FieldType, QVariant>> cases = {
        {FieldType::Integer, 7},
        {FieldType::SmallInt, 3},
        {FieldType::Int64, qlonglong(1) << 40},
        {FieldType::Float, 2.25},
        {FieldType::Boolean, true},
        {FieldType::DateTime, QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0, 125))},
        {FieldType::Text, QStringLiteral("Vaalharts")},
        {FieldType::Memo, QStringLiteral("long\ntext")},
    };
    for (int i = 0; i < cases.size(); ++i)
        table.addField(QStringLiteral("F%1").arg(i), cases[i].first);
    table.createDataSet();
    table.append();
    for (int i = 0; i < cases.size(); ++i)
        table.field(i).setValue(cases[i].second);
    table.post();
    for (int i = 0; i < cases.size(); ++i) {
        const QVariant value = table.field(i).value();
        EXPECT_EQ(value.metaType(), metaTypeOf(cases[i].first)) << i;
        EXPECT_EQ(value, cases[i].second) << i;
    }
    table.edit();
    table.field(0).clear();
    table.post();
    EXPECT_TRUE(table.field(0).isNull());
    EXPECT_EQ(table.field(0).asInteger(), 0);
}

// ------------------------------------------------------------ editing

TEST(DataSet, PendingEditIsStoredBeforeTheCurrentRowMoves) {
    auto table = scenarios(3);
    table->edit();
    table->setValue("ScenarioName", "Renamed");
    EXPECT_EQ(table->valueAt(0, 2).toString(), "Renamed"); // the grid shows the edit
    table->next();
    EXPECT_EQ(table->state(), DataSetState::Browse);
    EXPECT_EQ(table->valueAt(0, 2).toString(), "Renamed");
    EXPECT_EQ(table->field("ScenarioID").asInteger(), 2);

    // An appended row that was never filled in is dropped, not stored empty.
    table->append();
    EXPECT_EQ(table->recordCount(), 4);
    table->first();
    EXPECT_EQ(table->recordCount(), 3);

    // A filled-in one is stored, also when a locate moves away.
    table->append();
    table->setValue("ScenarioID", 9);
    EXPECT_TRUE(table->locate("ScenarioID", {1}));
    EXPECT_EQ(columnInts(*table, "ScenarioID"), (QList<int>{1, 2, 3, 9}));
}

TEST(DataSet, InsertPutsTheNewRowBeforeTheCurrentOne) {
    auto table = scenarios(3);
    table->moveTo(1);
    table->insert();
    EXPECT_EQ(table->currentRow(), 1);
    table->setValue("ScenarioID", 10);
    table->post();
    EXPECT_EQ(columnInts(*table, "ScenarioID"), (QList<int>{1, 10, 2, 3}));
    EXPECT_EQ(table->field("ScenarioID").asInteger(), 10);
}

TEST(DataSet, CancelRestoresAndRemoveMovesToTheNextRow) {
    auto table = scenarios(3);
    table->moveTo(1);
    table->edit();
    table->setValue("ScenarioName", "Changed");
    table->cancel();
    EXPECT_EQ(table->value("ScenarioName").toString(), "S2");

    table->remove();
    EXPECT_EQ(columnInts(*table, "ScenarioID"), (QList<int>{1, 3}));
    EXPECT_EQ(table->field("ScenarioID").asInteger(), 3);
    table->remove();
    EXPECT_EQ(table->field("ScenarioID").asInteger(), 1); // the last row went: the one before
    table->remove();
    EXPECT_TRUE(table->isEmpty());
    EXPECT_THROW(table->remove(), Error);
}

TEST(DataSet, EditingNeedsEditStateAndAWritableDataSet) {
    auto table = scenarios(2);
    EXPECT_THROW(table->setValue("ScenarioName", "x"), Error);
    table->setReadOnly(true);
    EXPECT_THROW(table->edit(), Error);
    EXPECT_THROW(table->append(), Error);
    table->setReadOnly(false);
    table->edit();
    EXPECT_THROW(table->setValue("ScenarioID", "abc"), Error);
    EXPECT_THROW(table->setValue("ScenarioID", 2.5), Error);
    EXPECT_THROW(table->setValue("ScenarioID", qlonglong(1) << 40), Error);
}

// ------------------------------------------------------------ search

TEST(DataSet, LocateMovesToTheFirstMatchAndLookupDoesNotMove) {
    auto table = scenarios(5); // ParentID 0,0,1,1,1
    EXPECT_TRUE(table->locate("ParentID", {1}));
    EXPECT_EQ(table->field("ScenarioID").asInteger(), 3);
    EXPECT_TRUE(table->locate("ParentID;CalcResults", {1, false}));
    EXPECT_EQ(table->field("ScenarioID").asInteger(), 4);
    EXPECT_TRUE(table->locate("ScenarioID", {"5"})); // a key string finds a number
    EXPECT_FALSE(table->locate("ParentID", {7}));
    EXPECT_EQ(table->field("ScenarioID").asInteger(), 5); // stays put

    table->first();
    EXPECT_EQ(table->lookup("ScenarioID", {4}, "ScenarioName").toString(), "S4");
    EXPECT_FALSE(table->lookup("ScenarioID", {42}, "ScenarioName").isValid());
    EXPECT_EQ(table->currentRow(), 0);

    table->setFilterText("ScenarioID > 3");
    table->setFiltered(true);
    EXPECT_FALSE(table->locate("ScenarioID", {2})); // only visible rows are found
    EXPECT_FALSE(table->lookup("ScenarioID", {2}, "ScenarioName").isValid());
}

TEST(DataSet, LocateFindsNullsAndSeesStoredChanges) {
    auto table = scenarios(3);
    EXPECT_FALSE(table->locate("ScenarioName", {QVariant()}));
    table->moveTo(1);
    table->edit();
    table->field("ScenarioName").clear();
    table->post();
    table->first();
    EXPECT_TRUE(table->locate("ScenarioName", {QVariant()}));
    EXPECT_EQ(table->field("ScenarioID").asInteger(), 2);
    // The index behind locate follows the edit: the old value is gone.
    EXPECT_FALSE(table->locate("ScenarioName", {"S2"}));
}

TEST(DataSet, BookmarksSurviveOtherDeletesButNotTheirOwn) {
    auto table = scenarios(4);
    table->moveTo(2);
    const Bookmark third = table->bookmark();
    table->first();
    table->remove();
    EXPECT_TRUE(table->gotoBookmark(third));
    EXPECT_EQ(table->field("ScenarioID").asInteger(), 3);

    table->remove();
    table->first();
    EXPECT_FALSE(table->gotoBookmark(third));
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_FALSE(table->gotoBookmark(Bookmark{}));
}

// ------------------------------------------------------------ filters

struct FilterCase {
    const char* expression;
    QList<int> ids;
};

class FilterText : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterText, ShowsTheMatchingRows) {
    auto table = memTable({{"AgroEconID", FieldType::Integer},
                           {"Description", FieldType::Text},
                           {"Active", FieldType::Boolean},
                           {"Share", FieldType::Float},
                           {"Changed", FieldType::DateTime}},
                          {{1, "Vaal", true, 10.5, QDateTime(QDate(2024, 1, 1), QTime(8, 0))},
                           {2, "Orange", false, 0.0, QVariant()},
                           {998, "It's", true, 33.25, QDateTime(QDate(2024, 6, 1), QTime(0, 0))},
                           {999, QVariant(), false, -1.0, QVariant()},
                           {1500, "vaal", true, 100.0, QDateTime(QDate(2023, 1, 1), QTime(0, 0))}});
    table->setFilterText(GetParam().expression);
    table->setFiltered(true);
    EXPECT_EQ(columnInts(*table, "AgroEconID"), GetParam().ids) << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(
    Expressions, FilterText,
    testing::Values(
        FilterCase{"AgroEconID < 999", {1, 2, 998}}, FilterCase{"AgroEconID >= 999", {999, 1500}},
        FilterCase{"999 > AgroEconID", {1, 2, 998}}, FilterCase{"AgroEconID < 998.5", {1, 2, 998}},
        FilterCase{"Description = 'Vaal'", {1}}, FilterCase{"Description = 'It''s'", {998}},
        FilterCase{"Description <> 'Vaal'", {2, 998, 1500}},
        FilterCase{"Description = Null", {999}},
        FilterCase{"Description <> Null", {1, 2, 998, 1500}},
        FilterCase{"Active = True", {1, 998, 1500}},
        FilterCase{"Active = False And Share < 0", {999}},
        FilterCase{"Share > 10.5 or AgroEconID = 2", {2, 998, 1500}},
        FilterCase{"(AgroEconID < 3 Or AgroEconID > 1000) And Active = True", {1, 1500}},
        FilterCase{"AgroEconID = 1 Or AgroEconID = 2 And Active = True", {1}},
        FilterCase{"Changed > '2023-12-31'", {1, 998}}, FilterCase{"[Share] <= 0", {2, 999}}));

TEST(DataSet, FilterConditionsAndExpressionHoldTogetherAndSwitchOff) {
    auto table = scenarios(6); // ParentID 0,0,1,1,1,1
    table->setFilterText("ScenarioID <> 4");
    table->setFilterConditions({{"ParentID", 1}, {"CalcResults", true}});
    EXPECT_EQ(table->recordCount(), 6); // not filtered yet
    table->setFiltered(true);
    EXPECT_EQ(columnInts(*table, "ScenarioID"), (QList<int>{3, 5}));
    table->setFilterConditions({{"ParentID", "1"}}); // a key string for a number
    EXPECT_EQ(columnInts(*table, "ScenarioID"), (QList<int>{3, 5, 6}));
    table->setFiltered(false);
    EXPECT_EQ(table->recordCount(), 6);
    table->setFiltered(true);
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(table->currentRow(), 0);
}

TEST(DataSet, BadFilterIsRefusedAndTheOldOneKept) {
    auto table = scenarios(4);
    table->setFilterText("ScenarioID < 3");
    table->setFiltered(true);
    EXPECT_THROW(table->setFilterText("ScenarioID <"), Error);
    EXPECT_THROW(table->setFilterText("ScenarioID < 3 And"), Error);
    EXPECT_THROW(table->setFilterText("(ScenarioID < 3"), Error);
    try {
        table->setFilterText("Nonsense = 1");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("Nonsense"));
    }
    EXPECT_THROW(table->setFilterConditions({{"Nope", 1}}), Error);
    EXPECT_EQ(table->filterText(), "ScenarioID < 3");
    EXPECT_EQ(table->recordCount(), 2);
}

TEST(DataSet, FilterTextSetBeforeOpenIsCheckedAtOpen) {
    MemTable table;
    table.addField("AgroEconID", FieldType::Integer);
    table.setFilterText("Region < 999");
    table.setFiltered(true);
    EXPECT_THROW(table.open(), Error);
    EXPECT_FALSE(table.isActive());
    table.setFilterText("AgroEconID < 999");
    table.open();
    appendRow(table, {5});
    appendRow(table, {1000});
    EXPECT_EQ(columnInts(table, "AgroEconID"), QList<int>{5}); // a stored row follows the filter
}

// ------------------------------------------------------------ master and detail

struct MixTables {
    std::unique_ptr<MemTable> mixes =
        memTable({{"MixID", FieldType::Integer}, {"Description", FieldType::Text}},
                 {{1, "Summer"}, {2, "Winter"}, {3, "Empty"}});
    std::unique_ptr<MemTable> crops =
        memTable({{"CropID", FieldType::Integer}, {"CropName", FieldType::Text}},
                 {{10, "Maize"}, {11, "Wheat"}, {12, "Soya"}});
    std::unique_ptr<MemTable> details = std::make_unique<MemTable>();

    MixTables() {
        details->addField("MixID", FieldType::Integer);
        details->addField("CropID", FieldType::Integer);
        details->addField("CropPercentage", FieldType::Float);
        details->addLookupField("CropName", FieldType::Text, 60, "CropID", crops.get(), "CropID",
                                "CropName");
        details->createDataSet();
        for (const QVariantList& row :
             QList<QVariantList>{{1, 10, 60.0}, {2, 11, 100.0}, {1, 12, 40.0}, {1, 99, 0.0}})
            appendRow(*details, row);
        details->setMaster(mixes.get(), "MixID", "MixID");
    }
};

TEST(DataSet, DetailFollowsTheCurrentRowOfItsMaster) {
    MixTables t;
    EXPECT_EQ(columnInts(*t.details, "CropID"), (QList<int>{10, 12, 99}));
    t.mixes->next();
    EXPECT_EQ(columnInts(*t.details, "CropID"), QList<int>{11});
    t.mixes->next();
    EXPECT_TRUE(t.details->isEmpty());

    // Appended detail rows take the master's MixID.
    t.details->append();
    t.details->setValue("CropID", 11);
    t.details->setValue("CropPercentage", 100.0);
    t.details->post();
    EXPECT_EQ(t.details->value("MixID").toInt(), 3);
    t.mixes->first();
    t.mixes->last();
    EXPECT_EQ(columnInts(*t.details, "CropID"), QList<int>{11});

    // A master row not stored yet has no details; nor has an empty master.
    t.mixes->append();
    EXPECT_TRUE(t.details->isEmpty());
    t.mixes->cancel();
    EXPECT_EQ(t.details->recordCount(), 1);
    t.mixes->emptyTable();
    EXPECT_TRUE(t.details->isEmpty());
}

TEST(DataSet, DetailStoresItsPendingEditWhenTheMasterMoves) {
    MixTables t;
    t.details->edit();
    t.details->setValue("CropPercentage", 55.0);
    t.mixes->next();
    EXPECT_EQ(t.details->state(), DataSetState::Browse);
    t.mixes->first();
    EXPECT_EQ(t.details->value("CropPercentage").toDouble(), 55.0);
}

TEST(DataSet, LookupFieldShowsAndSetsTheKey) {
    MixTables t;
    EXPECT_EQ(columnValues(*t.details, "CropName"),
              (QVariantList{"Maize", "Soya", QVariant()})); // 99 has no crop: empty
    const FieldDef& def = t.details->fieldDef(t.details->fieldIndex("CropName"));
    EXPECT_TRUE(def.isLookup());
    EXPECT_EQ(def.size, 60);

    QSignalSpy changed(t.details.get(), &DataSet::fieldChanged);
    t.details->edit();
    t.details->setValue("CropName", "Wheat");
    EXPECT_EQ(t.details->value("CropID").toInt(), 11);
    EXPECT_EQ(t.details->value("CropName").toString(), "Wheat");
    QStringList names;
    for (const auto& args : changed)
        names.append(args.at(0).toString());
    EXPECT_TRUE(names.contains("CropID"));
    EXPECT_TRUE(names.contains("CropName"));
    EXPECT_THROW(t.details->setValue("CropName", "Barley"), Error);
    t.details->post();

    // The lookup table's filter counts: a crop it hides shows empty.
    t.crops->setFilterText("CropID <> 11");
    t.crops->setFiltered(true);
    EXPECT_FALSE(t.details->value("CropName").isValid());
}

// ------------------------------------------------------------ notifications

struct Spies {
    explicit Spies(DataSet& d)
        : active(&d, &DataSet::activeChanged)
        , state(&d, &DataSet::stateChanged)
        , moved(&d, &DataSet::currentRowMoved)
        , rows(&d, &DataSet::rowsChanged)
        , field(&d, &DataSet::fieldChanged) {}
    QSignalSpy active, state, moved, rows, field;
};

TEST(DataSet, NotificationsOfMovesEditsAndStores) {
    auto table = scenarios(3);
    Spies spy(*table);
    table->next();
    table->next();
    EXPECT_EQ(spy.moved.count(), 2);
    table->next(); // at eof: no move
    EXPECT_EQ(spy.moved.count(), 2);

    table->edit();
    table->setValue("ScenarioName", "X");
    ASSERT_EQ(spy.field.count(), 1);
    EXPECT_EQ(spy.field.at(0).at(0).toString(), "ScenarioName");

    // The stored row is announced after the data set is browsing again.
    bool browsingWhenAnnounced = false;
    QObject::connect(table.get(), &DataSet::rowsChanged,
                     [&] { browsingWhenAnnounced = table->state() == DataSetState::Browse; });
    table->post();
    EXPECT_EQ(spy.rows.count(), 1);
    EXPECT_TRUE(browsingWhenAnnounced);
    table->remove();
    EXPECT_EQ(spy.rows.count(), 2);
    EXPECT_EQ(spy.state.count(), 2); // Edit, Browse
    table->close();
    EXPECT_EQ(spy.active.count(), 1);
}

TEST(DataSet, DisabledControlsHearNothingUntilTheLastEnable) {
    auto table = scenarios(4);
    Spies spy(*table);
    table->disableControls();
    table->disableControls();
    EXPECT_TRUE(table->controlsDisabled());
    table->first();
    while (!table->eof()) {
        table->edit();
        table->setValue("CalcResults", true);
        table->post();
        table->next();
    }
    table->setFilterText("ScenarioID > 1");
    table->setFiltered(true);
    table->enableControls();
    EXPECT_TRUE(table->controlsDisabled());
    EXPECT_EQ(spy.rows.count() + spy.moved.count() + spy.field.count() + spy.state.count(), 0);
    table->enableControls();
    EXPECT_FALSE(table->controlsDisabled());
    EXPECT_EQ(spy.rows.count(), 1);
    EXPECT_EQ(spy.moved.count() + spy.field.count() + spy.state.count() + spy.active.count(), 0);
    table->enableControls(); // unbalanced: ignored
    EXPECT_EQ(spy.rows.count(), 1);
}

TEST(DataSet, DataSourceForgetsADataSetThatGoesAway) {
    auto table = scenarios(1);
    DataSource source(table.get());
    QSignalSpy changed(&source, &DataSource::dataSetChanged);
    EXPECT_EQ(source.dataSet(), table.get());
    table.reset();
    EXPECT_EQ(source.dataSet(), nullptr);
    EXPECT_EQ(changed.count(), 1);
}

// ------------------------------------------------------------ text conversions

struct TextCase {
    FieldType type;
    const char* text;
    QVariant expected; // invalid: null; a string "error": refused
};

class SetAsString : public testing::TestWithParam<TextCase> {};

TEST_P(SetAsString, ReadsTextByTheFieldType) {
    const TextCase& c = GetParam();
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Restore {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{savedLocale};
    MemTable table;
    table.addField("F", c.type);
    table.setShortDatePattern("dd/MM/yyyy");
    table.createDataSet();
    table.append();
    if (c.expected == QVariant("error")) {
        try {
            table.field("F").setAsString(c.text);
            FAIL() << c.text;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains("'F'")) << e.message().toStdString();
        }
        return;
    }
    table.field("F").setAsString(c.text);
    EXPECT_EQ(table.field("F").value(), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Types, SetAsString,
    testing::Values(
        TextCase{FieldType::Boolean, "True", true}, TextCase{FieldType::Boolean, "false", false},
        TextCase{FieldType::Boolean, "T", true}, TextCase{FieldType::Boolean, "fa", false},
        TextCase{FieldType::Boolean, "", QVariant()}, TextCase{FieldType::Boolean, "yes", "error"},
        TextCase{FieldType::Integer, " 42 ", 42}, TextCase{FieldType::Integer, "-7", -7},
        TextCase{FieldType::Integer, "4.5", "error"},
        TextCase{FieldType::Integer, "3000000000", "error"},
        TextCase{FieldType::SmallInt, "40000", "error"},
        TextCase{FieldType::Int64, "3000000000", qlonglong(3000000000)},
        TextCase{FieldType::Float, "12.5", 12.5}, TextCase{FieldType::Float, "1e3", 1000.0},
        TextCase{FieldType::Float, "1,5", "error"}, TextCase{FieldType::Float, "", QVariant()},
        TextCase{FieldType::DateTime, "31/12/2024", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
        TextCase{FieldType::DateTime, "01/02/2024 13:45",
                 QDateTime(QDate(2024, 2, 1), QTime(13, 45))},
        TextCase{FieldType::DateTime, "01/02/2024 7:05:09",
                 QDateTime(QDate(2024, 2, 1), QTime(7, 5, 9))},
        TextCase{FieldType::DateTime, "2024-02-01", "error"},
        TextCase{FieldType::DateTime, "31/02/2024", "error"},
        TextCase{FieldType::Text, "plain", "plain"}, TextCase{FieldType::Text, "", QVariant()}));

TEST(DataSet, ShortDatePatternCanBeSetAndRestored) {
    MemTable table;
    table.addField("When", FieldType::DateTime);
    table.createDataSet();
    const QString saved = table.shortDatePattern();
    EXPECT_FALSE(saved.isEmpty());
    table.setShortDatePattern("MM/dd/yy");
    table.append();
    table.field("When").setAsString("03/04/25");
    EXPECT_EQ(table.field("When").asDateTime().date(), QDate(2025, 3, 4)); // not 1925
    EXPECT_EQ(table.field("When").asString(), "03/04/25");
    table.setShortDatePattern(saved);
    EXPECT_EQ(table.shortDatePattern(), saved);
}

TEST(DataSet, ReadingConvertsAndRoundsHalvesToEven) {
    auto table =
        memTable({{"F", FieldType::Float}, {"T", FieldType::Text}, {"B", FieldType::Boolean}},
                 {{2.5, "12", true}, {3.5, "x", false}, {0.1, "-3", QVariant()}});
    EXPECT_EQ(table->field("F").asInteger(), 2);
    EXPECT_EQ(table->field("F").asString(), "2.5");
    EXPECT_EQ(table->field("T").asInteger(), 12);
    EXPECT_EQ(table->field("B").asString(), "True");
    table->next();
    EXPECT_EQ(table->field("F").asInt64(), 4);
    EXPECT_THROW(table->field("T").asInteger(), Error);
    table->next();
    EXPECT_EQ(table->field("F").asString(), "0.1");
    EXPECT_FALSE(table->field("B").asBoolean());
    EXPECT_EQ(table->field("B").displayText(), "");
}

TEST(DataSet, DisplayLabelAndFormatShapeTheShownText) {
    MemTable zones;
    zones.addField("AgroEconRegion", FieldType::Text);
    zones.addField("Irrig_ha", FieldType::Float);
    // Set before the fields exist, as a module does before opening its query.
    zones.setDisplayLabel("AgroEconRegion", "Agro-Econ Region");
    zones.setDisplayLabel("Irrig_ha", "Irrigation [ha]");
    zones.setDisplayFormat("Irrig_ha", "# ### ##0");
    EXPECT_THROW(zones.setDisplayFormat("Irrig_ha", "abc"), Error);
    zones.createDataSet();
    appendRow(zones, {"Vaal", 1234567.5});
    const FieldDef& area = zones.fieldDef(1);
    EXPECT_EQ(area.title(), "Irrigation [ha]");
    EXPECT_EQ(zones.fieldDef(0).title(), "Agro-Econ Region");
    EXPECT_EQ(zones.field("Irrig_ha").displayText(), "1 234 568");
    EXPECT_EQ(zones.field("Irrig_ha").asString(), "1234567.5");
    EXPECT_EQ(zones.field("AgroEconRegion").displayText(), "Vaal");
    zones.close();
    zones.open();
    EXPECT_EQ(zones.fieldDef(1).displayFormat, "# ### ##0"); // kept across reopening
}

// ------------------------------------------------------------ second cursor

TEST(DataSet, SecondCursorSeesStoredRowsAtOnceAndKeepsItsOwnPlace) {
    auto table = scenarios(3);
    ASSERT_TRUE(table->canClone());
    std::unique_ptr<DataSet> clone = table->createClone();
    EXPECT_TRUE(clone->isActive());
    EXPECT_TRUE(clone->isReadOnly());
    EXPECT_THROW(clone->edit(), Error);
    clone->last();
    QSignalSpy cloneRows(clone.get(), &DataSet::rowsChanged);

    appendRow(*table, {4, 3, "S4", false, 0.0});
    EXPECT_EQ(clone->recordCount(), 4);
    EXPECT_EQ(clone->field("ScenarioID").asInteger(), 3); // its own current row
    EXPECT_TRUE(clone->locate("ScenarioID", {4}));
    EXPECT_EQ(cloneRows.count(), 1);

    table->first();
    table->edit();
    table->setValue("ScenarioName", "Renamed");
    EXPECT_EQ(clone->lookup("ScenarioID", {1}, "ScenarioName").toString(), "S1"); // not yet stored
    table->post();
    EXPECT_EQ(clone->lookup("ScenarioID", {1}, "ScenarioName").toString(), "Renamed");

    table->remove();
    EXPECT_EQ(columnInts(*clone, "ScenarioID"), (QList<int>{2, 3, 4}));
    EXPECT_EQ(clone->field("ScenarioID").asInteger(), 4);
}

TEST(DataSet, SecondCursorFiltersByParentThroughItsIndex) {
    auto table = scenarios(0);
    for (int id = 1; id <= 40; ++id)
        appendRow(*table, {id, id <= 4 ? 0 : (id - 1) % 4 + 1, QString(), true, 0.0});
    auto clone = table->createClone();
    clone->setFilterConditions({{"ParentID", "2"}});
    clone->setFiltered(true);
    EXPECT_EQ(columnInts(*clone, "ScenarioID"), (QList<int>{6, 10, 14, 18, 22, 26, 30, 34, 38}));

    // Changes through the origin keep the filtered view right: a new child,
    // a child moved to another parent, a row moved in, a deleted child.
    appendRow(*table, {41, 2, QString(), true, 0.0});
    ASSERT_TRUE(table->locate("ScenarioID", {10}));
    table->edit();
    table->setValue("ParentID", 3);
    table->post();
    ASSERT_TRUE(table->locate("ScenarioID", {7}));
    table->edit();
    table->setValue("ParentID", 2);
    table->post();
    ASSERT_TRUE(table->locate("ScenarioID", {30}));
    table->remove();
    EXPECT_EQ(columnInts(*clone, "ScenarioID"), (QList<int>{6, 7, 14, 18, 22, 26, 34, 38, 41}));

    // Switched off, the cursor looks up over all rows; on again, filtered.
    clone->setFiltered(false);
    EXPECT_TRUE(clone->lookup("ParentID", {3}, "ScenarioID").isValid());
    clone->setFiltered(true);
    EXPECT_EQ(clone->recordCount(), 9);
}

TEST(DataSet, SecondCursorOfAClosedDataSetIsRefused) {
    MemTable table;
    table.addField("ID", FieldType::Integer);
    EXPECT_THROW(table.createClone(), Error);
}

} // namespace

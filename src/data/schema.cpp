/*
 * Describes the tables of the database as data: their columns, primary keys, indexes and defaults.
 * Small helper functions build the column definitions, furrowlineTables() puts them together in
 * one list, and Schema::furrowline() makes the shared Schema from it on first use. Lookups go
 * through the lists in order and compare names without regard to letter case. The table and column
 * lookups return pointers into the schema, or nullptr for an unknown name.
 */
#include "data/schema.h"

#include "data/resultcolumns.h"

namespace fl {

namespace {

ColumnDef integer(const QString& name) {
    return {name, FieldType::Integer};
}
ColumnDef smallint(const QString& name) {
    return {name, FieldType::SmallInt};
}
ColumnDef real(const QString& name) {
    return {name, FieldType::Float};
}
ColumnDef text(const QString& name, int length) {
    return {name, FieldType::Text, length};
}
ColumnDef memo(const QString& name) {
    return {name, FieldType::Memo};
}
ColumnDef dateTime(const QString& name) {
    return {name, FieldType::DateTime};
}
ColumnDef autoNumber(const QString& name) {
    return {name, FieldType::Integer, 0, true};
}

// The key a map label table carries beside its label, which a basin from
// elsewhere may not have (the label alone joins the map to the areas).
ColumnDef optionalInteger(const QString& name) {
    ColumnDef column{name, FieldType::Integer};
    column.optional = true;
    return column;
}

// The length and the flag that autoNumber() sets are spelled out just to reach the default, which
// the tables below give as text, 1 or 0.
ColumnDef boolean(const QString& name, const QString& defaultValue = {}) {
    return {name, FieldType::Boolean, 0, false, defaultValue};
}

// Makes twelve columns, Jan to Dec, with the given helper, so the same code serves the smallint
// climate tables and the real crop factors. The pointer type admits helpers that take just a name;
// text() and boolean() have a second parameter and do not fit, even where it has a default.
QList<ColumnDef> months(ColumnDef (*make)(const QString&)) {
    QList<ColumnDef> columns;
    for (const QString& month : monthNames())
        columns.append(make(month));
    return columns;
}

/// The four result values' columns, after the months.
QList<ColumnDef> resultValueColumnDefs() {
    QList<ColumnDef> columns;
    // The names come from resultValueColumns(), so ScenarioResults follows the columns defined
    // there.
    for (const ResultColumn& value : resultValueColumns())
        columns.append(real(value.name));
    return columns;
}

IndexDef index(const QString& name, const QStringList& columns) {
    return {name, columns};
}

// Each entry gives a table's name, columns, primary key and indexes, in that order. Where the key
// list is empty, as in CropFactors or ZoneAreas, storedOrderKey() falls back on a separate order
// column outside SQLite. Keys and indexes name their columns as plain text, so a renamed column
// has to be changed there as well.
QList<TableDef> furrowlineTables() {
    // Shared by MEvaporation and MPrecipitation: ZoneID, twelve monthly values and the annual one,
    // 14 columns in all. A change here alters both tables.
    const QList<ColumnDef> climate = QList<ColumnDef>{integer("ZoneID")} + months(smallint) +
                                     QList<ColumnDef>{smallint(climateAnnualColumn)};
    return {
        // Reference data: zones and climate
        {"Zones",
         {integer("ZoneID"), text("ZoneName", 255), text("Country", 50), text("Description", 255),
          integer("AgroEconID"), real("ScreenedArea"), real("RSArea"), real("Demand")},
         {"ZoneID"},
         {index("ixZonesAgroEconID", {"AgroEconID"})}},
        {"MEvaporation", climate, {"ZoneID"}, {}},
        {"MPrecipitation", climate, {"ZoneID"}, {}},
        // Reference data: regions, crops and economics
        {"AgroEconGroups", {integer("AgroEconID"), text("Description", 255)}, {"AgroEconID"}, {}},
        {"CropTypes",
         {integer("CropID"), text("CropName", 255), integer("CropEnterprise")},
         {"CropID"},
         {}},
        {"CropEnterprises",
         {integer("EnterpriseID"), text("Description", 255)},
         {"EnterpriseID"},
         {}},
        {"CropFactors",
         QList<ColumnDef>{integer("AgroEconID"), integer("CropID")} + months(real) +
             QList<ColumnDef>{real("LFPerc"), smallint("PIA")},
         {},
         {index("ixCropFactorsRegionCrop", {"AgroEconID", "CropID"})}},
        {"CropMixes",
         {integer("AgroEconID"), integer("CropID"), real("CropPercentage"), text("Comment", 50)},
         {},
         {index("ixCropMixesAgroEconID", {"AgroEconID"})}},
        {"CropEconomics",
         {integer("AgroEconID"), integer("CropEnterpriseID"), real("GrossMargin_ha")},
         {},
         {index("ixCropEconomicsRegionEnterprise", {"AgroEconID", "CropEnterpriseID"})}},
        // Reference data: irrigation methods
        {"IrrigationMethods",
         {integer("MethodID"), text("MethodName", 255), smallint("Efficiency")},
         {"MethodID"},
         {}},
        {"MethodMixes",
         {integer("AgroEconID"), integer("MethodID"), real("MethodPercentage")},
         {},
         {index("ixMethodMixesAgroEconID", {"AgroEconID"})}},
        // Reference data: reporting areas and result types
        {"AreaTypes", {integer("AreaTypeID"), text("AreaType", 255)}, {"AreaTypeID"}, {}},
        {"Areas",
         {integer("AreaID"), integer("AreaTypeID"), text("AreaName", 255),
          boolean("ShowResults", "1")},
         {"AreaID"},
         {index("ixAreasAreaTypeID", {"AreaTypeID"})}},
        {"ZoneAreas",
         {integer("AreaID"), integer("ZoneID")},
         {},
         {index("ixZoneAreasAreaID", {"AreaID"})}},
        {"ResultTypes",
         {integer("ResultTypeID"), text("ResultType", 255), text("FieldName", 50)},
         {"ResultTypeID"},
         {}},
        {"Map_HVZones", {text("HVZONE", 255), optionalInteger("ZoneID")}, {}, {}},
        {"Map_HVAgroEconRegions", {text("AGROZONE", 255), optionalInteger("AgroEconID")}, {}, {}},
        // Scenario data
        {"Scenarios",
         {autoNumber("ScenarioID"), integer("ParentID"), text("ScenarioName", 255),
          memo("Description"), boolean("HasChildren", "0"), dateTime("LastChanged"),
          dateTime("LastCalculated"), boolean("IsCalculated", "0"), boolean("CalcResults", "1"),
          boolean("ShowResults", "1")},
         {"ScenarioID"},
         {index("ixScenariosParentID", {"ParentID"})}},
        {"ScenarioCropChanges",
         {integer("ScenarioID"), integer("AgroEconID"), integer("ReplaceEnterprise"),
          integer("ReplacePercentage"), integer("MixID")},
         {},
         {index("ixScenarioCropChangesScenarioID", {"ScenarioID"}),
          index("ixScenarioCropChangesMixID", {"MixID"})}},
        {"ScenarioMethodChanges",
         {integer("ScenarioID"), integer("AgroEconID"), integer("OldMethodID"),
          integer("ReplacePercentage"), integer("NewMethodID")},
         {},
         {index("ixScenarioMethodChangesScenarioID", {"ScenarioID"})}},
        {"AltCropMixes",
         {autoNumber("MixID"), text("Description", 60), boolean("MixOK", "0"), text("Comment", 60)},
         {"MixID"},
         {}},
        {"AltCropMixDetails",
         {integer("MixID"), integer("CropID"), real("CropPercentage"), text("Comment", 50)},
         {},
         {index("ixAltCropMixDetailsMixID", {"MixID"})}},
        // Results
        {"ScenarioResults",
         QList<ColumnDef>{integer("ScenarioID"), integer("AreaID")} + months(real) +
             resultValueColumnDefs(),
         {},
         {index("ixScenarioResultsScenarioID", {"ScenarioID"})}},
        // Users and logins
        {"Users",
         {autoNumber("UserID"), integer("UserRoleID"), text("UserRoleCode", 20),
          text("Firstname", 50), text("Lastname", 50), text("Initials", 10), text("Username", 50),
          text("Password", 255), boolean("Active", "1")},
         {"UserID"},
         {index("ixUsersUsername", {"Username"})}},
        {"Logins",
         {autoNumber("LoginID"), integer("UserID"), dateTime("TimeStart"), dateTime("TimeEnd"),
          text("Version", 20)},
         {"LoginID"},
         {}},
    };
}

} // namespace

// None of the tables above lists this column; storedOrderKey() names it for tables without a
// single-column key on a backend other than SQLite.
const QString Schema::storedOrderColumn = QStringLiteral("RowOrder");

// The order matters, as months() creates the columns in it. Being local to the function, the list
// is ready whenever the schema is built, whatever order static objects are set up in.
const QStringList& monthNames() {
    static const QStringList names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names;
}

const ColumnDef* TableDef::column(const QString& name) const {
    for (const ColumnDef& column : columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

Schema::Schema(QList<TableDef> tables)
    : m_tables(std::move(tables)) {}

// Built once, on the first call, and kept until the program ends, so pointers got from it by
// table() and column() can be held. Concurrent first calls wait for one another, as the language
// requires for local statics.
const Schema& Schema::furrowline() {
    static const Schema schema(furrowlineTables());
    return schema;
}

const TableDef* Schema::table(const QString& name) const {
    for (const TableDef& table : m_tables)
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

// Finds the type a column name has when its table is not known. ZoneID is Integer wherever it
// occurs, so that is the answer; Description is Text in Zones but Memo in Scenarios, and Jan is
// SmallInt in MEvaporation but Float in CropFactors, so both give no type. A name that no table
// has gives none either.
std::optional<FieldType> Schema::typeOfColumnName(const QString& name) const {
    std::optional<FieldType> found;
    for (const TableDef& table : m_tables) {
        if (const ColumnDef* column = table.column(name)) {
            // Compares the types alone: Comment is 50 long in CropMixes and 60 in AltCropMixes,
            // yet the answer is still Text.
            if (found && *found != column->type)
                return std::nullopt;
            found = column->type;
        }
    }
    return found;
}

// Names the column that gives rows their stored order. SQLite has its built-in rowid; elsewhere
// Zones yields ZoneID, while CropFactors, which has no key, yields RowOrder.
QString Schema::storedOrderKey(const TableDef& table, Backend backend) const {
    if (backend == Backend::SQLite)
        return QStringLiteral("rowid");
    if (table.primaryKey.size() == 1)
        return table.primaryKey.first();
    return storedOrderColumn;
}

} // namespace fl

/*
 * Sorts the schema's tables into those a basin folder carries, and decides by name and column
 * which tables and columns may be absent. Table names are compared without regard to case.
 */
#include "basin/basintables.h"

namespace fl::basintables {

namespace {

bool named(const TableDef& table, const char* name) {
    return table.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

const QList<const TableDef*>& all() {
    // Built once, on first use; it stores addresses, so the schema's tables must stay in place for
    // as long as the list is used.
    static const QList<const TableDef*> tables = [] {
        QList<const TableDef*> list;
        for (const TableDef& table : Schema::furrowline().tables())
            if (!named(table, "Users") && !named(table, "Logins") &&
                !named(table, "ScenarioResults"))
                list.append(&table);
        return list;
    }();
    return tables;
}

QString fileName(const TableDef& table) {
    return table.name + QStringLiteral(".csv");
}

bool isScenarioTable(const TableDef& table) {
    return named(table, "Scenarios") || named(table, "ScenarioCropChanges") ||
           named(table, "ScenarioMethodChanges") || named(table, "AltCropMixes") ||
           named(table, "AltCropMixDetails");
}

bool isMapTable(const TableDef& table) {
    return named(table, "Map_HVZones") || named(table, "Map_HVAgroEconRegions");
}

bool isOptionalColumn(const TableDef& table, const ColumnDef& column) {
    // For a map table the type alone decides, before any default value is looked at.
    if (isMapTable(table))
        return column.type != FieldType::Text; // the label is required, the id is not
    if (!column.defaultValue.isEmpty())
        return true;
    return named(table, "Scenarios") &&
           column.name.compare(QLatin1String("LastCalculated"), Qt::CaseInsensitive) == 0;
}

} // namespace fl::basintables

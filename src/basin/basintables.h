#pragma once

#include "data/schema.h"

#include <QList>
#include <QString>

namespace fl {

/// Which tables of the schema make up a basin, and what a basin folder must
/// hold of each. Users, logins and scenario results are no basin data (the
/// results are recalculated).
namespace basintables {

/// Every basin table, in the schema's order: the order of export, check and import.
const QList<const TableDef*>& all();

/// "Zones.csv".
QString fileName(const TableDef& table);

/// The scenario tables: Scenarios, the two change tables and the alternative
/// crop mixes with their details. Optional in a folder, and replaced together.
bool isScenarioTable(const TableDef& table);
/// The two map label tables: optional in a folder.
bool isMapTable(const TableDef& table);
/// Every other basin table is reference data and its file is required.
inline bool isRequired(const TableDef& table) {
    return !isScenarioTable(table) && !isMapTable(table);
}

/// Whether a header may leave the column out: the id columns the program adds
/// to the map label tables, the flags of scenarios and areas that have a
/// default, and a scenario's last calculation.
bool isOptionalColumn(const TableDef& table, const ColumnDef& column);

} // namespace basintables

} // namespace fl

/*
 * Compares the database's catalog, read once, with the schema table by table. A missing table is
 * recorded alone, without its columns or a row count; in a table that exists, absent columns are
 * sorted into required and optional, then its rows are counted.
 */
#include "furrowline-db/schemacheck.h"

#include "data/connection.h"
#include "data/statement.h"
#include "furrowline-db/databasecatalog.h"

namespace fl {

SchemaCheck SchemaCheck::run(Connection& connection, const Schema& schema) {
    const DatabaseCatalog catalog = DatabaseCatalog::read(connection);
    SchemaCheck check;
    for (const TableDef& table : schema.tables()) {
        if (!catalog.hasTable(table.name)) {
            check.m_missingTables << table.name;
            continue;
        }
        for (const ColumnDef& column : table.columns)
            if (!catalog.hasColumn(table.name, column.name))
                (column.optional ? check.m_absentOptionalColumns : check.m_missingColumns)
                    << table.name + QLatin1Char('.') + column.name;
        // The name comes from the schema, never from outside.
        Statement count(connection,
                        QStringLiteral("SELECT COUNT(*) AS RowCount FROM %1").arg(table.name));
        RowSet rows = count.open();
        // COUNT(*) without GROUP BY yields one row, holding 0 for an empty table.
        check.m_rowCounts.push_back({table.name, rows.field(0).toInt64()});
    }
    return check;
}

} // namespace fl

#include "furrowline-db/databasecatalog.h"

#include "data/connection.h"
#include "data/statement.h"

namespace fl {

DatabaseCatalog DatabaseCatalog::read(Connection& connection) {
    const QString sql =
        connection.backend() == Backend::SQLite
            ? QStringLiteral("SELECT m.name AS TableName, p.name AS ColumnName "
                             "FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p "
                             "WHERE m.type = 'table'")
            : QStringLiteral("SELECT table_name AS TableName, column_name AS ColumnName "
                             "FROM information_schema.columns "
                             "WHERE table_schema = current_schema()");
    Statement statement(connection, sql);
    RowSet rows = statement.open();
    DatabaseCatalog catalog;
    for (rows.first(); !rows.eof(); rows.next()) {
        catalog.m_columns[rows.field(0).toString().toLower()].insert(
            rows.field(1).toString().toLower());
    }
    return catalog;
}

bool DatabaseCatalog::hasTable(const QString& table) const {
    return m_columns.count(table.toLower()) > 0;
}

bool DatabaseCatalog::hasColumn(const QString& table, const QString& column) const {
    const auto it = m_columns.find(table.toLower());
    return it != m_columns.end() && it->second.contains(column.toLower());
}

} // namespace fl

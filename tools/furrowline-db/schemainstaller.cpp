/*
 * Lists, drops and creates the tables of the program's schema over a borrowed connection, which
 * must outlive the installer. Dropping works from the same catalog lookup as listing, so tables
 * outside the schema stay untouched. Nothing here starts or commits a transaction.
 */
#include "furrowline-db/schemainstaller.h"

#include "data/connection.h"
#include "data/schema.h"
#include "furrowline-db/databasecatalog.h"

namespace fl {

SchemaInstaller::SchemaInstaller(Connection& connection)
    : m_connection(connection) {}

QStringList SchemaInstaller::existingTables() const {
    const DatabaseCatalog catalog = DatabaseCatalog::read(m_connection);
    QStringList existing;
    for (const TableDef& table : Schema::furrowline().tables())
        if (catalog.hasTable(table.name))
            existing << table.name;
    return existing;
}

void SchemaInstaller::dropExistingTables() {
    for (const QString& table : existingTables())
        m_connection.execute(QStringLiteral("DROP TABLE %1").arg(table));
}

void SchemaInstaller::createTables() {
    for (const QString& statement : Schema::furrowline().createStatements(m_connection.backend()))
        m_connection.execute(statement);
}

} // namespace fl

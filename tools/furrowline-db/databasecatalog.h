#pragma once

#include <QSet>
#include <QString>

#include <map>

namespace fl {

class Connection;

/// The tables and columns a database has, as its engine's catalog lists them
/// (SQLite's sqlite_master and table_info; PostgreSQL's information_schema,
/// in the connection's current schema). Names compare without regard to
/// letter case, as PostgreSQL folds plain names to lower case.
class DatabaseCatalog {
public:
    static DatabaseCatalog read(Connection& connection);

    bool hasTable(const QString& table) const;
    bool hasColumn(const QString& table, const QString& column) const;

private:
    std::map<QString, QSet<QString>> m_columns; // lower-case column names by lower-case table
};

} // namespace fl

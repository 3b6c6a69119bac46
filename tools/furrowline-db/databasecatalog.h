#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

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
    /// Every table, in the engine's spelling, in name order.
    QStringList tables() const;

private:
    struct Table {
        QString name;
        QSet<QString> columns; // lower case
    };
    std::map<QString, Table> m_tables; // by lower-case name
};

} // namespace fl

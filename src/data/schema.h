#pragma once

#include "data/backend.h"
#include "data/fieldtype.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fl {

struct ColumnDef {
    QString name;
    FieldType type = FieldType::Integer;
    int length = 0;          ///< text(n): n; 0 where the schema fixes none
    bool autoNumber = false; ///< assigned by the database on insert, never reused
    QString defaultValue{}; ///< SQL default in the schema's logical form ("0", "1"); empty for none
    /// A column this program adds beside a table's described columns: a
    /// database without it is complete all the same, and reading the table
    /// there gives the column as null in every row (TableView).
    bool optional = false;
};

struct IndexDef {
    QString name;
    QStringList columns;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList primaryKey; ///< empty for a table without a key of its own
    QList<IndexDef> indexes;

    bool hasOwnKey() const { return !primaryKey.isEmpty(); }
    /// The column of that name, compared without regard to letter case; null if none.
    const ColumnDef* column(const QString& name) const;
};

/// Every table and column of the program's database, with the logical type of
/// each column. Values are read back in these types whatever the engine
/// declares, so that a database made by another tool reads the same.
class Schema {
public:
    /// The program's schema.
    static const Schema& furrowline();

    const QList<TableDef>& tables() const { return m_tables; }

    /// The table of that name, compared without regard to letter case; null if none.
    const TableDef* table(const QString& name) const;

    /// The logical type of a column name wherever it occurs, when every table
    /// that has such a column agrees on it; used to type statement parameters
    /// named after columns (":ScenarioID", ":MixOK").
    std::optional<FieldType> typeOfColumnName(const QString& name) const;

    /// On PostgreSQL every table without a key of its own carries this identity
    /// column, so that its rows keep and are read in stored order (SQLite has
    /// its rowid). It is never shown as a field.
    static const QString storedOrderColumn;

    /// The column that gives a table's stored order on a backend: "rowid" on
    /// SQLite, the key column or storedOrderColumn on PostgreSQL.
    QString storedOrderKey(const TableDef& table, Backend backend) const;

    /// CREATE TABLE and CREATE INDEX statements of the whole schema, in the
    /// storage conventions of the backend.
    QStringList createStatements(Backend backend) const;

private:
    explicit Schema(QList<TableDef> tables);

    QList<TableDef> m_tables;
};

/// The twelve month column names, "Jan" to "Dec", in calendar order.
const QStringList& monthNames();

} // namespace fl

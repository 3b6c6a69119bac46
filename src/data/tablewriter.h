#pragma once

#include "data/fieldtype.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace fl {

class Connection;
class Statement;

/// Writes the changes of a data set's rows to one table of the database:
/// inserts, and updates and deletes that find their row by the key columns.
/// Values come by store column of the data set; each table column names the
/// store column it is written from. Statements are prepared once per shape
/// and reused, so that storing row after row costs one execution each.
class TableWriter {
public:
    struct Column {
        QString name; ///< the table's column
        FieldType type = FieldType::Integer;
        int storeColumn = -1;
    };

    TableWriter(Connection& connection, const QString& table, QList<Column> columns,
                QList<Column> keys);
    ~TableWriter();
    TableWriter(TableWriter&&) noexcept;
    TableWriter& operator=(TableWriter&&) noexcept;

    const QString& table() const { return m_table; }

    /// Inserts the row's columns. With a returning column (an auto-number or
    /// the stored-order key), returns the value the database gave it.
    std::optional<qint64> insert(const std::vector<QVariant>& values,
                                 const Column* returning = nullptr);
    /// Writes the columns whose value changed, to the row whose key columns
    /// hold the values they had; nothing when none changed. Throws Error when
    /// no row has that key any more.
    void update(const std::vector<QVariant>& before, const std::vector<QVariant>& after);
    /// Deletes the row whose key columns hold these values; Error when none does.
    void remove(const std::vector<QVariant>& before);

    /// Text of a plain SQL name, or Error: table and column names come from
    /// the schema and the program, never from input, but are checked anyway.
    static const QString& checkedName(const QString& name);
    /// The store columns of @p columns, in their order (a data set's key columns).
    static std::vector<int> storeColumnsOf(const QList<Column>& columns);

private:
    Statement& statement(const QString& sql);
    QString whereKey() const;
    void bindKey(Statement& statement, const std::vector<QVariant>& before) const;
    static void checkOneRow(int affected);

    Connection* m_connection;
    QString m_table;
    QList<Column> m_columns;
    QList<Column> m_keys;
    QHash<QString, std::shared_ptr<Statement>> m_statements;
};

} // namespace fl

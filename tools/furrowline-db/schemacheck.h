#pragma once

#include "data/schema.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fl {

class Connection;

/// Whether a database has every table and column of a schema, and how many
/// rows each of its tables holds. Extra tables and columns are allowed, and
/// so is the lack of an optional column (ColumnDef::optional).
class SchemaCheck {
public:
    struct TableRows {
        QString table;
        qint64 rows = 0;
    };

    static SchemaCheck run(Connection& connection, const Schema& schema = Schema::furrowline());

    bool passed() const { return m_missingTables.isEmpty() && m_missingColumns.isEmpty(); }
    /// Tables of the schema the database lacks, in schema order.
    const QStringList& missingTables() const { return m_missingTables; }
    /// "Table.Column" of each column the database lacks in a table it has.
    const QStringList& missingColumns() const { return m_missingColumns; }
    /// "Table.Column" of each optional column the database lacks.
    const QStringList& absentOptionalColumns() const { return m_absentOptionalColumns; }
    /// Rows of every schema table the database has, in schema order.
    const std::vector<TableRows>& rowCounts() const { return m_rowCounts; }

private:
    QStringList m_missingTables;
    QStringList m_missingColumns;
    QStringList m_absentOptionalColumns;
    std::vector<TableRows> m_rowCounts;
};

} // namespace fl

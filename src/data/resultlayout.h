#pragma once

#include "data/backend.h"
#include "data/rowset.h"
#include "data/translatedsql.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace fl {

/// How the columns the engine returns become the statement's result
/// columns: their names in the spelling of the SQL text or the schema (the
/// engine's own may be folded to lower case), their logical types, and which
/// engine columns are shown (PostgreSQL's stored-order column is not).
struct ResultLayout {
    QList<ColumnInfo> columns;
    QList<int> source;          ///< the engine's column for each result column
    QList<bool> typeFromValues; ///< the type follows from the values read

    /// Lays out a query's columns from its parse and the engine's column names.
    static ResultLayout build(const TranslatedSql& sql, const QStringList& engineNames,
                              Backend backend);

    /// Types the columns whose type follows from their values (rows of
    /// columns.size() values each, row after row) and converts the values to it.
    static void settleTypes(ResultLayout& layout, std::vector<QVariant>& values);

    /// Where two result columns have one name, both become "Table.Column".
    static void qualifyDuplicates(QList<ColumnInfo>& columns, const QStringList& qualifiers);
};

} // namespace fl

#pragma once

#include "data/fieldtype.h"
#include "data/schema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fl {

/// A statement text for the backend: one "?" per parameter occurrence, and
/// the name of the parameter that fills each, in order.
struct SqlText {
    QString sql;
    QStringList placeholders;
};

/// A table named in a statement's FROM clause (or the target of a change).
struct SqlTable {
    QString name;                  ///< as written
    QString alias;                 ///< as written; empty for none
    const TableDef* def = nullptr; ///< the schema's table; null when the schema does not know it

    /// How the statement refers to the table: its alias, else its name.
    const QString& reference() const { return alias.isEmpty() ? name : alias; }
};

/// One item of a SELECT list (or of a GROUP BY list) as written.
struct SelectItem {
    enum class Kind {
        Column,     ///< Table.Column or Column
        Star,       ///< *
        TableStar,  ///< Table.*
        Aggregate,  ///< Sum(...), First(...), Count(...), Min, Max, Avg
        Expression, ///< anything else
    };

    Kind kind = Kind::Expression;
    QString name; ///< the result column's name: the alias, the column as written, or the
                  ///< expression's text
    bool hasAlias = false;
    QString
        qualifier;  ///< the table qualifier as written (Column, TableStar, an aggregate's argument)
    int table = -1; ///< index into TranslatedSql::tables of the column's table; -1 when unknown
    const ColumnDef* column =
        nullptr;                   ///< the schema column (of a Column, or an aggregate's argument)
    std::optional<FieldType> type; ///< the logical type where it follows from the schema
};

/// A statement of the program's dialect, translated for one backend.
struct TranslatedSql {
    enum class Kind { Select, CrossTab, Insert, Update, Delete, Other };

    Kind kind = Kind::Other;
    /// The statement to run. For a cross-tab: the row query, whose columns
    /// are the SELECT list's items followed by the GROUP BY columns.
    SqlText main;
    /// A cross-tab's cell query: the GROUP BY columns, the pivot value and the
    /// aggregate, one row per group and pivot value.
    SqlText cells;
    /// The parameter names of the text in order of first appearance (the
    /// hidden clock parameter of GetDate() is not among them).
    QStringList parameterNames;

    QList<SqlTable> tables;
    /// The SELECT list as parsed; itemsKnown is false when the statement's
    /// shape was not understood, and the columns then come from the engine.
    QList<SelectItem> items;
    bool itemsKnown = false;

    // Cross-tab only.
    QList<SelectItem> groupItems;
    SelectItem aggregate;
    SelectItem pivot;

    // INSERT only: the target table, and its auto-number column when the
    // statement gives that column a value of its own.
    QString insertTable;
    QString explicitAutoNumber;

    /// The parameter that GetDate() becomes: the client's local clock.
    static const QString clockParameter;
};

} // namespace fl

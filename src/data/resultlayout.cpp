/*
 * Matches the columns an engine returned with the select items of the parsed statement, and later
 * settles the types that only the values can tell. build() goes through the items when the parse
 * knows them and the column counts agree; otherwise it looks up each engine name in the
 * statement's tables. Names that occur twice are qualified once all columns are laid out.
 * settleTypes() belongs after the rows have been read, since it needs a column's values to choose
 * its type.
 */
#include "data/resultlayout.h"

#include "data/schema.h"
#include "data/storedvalue.h"

#include <QHash>
#include <QSet>

namespace fl {

namespace {

// Gathers one layout during build(). It holds references to the parse and the engine's names, so
// it must not outlive them.
struct Builder {
    const TranslatedSql& sql;
    const QStringList& engineNames;
    Backend backend;
    ResultLayout layout;
    QStringList qualifiers;
    QSet<QPair<int, const ColumnDef*>> used{}; ///< star columns given out, by table

    // All four lists grow here together, so one index fits them all. A column without a type is
    // Text for the time being and flagged for settleTypes().
    void add(const QString& name, std::optional<FieldType> type, int source,
             const QString& qualifier, const TableDef* table, const ColumnDef* column) {
        ColumnInfo info;
        info.name = name;
        info.type = type.value_or(FieldType::Text);
        if (table && column) {
            info.baseTable = table->name;
            info.baseColumn = column->name;
        }
        layout.columns.append(info);
        layout.source.append(source);
        layout.typeFromValues.append(!type.has_value());
        qualifiers.append(qualifier);
    }

    bool isHidden(const QString& engineName) const {
        return backend == Backend::PostgreSQL &&
               engineName.compare(Schema::storedOrderColumn, Qt::CaseInsensitive) == 0;
    }

    /// An engine column of a star: the schema's spelling and type, looked up
    /// in the candidate tables from `from` on (a star lists its tables' columns
    /// in FROM order, each table's once).
    void addStarColumn(int source, const QList<int>& candidates, int* from) {
        const QString& engineName = engineNames.at(source);
        // A hidden column adds no result column, but the caller still counts it. With engine
        // columns (hidden, A, B) the result columns A and B get sources 1 and 2.
        if (isHidden(engineName))
            return;
        for (int k = *from; k < candidates.size(); ++k) {
            const SqlTable& table = sql.tables.at(candidates.at(k));
            if (!table.def)
                continue;
            const ColumnDef* column = table.def->column(engineName);
            // For tables A(id, x) and B(id, y) the engine gives id, x, id, y. The first id and x
            // go to A; the second id finds A's already used and moves on to B, where y follows.
            // The search stays at the table found, as more of its columns may come.
            if (column && !used.contains({candidates.at(k), column})) {
                *from = k;
                used.insert({candidates.at(k), column});
                add(column->name, column->type, source, table.reference(), table.def, column);
                return;
            }
        }
        // No table has the name: the engine's spelling is kept, the type is left to the values and
        // no base column is recorded.
        add(engineName, std::nullopt, source, {}, nullptr, nullptr);
    }

    /// Without a parse: every engine column, named and typed from the tables where known.
    void fromEngineOnly() {
        QList<int> all;
        for (int t = 0; t < sql.tables.size(); ++t)
            all.append(t);
        for (int i = 0; i < engineNames.size(); ++i) {
            // The search starts at the first table again for each column, because nothing is known
            // here about their order.
            int from = 0;
            addStarColumn(i, all, &from);
        }
    }

    /// How many engine columns each star item covers; empty when it cannot be told.
    QList<int> starWidths() const {
        QList<int> stars;
        int fixed = 0;
        for (const SelectItem& item : sql.items) {
            if (item.kind == SelectItem::Kind::Star || item.kind == SelectItem::Kind::TableStar)
                stars.append(0);
            else
                ++fixed;
        }
        // What the plain items leave for the stars. A list of just -1 tells fromItems() that the
        // counts do not fit, while an empty list means there is no star and they do.
        const int covered = static_cast<int>(engineNames.size()) - fixed;
        if (stars.isEmpty())
            return covered == 0 ? stars : QList<int>{-1};
        // A single star takes all that is left, so its tables need not be known: 7 engine columns
        // beside 2 plain items give it 5.
        if (stars.size() == 1) {
            stars[0] = covered;
            return covered >= 0 ? stars : QList<int>{-1};
        }
        // Several stars: each covers its tables' schema columns (and on
        // PostgreSQL a keyless table's stored-order column).
        int total = 0;
        int s = 0;
        for (const SelectItem& item : sql.items) {
            if (item.kind != SelectItem::Kind::Star && item.kind != SelectItem::Kind::TableStar)
                continue;
            int width = 0;
            for (int t = 0; t < sql.tables.size(); ++t) {
                if (item.kind == SelectItem::Kind::TableStar && t != item.table)
                    continue;
                const TableDef* def = sql.tables.at(t).def;
                if (!def)
                    return {-1};
                width += static_cast<int>(def->columns.size());
                // The engine returns this column as well, so it counts in the width although
                // addStarColumn() hides it.
                if (backend == Backend::PostgreSQL && !def->hasOwnKey())
                    ++width;
            }
            stars[s++] = width;
            total += width;
        }
        // The widths come from the schema, so they are checked against the engine: stars of 3 and
        // 4 columns must cover exactly 7, or every later item would be given the wrong source.
        return total == covered ? stars : QList<int>{-1};
    }

    void fromItems() {
        const QList<int> widths = starWidths();
        if (widths.size() == 1 && widths.first() < 0) {
            fromEngineOnly();
            return;
        }
        // Advances once for each engine column, hidden ones included, to keep the items in step
        // with the engine's record.
        int source = 0;
        int star = 0;
        for (const SelectItem& item : sql.items) {
            if (item.kind == SelectItem::Kind::Star || item.kind == SelectItem::Kind::TableStar) {
                QList<int> candidates;
                for (int t = 0; t < sql.tables.size(); ++t)
                    if (item.kind == SelectItem::Kind::Star || t == item.table)
                        candidates.append(t);
                int from = 0;
                for (int n = widths.at(star++); n > 0; --n)
                    addStarColumn(source++, candidates, &from);
                continue;
            }
            const SqlTable* table = item.table >= 0 ? &sql.tables.at(item.table) : nullptr;
            QString qualifier = item.qualifier;
            if (qualifier.isEmpty() && table)
                qualifier = table->reference();
            // Only a plain column gets a qualifier and a base column. An expression gets neither,
            // so it keeps its name among duplicates and is not tied to a table's column.
            const bool base = item.kind == SelectItem::Kind::Column;
            add(item.name, item.type, source++, base ? qualifier : QString(),
                base && table ? table->def : nullptr, base ? item.column : nullptr);
        }
    }
};

} // namespace

ResultLayout ResultLayout::build(const TranslatedSql& sql, const QStringList& engineNames,
                                 Backend backend) {
    Builder builder{sql, engineNames, backend, {}, {}};
    if (sql.itemsKnown)
        builder.fromItems();
    else
        builder.fromEngineOnly();
    // Comes last because a duplicate may turn up after the column it clashes with.
    qualifyDuplicates(builder.layout.columns, builder.qualifiers);
    return builder.layout;
}

void ResultLayout::settleTypes(ResultLayout& layout, std::vector<QVariant>& values) {
    const size_t width = static_cast<size_t>(layout.columns.size());
    if (width == 0)
        return;
    for (size_t c = 0; c < width; ++c) {
        if (!layout.typeFromValues.at(static_cast<int>(c)))
            continue;
        // The first value's type, widened to float where whole numbers and
        // fractions meet (SQLite keeps 2.0 as 2).
        std::optional<FieldType> type;
        // Values lie row after row, so steps of the width stay in one column: with 3 columns,
        // column 1 is at 1, 4, 7. Values without a type of their own are passed over.
        for (size_t i = c; i < values.size(); i += width) {
            const auto own = storedvalue::typeOf(values[i]);
            if (!own)
                continue;
            // Whole number, fraction, whole number ends as Float. Where the types are not both
            // numeric, the first one found stays.
            if (!type)
                type = own;
            else if (*type != *own && isNumeric(*type) && isNumeric(*own))
                type = isWholeNumber(*type) && isWholeNumber(*own) ? FieldType::Int64
                                                                   : FieldType::Float;
        }
        // Whole numbers are 64-bit whatever width the engine gives them, so
        // that an expression has one type on every backend.
        if (type && isWholeNumber(*type))
            type = FieldType::Int64;
        ColumnInfo& column = layout.columns[static_cast<int>(c)];
        // A column in which no value had a type, such as one of nulls only, becomes Text.
        column.type = type.value_or(FieldType::Text);
        for (size_t i = c; i < values.size(); i += width) {
            // A value that cannot be read as the chosen type stays as it was; unlike readRow(),
            // this does not throw.
            if (auto converted = storedvalue::read(values[i], column.type))
                values[i] = std::move(*converted);
        }
        layout.typeFromValues[static_cast<int>(c)] = false;
    }
}

void ResultLayout::qualifyDuplicates(QList<ColumnInfo>& columns, const QStringList& qualifiers) {
    // Counted before any renaming, so that changing the first of a pair does not make the second
    // look unique. "ID" and "id" count as one name, and with qualifiers A and B become "A.ID" and
    // "B.id".
    QHash<QString, int> count;
    for (const ColumnInfo& column : columns)
        ++count[column.name.toLower()];
    for (int i = 0; i < columns.size(); ++i) {
        if (count.value(columns.at(i).name.toLower()) > 1 && i < qualifiers.size() &&
            !qualifiers.at(i).isEmpty())
            columns[i].name = qualifiers.at(i) + QLatin1Char('.') + columns.at(i).name;
    }
}

} // namespace fl

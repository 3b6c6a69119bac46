#include "data/crosstab.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/preparedquery.h"
#include "data/resultlayout.h"
#include "data/storedvalue.h"
#include "data/translatedsql.h"

#include <QSqlQuery>

#include <map>
#include <vector>

namespace fl {

namespace {

using Key = QList<QVariant>;

struct KeyLess {
    bool operator()(const Key& a, const Key& b) const {
        for (int i = 0; i < a.size() && i < b.size(); ++i)
            if (const int c = storedvalue::compare(a.at(i), b.at(i)))
                return c < 0;
        return a.size() < b.size();
    }
};

struct ValueLess {
    bool operator()(const QVariant& a, const QVariant& b) const {
        return storedvalue::compare(a, b) < 0;
    }
};

QVariant readAs(const QVariant& raw, const std::optional<FieldType>& type, const QString& what) {
    if (raw.isNull())
        return QVariant();
    if (!type)
        return raw;
    std::optional<QVariant> value = storedvalue::read(raw, *type);
    if (!value)
        throw DbError(datatexts::crossTabCannotRead(what, raw.toString(), fieldTypeName(*type)));
    return *value;
}

void runQuery(PreparedQuery& query) {
    query.exec();
    if (!query.query.isSelect())
        throw Error(datatexts::crossTabMustReturnRows);
}

// Runs @p query and hands each of its rows to @p onRow; the query is finished
// afterwards, also when a row cannot be read.
template <typename OnRow>
void forEachRow(PreparedQuery& query, OnRow onRow) {
    runQuery(query);
    try {
        while (query.query.next())
            onRow(query.query);
    } catch (...) {
        query.query.finish();
        throw;
    }
    query.query.finish();
}

using Rows = std::map<Key, std::vector<QVariant>, KeyLess>;
using Pivots = std::map<QVariant, int, ValueLess>; // pivot value -> its column
using Cells = std::map<Key, std::map<QVariant, QVariant, ValueLess>, KeyLess>;

Key readGroup(const QSqlQuery& q, int first, const TranslatedSql& sql) {
    Key key;
    for (int g = 0; g < static_cast<int>(sql.groupItems.size()); ++g)
        key.append(readAs(q.value(first + g), sql.groupItems.at(g).type, datatexts::groupValue));
    return key;
}

// The columns of the SELECT list, before the pivot columns.
ResultLayout selectLayout(const TranslatedSql& sql) {
    ResultLayout layout;
    QStringList qualifiers;
    for (const SelectItem& item : sql.items) {
        ColumnInfo info;
        info.name = item.name;
        info.type = item.type.value_or(FieldType::Text);
        if (item.kind == SelectItem::Kind::Column && item.column && item.table >= 0 &&
            sql.tables.at(item.table).def) {
            info.baseTable = sql.tables.at(item.table).def->name;
            info.baseColumn = item.column->name;
        }
        layout.columns.append(info);
        layout.source.append(static_cast<int>(layout.source.size()));
        layout.typeFromValues.append(!item.type.has_value());
        qualifiers.append(item.kind == SelectItem::Kind::Column ? item.qualifier : QString());
    }
    ResultLayout::qualifyDuplicates(layout.columns, qualifiers);
    return layout;
}

// The rows: the SELECT list's values of each group.
Rows readRows(const TranslatedSql& sql, PreparedQuery& rowsQuery) {
    const int itemCount = static_cast<int>(sql.items.size());
    Rows rows;
    forEachRow(rowsQuery, [&](const QSqlQuery& q) {
        std::vector<QVariant> values;
        values.reserve(static_cast<size_t>(itemCount));
        for (int i = 0; i < itemCount; ++i)
            values.push_back(readAs(q.value(i), sql.items.at(i).type, datatexts::cellValue));
        rows.emplace(readGroup(q, itemCount, sql), std::move(values));
    });
    return rows;
}

// The cells: one aggregate per group and pivot value.
Cells readCells(const TranslatedSql& sql, PreparedQuery& cellsQuery, Pivots& pivots) {
    const int groupCount = static_cast<int>(sql.groupItems.size());
    Cells cells;
    forEachRow(cellsQuery, [&](const QSqlQuery& q) {
        Key key = readGroup(q, 0, sql);
        const QVariant pivot = readAs(q.value(groupCount), sql.pivot.type, datatexts::pivotValue);
        const QVariant cell =
            readAs(q.value(groupCount + 1), sql.aggregate.type, datatexts::cellValue);
        pivots.emplace(pivot, 0);
        cells[key][pivot] = cell;
    });
    return cells;
}

// One column per pivot value, in ascending order, after the SELECT list's.
void addPivotColumns(ResultLayout& layout, Pivots& pivots, const TranslatedSql& sql) {
    int column = static_cast<int>(sql.items.size());
    for (auto& [value, index] : pivots) {
        index = column++;
        ColumnInfo info;
        info.name = CrossTab::columnName(value);
        info.type = sql.aggregate.type.value_or(FieldType::Float);
        layout.columns.append(info);
        layout.source.append(index);
        layout.typeFromValues.append(!sql.aggregate.type.has_value());
    }
}

// Row by row, the SELECT list's values and then a cell per pivot value (null
// where the group has none).
std::vector<QVariant> joinRowsAndCells(Rows& rows, const Cells& cells, const Pivots& pivots,
                                       size_t width) {
    std::vector<QVariant> values;
    values.reserve(rows.size() * width);
    for (auto& [key, items] : rows) {
        for (QVariant& item : items)
            values.push_back(std::move(item));
        const auto found = cells.find(key);
        for (const auto& pivot : pivots) {
            QVariant cell;
            if (found != cells.end()) {
                const auto it = found->second.find(pivot.first);
                if (it != found->second.end())
                    cell = it->second;
            }
            values.push_back(cell);
        }
    }
    return values;
}

} // namespace

QString CrossTab::columnName(const QVariant& pivotValue) {
    if (pivotValue.isNull())
        return QStringLiteral("<>");
    return storedvalue::text(pivotValue);
}

RowSet CrossTab::run(const TranslatedSql& sql, PreparedQuery& rowsQuery,
                     PreparedQuery& cellsQuery) {
    ResultLayout layout = selectLayout(sql);
    Rows rows = readRows(sql, rowsQuery);
    Pivots pivots;
    const Cells cells = readCells(sql, cellsQuery, pivots);
    addPivotColumns(layout, pivots, sql);
    std::vector<QVariant> values =
        joinRowsAndCells(rows, cells, pivots, static_cast<size_t>(layout.columns.size()));
    ResultLayout::settleTypes(layout, values);
    return RowSet(layout.columns, std::move(values));
}

} // namespace fl

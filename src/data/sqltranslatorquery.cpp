/*
 * Translates SELECT and TRANSFORM queries. The clause ranges come first, then the FROM tables,
 * then the SELECT items, since columns are resolved against the tables. An ordinary query is
 * rendered span by span and, where its form allows, extended with the stored order of its tables.
 * A cross-tab query becomes two grouped statements instead, one for the rows and one for the
 * cells. m_items and m_itemBodies are filled together and share their indexes.
 */
#include "data/sqltranslatorworker.h"

#include "core/error.h"
#include "data/datatexts.h"

namespace fl::sqltranslation {

// ---- SELECT list ---------------------------------------------------

QList<Range> Worker::splitAtCommas(Range range) const {
    QList<Range> parts;
    if (range.isEmpty())
        return parts;
    int depth = 0;
    int begin = range.begin;
    for (int i = range.begin; i < range.end; ++i) {
        if (at(i).isSymbol(QLatin1String("(")))
            ++depth;
        else if (at(i).isSymbol(QLatin1String(")")))
            --depth;
        else if (depth == 0 && at(i).isSymbol(QLatin1String(","))) {
            parts.append({begin, i});
            begin = i + 1;
        }
    }
    parts.append({begin, range.end});
    return parts;
}

// Any gap between tokens, comments included, becomes one space, and the space before the first
// token is left out. Token text is used as it stands, so quoted names appear without their quotes.
QString Worker::textOf(int begin, int end) const {
    QString text;
    for (int i = begin; i < end; ++i) {
        if (i > begin && !at(i).space.isEmpty())
            text += QLatin1Char(' ');
        text += at(i).text;
    }
    return text;
}

// First splits off an alias, then classifies what is left by its token count n. The body range
// without the alias is handed back through body, which must not be null.
SelectItem Worker::parseItem(Range item, Range* body) const {
    SelectItem result;
    int bodyEnd = item.end;
    const int count = item.end - item.begin;
    if (count >= 3 && at(item.end - 2).isKeyword(QLatin1String("AS")) &&
        at(item.end - 1).isName()) {
        result.name = at(item.end - 1).text;
        result.hasAlias = true;
        bodyEnd = item.end - 2;
    } else if (count >= 2 && at(item.end - 1).isName() && !isReserved(at(item.end - 1))) {
        // An alias without AS must follow something that can end an expression. In "Price Total"
        // the word Total is an alias; in "Price * Qty" the token before Qty is a symbol, so Qty
        // stays in the body.
        const SqlToken& before = at(item.end - 2);
        const bool operand =
            (before.isName() && !isReserved(before)) || before.isSymbol(QLatin1String(")")) ||
            before.kind == SqlToken::Kind::Number || before.kind == SqlToken::Kind::String;
        if (operand) {
            result.name = at(item.end - 1).text;
            result.hasAlias = true;
            bodyEnd = item.end - 1;
        }
    }
    *body = {item.begin, bodyEnd};
    const int n = bodyEnd - item.begin;
    const int b = item.begin;
    QString qualifier, column;
    if (n == 1 && at(b).isSymbol(QLatin1String("*"))) {
        result.kind = SelectItem::Kind::Star;
    } else if (n == 3 && at(b).isName() && at(b + 1).isSymbol(QLatin1String(".")) &&
               at(b + 2).isSymbol(QLatin1String("*"))) {
        result.kind = SelectItem::Kind::TableStar;
        result.qualifier = at(b).text;
        result.table = findTable(result.qualifier);
    } else if (columnReferenceAt(b, bodyEnd, &qualifier, &column) == n) {
        // The reference covers the whole body, so this is a bare column and not the start of a
        // longer expression.
        result.kind = SelectItem::Kind::Column;
        fillColumn(result, qualifier, column);
        if (!result.hasAlias)
            result.name = column;
    } else if (n >= 3 && at(b).isWord() && at(b + 1).isSymbol(QLatin1String("(")) &&
               matchingParen(b + 1, bodyEnd) == bodyEnd - 1 && isAggregateName(at(b).text)) {
        result.kind = SelectItem::Kind::Aggregate;
        std::optional<FieldType> argumentType;
        // The name and both parentheses take three tokens. In "Sum(T.Qty)" n is 6 and the
        // reference takes the other 3. An argument such as a + b does not match and leaves the
        // type unknown.
        if (columnReferenceAt(b + 2, bodyEnd - 1, &qualifier, &column) == n - 3) {
            fillColumn(result, qualifier, column);
            argumentType = result.type;
        }
        // Replaces the column type that fillColumn stored, which is why that type was copied
        // first.
        result.type = aggregateType(at(b).text, argumentType);
    } else {
        result.kind = SelectItem::Kind::Expression;
        // The call is three tokens: the name and two parentheses.
        if (n == 3 && at(b).isKeyword(QLatin1String("GetDate")))
            result.type = FieldType::DateTime;
        else if (n == 1 && (at(b).isKeyword(QLatin1String("True")) ||
                            at(b).isKeyword(QLatin1String("False"))))
            result.type = FieldType::Boolean;
    }
    if (result.name.isEmpty())
        result.name = textOf(b, bodyEnd);
    return result;
}

void Worker::fillColumn(SelectItem& item, const QString& qualifier, const QString& column) const {
    item.qualifier = qualifier;
    const Resolved found = resolve(qualifier, column);
    item.table = found.table;
    item.column = found.column;
    // An unresolved column leaves the type as it was.
    if (found.column)
        item.type = found.column->type;
}

// Adds one body for each item, so both lists stay in step. Callers that do not need the bodies
// pass null.
QList<SelectItem> Worker::parseItems(Range list, QList<Range>* bodies) const {
    QList<SelectItem> items;
    for (const Range& part : splitAtCommas(list)) {
        Range body;
        items.append(parseItem(part, &body));
        if (bodies)
            bodies->append(body);
    }
    return items;
}

// The parenthesis after the name tells a call from a column named Count. Nested calls are found
// too, as in Round(Sum(Qty), 2).
bool Worker::usesAggregate(Range range) const {
    for (int i = range.begin; i + 1 < range.end; ++i)
        if (at(i).isWord() && isAggregateName(at(i).text) && at(i + 1).isSymbol(QLatin1String("(")))
            return true;
    return false;
}

// Lists tables by first mention in the SELECT list, then the remaining ones in the order of
// m_tables. "SELECT B.x, A.y FROM A, B, C" gives 1, 0, 2. A negative index, meaning no table was
// found, and repeats are skipped.
QList<int> Worker::storedOrderTables() const {
    QList<int> order;
    auto add = [&](int table) {
        if (table >= 0 && !order.contains(table))
            order.append(table);
    };
    for (int k = 0; k < m_items.size(); ++k) {
        const SelectItem& item = m_items.at(k);
        switch (item.kind) {
        case SelectItem::Kind::Star:
            for (int t = 0; t < m_tables.size(); ++t)
                add(t);
            break;
        case SelectItem::Kind::Expression:
            // An expression has no single table, so each position in its body is tried as the
            // start of a column reference.
            for (int i = m_itemBodies.at(k).begin; i < m_itemBodies.at(k).end; ++i) {
                QString qualifier, column;
                if (columnReferenceAt(i, m_itemBodies.at(k).end, &qualifier, &column))
                    add(resolve(qualifier, column).table);
            }
            break;
        default:
            add(item.table);
            break;
        }
    }
    for (int t = 0; t < m_tables.size(); ++t)
        add(t);
    return order;
}

// ---- SELECT and TRANSFORM ------------------------------------------

void Worker::translateQuery(TranslatedSql& result) {
    const Clauses c = findClauses();
    const bool crossTab = c.transformAggregate.valid();
    bool understood = !c.complex && c.list.valid();
    if (c.from.valid())
        understood = readFromTables(c.from) && understood;
    result.tables = m_tables;
    if (understood) {
        m_items = parseItems(c.list, &m_itemBodies);
        result.items = m_items;
        result.itemsKnown = true;
    }
    if (crossTab) {
        translateCrossTab(c, understood, result);
        return;
    }
    result.kind = TranslatedSql::Kind::Select;

    QList<Context> contexts(m_end, Context::Plain);
    auto mark = [&](Range range, Context context) {
        if (range.valid())
            for (int i = range.begin; i < range.end; ++i)
                contexts[i] = context;
    };
    mark(c.where, Context::Condition);
    mark(c.having, Context::Condition);
    mark(c.orderBy, Context::Order);
    // Render clause by clause, each in its own context.
    Out out;
    // Splits a span into runs of equal context and renders each run in one call. Clause keywords
    // lie outside the marked ranges and so are rendered as plain tokens.
    auto renderSpan = [&](int begin, int end) {
        int i = begin;
        while (i < end) {
            int j = i;
            while (j < end && contexts.at(j) == contexts.at(i))
                ++j;
            render(i, j, contexts.at(i), out);
            i = j;
        }
    };
    if (c.from.valid()) {
        renderSpan(0, c.from.begin);
        out.append(renderFrom(c.from));
        renderSpan(c.from.end, m_end);
    } else {
        renderSpan(0, m_end);
    }
    // Rows of a query without an order of its own come in the stored
    // order of its tables, the same on every backend; ties of an ORDER BY
    // are broken the same way.
    const bool grouped =
        c.distinct || c.groupBy.valid() || c.having.valid() || usesAggregate(c.list);
    if (understood && !grouped) {
        const QStringList keys = storedOrderKeys(storedOrderTables());
        if (!keys.isEmpty()) {
            // Adding at the end of the text works because a query with LIMIT or OFFSET is marked
            // complex and does not get here. An existing ORDER BY is continued with a comma and so
            // keeps priority over the added keys.
            out.text += c.orderBy.valid() ? QStringLiteral(", ") : QStringLiteral("\nORDER BY ");
            out.text += keys.join(QStringLiteral(", "));
        }
    }
    result.main = out;
}

void Worker::translateCrossTab(const Clauses& c, bool understood, TranslatedSql& result) {
    // Must run first: the code below relies on the FROM, GROUP BY and PIVOT ranges that this check
    // guarantees.
    checkCrossTabForm(c, understood);
    result.kind = TranslatedSql::Kind::CrossTab;

    Range aggregateBody;
    result.aggregate = parseItem(c.transformAggregate, &aggregateBody);
    Range pivotBody;
    result.pivot = parseItem(c.pivot, &pivotBody);
    // parseItem may have split off a last word as an alias, so the full range is restored before
    // rendering.
    pivotBody = c.pivot; // a pivot expression has no alias
    result.groupItems = parseItems(c.groupBy, nullptr);

    CrossTabParts parts;
    parts.list = renderRange(c.list, Context::Plain);
    parts.groups = renderRange(c.groupBy, Context::Plain);
    parts.from = renderFrom(c.from);
    parts.where = renderRange(c.where, Context::Condition);
    parts.having = renderRange(c.having, Context::Condition);
    parts.pivot = renderRange(pivotBody, Context::Plain);
    // Uses the body without its alias: "TRANSFORM Sum(Qty) AS Total" is rendered as Sum(Qty),
    // while the name stays in result.aggregate.
    parts.aggregate = renderRange(aggregateBody, Context::Plain);
    result.main = crossTabRows(c, parts);
    result.cells = crossTabCells(c, parts);
}

void Worker::checkCrossTabForm(const Clauses& c, bool understood) const {
    if (!understood || !c.from.valid() || !c.groupBy.valid() || !c.pivot.valid() ||
        c.transformAggregate.isEmpty())
        throw Error(datatexts::crossTabForm);
    // Looks at every depth, so an IN inside parentheses is refused as well.
    for (int i = c.pivot.begin; i < c.pivot.end; ++i)
        if (at(i).isKeyword(QLatin1String("IN")))
            throw Error(datatexts::crossTabPivotList);
    if (c.orderBy.valid())
        throw Error(datatexts::crossTabOrderBy);
}

// Selects the query's own columns followed by the group columns. The second part repeats in the
// cell statement, which gives rows and cells a common key even if the SELECT list leaves a group
// column out.
Out Worker::crossTabRows(const Clauses& c, const CrossTabParts& parts) {
    Out rows = textOut(c.distinct ? QStringLiteral("SELECT DISTINCT") : QStringLiteral("SELECT"));
    rows.append(parts.list);
    rows.append(textOut(QStringLiteral(",")));
    rows.append(parts.groups);
    appendFromWhere(rows, c, parts);
    rows.append(textOut(QStringLiteral("\nGROUP BY")));
    rows.append(parts.groups);
    if (c.having.valid()) {
        rows.append(textOut(QStringLiteral("\nHAVING")));
        rows.append(parts.having);
    }
    return rows;
}

// Returns one record for each group and pivot value, with the columns in the order groups, pivot
// value, aggregate. HAVING is not repeated here, so the result can hold groups that the row
// statement filters out.
Out Worker::crossTabCells(const Clauses& c, const CrossTabParts& parts) {
    Out cells = textOut(QStringLiteral("SELECT"));
    cells.append(parts.groups);
    cells.append(textOut(QStringLiteral(",")));
    cells.append(parts.pivot);
    cells.append(textOut(QStringLiteral(",")));
    cells.append(parts.aggregate);
    appendFromWhere(cells, c, parts);
    cells.append(textOut(QStringLiteral("\nGROUP BY")));
    cells.append(parts.groups);
    cells.append(textOut(QStringLiteral(",")));
    cells.append(parts.pivot);
    return cells;
}

// Shared by both statements, so rows and cells are drawn from the same tables under the same
// condition.
void Worker::appendFromWhere(Out& out, const Clauses& c, const CrossTabParts& parts) {
    out.append(textOut(QStringLiteral("\nFROM")));
    out.append(parts.from);
    if (c.where.valid()) {
        out.append(textOut(QStringLiteral("\nWHERE")));
        out.append(parts.where);
    }
}

} // namespace fl::sqltranslation

/*
 * Reads the tables of a FROM clause into m_tables, finds the table and column a reference means,
 * and writes the FROM clause for the backend. readFromTables fills the list that findTable and
 * resolve search, so it has to run before them. renderFrom does not use that list: for SQLite it
 * parses the joins again through readJoin and readJoinItem, which call each other for nested
 * parentheses and add to one shared chain. When that parse gives up, the clause is rendered in its
 * written shape.
 */
#include "data/sqltranslatorworker.h"

#include "data/schema.h"

namespace fl::sqltranslation {

// ---- tables --------------------------------------------------------

int Worker::readTable(int i, int end) {
    SqlTable table;
    table.name = at(i).text;
    int next = i + 1;
    if (isSymbolAt(next, end, QLatin1String(".")) && has(next + 1, end) && at(next + 1).isName()) {
        table.name = at(next + 1).text; // schema.table: the schema's table name counts
        next += 2;
    }
    if (has(next, end) && at(next).isKeyword(QLatin1String("AS")) && has(next + 1, end) &&
        at(next + 1).isName()) {
        table.alias = at(next + 1).text;
        next += 2;
    } else if (has(next, end) && at(next).isName() && !isReserved(at(next))) {
        // Reserved words are excluded, or the INNER in "Orders INNER JOIN Items" would be taken as
        // an alias of Orders.
        table.alias = at(next).text;
        ++next;
    }
    // A table missing from the schema is still listed, with a null def, so that its name or alias
    // can be found as a qualifier.
    table.def = m_schema.table(table.name);
    m_tables.append(table);
    return next;
}

bool Worker::readFromTables(Range from) {
    bool expectTable = true;
    for (int i = from.begin; i < from.end;) {
        const SqlToken& t = at(i);
        // The parenthesis leaves expectTable as it was: after JOIN the next name inside is still a
        // table, while after ON it is still a column.
        if (t.isSymbol(QLatin1String("("))) {
            if (has(i + 1, from.end) && at(i + 1).isKeyword(QLatin1String("SELECT")))
                return false;
            ++i;
        } else if (t.isSymbol(QLatin1String(",")) || t.isKeyword(QLatin1String("JOIN"))) {
            expectTable = true;
            ++i;
        } else if (t.isKeyword(QLatin1String("ON")) || t.isKeyword(QLatin1String("USING"))) {
            expectTable = false;
            ++i;
        } else if (expectTable && t.isName() && !isReserved(t)) {
            // readTable returns the index after the alias, so i is not advanced again here.
            i = readTable(i, from.end);
            expectTable = false;
        } else {
            ++i;
        }
    }
    return true;
}

// With "FROM Orders AS o", o is found and Orders is not. The reference must not be empty, because
// an empty one would match the first table without an alias.
int Worker::findTable(const QString& reference) const {
    for (int i = 0; i < m_tables.size(); ++i) // an alias hides the table's own name
        if (m_tables.at(i).alias.compare(reference, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < m_tables.size(); ++i)
        if (m_tables.at(i).alias.isEmpty() &&
            m_tables.at(i).name.compare(reference, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Callers test column, not table: a known qualifier with an unknown column gives a table index and
// a null column. Without a qualifier the first table in FROM order that has the column wins.
Worker::Resolved Worker::resolve(const QString& qualifier, const QString& column) const {
    if (!qualifier.isEmpty()) {
        const int table = findTable(qualifier);
        if (table < 0)
            return {};
        const TableDef* def = m_tables.at(table).def;
        return {table, def ? def->column(column) : nullptr};
    }
    for (int i = 0; i < m_tables.size(); ++i)
        if (const TableDef* def = m_tables.at(i).def)
            if (const ColumnDef* found = def->column(column))
                return {i, found};
    return {};
}

int Worker::columnReferenceAt(int i, int end, QString* qualifier, QString* column) const {
    const SqlToken& t = at(i);
    if (!t.isName() || isReserved(t))
        return 0;
    // This name is the second half of a reference that began two tokens earlier.
    if (i > 0 && at(i - 1).isSymbol(QLatin1String(".")))
        return 0;
    if (isSymbolAt(i + 1, end, QLatin1String("(")))
        return 0; // a function
    if (isSymbolAt(i + 1, end, QLatin1String("."))) {
        if (!has(i + 2, end) || !at(i + 2).isName())
            return 0;
        *qualifier = t.text;
        *column = at(i + 2).text;
        return 3;
    }
    // Cleared so that a qualifier left in the caller's string by an earlier call is not applied to
    // this column.
    qualifier->clear();
    *column = t.text;
    return 1;
}

// ---- FROM ----------------------------------------------------------

Out Worker::renderFrom(Range from) const {
    if (m_backend == Backend::SQLite) {
        bool nested = false;
        for (int i = from.begin; i < from.end; ++i)
            nested = nested || at(i).isSymbol(QLatin1String("("));
        JoinChain chain;
        // readJoin also stops at an unmatched ")", so the chain counts only if the parse reached
        // the end of the clause.
        if (nested && readJoin(from.begin, from.end, chain) == from.end &&
            chain.tables.size() > 1) {
            Out out;
            for (int k = 0; k < chain.tables.size(); ++k) {
                const Range table = chain.tables.at(k);
                if (k > 0)
                    out.text += QStringLiteral(" INNER JOIN");
                appendTrimmed(out, renderRange(table, Context::Plain));
                if (k == 0)
                    continue;
                // A condition may name a table joined further on, so the conditions wait for the
                // last join. "A INNER JOIN (B INNER JOIN C ON x) ON y" becomes "A INNER JOIN B ON
                // 1 INNER JOIN C ON (x) AND (y)".
                if (k < chain.tables.size() - 1) {
                    out.text += QStringLiteral(" ON 1");
                    continue;
                }
                out.text += QStringLiteral(" ON");
                for (int n = 0; n < chain.conditions.size(); ++n) {
                    // The parentheses keep an OR inside one condition from mixing with the AND
                    // that links the conditions.
                    out.text += n == 0 ? QStringLiteral(" (") : QStringLiteral(" AND (");
                    const Out condition = renderRange(chain.conditions.at(n), Context::Plain);
                    out.text += condition.text.trimmed();
                    out.placeholders += condition.placeholders;
                    out.text += QLatin1Char(')');
                }
            }
            return out;
        }
    }
    return renderRange(from, Context::Plain);
}

void Worker::appendTrimmed(Out& out, const Out& piece) {
    out.text += QLatin1Char(' ');
    out.text += piece.text.trimmed();
    out.placeholders += piece.placeholders;
}

int Worker::readJoin(int i, int end, JoinChain& chain) const {
    i = readJoinItem(i, end, chain);
    // A ")" here closes the parenthesis that readJoinItem opened, so it is left for that caller to
    // check.
    while (i >= 0 && i < end && !at(i).isSymbol(QLatin1String(")"))) {
        if (!at(i).isKeyword(QLatin1String("INNER")) || !has(i + 1, end) ||
            !at(i + 1).isKeyword(QLatin1String("JOIN")))
            return -1;
        i = readJoinItem(i + 2, end, chain);
        if (i < 0 || !has(i, end) || !at(i).isKeyword(QLatin1String("ON")))
            return -1;
        // The condition runs to the next JOIN or to the ")" that closes its level.
        const int begin = ++i;
        // Counts parentheses inside the condition, so that the ")" of "(a = b)" is not mistaken
        // for the end of the join.
        int depth = 0;
        while (i < end) {
            if (at(i).isSymbol(QLatin1String("(")))
                ++depth;
            else if (at(i).isSymbol(QLatin1String(")"))) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && at(i).isKeyword(QLatin1String("INNER")))
                break;
            else if (depth == 0 && (at(i).isKeyword(QLatin1String("JOIN")) ||
                                    at(i).isKeyword(QLatin1String("LEFT")) ||
                                    at(i).isKeyword(QLatin1String("RIGHT"))))
                return -1;
            ++i;
        }
        if (i == begin)
            return -1;
        chain.conditions.append({begin, i});
    }
    return i;
}

int Worker::readJoinItem(int i, int end, JoinChain& chain) const {
    if (!has(i, end))
        return -1;
    if (at(i).isSymbol(QLatin1String("("))) {
        if (has(i + 1, end) && at(i + 1).isKeyword(QLatin1String("SELECT")))
            return -1;
        // The inner join adds to the same chain, which is what flattens the nesting.
        const int close = readJoin(i + 1, end, chain);
        if (close < 0 || !isSymbolAt(close, end, QLatin1String(")")))
            return -1;
        return close + 1;
    }
    if (!at(i).isName() || isReserved(at(i)))
        return -1;
    int next = i + 1;
    if (has(next, end) && at(next).isKeyword(QLatin1String("AS")))
        next += 2;
    else if (has(next, end) && at(next).isName() && !isReserved(at(next)))
        ++next;
    // An AS as the last token pushes next one past the end, because its alias is missing.
    if (next > end)
        return -1;
    chain.tables.append({i, next});
    return next;
}

} // namespace fl::sqltranslation

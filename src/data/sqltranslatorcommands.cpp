/*
 * Translates INSERT, UPDATE and DELETE statements. Each routine first reads the target table into
 * m_tables, then copies that list to the result and renders the tokens. Reading comes before
 * rendering so that the table is known by then. UPDATE and DELETE share a helper that renders the
 * WHERE condition in a context of its own.
 */
#include "data/sqltranslatorworker.h"

namespace fl::sqltranslation {

// ---- INSERT, UPDATE, DELETE ----------------------------------------

void Worker::translateInsert(TranslatedSql& result) {
    result.kind = TranslatedSql::Kind::Insert;
    int i = 1;
    if (has(i, m_end) && at(i).isKeyword(QLatin1String("INTO")))
        ++i;
    if (has(i, m_end) && at(i).isName()) {
        const int tableToken = i;
        i = readTable(i, m_end);
        result.insertTable = at(tableToken).text;
        // readTable has just added the target, so it is the last entry. Without a definition the
        // column list cannot be checked for AutoNumber columns.
        const TableDef* def = m_tables.constLast().def;
        if (def && isSymbolAt(i, m_end, QLatin1String("("))) {
            const int close = matchingParen(i, m_end);
            // For "INSERT INTO T (Id, Name)" this visits Id, the comma and Name; commas are
            // skipped. If Id is an AutoNumber column, the result carries its name as the schema
            // spells it.
            for (int k = i + 1; k < close; ++k) {
                if (!at(k).isName())
                    continue;
                const ColumnDef* column = def->column(at(k).text);
                if (column && column->autoNumber)
                    result.explicitAutoNumber = column->name;
            }
        }
    }
    result.tables = m_tables;
    result.main = renderRange({0, m_end}, Context::Plain);
}

void Worker::translateUpdate(TranslatedSql& result) {
    result.kind = TranslatedSql::Kind::Update;
    if (has(1, m_end) && at(1).isName())
        readTable(1, m_end);
    result.tables = m_tables;
    result.main = renderWithWhere(0);
}

void Worker::translateDelete(TranslatedSql& result) {
    result.kind = TranslatedSql::Kind::Delete;
    // "DELETE * FROM T" and "DELETE T.* FROM T" both delete from T.
    int from = 1;
    while (from < m_end && !at(from).isKeyword(QLatin1String("FROM")))
        ++from;
    if (from < m_end && has(from + 1, m_end) && at(from + 1).isName())
        readTable(from + 1, m_end);
    result.tables = m_tables;
    Out out;
    out.add({}, at(0).text);
    if (from < m_end) {
        Out rest = renderWithWhere(from);
        out.append(rest);
    }
    result.main = out;
}

// The WHERE word itself goes with the plain part and the condition starts one token later. A WHERE
// inside parentheses does not count, so a subquery in a SET expression does not start the
// condition early.
Out Worker::renderWithWhere(int begin) const {
    int where = m_end;
    int depth = 0;
    for (int i = begin; i < m_end; ++i) {
        if (at(i).isSymbol(QLatin1String("(")))
            ++depth;
        else if (at(i).isSymbol(QLatin1String(")")))
            --depth;
        else if (depth == 0 && at(i).isKeyword(QLatin1String("WHERE"))) {
            where = i + 1;
            break;
        }
    }
    Out out;
    render(begin, std::min(where, m_end), Context::Plain, out);
    if (where < m_end)
        render(where, m_end, Context::Condition, out);
    return out;
}

} // namespace fl::sqltranslation

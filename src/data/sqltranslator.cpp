/*
 * Translates one statement by handing it to a fresh Worker, so nothing carries over from one call
 * to the next. The Worker looks at the first token to choose a routine for queries, inserts,
 * updates or deletes, and renders any other statement as plain tokens. The helpers here classify
 * words, work out the result type of aggregates and find where each clause of a query begins and
 * ends. Positions are token indexes, not character offsets, and ranges exclude their end.
 */
#include "data/sqltranslator.h"

#include "data/sqltranslatorworker.h"

#include <QSet>

namespace fl {

const QString TranslatedSql::clockParameter = QStringLiteral("GetDate()");

namespace sqltranslation {

// Lets the SELECT list parser tell an alias without AS from a keyword: in "a IS NULL" the last
// word is not a name for the column. A quoted [Order] is not reserved. Entries must be lower case,
// because the token is lowered before the lookup.
bool isReserved(const SqlToken& token) {
    static const QSet<QString> words = {
        "select",  "distinct", "all",       "from",      "where",  "group", "by",     "having",
        "order",   "pivot",    "transform", "inner",     "left",   "right", "full",   "outer",
        "cross",   "join",     "on",        "as",        "and",    "or",    "not",    "is",
        "null",    "in",       "like",      "between",   "exists", "case",  "when",   "then",
        "else",    "end",      "true",      "false",     "union",  "asc",   "desc",   "set",
        "values",  "into",     "insert",    "update",    "delete", "limit", "offset", "using",
        "natural", "except",   "intersect", "returning", "top"};
    return token.kind == SqlToken::Kind::Word && words.contains(token.text.toLower());
}

bool isAggregateName(const QString& name) {
    static const QSet<QString> names = {"sum", "first", "count", "min", "max", "avg"};
    return names.contains(name.toLower());
}

// Count and Avg have a fixed type, so they are decided before the argument is looked at. For the
// others an unknown argument gives an unknown result, as does Sum over a type that is neither a
// whole number nor Float.
std::optional<FieldType> aggregateType(const QString& function, std::optional<FieldType> argument) {
    const QString name = function.toLower();
    if (name == QLatin1String("count"))
        return FieldType::Int64;
    if (name == QLatin1String("avg"))
        return FieldType::Float;
    if (!argument)
        return std::nullopt;
    if (name == QLatin1String("sum")) {
        if (isWholeNumber(*argument))
            return FieldType::Int64; // whole numbers add up exactly
        if (*argument == FieldType::Float)
            return FieldType::Float;
        return std::nullopt;
    }
    return argument; // First, Min, Max
}

TranslatedSql Worker::run() {
    TranslatedSql result;
    // Collected before any branch, so every kind of statement reports its parameters.
    result.parameterNames = parameterNames();
    if (m_end == 0)
        return result;
    const SqlToken& first = m_tokens.first();
    if (first.isKeyword(QLatin1String("SELECT")) || first.isKeyword(QLatin1String("TRANSFORM")))
        translateQuery(result);
    else if (first.isKeyword(QLatin1String("INSERT")))
        translateInsert(result);
    else if (first.isKeyword(QLatin1String("UPDATE")))
        translateUpdate(result);
    else if (first.isKeyword(QLatin1String("DELETE")))
        translateDelete(result);
    else
        result.main = renderRange({0, m_end}, Context::Plain);
    return result;
}

bool Worker::isSymbolAt(int i, int end, QLatin1String symbol) const {
    return has(i, end) && at(i).isSymbol(symbol);
}

// Names come in order of first use, and the first spelling wins: :Id followed by :ID gives the
// single name Id.
QStringList Worker::parameterNames() const {
    QStringList names;
    for (int i = 0; i < m_end; ++i)
        if (at(i).kind == SqlToken::Kind::Parameter &&
            !names.contains(at(i).text, Qt::CaseInsensitive))
            names.append(at(i).text);
    return names;
}

// Expects open to be the index of a "(". In "Sum((a))" with open at 1, depth rises to 2 and
// returns to 0 at token 5. Without a match the result is end, which callers can use as a loop
// limit.
int Worker::matchingParen(int open, int end) const {
    int depth = 0;
    for (int i = open; i < end; ++i) {
        if (at(i).isSymbol(QLatin1String("(")))
            ++depth;
        else if (at(i).isSymbol(QLatin1String(")")) && --depth == 0)
            return i;
    }
    return end;
}

// ---- clauses -------------------------------------------------------

Clauses Worker::findClauses() const {
    Clauses c;
    Range* current = nullptr;
    int depth = 0;
    int selects = 0;
    // Opening a clause closes the one before it at the new keyword. "SELECT a FROM t WHERE x"
    // gives list {1, 2}, from {3, 4} and where {5, 6}; the last clause keeps m_end as its end.
    auto start = [&](Range& range, int begin, int keyword) {
        if (current)
            current->end = keyword;
        range.begin = begin;
        range.end = m_end;
        current = &range;
    };
    for (int i = 0; i < m_end; ++i) {
        const SqlToken& t = at(i);
        if (t.isSymbol(QLatin1String("("))) {
            ++depth;
            continue;
        }
        if (t.isSymbol(QLatin1String(")"))) {
            --depth;
            continue;
        }
        // Clause words within parentheses belong to a subquery or a function call, and quoted
        // names are never keywords.
        if (depth != 0 || t.kind != SqlToken::Kind::Word)
            continue;
        auto followedBy = [&](QLatin1String word) {
            return has(i + 1, m_end) && at(i + 1).isKeyword(word);
        };
        if (t.isKeyword(QLatin1String("TRANSFORM")) && i == 0) {
            start(c.transformAggregate, i + 1, i);
        } else if (t.isKeyword(QLatin1String("SELECT"))) {
            // A second SELECT at this level means a combined query, whose ranges would mix two
            // statements. The complex flag keeps translateQuery from interpreting the list.
            if (++selects > 1)
                c.complex = true;
            int begin = i + 1;
            if (followedBy(QLatin1String("DISTINCT"))) {
                c.distinct = true;
                ++begin;
            } else if (followedBy(QLatin1String("ALL"))) {
                ++begin;
            }
            start(c.list, begin, i);
        } else if (t.isKeyword(QLatin1String("FROM"))) {
            start(c.from, i + 1, i);
        } else if (t.isKeyword(QLatin1String("WHERE"))) {
            start(c.where, i + 1, i);
        } else if (t.isKeyword(QLatin1String("GROUP")) && followedBy(QLatin1String("BY"))) {
            start(c.groupBy, i + 2, i);
        } else if (t.isKeyword(QLatin1String("HAVING"))) {
            start(c.having, i + 1, i);
        } else if (t.isKeyword(QLatin1String("ORDER")) && followedBy(QLatin1String("BY"))) {
            start(c.orderBy, i + 2, i);
        } else if (t.isKeyword(QLatin1String("PIVOT"))) {
            start(c.pivot, i + 1, i);
        } else if (t.isKeyword(QLatin1String("UNION")) || t.isKeyword(QLatin1String("EXCEPT")) ||
                   t.isKeyword(QLatin1String("INTERSECT")) || t.isKeyword(QLatin1String("LIMIT")) ||
                   t.isKeyword(QLatin1String("OFFSET")) || t.isKeyword(QLatin1String("INTO")) ||
                   t.isKeyword(QLatin1String("TOP"))) {
            // These words open no range of their own, so their tokens stay in the clause before
            // them.
            c.complex = true;
        }
    }
    return c;
}

} // namespace sqltranslation

SqlTranslator::SqlTranslator(Backend backend, const Schema& schema)
    : m_backend(backend)
    , m_schema(schema) {}

// The schema is held by reference and must outlive the translator.
TranslatedSql SqlTranslator::translate(const QString& sql) const {
    return sqltranslation::Worker(m_backend, m_schema, sql).run();
}

} // namespace fl

#include "data/sqltranslator.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/schema.h"

#include <QRegularExpression>
#include <QSet>

namespace fl {

const QString TranslatedSql::clockParameter = QStringLiteral("GetDate()");

namespace {

/// Words that never name a column, a table or an alias.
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

enum class Context {
    Plain,
    Condition, ///< WHERE, HAVING: SQLite compares date-times and booleans by their normal form
    Order,     ///< ORDER BY: SQLite orders date-times by their normal form
};

struct Range {
    int begin = -1;
    int end = -1;
    bool valid() const { return begin >= 0 && end >= begin; }
    bool isEmpty() const { return !valid() || begin == end; }
};

/// The rendered text of one statement and its placeholders.
struct Out {
    QString text;
    QStringList placeholders;

    void add(const QString& space, const QString& piece) {
        text += space;
        text += piece;
    }
    void append(const Out& other) {
        text += other.text;
        placeholders += other.placeholders;
    }
    operator SqlText() const { return {text, placeholders}; }
};

struct Clauses {
    Range transformAggregate;
    Range list;
    bool distinct = false;
    Range from;
    Range where;
    Range groupBy;
    Range having;
    Range orderBy;
    Range pivot;
    bool complex = false; ///< UNION, LIMIT, a second SELECT: passed through as written
};

class Worker {
public:
    Worker(Backend backend, const Schema& schema, const QString& sql)
        : m_backend(backend)
        , m_schema(schema)
        , m_tokens(SqlTokenizer::tokenize(sql)) {
        m_end = static_cast<int>(m_tokens.size());
        while (m_end > 0 && m_tokens.at(m_end - 1).isSymbol(QLatin1String(";")))
            --m_end; // a trailing ";" ends the statement and is dropped
    }

    TranslatedSql run() {
        TranslatedSql result;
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

private:
    const SqlToken& at(int i) const { return m_tokens.at(i); }
    bool has(int i, int end) const { return i >= 0 && i < end; }
    bool isSymbolAt(int i, int end, QLatin1String symbol) const {
        return has(i, end) && at(i).isSymbol(symbol);
    }

    QStringList parameterNames() const {
        QStringList names;
        for (int i = 0; i < m_end; ++i)
            if (at(i).kind == SqlToken::Kind::Parameter &&
                !names.contains(at(i).text, Qt::CaseInsensitive))
                names.append(at(i).text);
        return names;
    }

    /// The index of the ")" that closes the "(" at open; end when there is none.
    int matchingParen(int open, int end) const {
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

    Clauses findClauses() const {
        Clauses c;
        Range* current = nullptr;
        int depth = 0;
        int selects = 0;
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
            if (depth != 0 || t.kind != SqlToken::Kind::Word)
                continue;
            auto followedBy = [&](QLatin1String word) {
                return has(i + 1, m_end) && at(i + 1).isKeyword(word);
            };
            if (t.isKeyword(QLatin1String("TRANSFORM")) && i == 0) {
                start(c.transformAggregate, i + 1, i);
            } else if (t.isKeyword(QLatin1String("SELECT"))) {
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
            } else if (t.isKeyword(QLatin1String("UNION")) ||
                       t.isKeyword(QLatin1String("EXCEPT")) ||
                       t.isKeyword(QLatin1String("INTERSECT")) ||
                       t.isKeyword(QLatin1String("LIMIT")) ||
                       t.isKeyword(QLatin1String("OFFSET")) || t.isKeyword(QLatin1String("INTO")) ||
                       t.isKeyword(QLatin1String("TOP"))) {
                c.complex = true;
            }
        }
        return c;
    }

    // ---- tables --------------------------------------------------------

    /// Reads a table name and its alias starting at i; returns the index after them.
    int readTable(int i, int end) {
        SqlTable table;
        table.name = at(i).text;
        int next = i + 1;
        if (isSymbolAt(next, end, QLatin1String(".")) && has(next + 1, end) &&
            at(next + 1).isName()) {
            table.name = at(next + 1).text; // schema.table: the schema's table name counts
            next += 2;
        }
        if (has(next, end) && at(next).isKeyword(QLatin1String("AS")) && has(next + 1, end) &&
            at(next + 1).isName()) {
            table.alias = at(next + 1).text;
            next += 2;
        } else if (has(next, end) && at(next).isName() && !isReserved(at(next))) {
            table.alias = at(next).text;
            ++next;
        }
        table.def = m_schema.table(table.name);
        m_tables.append(table);
        return next;
    }

    /// Collects the tables of a FROM clause; false when it holds a sub-query.
    bool readFromTables(Range from) {
        bool expectTable = true;
        for (int i = from.begin; i < from.end;) {
            const SqlToken& t = at(i);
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
                i = readTable(i, from.end);
                expectTable = false;
            } else {
                ++i;
            }
        }
        return true;
    }

    int findTable(const QString& reference) const {
        for (int i = 0; i < m_tables.size(); ++i) // an alias hides the table's own name
            if (m_tables.at(i).alias.compare(reference, Qt::CaseInsensitive) == 0)
                return i;
        for (int i = 0; i < m_tables.size(); ++i)
            if (m_tables.at(i).alias.isEmpty() &&
                m_tables.at(i).name.compare(reference, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    struct Resolved {
        int table = -1;
        const ColumnDef* column = nullptr;
    };

    Resolved resolve(const QString& qualifier, const QString& column) const {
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

    /// A column reference at i: Column or Qualifier.Column. Returns its token
    /// count (0 when there is none) and fills qualifier and column.
    int columnReferenceAt(int i, int end, QString* qualifier, QString* column) const {
        const SqlToken& t = at(i);
        if (!t.isName() || isReserved(t))
            return 0;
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
        qualifier->clear();
        *column = t.text;
        return 1;
    }

    // ---- rendering -----------------------------------------------------

    QString renderName(const SqlToken& t) const {
        if (t.kind != SqlToken::Kind::QuotedName)
            return t.text;
        if (m_backend == Backend::PostgreSQL) {
            // Unquoted names are folded to lower case: a quoted name must be too.
            static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            if (plain.match(t.text).hasMatch())
                return t.text;
            return QLatin1Char('"') + QString(t.text).toLower().replace('"', "\"\"") +
                   QLatin1Char('"');
        }
        return QLatin1Char('"') + QString(t.text).replace('"', "\"\"") + QLatin1Char('"');
    }

    QString booleanLiteral(bool value) const {
        if (m_backend == Backend::PostgreSQL)
            return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return value ? QStringLiteral("1") : QStringLiteral("0");
    }

    /// The stored-order key of each known table, tables in the order given.
    QStringList storedOrderKeys(const QList<int>& tables) const {
        QStringList keys;
        for (int index : tables) {
            const SqlTable& table = m_tables.at(index);
            if (!table.def)
                continue;
            keys.append(table.reference() + QLatin1Char('.') +
                        m_schema.storedOrderKey(*table.def, m_backend));
        }
        return keys;
    }

    Out renderRange(Range range, Context context) const {
        Out out;
        render(range.begin, range.end, context, out);
        return out;
    }

    void render(int begin, int end, Context context, Out& out) const {
        for (int i = begin; i < end; ++i) {
            const SqlToken& t = at(i);
            switch (t.kind) {
            case SqlToken::Kind::Parameter:
                out.add(t.space, QStringLiteral("?"));
                out.placeholders.append(t.text);
                continue;
            case SqlToken::Kind::Word:
                if (const int used = renderSpecialWord(i, end, context, out)) {
                    i += used - 1;
                    continue;
                }
                break;
            default:
                break;
            }
            if (t.isName()) {
                if (const int used = renderColumnReference(i, end, context, out)) {
                    i += used - 1;
                    continue;
                }
                out.add(t.space, renderName(t));
                continue;
            }
            out.add(t.space, t.text);
        }
    }

    /// True/False, GetDate(), First(...): returns the tokens used, 0 for none.
    int renderSpecialWord(int i, int end, Context context, Out& out) const {
        const SqlToken& t = at(i);
        const bool afterDot = i > 0 && at(i - 1).isSymbol(QLatin1String("."));
        const bool call = isSymbolAt(i + 1, end, QLatin1String("("));
        if (afterDot)
            return 0;
        if (!call && (t.isKeyword(QLatin1String("True")) || t.isKeyword(QLatin1String("False")))) {
            out.add(t.space, booleanLiteral(t.isKeyword(QLatin1String("True"))));
            return 1;
        }
        if (call && t.isKeyword(QLatin1String("GetDate")) &&
            isSymbolAt(i + 2, end, QLatin1String(")"))) {
            out.add(t.space, QStringLiteral("?"));
            out.placeholders.append(TranslatedSql::clockParameter);
            return 3;
        }
        if (call && t.isKeyword(QLatin1String("First"))) {
            const int close = matchingParen(i + 1, end);
            Out argument;
            render(i + 2, close, context, argument);
            const QString keys = storedOrderKeys(storedOrderTables()).join(QStringLiteral(", "));
            QString text;
            if (m_backend == Backend::PostgreSQL) {
                text = QStringLiteral("(array_agg(%1%2))[1]")
                           .arg(argument.text.trimmed(),
                                keys.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + keys);
            } else {
                text = QStringLiteral("fl_first(%1%2)")
                           .arg(argument.text.trimmed(),
                                keys.isEmpty() ? QString() : QStringLiteral(", ") + keys);
            }
            out.add(t.space, text);
            out.placeholders += argument.placeholders;
            return close - i + 1;
        }
        return 0;
    }

    int renderColumnReference(int i, int end, Context context, Out& out) const {
        if (m_backend != Backend::SQLite || context == Context::Plain)
            return 0;
        QString qualifier, column;
        const int used = columnReferenceAt(i, end, &qualifier, &column);
        if (used == 0)
            return 0;
        const Resolved found = resolve(qualifier, column);
        if (!found.column)
            return 0;
        QString reference = renderName(at(i));
        for (int k = i + 1; k < i + used; ++k)
            reference += at(k).space + renderName(at(k));
        // SQLite keeps date-times and booleans as text or numbers; a database
        // made by another tool may write them differently ("2024-01-05
        // 10:00:00", 'true'), so conditions compare their normal form.
        if (found.column->type == FieldType::DateTime) {
            out.add(at(i).space,
                    QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1)").arg(reference));
            return used;
        }
        if (found.column->type == FieldType::Boolean && context == Context::Condition) {
            out.add(at(i).space, QStringLiteral("fl_bool(%1)").arg(reference));
            return used;
        }
        return 0;
    }

    // ---- FROM ----------------------------------------------------------

    /// A FROM clause for the backend. SQLite hides the rowid of tables inside
    /// a parenthesized join on the right of a JOIN, which the stored order
    /// needs: there a tree of inner joins is written as a flat chain,
    /// "T1 INNER JOIN T2 ON 1 ... INNER JOIN Tn ON (c1) AND (c2) ...", which
    /// has the same rows.
    Out renderFrom(Range from) const {
        if (m_backend == Backend::SQLite) {
            bool nested = false;
            for (int i = from.begin; i < from.end; ++i)
                nested = nested || at(i).isSymbol(QLatin1String("("));
            JoinChain chain;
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
                    if (k < chain.tables.size() - 1) {
                        out.text += QStringLiteral(" ON 1");
                        continue;
                    }
                    out.text += QStringLiteral(" ON");
                    for (int n = 0; n < chain.conditions.size(); ++n) {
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

    static void appendTrimmed(Out& out, const Out& piece) {
        out.text += QLatin1Char(' ');
        out.text += piece.text.trimmed();
        out.placeholders += piece.placeholders;
    }

    struct JoinChain {
        QList<Range> tables;     ///< "Name [AS] [Alias]" in the order written
        QList<Range> conditions; ///< the ON conditions in the order written
    };

    /// join := item { INNER JOIN item ON condition }; item := table | "(" join ")".
    /// Returns the index after the join, or -1 for anything else (outer
    /// joins, commas, USING, sub-queries).
    int readJoin(int i, int end, JoinChain& chain) const {
        i = readJoinItem(i, end, chain);
        while (i >= 0 && i < end && !at(i).isSymbol(QLatin1String(")"))) {
            if (!at(i).isKeyword(QLatin1String("INNER")) || !has(i + 1, end) ||
                !at(i + 1).isKeyword(QLatin1String("JOIN")))
                return -1;
            i = readJoinItem(i + 2, end, chain);
            if (i < 0 || !has(i, end) || !at(i).isKeyword(QLatin1String("ON")))
                return -1;
            // The condition runs to the next JOIN or to the ")" that closes its level.
            const int begin = ++i;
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

    int readJoinItem(int i, int end, JoinChain& chain) const {
        if (!has(i, end))
            return -1;
        if (at(i).isSymbol(QLatin1String("("))) {
            if (has(i + 1, end) && at(i + 1).isKeyword(QLatin1String("SELECT")))
                return -1;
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
        if (next > end)
            return -1;
        chain.tables.append({i, next});
        return next;
    }

    // ---- SELECT list ---------------------------------------------------

    QList<Range> splitAtCommas(Range range) const {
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

    QString textOf(int begin, int end) const {
        QString text;
        for (int i = begin; i < end; ++i) {
            if (i > begin && !at(i).space.isEmpty())
                text += QLatin1Char(' ');
            text += at(i).text;
        }
        return text;
    }

    /// Parses one item; body receives the tokens without the alias.
    SelectItem parseItem(Range item, Range* body) const {
        SelectItem result;
        int bodyEnd = item.end;
        const int count = item.end - item.begin;
        if (count >= 3 && at(item.end - 2).isKeyword(QLatin1String("AS")) &&
            at(item.end - 1).isName()) {
            result.name = at(item.end - 1).text;
            result.hasAlias = true;
            bodyEnd = item.end - 2;
        } else if (count >= 2 && at(item.end - 1).isName() && !isReserved(at(item.end - 1))) {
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
            result.kind = SelectItem::Kind::Column;
            fillColumn(result, qualifier, column);
            if (!result.hasAlias)
                result.name = column;
        } else if (n >= 3 && at(b).isWord() && at(b + 1).isSymbol(QLatin1String("(")) &&
                   matchingParen(b + 1, bodyEnd) == bodyEnd - 1 && isAggregateName(at(b).text)) {
            result.kind = SelectItem::Kind::Aggregate;
            std::optional<FieldType> argumentType;
            if (columnReferenceAt(b + 2, bodyEnd - 1, &qualifier, &column) == n - 3) {
                fillColumn(result, qualifier, column);
                argumentType = result.type;
            }
            result.type = aggregateType(at(b).text, argumentType);
        } else {
            result.kind = SelectItem::Kind::Expression;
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

    void fillColumn(SelectItem& item, const QString& qualifier, const QString& column) const {
        item.qualifier = qualifier;
        const Resolved found = resolve(qualifier, column);
        item.table = found.table;
        item.column = found.column;
        if (found.column)
            item.type = found.column->type;
    }

    QList<SelectItem> parseItems(Range list, QList<Range>* bodies) const {
        QList<SelectItem> items;
        for (const Range& part : splitAtCommas(list)) {
            Range body;
            items.append(parseItem(part, &body));
            if (bodies)
                bodies->append(body);
        }
        return items;
    }

    bool usesAggregate(Range range) const {
        for (int i = range.begin; i + 1 < range.end; ++i)
            if (at(i).isWord() && isAggregateName(at(i).text) &&
                at(i + 1).isSymbol(QLatin1String("(")))
                return true;
        return false;
    }

    /// Tables in the order their columns first appear in the SELECT list,
    /// then the others in FROM order.
    QList<int> storedOrderTables() const {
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

    // ---- statements ----------------------------------------------------

    void translateQuery(TranslatedSql& result) {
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
                out.text +=
                    c.orderBy.valid() ? QStringLiteral(", ") : QStringLiteral("\nORDER BY ");
                out.text += keys.join(QStringLiteral(", "));
            }
        }
        result.main = out;
    }

    // The rendered clauses a cross-tab's two queries are made of.
    struct CrossTabParts {
        Out list, groups, from, where, having, pivot, aggregate;
    };

    static Out textOut(const QString& text) { return Out{text, {}}; }

    void translateCrossTab(const Clauses& c, bool understood, TranslatedSql& result) {
        checkCrossTabForm(c, understood);
        result.kind = TranslatedSql::Kind::CrossTab;

        Range aggregateBody;
        result.aggregate = parseItem(c.transformAggregate, &aggregateBody);
        Range pivotBody;
        result.pivot = parseItem(c.pivot, &pivotBody);
        pivotBody = c.pivot; // a pivot expression has no alias
        result.groupItems = parseItems(c.groupBy, nullptr);

        CrossTabParts parts;
        parts.list = renderRange(c.list, Context::Plain);
        parts.groups = renderRange(c.groupBy, Context::Plain);
        parts.from = renderFrom(c.from);
        parts.where = renderRange(c.where, Context::Condition);
        parts.having = renderRange(c.having, Context::Condition);
        parts.pivot = renderRange(pivotBody, Context::Plain);
        parts.aggregate = renderRange(aggregateBody, Context::Plain);
        result.main = crossTabRows(c, parts);
        result.cells = crossTabCells(c, parts);
    }

    void checkCrossTabForm(const Clauses& c, bool understood) const {
        if (!understood || !c.from.valid() || !c.groupBy.valid() || !c.pivot.valid() ||
            c.transformAggregate.isEmpty())
            throw Error(datatexts::crossTabForm);
        for (int i = c.pivot.begin; i < c.pivot.end; ++i)
            if (at(i).isKeyword(QLatin1String("IN")))
                throw Error(datatexts::crossTabPivotList);
        if (c.orderBy.valid())
            throw Error(datatexts::crossTabOrderBy);
    }

    // The rows: the SELECT list and the groups, one row per group.
    static Out crossTabRows(const Clauses& c, const CrossTabParts& parts) {
        Out rows =
            textOut(c.distinct ? QStringLiteral("SELECT DISTINCT") : QStringLiteral("SELECT"));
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

    // The cells: the aggregate of each group and pivot value.
    static Out crossTabCells(const Clauses& c, const CrossTabParts& parts) {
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

    static void appendFromWhere(Out& out, const Clauses& c, const CrossTabParts& parts) {
        out.append(textOut(QStringLiteral("\nFROM")));
        out.append(parts.from);
        if (c.where.valid()) {
            out.append(textOut(QStringLiteral("\nWHERE")));
            out.append(parts.where);
        }
    }

    void translateInsert(TranslatedSql& result) {
        result.kind = TranslatedSql::Kind::Insert;
        int i = 1;
        if (has(i, m_end) && at(i).isKeyword(QLatin1String("INTO")))
            ++i;
        if (has(i, m_end) && at(i).isName()) {
            const int tableToken = i;
            i = readTable(i, m_end);
            result.insertTable = at(tableToken).text;
            const TableDef* def = m_tables.constLast().def;
            if (def && isSymbolAt(i, m_end, QLatin1String("("))) {
                const int close = matchingParen(i, m_end);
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

    void translateUpdate(TranslatedSql& result) {
        result.kind = TranslatedSql::Kind::Update;
        if (has(1, m_end) && at(1).isName())
            readTable(1, m_end);
        result.tables = m_tables;
        result.main = renderWithWhere(0);
    }

    void translateDelete(TranslatedSql& result) {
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

    /// Renders from begin to the end, the top-level WHERE clause as a condition.
    Out renderWithWhere(int begin) const {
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

    Backend m_backend;
    const Schema& m_schema;
    QList<SqlToken> m_tokens;
    int m_end = 0;
    QList<SqlTable> m_tables;
    QList<SelectItem> m_items;
    QList<Range> m_itemBodies;
};

} // namespace

SqlTranslator::SqlTranslator(Backend backend, const Schema& schema)
    : m_backend(backend)
    , m_schema(schema) {}

TranslatedSql SqlTranslator::translate(const QString& sql) const {
    return Worker(m_backend, m_schema, sql).run();
}

} // namespace fl

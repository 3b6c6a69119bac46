#pragma once

// The inside of SqlTranslator, shared by the files that implement it:
// sqltranslator.cpp (reading a statement's clauses), sqltranslatortables.cpp
// (the FROM tables, their columns and joins), sqltranslatorrender.cpp (names,
// literals and conditions for the backend), sqltranslatorquery.cpp (SELECT
// and TRANSFORM) and sqltranslatorcommands.cpp (INSERT, UPDATE, DELETE).
// Not for use outside them.

#include "data/backend.h"
#include "data/sqltokenizer.h"
#include "data/translatedsql.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fl {

class Schema;

namespace sqltranslation {

/// Words that never name a column, a table or an alias.
bool isReserved(const SqlToken& token);

bool isAggregateName(const QString& name);

std::optional<FieldType> aggregateType(const QString& function, std::optional<FieldType> argument);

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

/// One statement's translation: its tokens read once, its tables and SELECT
/// items found, then rendered for the backend.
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

    TranslatedSql run();

private:
    const SqlToken& at(int i) const { return m_tokens.at(i); }
    bool has(int i, int end) const { return i >= 0 && i < end; }
    bool isSymbolAt(int i, int end, QLatin1String symbol) const;
    QStringList parameterNames() const;

    /// The index of the ")" that closes the "(" at open; end when there is none.
    int matchingParen(int open, int end) const;

    // ---- clauses -------------------------------------------------------

    Clauses findClauses() const;

    // ---- tables --------------------------------------------------------

    /// Reads a table name and its alias starting at i; returns the index after them.
    int readTable(int i, int end);

    /// Collects the tables of a FROM clause; false when it holds a sub-query.
    bool readFromTables(Range from);
    int findTable(const QString& reference) const;

    struct Resolved {
        int table = -1;
        const ColumnDef* column = nullptr;
    };
    Resolved resolve(const QString& qualifier, const QString& column) const;

    /// A column reference at i: Column or Qualifier.Column. Returns its token
    /// count (0 when there is none) and fills qualifier and column.
    int columnReferenceAt(int i, int end, QString* qualifier, QString* column) const;

    // ---- rendering -----------------------------------------------------

    QString renderName(const SqlToken& t) const;
    QString booleanLiteral(bool value) const;

    /// The stored-order key of each known table, tables in the order given.
    QStringList storedOrderKeys(const QList<int>& tables) const;
    Out renderRange(Range range, Context context) const;
    void render(int begin, int end, Context context, Out& out) const;

    /// True/False, GetDate(), First(...): returns the tokens used, 0 for none.
    int renderSpecialWord(int i, int end, Context context, Out& out) const;
    int renderColumnReference(int i, int end, Context context, Out& out) const;

    // ---- FROM ----------------------------------------------------------

    /// A FROM clause for the backend. SQLite hides the rowid of tables inside
    /// a parenthesized join on the right of a JOIN, which the stored order
    /// needs: there a tree of inner joins is written as a flat chain,
    /// "T1 INNER JOIN T2 ON 1 ... INNER JOIN Tn ON (c1) AND (c2) ...", which
    /// has the same rows.
    Out renderFrom(Range from) const;
    static void appendTrimmed(Out& out, const Out& piece);

    struct JoinChain {
        QList<Range> tables;     ///< "Name [AS] [Alias]" in the order written
        QList<Range> conditions; ///< the ON conditions in the order written
    };

    /// join := item { INNER JOIN item ON condition }; item := table | "(" join ")".
    /// Returns the index after the join, or -1 for anything else (outer
    /// joins, commas, USING, sub-queries).
    int readJoin(int i, int end, JoinChain& chain) const;
    int readJoinItem(int i, int end, JoinChain& chain) const;

    // ---- SELECT list ---------------------------------------------------

    QList<Range> splitAtCommas(Range range) const;
    QString textOf(int begin, int end) const;

    /// Parses one item; body receives the tokens without the alias.
    SelectItem parseItem(Range item, Range* body) const;
    void fillColumn(SelectItem& item, const QString& qualifier, const QString& column) const;
    QList<SelectItem> parseItems(Range list, QList<Range>* bodies) const;
    bool usesAggregate(Range range) const;

    /// Tables in the order their columns first appear in the SELECT list,
    /// then the others in FROM order.
    QList<int> storedOrderTables() const;

    // ---- SELECT and TRANSFORM ------------------------------------------

    void translateQuery(TranslatedSql& result);

    // The rendered clauses a cross-tab's two queries are made of.
    struct CrossTabParts {
        Out list, groups, from, where, having, pivot, aggregate;
    };

    static Out textOut(const QString& text) { return Out{text, {}}; }

    void translateCrossTab(const Clauses& c, bool understood, TranslatedSql& result);
    void checkCrossTabForm(const Clauses& c, bool understood) const;

    // The rows: the SELECT list and the groups, one row per group.
    static Out crossTabRows(const Clauses& c, const CrossTabParts& parts);

    // The cells: the aggregate of each group and pivot value.
    static Out crossTabCells(const Clauses& c, const CrossTabParts& parts);
    static void appendFromWhere(Out& out, const Clauses& c, const CrossTabParts& parts);

    // ---- INSERT, UPDATE, DELETE ----------------------------------------

    void translateInsert(TranslatedSql& result);
    void translateUpdate(TranslatedSql& result);
    void translateDelete(TranslatedSql& result);

    /// Renders from begin to the end, the top-level WHERE clause as a condition.
    Out renderWithWhere(int begin) const;

    Backend m_backend;
    const Schema& m_schema;
    QList<SqlToken> m_tokens;
    int m_end = 0;
    QList<SqlTable> m_tables;
    QList<SelectItem> m_items;
    QList<Range> m_itemBodies;
};

} // namespace sqltranslation

} // namespace fl

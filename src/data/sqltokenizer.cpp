/*
 * Cuts SQL text into a flat list of tokens, and removes the WHERE clause from a query by using the
 * positions of those tokens. The scanner goes through the text once with a single position, m_pos:
 * it first collects white space and comments, then lets the next character choose the routine that
 * reads the token. Each routine starts at m_pos and leaves it just behind what it read. The
 * removal works on tokens rather than raw text, so a WHERE inside a string, comment or quoted name
 * is not taken for the clause.
 */
#include "data/sqltokenizer.h"
#include "data/datatexts.h"

#include "core/error.h"

namespace fl {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

class Scanner {
public:
    explicit Scanner(const QString& sql)
        : m_sql(sql) {}

    // The loop ends because next() is called with at least one character left and each of its
    // branches moves m_pos forward. White space and comments after the last token belong to no
    // token and are dropped.
    QList<SqlToken> run() {
        QList<SqlToken> tokens;
        for (;;) {
            QString space = skipSpace();
            if (atEnd())
                break;
            // Taken before next(), so it points at the opening quote or colon even where text
            // leaves that character out. Offset plus text length is therefore not a reliable end
            // of the token.
            const qsizetype offset = m_pos;
            SqlToken token = next();
            token.space = std::move(space);
            token.offset = offset;
            tokens.append(std::move(token));
        }
        return tokens;
    }

private:
    bool atEnd() const { return m_pos >= m_sql.size(); }
    // Past the end this gives a null QChar, which is no digit, letter or quote, so callers can
    // look ahead without checking the length.
    QChar peek(qsizetype ahead = 0) const {
        const qsizetype at = m_pos + ahead;
        return at < m_sql.size() ? m_sql.at(at) : QChar();
    }

    // White space and comments (-- to the end of the line, /* ... */).
    QString skipSpace() {
        const qsizetype start = m_pos;
        while (!atEnd()) {
            const QChar c = peek();
            if (c.isSpace()) {
                ++m_pos;
            } else if (c == QLatin1Char('-') && peek(1) == QLatin1Char('-')) {
                while (!atEnd() && peek() != QLatin1Char('\n'))
                    ++m_pos;
            } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('*')) {
                // The search starts behind the opening pair, so its star cannot also begin the
                // closing one. A comment that is not closed runs to the end of the text.
                const qsizetype close = m_sql.indexOf(QLatin1String("*/"), m_pos + 2);
                m_pos = close < 0 ? m_sql.size() : close + 2;
            } else {
                break;
            }
        }
        return m_sql.mid(start, m_pos - start);
    }

    SqlToken next() {
        const QChar c = peek();
        if (isWordStart(c))
            return take(SqlToken::Kind::Word, [](QChar ch) { return isWordChar(ch); });
        if (c.isDigit() || (c == QLatin1Char('.') && peek(1).isDigit()))
            return number();
        if (c == QLatin1Char('\''))
            return string();
        if (c == QLatin1Char('[') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            return quotedName(c == QLatin1Char('[') ? QLatin1Char(']') : c);
        if (c == QLatin1Char(':') && isWordStart(peek(1))) {
            ++m_pos;
            return take(SqlToken::Kind::Parameter, [](QChar ch) { return isWordChar(ch); });
        }
        return symbol();
    }

    template <typename Pred>
    SqlToken take(SqlToken::Kind kind, Pred inWord) {
        const qsizetype start = m_pos;
        while (!atEnd() && inWord(peek()))
            ++m_pos;
        return {kind, m_sql.mid(start, m_pos - start), {}};
    }

    SqlToken number() {
        const qsizetype start = m_pos;
        while (peek().isDigit())
            ++m_pos;
        if (peek() == QLatin1Char('.')) {
            ++m_pos;
            while (peek().isDigit())
                ++m_pos;
        }
        // An exponent counts if a digit follows, directly or after a sign: 2e+5 is one number,
        // while 2e gives the number 2 and then the word e.
        if ((peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) &&
            (peek(1).isDigit() ||
             ((peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) && peek(2).isDigit()))) {
            m_pos += 2;
            while (peek().isDigit())
                ++m_pos;
        }
        return {SqlToken::Kind::Number, m_sql.mid(start, m_pos - start), {}};
    }

    SqlToken string() {
        const qsizetype start = m_pos++;
        while (!atEnd()) {
            if (peek() == QLatin1Char('\'')) {
                // A doubled quote is text, not the end: in 'it''s' both middle quotes are stepped
                // over and reading goes on to the last one.
                if (peek(1) == QLatin1Char('\'')) {
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            ++m_pos;
        }
        return {SqlToken::Kind::String, m_sql.mid(start, m_pos - start), {}};
    }

    SqlToken quotedName(QChar close) {
        ++m_pos;
        QString name;
        while (!atEnd()) {
            const QChar c = peek();
            ++m_pos;
            if (c == close) {
                if (peek() == close) { // a doubled closing quote stands for itself
                    name += c;
                    ++m_pos;
                    continue;
                }
                break;
            }
            name += c;
        }
        return {SqlToken::Kind::QuotedName, name, {}};
    }

    SqlToken symbol() {
        // Tried before single characters, or <= would split in two. Without the :: entry, a::text
        // would give a lone colon and then a parameter named text.
        static const QLatin1String pairs[] = {QLatin1String("<="), QLatin1String(">="),
                                              QLatin1String("<>"), QLatin1String("!="),
                                              QLatin1String("||"), QLatin1String("::")};
        for (const QLatin1String& pair : pairs) {
            if (QStringView(m_sql).mid(m_pos, 2) == pair) {
                m_pos += 2;
                return {SqlToken::Kind::Symbol, pair, {}};
            }
        }
        return {SqlToken::Kind::Symbol, QString(m_sql.at(m_pos++)), {}};
    }

    const QString& m_sql;
    qsizetype m_pos = 0;
};

} // namespace

QList<SqlToken> SqlTokenizer::tokenize(const QString& sql) {
    return Scanner(sql).run();
}

QString withoutWhereClause(const QString& sql) {
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    int depth = 0;
    int wheres = 0;
    qsizetype start = -1;
    qsizetype end = sql.size();
    // For "SELECT a FROM t WHERE x = 1 ORDER BY a", start becomes 16 and end 28; cut then moves
    // back to 15, and the result is "SELECT a FROM t ORDER BY a".
    for (const SqlToken& token : tokens) {
        if (token.isSymbol(QLatin1String("("))) {
            ++depth;
        } else if (token.isSymbol(QLatin1String(")"))) {
            --depth;
        } else if (depth == 0 && token.isKeyword(QLatin1String("WHERE"))) {
            ++wheres;
            start = token.offset;
        } else if (depth == 0 && start >= 0 && end == sql.size() &&
                   (token.isKeyword(QLatin1String("ORDER")) ||
                    token.isKeyword(QLatin1String("GROUP")) ||
                    token.isKeyword(QLatin1String("HAVING")) ||
                    token.isKeyword(QLatin1String("UNION")) ||
                    token.isSymbol(QLatin1String(";")))) {
            end = token.offset;
        }
    }
    // With no WHERE start is still -1, and with two it holds the later one, so this check must
    // come before start is used.
    if (wheres != 1)
        throw Error(datatexts::perRowQueryWithoutWhere);
    // The space before WHERE goes with it; what follows the clause stays.
    qsizetype cut = start;
    while (cut > 0 && sql.at(cut - 1).isSpace())
        --cut;
    QString rest = sql.mid(end);
    return end < sql.size() ? sql.left(cut) + QLatin1Char(' ') + rest : sql.left(cut);
}

} // namespace fl

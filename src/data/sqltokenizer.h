#pragma once

#include <QList>
#include <QString>

namespace fl {

/// One token of an SQL text.
struct SqlToken {
    enum class Kind {
        Word,       ///< a name or keyword: letters, digits, "_"
        QuotedName, ///< [Name], "Name" or `Name`; text holds the name without quotes
        Number,     ///< 12, 1.5, 2e3
        String,     ///< 'text' with '' for a quote; text holds it as written, quotes included
        Parameter,  ///< :Name; text holds the name without the colon
        Symbol,     ///< ( ) , . ; * = < > <= >= <> != || + - / & and any other character
    };

    Kind kind = Kind::Symbol;
    QString text;
    QString space;        ///< the white space and comments before the token, kept for rendering
    qsizetype offset = 0; ///< where the token begins in the text (after its space)

    bool isWord() const { return kind == Kind::Word; }
    bool isName() const { return kind == Kind::Word || kind == Kind::QuotedName; }
    /// A word spelled like keyword, without regard to letter case.
    bool isKeyword(QLatin1String keyword) const {
        return kind == Kind::Word && text.compare(keyword, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QLatin1String symbol) const { return kind == Kind::Symbol && text == symbol; }
};

/// Splits SQL text into tokens. Never fails: an unterminated quote runs to
/// the end of the text, and the engine reports the error when it runs.
class SqlTokenizer {
public:
    static QList<SqlToken> tokenize(const QString& sql);
};

/// The text of a query without its WHERE clause: everything before the
/// statement's own WHERE (outside parentheses, quotes and comments) and
/// whatever follows the clause (ORDER BY, GROUP BY, HAVING, UNION, ";"),
/// however the text is wrapped. Throws Error unless the statement has
/// exactly one WHERE of its own.
QString withoutWhereClause(const QString& sql);

} // namespace fl

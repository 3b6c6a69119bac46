/*
 * Turns a filter text into a tree of comparisons and tests stored rows against it. The tokenizer
 * hands out one token at a time, and the parser, looking one token ahead, builds the nodes by
 * recursive descent. Binding then walks the tree to fix each comparison's column index and convert
 * its literal, so that testing a row needs no name lookup or conversion. Binding has to come
 * before testing, and the store tested must have the column layout it was bound to. Syntax errors
 * surface in the constructor, unknown fields in bind().
 */
#include "data/filterexpression.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/fieldconversion.h"

#include <QDateTime>

#include <cmath>

namespace fl {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// The text is already decoded: quotes and brackets are gone and keywords are in lower case. End is
// a token of its own, so the parser can examine its current token without asking whether one is
// left.
struct Token {
    enum Kind { Name, Number, Text, Keyword, Operator, Open, Close, End } kind = End;
    QString text;
};

class Tokenizer {
public:
    explicit Tokenizer(const QString& text)
        : m_text(text) {}

    Token next() {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
        if (m_at >= m_text.size())
            return {Token::End, {}};
        const QChar c = m_text[m_at];
        if (c == QLatin1Char('('))
            return single(Token::Open);
        if (c == QLatin1Char(')'))
            return single(Token::Close);
        if (c == QLatin1Char('\''))
            return quoted();
        if (c == QLatin1Char('['))
            return bracketed();
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return comparison();
        // There is no arithmetic, so a sign is accepted only as the start of a number, directly
        // before a digit or a point. "- 5" with a space is refused as an unexpected character.
        if (c.isDigit() || c == QLatin1Char('.') ||
            ((c == QLatin1Char('-') || c == QLatin1Char('+')) && m_at + 1 < m_text.size() &&
             (m_text[m_at + 1].isDigit() || m_text[m_at + 1] == QLatin1Char('.'))))
            return number();
        if (c.isLetter() || c == QLatin1Char('_'))
            return name();
        throw fail(datatexts::unexpected(c));
    }

    Error fail(const QString& reason) const {
        return Error(datatexts::invalidFilter(m_text, reason));
    }

private:
    Token single(Token::Kind kind) { return {kind, QString(m_text[m_at++])}; }

    Token quoted() {
        QString value;
        ++m_at;
        while (true) {
            if (m_at >= m_text.size())
                throw fail(datatexts::unterminatedText);
            if (m_text[m_at] == QLatin1Char('\'')) {
                // A doubled quote stands for one quote and does not end the text: 'O''Brien' gives
                // O'Brien. The bounds check comes first because the closing quote may be the last
                // character.
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == QLatin1Char('\'')) {
                    value += QLatin1Char('\'');
                    m_at += 2;
                    continue;
                }
                ++m_at;
                return {Token::Text, value};
            }
            value += m_text[m_at++];
        }
    }

    Token bracketed() {
        // The name runs to the first closing bracket and is taken as written, spaces included:
        // "[Crop Area]" gives "Crop Area". Keywords are not looked up here, so "[and]" is a field
        // name.
        const qsizetype close = m_text.indexOf(QLatin1Char(']'), m_at);
        if (close < 0)
            throw fail(datatexts::missingBracket);
        Token token{Token::Name, m_text.mid(m_at + 1, close - m_at - 1)};
        m_at = close + 1;
        return token;
    }

    Token comparison() {
        // The two-character operators are tried first; otherwise "<=" would be split into "<" and
        // a stray "=".
        const QString two = m_text.mid(m_at, 2);
        if (two == QLatin1String("<>") || two == QLatin1String("<=") ||
            two == QLatin1String(">=")) {
            m_at += 2;
            return {Token::Operator, two};
        }
        return single(Token::Operator);
    }

    Token number() {
        const qsizetype start = m_at++;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            // A sign continues the number only right after an e, so "1e-5" is one token while
            // "5-3" splits into "5" and "-3". The scan is loose and also takes "1.2.3"; the
            // parser's conversion to double refuses that.
            const bool exponentSign =
                (c == QLatin1Char('-') || c == QLatin1Char('+')) &&
                (m_text[m_at - 1] == QLatin1Char('e') || m_text[m_at - 1] == QLatin1Char('E'));
            if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('e') &&
                c != QLatin1Char('E') && !exponentSign)
                break;
            ++m_at;
        }
        return {Token::Number, m_text.mid(start, m_at - start)};
    }

    Token name() {
        const qsizetype start = m_at;
        while (m_at < m_text.size() &&
               (m_text[m_at].isLetterOrNumber() || m_text[m_at] == QLatin1Char('_') ||
                m_text[m_at] == QLatin1Char('.')))
            ++m_at;
        const QString word = m_text.mid(start, m_at - start);
        static const QStringList keywords = {QStringLiteral("and"), QStringLiteral("or"),
                                             QStringLiteral("true"), QStringLiteral("false"),
                                             QStringLiteral("null")};
        // The whole word is compared, so a field called "Order" is not taken for "or".
        if (keywords.contains(word.toLower()))
            return {Token::Keyword, word.toLower()};
        return {Token::Name, word};
    }

    const QString& m_text;
    qsizetype m_at = 0;
};

// The kind tells whether number or boolean is meaningful. The spelling is kept for every kind,
// since text columns compare with it and messages quote it.
struct Literal {
    enum Kind { Number, Text, Boolean, Null } kind = Null;
    QString spelling;
    double number = 0;
    bool boolean = false;
};

Op operatorOf(const QString& text) {
    if (text == QLatin1String("="))
        return Op::Eq;
    if (text == QLatin1String("<>"))
        return Op::Ne;
    if (text == QLatin1String("<"))
        return Op::Lt;
    if (text == QLatin1String(">"))
        return Op::Gt;
    if (text == QLatin1String("<="))
        return Op::Le;
    // comparison() produces six operator texts, so what is left here is ">=".
    return Op::Ge;
}

// "5 < X" reads as "X > 5".
Op mirrored(Op op) {
    switch (op) {
    case Op::Lt:
        return Op::Gt;
    case Op::Gt:
        return Op::Lt;
    case Op::Le:
        return Op::Ge;
    case Op::Ge:
        return Op::Le;
    case Op::Eq:
    case Op::Ne:
        break;
    }
    return op;
}

// Looks only at the sign of the order, because QString::compare may return any negative or
// positive number, not just -1 and 1.
bool holds(Op op, int order) {
    switch (op) {
    case Op::Eq:
        return order == 0;
    case Op::Ne:
        return order != 0;
    case Op::Lt:
        return order < 0;
    case Op::Gt:
        return order > 0;
    case Op::Le:
        return order <= 0;
    case Op::Ge:
        return order >= 0;
    }
    return false;
}

template <typename T>
int orderOf(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// And and Or nodes own two children and use none of the comparison fields; a Compare node has no
// children. The parser fills field, op and literal, and bind() derives column, form and the
// converted value from them, so a tree can be bound again to another store.
struct FilterExpression::Node {
    enum Kind { And, Or, Compare } kind = Compare;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;

    // Compare
    QString field;
    Op op = Op::Eq;
    Literal literal;
    // bound
    int column = -1;
    // Says which converted value a row is compared with: whole, real or chars. NullTest needs none
    // of them.
    enum Form { Whole, Real, Chars, Never, NullTest } form = Never;
    qint64 whole = 0;
    double real = 0;
    QString chars;

    bool matches(const RowStore& store, RowId row) const {
        switch (kind) {
        case And:
            return left->matches(store, row) && right->matches(store, row);
        case Or:
            return left->matches(store, row) || right->matches(store, row);
        case Compare:
            break;
        }
        const bool isNull = store.isNull(row, column);
        // Has to be decided before the next check, which turns away every null field; after it, "=
        // Null" could never be true. An ordering operator with Null is false for every row.
        if (form == NullTest)
            return op == Op::Eq ? isNull : (op == Op::Ne && !isNull);
        if (isNull || form == Never)
            return false;
        switch (form) {
        case Whole:
            return holds(op, orderOf(store.integer(row, column), whole));
        case Real: {
            // Real is also used for a whole-number column compared with a fraction, so the
            // column's type decides which accessor reads the value.
            const FieldType type = store.column(column).type;
            const double value = type == FieldType::Float ? store.real(row, column)
                                                          : double(store.integer(row, column));
            return holds(op, orderOf(value, real));
        }
        case Chars:
            return holds(op, store.text(row, column).compare(chars, Qt::CaseSensitive));
        case Never:
        case NullTest:
            break;
        }
        return false;
    }

    void bind(const RowStore& store, const std::function<int(const QString&)>& columnOf) {
        // The left side is bound first, so the leftmost problem is the one reported. A throw
        // leaves the nodes already visited bound and the rest as they were, so a failed bind() has
        // to be repeated successfully before rows are tested.
        if (kind != Compare) {
            left->bind(store, columnOf);
            right->bind(store, columnOf);
            return;
        }
        column = columnOf(field);
        if (column < 0)
            throw Error(datatexts::fieldNotFound(field));
        const FieldType type = store.column(column).type;
        if (literal.kind == Literal::Null) {
            form = NullTest;
            return;
        }
        QVariant given;
        switch (literal.kind) {
        case Literal::Number:
            given = literal.number;
            break;
        case Literal::Boolean:
            given = literal.boolean;
            break;
        case Literal::Text:
            given = literal.spelling;
            break;
        case Literal::Null:
            break;
        }
        if (isText(type)) {
            form = Chars;
            // A number is compared as it was typed: "Code = 007" looks for the text "007", not
            // "7". Booleans get one fixed spelling, whatever letter case the filter used.
            chars = literal.kind == Literal::Boolean
                        ? (literal.boolean ? QStringLiteral("True") : QStringLiteral("False"))
                        : literal.spelling;
            return;
        }
        if (type == FieldType::Float) {
            form = Real;
            real = toFieldValue(given, type, field).toDouble();
            return;
        }
        if (type == FieldType::Boolean) {
            // Booleans are compared as whole numbers, True as 1 and False as 0.
            form = Whole;
            whole = toFieldValue(given, type, field).toBool() ? 1 : 0;
            return;
        }
        if (type == FieldType::DateTime) {
            // Only a quoted text can stand for a date-time; numbers and booleans are refused
            // before any conversion. The packed literal is compared directly with the stored
            // integer, so < and > rely on packed values rising with time.
            if (literal.kind != Literal::Text)
                throw Error(
                    datatexts::notValidTypedValue(literal.spelling, fieldTypeName(type), field));
            form = Whole;
            whole = RowStore::packDateTime(toFieldValue(given, type, field).toDateTime());
            return;
        }
        // Whole-number columns: exact against a whole literal, by value
        // against a fraction ("AgroEconID < 998.5").
        if (literal.kind == Literal::Number && literal.number != std::trunc(literal.number)) {
            form = Real;
            real = literal.number;
            return;
        }
        // Converted as Int64 even for the narrower column types, since the row's value is compared
        // as a qint64 too.
        form = Whole;
        whole = toFieldValue(given, FieldType::Int64, field).toLongLong();
    }

    void collectFields(QStringList& names) const {
        if (kind == Compare) {
            names.append(field);
            return;
        }
        left->collectFields(names);
        right->collectFields(names);
    }
};

namespace {

// Each grammar method expects m_token to be the first token of its part and leaves it on the first
// token after it. The constructor reads one token to establish this, so it can already throw.
class Parser {
public:
    explicit Parser(const QString& text)
        : m_tokens(text) {
        advance();
    }

    std::unique_ptr<FilterExpression::Node> parse() {
        auto root = disjunction();
        // Without this check, anything after a complete expression would be silently ignored, such
        // as the second comparison in "A = 1 B = 2".
        if (m_token.kind != Token::End)
            throw m_tokens.fail(datatexts::unexpected(m_token.text));
        return root;
    }

private:
    using Node = FilterExpression::Node;

    void advance() { m_token = m_tokens.next(); }

    bool isKeyword(const char* word) const {
        return m_token.kind == Token::Keyword && m_token.text == QLatin1String(word);
    }

    std::unique_ptr<Node> joined(Node::Kind kind, std::unique_ptr<Node> left,
                                 std::unique_ptr<Node> right) {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    std::unique_ptr<Node> disjunction() {
        auto node = conjunction();
        while (isKeyword("or")) {
            advance();
            // Each operand is a whole And chain, which makes And bind closer: "A = 1 or B = 2 and
            // C = 3" becomes Or(A, And(B, C)). Repeated operators group from the left.
            node = joined(Node::Or, std::move(node), conjunction());
        }
        return node;
    }

    std::unique_ptr<Node> conjunction() {
        auto node = primary();
        while (isKeyword("and")) {
            advance();
            node = joined(Node::And, std::move(node), primary());
        }
        return node;
    }

    std::unique_ptr<Node> primary() {
        if (m_token.kind == Token::Open) {
            advance();
            auto node = disjunction();
            if (m_token.kind != Token::Close)
                throw m_tokens.fail(datatexts::missingParenthesis);
            advance();
            return node;
        }
        auto node = std::make_unique<Node>();
        // One side must be a field and the other a literal. "A = B" fails in literal(), and "5 <
        // 6" fails below for want of a field. An empty text also takes the else branch, where
        // literal() reports that a value is missing at the end.
        if (m_token.kind == Token::Name) {
            node->field = m_token.text;
            advance();
            node->op = comparisonOperator();
            node->literal = literal();
        } else {
            node->literal = literal();
            node->op = mirrored(comparisonOperator());
            if (m_token.kind != Token::Name)
                throw m_tokens.fail(datatexts::comparisonNeedsField);
            node->field = m_token.text;
            advance();
        }
        return node;
    }

    Op comparisonOperator() {
        if (m_token.kind != Token::Operator)
            throw m_tokens.fail(datatexts::operatorExpected);
        // Read before advance(), which overwrites m_token.
        const Op op = operatorOf(m_token.text);
        advance();
        return op;
    }

    Literal literal() {
        Literal value;
        value.spelling = m_token.text;
        if (m_token.kind == Token::Number) {
            bool ok = false;
            value.number = m_token.text.toDouble(&ok);
            if (!ok)
                throw m_tokens.fail(datatexts::noNumber(m_token.text));
            value.kind = Literal::Number;
        } else if (m_token.kind == Token::Text) {
            value.kind = Literal::Text;
        } else if (isKeyword("true") || isKeyword("false")) {
            value.kind = Literal::Boolean;
            value.boolean = isKeyword("true");
        } else if (isKeyword("null")) {
            value.kind = Literal::Null;
        } else {
            throw m_tokens.fail(m_token.kind == Token::End
                                    ? datatexts::valueExpectedAtEnd.text()
                                    : datatexts::valueExpectedAt(m_token.text));
        }
        advance();
        return value;
    }

    Tokenizer m_tokens;
    Token m_token;
};

} // namespace

FilterExpression::FilterExpression(const QString& text)
    : m_text(text) {
    // The parser refers to the string it is given, so it gets the member, initialised above, and
    // is gone once the tree is built.
    m_root = Parser(m_text).parse();
}

// These are defaulted here, not in the header, because unique_ptr needs the complete Node to
// delete it. A moved-from expression has no root and must not be bound or tested until it is
// assigned again.
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

QStringList FilterExpression::fieldNames() const {
    QStringList names;
    m_root->collectFields(names);
    // Keeps the first occurrence of each name. Letter case counts, so "Area" and "area" both stay.
    names.removeDuplicates();
    return names;
}

void FilterExpression::bind(const RowStore& store,
                            const std::function<int(const QString&)>& columnOf) {
    m_root->bind(store, columnOf);
}

bool FilterExpression::matches(const RowStore& store, RowId row) const {
    return m_root->matches(store, row);
}

} // namespace fl

/*
 * Writes a statement's tokens back out as SQL for the backend, gathering placeholder names in step
 * with the "?" marks. render walks the tokens by index and offers words and names to two helpers,
 * which return how many tokens they wrote, or 0 to leave the token to the plain path. Column types
 * and the keys for First come from m_tables, so the FROM tables have to be read before conditions,
 * ORDER BY or First are rendered.
 */
#include "data/sqltranslatorworker.h"

#include "data/schema.h"

#include <QRegularExpression>

namespace fl::sqltranslation {

// ---- rendering -----------------------------------------------------

QString Worker::renderName(const SqlToken& t) const {
    if (t.kind != SqlToken::Kind::QuotedName)
        return t.text;
    if (m_backend == Backend::PostgreSQL) {
        // Unquoted names are folded to lower case: a quoted name must be too.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (plain.match(t.text).hasMatch())
            return t.text;
        // The quoted name Order Date comes out as "order date"; a quote inside a name is doubled
        // so that it does not end the name early.
        return QLatin1Char('"') + QString(t.text).toLower().replace('"', "\"\"") + QLatin1Char('"');
    }
    return QLatin1Char('"') + QString(t.text).replace('"', "\"\"") + QLatin1Char('"');
}

QString Worker::booleanLiteral(bool value) const {
    if (m_backend == Backend::PostgreSQL)
        return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QStringList Worker::storedOrderKeys(const QList<int>& tables) const {
    QStringList keys;
    for (int index : tables) {
        const SqlTable& table = m_tables.at(index);
        // A table the schema does not know has no key to offer, so the result can be shorter than
        // the input, or empty.
        if (!table.def)
            continue;
        keys.append(table.reference() + QLatin1Char('.') +
                    m_schema.storedOrderKey(*table.def, m_backend));
    }
    return keys;
}

Out Worker::renderRange(Range range, Context context) const {
    Out out;
    render(range.begin, range.end, context, out);
    return out;
}

void Worker::render(int begin, int end, Context context, Out& out) const {
    for (int i = begin; i < end; ++i) {
        const SqlToken& t = at(i);
        switch (t.kind) {
        case SqlToken::Kind::Parameter:
            out.add(t.space, QStringLiteral("?"));
            // Added together with its "?", so the nth name belongs to the nth mark; a parameter
            // used twice is listed twice.
            out.placeholders.append(t.text);
            continue;
        case SqlToken::Kind::Word:
            if (const int used = renderSpecialWord(i, end, context, out)) {
                // The loop's ++i steps over the last token used: GetDate() at 4 takes 3 tokens, so
                // i becomes 6 here and 7 on the next round.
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

int Worker::renderSpecialWord(int i, int end, Context context, Out& out) const {
    const SqlToken& t = at(i);
    // A word after a dot is a column, as in T.First, even when it is spelt like a special word.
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
        // This reserved name stands for the connection's current time, which is filled in when the
        // values are bound.
        out.placeholders.append(TranslatedSql::clockParameter);
        return 3;
    }
    if (call && t.isKeyword(QLatin1String("First"))) {
        const int close = matchingParen(i + 1, end);
        Out argument;
        render(i + 2, close, context, argument);
        // With keys k1 and k2, First(x) becomes (array_agg(x ORDER BY k1, k2))[1] on PostgreSQL
        // and fl_first(x, k1, k2) otherwise; without keys the ordering part is left out.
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

int Worker::renderColumnReference(int i, int end, Context context, Out& out) const {
    if (m_backend != Backend::SQLite || context == Context::Plain)
        return 0;
    QString qualifier, column;
    const int used = columnReferenceAt(i, end, &qualifier, &column);
    if (used == 0)
        return 0;
    const Resolved found = resolve(qualifier, column);
    if (!found.column)
        return 0;
    // The first token's leading space is kept out of the reference, because it belongs in front of
    // the function call put around it.
    QString reference = renderName(at(i));
    for (int k = i + 1; k < i + used; ++k)
        reference += at(k).space + renderName(at(k));
    // SQLite keeps date-times and booleans as text or numbers; a database
    // made by another tool may write them differently ("2024-01-05
    // 10:00:00", 'true'), so conditions compare their normal form.
    if (found.column->type == FieldType::DateTime) {
        // arg replaces the %1 and leaves %Y, %m and the other format letters alone, since they are
        // not numbered markers.
        out.add(at(i).space, QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1)").arg(reference));
        return used;
    }
    if (found.column->type == FieldType::Boolean && context == Context::Condition) {
        out.add(at(i).space, QStringLiteral("fl_bool(%1)").arg(reference));
        return used;
    }
    return 0;
}

} // namespace fl::sqltranslation

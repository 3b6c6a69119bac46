/*
 * Builds INSERT, UPDATE and DELETE texts for one table and runs them with bound values. Names go
 * into the text itself, so the constructor checks them first, while values travel as parameters:
 * v0, v1 and so on for written columns, k0, k1 and so on for keys. The finished text is also the
 * key under which statement() caches the prepared statement, so rows that write the same columns
 * share one.
 */
#include "data/tablewriter.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/statement.h"

#include <QRegularExpression>

namespace fl {

TableWriter::TableWriter(Connection& connection, const QString& table, QList<Column> columns,
                         QList<Column> keys)
    : m_connection(&connection)
    , m_table(checkedName(table))
    , m_columns(std::move(columns))
    , m_keys(std::move(keys)) {
    // Later methods put these names into SQL without checking them again, so a bad one has to stop
    // the construction.
    for (const Column& column : m_columns + m_keys)
        checkedName(column.name);
    if (m_keys.isEmpty())
        throw Error(datatexts::noKeyToFindRows(table));
}

TableWriter::~TableWriter() = default;
TableWriter::TableWriter(TableWriter&&) noexcept = default;
TableWriter& TableWriter::operator=(TableWriter&&) noexcept = default;

// Returns the argument itself, so the result lives no longer than the string passed in. An empty
// name, a leading digit, a space or a dot throws.
const QString& TableWriter::checkedName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw Error(datatexts::notPlainName(name));
    return name;
}

Statement& TableWriter::statement(const QString& sql) {
    // The lookup adds an empty entry for a new text; if creating the Statement throws, the entry
    // stays empty and the next call tries again.
    auto& cached = m_statements[sql];
    if (!cached)
        cached = std::make_shared<Statement>(*m_connection, sql);
    return *cached;
}

// Two keys A and B give "A = :k0 AND B = :k1". The text is never empty, since the constructor
// refuses an empty key list.
QString TableWriter::whereKey() const {
    QStringList terms;
    for (int k = 0; k < m_keys.size(); ++k)
        terms.append(QStringLiteral("%1 = :k%2").arg(m_keys[k].name).arg(k));
    return terms.join(QLatin1String(" AND "));
}

void TableWriter::bindKey(Statement& statement, const std::vector<QVariant>& before) const {
    for (int k = 0; k < m_keys.size(); ++k) {
        const QString name = QStringLiteral("k%1").arg(k);
        statement.declareParameter(name, m_keys[k].type);
        // The old values are bound, so a row whose key is itself being changed is still found. A
        // null key value matches no row, because SQL's = is not true for null.
        statement.bind(name, before[std::size_t(m_keys[k].storeColumn)]);
    }
}

void TableWriter::checkOneRow(int affected) {
    if (affected == 0)
        throw Error(datatexts::rowNotLocated);
}

std::optional<qint64> TableWriter::insert(const std::vector<QVariant>& values,
                                          const Column* returning) {
    QStringList names;
    QStringList placeholders;
    QList<const Column*> written;
    for (const Column& column : m_columns) {
        // An auto-number still null is the database's to give.
        if (returning && column.name.compare(returning->name, Qt::CaseInsensitive) == 0 &&
            !values[std::size_t(column.storeColumn)].isValid())
            continue;
        // Numbered by the columns written so far, not by position in the table: with ID left to
        // the database, Name and Size give "(Name, Size) VALUES (:v0, :v1)". The binding loop
        // below counts the same way.
        placeholders.append(QStringLiteral(":v%1").arg(written.size()));
        names.append(column.name);
        written.append(&column);
    }
    // Happens when the sole column is an auto-number left to the database; an empty column list
    // would not be valid SQL.
    const QString sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(m_table, names.join(QLatin1String(", ")),
                                       placeholders.join(QLatin1String(", ")));
    Statement& insert = statement(sql);
    for (int i = 0; i < written.size(); ++i) {
        const QString name = QStringLiteral("v%1").arg(i);
        insert.declareParameter(name, written[i]->type);
        insert.bind(name, values[std::size_t(written[i]->storeColumn)]);
    }
    if (!returning) {
        insert.execute();
        return std::nullopt;
    }
    return insert.insertReturningKey(checkedName(returning->name));
}

void TableWriter::update(const std::vector<QVariant>& before, const std::vector<QVariant>& after) {
    QStringList assignments;
    QList<const Column*> written;
    for (const Column& column : m_columns) {
        const auto c = std::size_t(column.storeColumn);
        // Validity is compared too, so a change between null and a value counts whatever == makes
        // of the pair.
        if (before[c] == after[c] && before[c].isValid() == after[c].isValid())
            continue;
        assignments.append(QStringLiteral("%1 = :v%2").arg(column.name).arg(written.size()));
        written.append(&column);
    }
    // An empty SET list would not be valid SQL.
    if (written.isEmpty())
        return;
    Statement& update =
        statement(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(m_table, assignments.join(QLatin1String(", ")), whereKey()));
    for (int i = 0; i < written.size(); ++i) {
        const QString name = QStringLiteral("v%1").arg(i);
        update.declareParameter(name, written[i]->type);
        update.bind(name, after[std::size_t(written[i]->storeColumn)]);
    }
    // A changed key column appears twice in the statement, with its new value as a v parameter and
    // its old one as a k parameter.
    bindKey(update, before);
    checkOneRow(update.execute());
}

void TableWriter::remove(const std::vector<QVariant>& before) {
    Statement& remove =
        statement(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, whereKey()));
    bindKey(remove, before);
    checkOneRow(remove.execute());
}

std::vector<int> TableWriter::storeColumnsOf(const QList<Column>& columns) {
    std::vector<int> storeColumns;
    storeColumns.reserve(static_cast<size_t>(columns.size()));
    for (const Column& column : columns)
        storeColumns.push_back(column.storeColumn);
    return storeColumns;
}

} // namespace fl

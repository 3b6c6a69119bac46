#include "data/tableappender.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/preparedquery.h"
#include "data/sqldialect.h"
#include "data/storedvalue.h"
#include "data/tablewriter.h"

#include <QStringList>

#include <algorithm>

namespace fl {

TableAppender::TableAppender(Connection& connection, const QString& table, QList<Column> columns,
                             int rowsPerStatement)
    : m_connection(&connection)
    , m_table(TableWriter::checkedName(table))
    , m_columns(std::move(columns)) {
    if (m_columns.isEmpty())
        throw Error(
            QStringLiteral("Rows appended to table '%1' need at least one column.").arg(m_table));
    for (const Column& column : m_columns)
        TableWriter::checkedName(column.name);
    const int widest = std::max(1, maxParameters / int(m_columns.size()));
    m_rowsPerStatement = std::clamp(rowsPerStatement, 1, widest);
    m_buffer.reserve(std::size_t(m_rowsPerStatement) * std::size_t(m_columns.size()));
}

TableAppender::~TableAppender() = default;

int TableAppender::pendingRows() const {
    return int(m_buffer.size() / std::size_t(m_columns.size()));
}

void TableAppender::append(const std::vector<QVariant>& row) {
    if (row.size() != std::size_t(m_columns.size()))
        throw Error(QStringLiteral("A row of table '%1' has %2 values, not %3.")
                        .arg(m_table)
                        .arg(row.size())
                        .arg(m_columns.size()));
    const Backend backend = m_connection->backend();
    for (int c = 0; c < m_columns.size(); ++c) {
        const QVariant& value = row[std::size_t(c)];
        const Column& column = m_columns.at(c);
        if (!storedvalue::fitsType(value, column.type))
            throw Error(QStringLiteral("Column '%1' of table '%2' takes %3 values, not %4.")
                            .arg(column.name, m_table, fieldTypeName(column.type),
                                 storedvalue::kindName(value)));
    }
    for (int c = 0; c < m_columns.size(); ++c)
        m_buffer.push_back(
            storedvalue::forBinding(row[std::size_t(c)], m_columns.at(c).type, backend));
    if (pendingRows() >= m_rowsPerStatement)
        write(m_rowsPerStatement);
}

void TableAppender::flush() {
    if (const int rows = pendingRows(); rows > 0)
        write(rows);
}

void TableAppender::discard() {
    m_buffer.clear();
}

PreparedQuery& TableAppender::statementFor(int rows) {
    std::shared_ptr<PreparedQuery>& slot = m_statements[rows];
    if (slot && slot->serial == m_connection->openSerial())
        return *slot;

    QStringList names;
    for (const Column& column : m_columns)
        names.append(column.name);
    QStringList tuples;
    QStringList expected;
    for (int r = 0; r < rows; ++r) {
        QStringList placeholders;
        for (int c = 0; c < m_columns.size(); ++c) {
            const QString name = QStringLiteral("r%1c%2").arg(r).arg(c);
            placeholders.append(QLatin1Char(':') + name);
            expected.append(name);
        }
        tuples.append(QLatin1Char('(') + placeholders.join(QLatin1String(", ")) + QLatin1Char(')'));
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(m_table, names.join(QLatin1String(", ")), tuples.join(QLatin1String(", ")));
    const std::shared_ptr<const TranslatedSql> translated = m_connection->dialect().translate(sql);
    // Values are bound by position: the translation must keep one
    // placeholder per value, in the order written.
    if (translated->kind != TranslatedSql::Kind::Insert ||
        translated->main.placeholders != expected)
        throw Error(QStringLiteral("The rows of table '%1' cannot be appended: the engine layer "
                                   "changed the INSERT statement's parameters.")
                        .arg(m_table));
    slot = std::make_shared<PreparedQuery>(*m_connection, translated->main.sql);
    return *slot;
}

void TableAppender::write(int rows) {
    const std::size_t values = std::size_t(rows) * std::size_t(m_columns.size());
    try {
        PreparedQuery& statement = statementFor(rows);
        for (std::size_t i = 0; i < values; ++i)
            statement.query.bindValue(int(i), m_buffer[i]);
        statement.exec();
        statement.query.finish();
    } catch (...) {
        m_buffer.clear();
        throw;
    }
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(values));
    m_written += rows;
}

} // namespace fl

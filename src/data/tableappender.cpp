/*
 * Collects rows in memory and hands them to the database in batches. Rows arrive either as
 * variants, checked and converted on entry, or as plain numbers; each form has its own buffer, and
 * switching forms writes the other buffer first, so only one is filled at a time. All output
 * passes through write(), which picks the SQLite insert, a COPY for this batch, or the COPY kept
 * open between beginCopy() and endCopy(). After write(), whether it succeeds or throws, both
 * buffers are empty.
 */
#include "data/tableappender.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/bulkrows.h"
#include "data/connection.h"
#include "data/storedvalue.h"
#include "data/tablewriter.h"

#include <QSqlDatabase>

#include <algorithm>

namespace fl {

TableAppender::TableAppender(Connection& connection, const QString& table, QList<Column> columns,
                             int bufferRows)
    : m_connection(&connection)
    , m_table(TableWriter::checkedName(table))
    , m_columns(std::move(columns))
    , m_bufferRows(std::max(1, bufferRows)) {
    // pendingRows() divides by the number of columns, so an appender without columns must not come
    // into being.
    if (m_columns.isEmpty())
        throw Error(datatexts::appendNeedsColumn(m_table));
    for (const Column& column : m_columns) {
        m_columnNames.append(TableWriter::checkedName(column.name));
        m_types.append(column.type);
        // One column of another type, SmallInt and Int64 included, turns the flag off for good and
        // closes appendNumbers().
        m_onlyNumbers =
            m_onlyNumbers && (column.type == FieldType::Integer || column.type == FieldType::Float);
    }
    // The buffer grows with its first rows and keeps its room from then on;
    // an appender made at start-up and never used costs nothing.
}

TableAppender::~TableAppender() = default;

int TableAppender::pendingRows() const {
    // Only one of the buffers holds rows at a time.
    return int((m_buffer.size() + m_numbers.size()) / std::size_t(m_columns.size()));
}

void TableAppender::append(const std::vector<QVariant>& row) {
    if (row.size() != std::size_t(m_columns.size()))
        throw Error(datatexts::rowValueCount(m_table, qsizetype(row.size()), m_columns.size()));
    if (!m_numbers.empty())
        write(); // rows stay in the order they were appended
    const Backend backend = m_connection->backend();
    // Marks where this row begins, so that a refused value can take its whole row back out.
    const std::size_t start = m_buffer.size();
    for (int c = 0; c < m_columns.size(); ++c) {
        const QVariant& value = row[std::size_t(c)];
        const Column& column = m_columns.at(c);
        // Doubles and ints, the bulk of what is appended, travel as they are.
        const int kind = value.typeId();
        // Only exact pairs skip the check and conversion. An int for a Float column takes the
        // longer way below and is stored as a double.
        if ((kind == QMetaType::Double && column.type == FieldType::Float) ||
            (kind == QMetaType::Int && column.type == FieldType::Integer)) {
            m_buffer.push_back(value);
            continue;
        }
        if (!storedvalue::fitsType(value, column.type)) {
            // Removes the values of this row already added, keeping the buffer a multiple of the
            // column count: with 3 columns and 6 values held, a refusal at the third value cuts 8
            // back to 6. Earlier rows stay pending.
            m_buffer.resize(start);
            throw Error(datatexts::columnTakesType(column.name, m_table, fieldTypeName(column.type),
                                                   storedvalue::kindName(value)));
        }
        m_buffer.push_back(storedvalue::forBinding(value, column.type, backend));
    }
    if (pendingRows() >= m_bufferRows)
        write();
}

void TableAppender::appendNumbers(std::span<const BulkNumber> row) {
    if (!m_onlyNumbers)
        throw Error(datatexts::columnsNotNumbers(m_table));
    if (row.size() != std::size_t(m_columns.size()))
        throw Error(datatexts::rowValueCount(m_table, qsizetype(row.size()), m_columns.size()));
    // Rows of variants still waiting go out first, which keeps the order of appending across both
    // forms.
    if (!m_buffer.empty())
        write();
    m_numbers.insert(m_numbers.end(), row.begin(), row.end());
    if (pendingRows() >= m_bufferRows)
        write();
}

void TableAppender::keepStatements() {
    if (!m_statements)
        m_statements = std::make_unique<SQLiteInsertStatements>();
}

void TableAppender::releaseStatements() {
    m_statements.reset();
}

void TableAppender::beginCopy() {
    // Only sets the mode; write() opens the COPY with the first batch, so a burst without rows
    // opens none.
    m_oneCopy = m_connection->backend() == Backend::PostgreSQL;
}

void TableAppender::endCopy() {
    // Runs while m_oneCopy is still set, so the last rows join the open COPY instead of starting
    // one of their own.
    flush();
    m_oneCopy = false;
    if (!m_copy)
        return;
    // Taken out of the member before finish(), so the appender holds no COPY even if finish()
    // throws.
    const std::unique_ptr<PostgreSQLCopy> copy = std::move(m_copy);
    copy->finish();
}

void TableAppender::cancelCopy() noexcept {
    discard();
    m_oneCopy = false;
    m_copy.reset(); // cancels it
}

void TableAppender::flush() {
    if (pendingRows() > 0)
        write();
}

void TableAppender::discard() {
    m_buffer.clear();
    m_numbers.clear();
}

void TableAppender::write() {
    // Holds pointers to the buffers, not copies, so they may be cleared only after the engine call
    // has returned.
    BulkRows rows{m_table, m_columnNames, &m_buffer,         nullptr,
                  {},      pendingRows(), m_statements.get()};
    if (!m_numbers.empty()) {
        rows.values = nullptr;
        rows.numbers = &m_numbers;
        rows.numberTypes = m_types;
    }
    try {
        if (m_connection->backend() == Backend::SQLite) {
            insertSQLiteRows(m_connection->database(), rows);
        } else if (m_oneCopy) {
            // An open COPY that cannot take this form of rows is finished first, and a new one is
            // opened below.
            if (m_copy && !m_copy->takes(rows)) {
                // Rows of values after rows of numbers: the binary COPY ends.
                const std::unique_ptr<PostgreSQLCopy> numbers = std::move(m_copy);
                numbers->finish();
            }
            if (!m_copy)
                m_copy = std::make_unique<PostgreSQLCopy>(m_connection->database(), rows);
            m_copy->send(rows);
        } else {
            copyPostgreSQLRows(m_connection->database(), rows);
        }
    } catch (...) {
        // The failed rows are dropped, so a later flush() does not send them again.
        discard();
        m_copy.reset(); // a burst that failed stores none of its rows
        throw;
    }
    // Reached only when the engine call did not throw. In a burst this counts rows sent to the
    // open COPY, before endCopy() finishes it.
    m_written += rows.rows;
    discard();
}

} // namespace fl

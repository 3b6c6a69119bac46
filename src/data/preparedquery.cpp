/*
 * Runs one SQL text through QSqlQuery and turns the engine's rows into typed values. exec() comes
 * first, because layout() takes the column names from the executed query's record; readRow() then
 * needs that layout to know which engine column feeds each result column and how to read it.
 * readAll() chains these steps for a whole result and finishes the query at the end.
 */
#include "data/preparedquery.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/engineerror.h"
#include "data/storedvalue.h"
#include "data/translatedsql.h"

#include <QSqlError>
#include <QSqlRecord>

namespace fl {

PreparedQuery::PreparedQuery(Connection& connection, const QString& sqlText, bool prepare)
    : query(connection.database())
    , serial(connection.openSerial())
    , text(sqlText)
    , prepared(prepare)
    , m_connection(connection) {
    // QPSQL streams a forward-only result row by row, and a session streams
    // one result at a time: the next statement would end a cursor still
    // reading. PostgreSQL results are therefore fetched whole.
    query.setForwardOnly(connection.backend() != Backend::PostgreSQL);
    if (prepared && !query.prepare(text))
        throw connection.failure(query.lastError());
}

void PreparedQuery::exec() {
    if (!(prepared ? query.exec() : query.exec(text)))
        throw m_connection.failure(query.lastError());
}

const ResultLayout& PreparedQuery::layout(const TranslatedSql& sql, Backend backend) {
    // Built at the first call and kept, so running the query again does not lay its columns out
    // again.
    if (!m_layout) {
        const QSqlRecord record = query.record();
        QStringList names;
        names.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            names.append(record.fieldName(i));
        m_layout = ResultLayout::build(sql, names, backend);
    }
    return *m_layout;
}

bool PreparedQuery::readRow(const ResultLayout& layout, std::vector<QVariant>& values) {
    if (!query.next())
        return false;
    for (int c = 0; c < layout.columns.size(); ++c) {
        const QVariant raw = query.value(layout.source.at(c));
        // The column's type is still open: a null becomes an invalid QVariant without the engine's
        // type, and other values stay raw until settleTypes() has seen the whole column.
        if (layout.typeFromValues.at(c)) {
            values.push_back(raw.isNull() ? QVariant() : raw);
            continue;
        }
        const ColumnInfo& column = layout.columns.at(c);
        std::optional<QVariant> value = storedvalue::read(raw, column.type);
        if (!value)
            throw DbError(datatexts::columnCannotBeRead(column.name, raw.toString(),
                                                        fieldTypeName(column.type)));
        values.push_back(std::move(*value));
    }
    return true;
}

RowSet PreparedQuery::readAll(const TranslatedSql& sql, Backend backend) {
    if (!query.isSelect()) {
        query.finish();
        return {};
    }
    // A copy, because settleTypes() fixes the types and clears the typeFromValues flags; the kept
    // layout must still have them open for the next run's values.
    ResultLayout result = layout(sql, backend);
    std::vector<QVariant> values;
    try {
        while (readRow(result, values)) {
        }
    } catch (...) {
        // A row that cannot be read must not leave the result open on the session, so the query is
        // finished before the error goes on.
        query.finish();
        throw;
    }
    query.finish();
    ResultLayout::settleTypes(result, values);
    return RowSet(result.columns, std::move(values));
}

} // namespace fl

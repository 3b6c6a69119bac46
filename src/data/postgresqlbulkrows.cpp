#include "core/error.h"
#include "data/bulkrows.h"
#include "data/datatexts.h"
#include "data/engineerror.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <memory>

namespace fl {

namespace {

struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

/// The engine's text, saying first when the server connection has gone.
DbError serverFailure(PGconn* connection, const QString& text) {
    return DbError(PQstatus(connection) == CONNECTION_BAD ? lostConnectionText(text) : text);
}

DbError serverError(PGconn* connection) {
    return serverFailure(connection, QString::fromUtf8(PQerrorMessage(connection)).trimmed());
}

/// A double in COPY's text format: its shortest text that reads back as the same double.
void appendDouble(QByteArray& line, double d) {
    if (std::isnan(d)) {
        line += "NaN";
    } else if (std::isinf(d)) {
        line += d > 0 ? "Infinity" : "-Infinity";
    } else {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, d);
        line.append(digits, end.ptr - digits);
    }
}

void appendInteger(QByteArray& line, qint64 value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, end.ptr - digits);
}

/// One value in COPY's text format.
void appendValue(QByteArray& line, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
        appendDouble(line, value.toDouble());
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
        appendInteger(line, value.toLongLong());
        return;
    case QMetaType::Bool:
        line += value.toBool() ? "t" : "f";
        return;
    default:
        break;
    }
    if (!value.isValid() || value.isNull()) {
        line += "\\N";
        return;
    }
    for (const char c : value.toString().toUtf8()) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

} // namespace

void copyPostgreSQLRows(const QSqlDatabase& database, const BulkRows& rows) {
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        throw DbError(datatexts::postgresNoHandle);
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    if (!connection || PQstatus(connection) != CONNECTION_OK)
        throw DbError(datatexts::postgresNotOpen);
    // The connection must be between statements: no other result still being read.
    if (PQtransactionStatus(connection) == PQTRANS_ACTIVE)
        throw DbError(datatexts::postgresStillReading);

    const QByteArray copy = QStringLiteral("COPY %1 (%2) FROM STDIN")
                                .arg(rows.table, rows.columns.join(QLatin1String(", ")))
                                .toUtf8();
    {
        const Result started(PQexec(connection, copy.constData()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            throw serverFailure(connection,
                                QString::fromUtf8(PQresultErrorMessage(started.get())).trimmed());
    }

    const int width = int(rows.columns.size());
    std::vector<bool> realColumn;
    if (rows.numbers)
        for (const FieldType type : rows.numberTypes)
            realColumn.push_back(type == FieldType::Float);
    QByteArray buffer;
    buffer.reserve(1 << 16);
    bool sent = true;
    for (int r = 0; r < rows.rows && sent; ++r) {
        for (int c = 0; c < width; ++c) {
            if (c > 0)
                buffer += '\t';
            const std::size_t i = std::size_t(r) * std::size_t(width) + std::size_t(c);
            if (!rows.numbers)
                appendValue(buffer, (*rows.values)[i]);
            else if (realColumn[std::size_t(c)])
                appendDouble(buffer, (*rows.numbers)[i].real);
            else
                appendInteger(buffer, (*rows.numbers)[i].integer);
        }
        buffer += '\n';
        if (buffer.size() >= (1 << 16) - 1024 || r + 1 == rows.rows) {
            sent = PQputCopyData(connection, buffer.constData(), int(buffer.size())) == 1;
            buffer.clear();
        }
    }
    // Ends the copy either way; a failed send ends it with an error.
    if (PQputCopyEnd(connection, sent ? nullptr : "the rows could not be sent") != 1)
        throw serverError(connection);
    QString failure;
    while (PGresult* next = PQgetResult(connection)) {
        const Result result(next);
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && failure.isEmpty())
            failure = QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed();
    }
    if (!sent && failure.isEmpty())
        failure = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    if (!failure.isEmpty())
        throw serverFailure(connection, failure);
}

} // namespace fl

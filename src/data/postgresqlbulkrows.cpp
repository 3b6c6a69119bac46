#include "core/error.h"
#include "data/bulkrows.h"
#include "data/datatexts.h"
#include "data/engineerror.h"
#include "data/postgreshandle.h"

#include <QSqlDatabase>
#include <QtEndian>

#include <libpq-fe.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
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

/// A statement's failure: the server's message, or, on a session the
/// server ended, everything the connection heard (its last message says why).
DbError statementFailure(PGconn* connection, const PGresult* result) {
    if (PQstatus(connection) == CONNECTION_BAD)
        return serverError(connection);
    return DbError(QString::fromUtf8(PQresultErrorMessage(result)).trimmed());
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

// The server's type ids of the columns a row of numbers can go to in COPY's
// binary format as it is (pg_type.oid of int2, int4, int8 and float8).
constexpr Oid int2Type = 21;
constexpr Oid int4Type = 23;
constexpr Oid int8Type = 20;
constexpr Oid float8Type = 701;

/// How each column of a row of numbers travels in COPY's binary format: its
/// size in bytes (2, 4 or 8 for whole numbers; 8 for a double).
struct BinaryColumn {
    bool real = false;
    int bytes = 8;
};

/// The binary form of the columns, when every one of them takes the rows'
/// numbers as they are: a Float column is double precision, an Integer
/// column smallint, integer or bigint and every value within its range.
/// None otherwise (text COPY then lets the server convert or refuse, as for
/// any other row). The columns' types come from a statement that reads no
/// row, so that names resolve as in the COPY itself. Throws DbError with the
/// server's message when the table or a column cannot be read.
std::vector<BinaryColumn> binaryColumns(PGconn* connection, const BulkRows& rows) {
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 WHERE false")
                               .arg(rows.columns.join(QLatin1String(", ")), rows.table)
                               .toUtf8();
    const Result result(PQexec(connection, sql.constData()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw statementFailure(connection, result.get());
    const int width = int(rows.columns.size());
    if (PQnfields(result.get()) != width || rows.numberTypes.size() != width)
        return {};
    std::vector<BinaryColumn> columns(static_cast<std::size_t>(width));
    for (int c = 0; c < width; ++c) {
        const Oid type = PQftype(result.get(), c);
        BinaryColumn& column = columns[std::size_t(c)];
        column.real = rows.numberTypes[c] == FieldType::Float;
        if (column.real) {
            if (type != float8Type)
                return {};
            continue;
        }
        qint64 low = std::numeric_limits<qint64>::min();
        qint64 high = std::numeric_limits<qint64>::max();
        if (type == int2Type) {
            column.bytes = 2;
            low = std::numeric_limits<qint16>::min();
            high = std::numeric_limits<qint16>::max();
        } else if (type == int4Type) {
            column.bytes = 4;
            low = std::numeric_limits<qint32>::min();
            high = std::numeric_limits<qint32>::max();
        } else if (type != int8Type) {
            return {};
        }
        if (column.bytes < 8)
            for (int r = 0; r < rows.rows; ++r) {
                const qint64 value =
                    (*rows.numbers)[std::size_t(r) * std::size_t(width) + std::size_t(c)].integer;
                if (value < low || value > high)
                    return {};
            }
    }
    return columns;
}

template <typename T>
void appendBigEndian(QByteArray& buffer, T value) {
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    buffer.append(bytes, qsizetype(sizeof(T)));
}

/// One row of numbers in COPY's binary format: the field count, then each
/// field's length and its bytes in network order (a double's own bits).
void appendBinaryRow(QByteArray& buffer, const BulkNumber* row,
                     const std::vector<BinaryColumn>& columns) {
    appendBigEndian(buffer, qint16(columns.size()));
    for (const BinaryColumn& column : columns) {
        appendBigEndian(buffer, qint32(column.bytes));
        if (column.real)
            appendBigEndian(buffer, std::bit_cast<quint64>(row->real));
        else if (column.bytes == 2)
            appendBigEndian(buffer, qint16(row->integer));
        else if (column.bytes == 4)
            appendBigEndian(buffer, qint32(row->integer));
        else
            appendBigEndian(buffer, qint64(row->integer));
        ++row;
    }
}

PGconn* openConnection(const QSqlDatabase& database) {
    PGconn* connection = postgresHandle(database);
    if (PQstatus(connection) != CONNECTION_OK)
        throw DbError(datatexts::postgresNotOpen);
    return connection;
}

} // namespace

struct PostgreSQLCopy::State {
    PGconn* connection = nullptr;
    QString table;
    QStringList columns;
    std::vector<BinaryColumn> binary; ///< empty: text format
    QByteArray buffer;
    bool open = false;

    /// Sends what the buffer holds once it is nearly full, or at last.
    void sendBuffer(bool always) {
        if (buffer.isEmpty() || (!always && buffer.size() < (1 << 16) - 1024))
            return;
        if (PQputCopyData(connection, buffer.constData(), int(buffer.size())) != 1) {
            const QString failure = end(datatexts::copyCancelled.text().toUtf8().constData());
            throw serverFailure(connection, failure);
        }
        buffer.resize(0); // keeps its room
    }

    /// Ends the COPY, with an error when failure is given. The server's first
    /// error, if any: a server that ended the session says why in its last
    /// message, which beats the connection's own word that it is gone.
    QString end(const char* failure) {
        open = false;
        QString connectionError;
        if (PQputCopyEnd(connection, failure) != 1)
            connectionError = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        QString error;
        while (PGresult* next = PQgetResult(connection)) {
            const Result result(next);
            if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && error.isEmpty())
                error = QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed();
        }
        if (error.isEmpty())
            error = connectionError;
        if (error.isEmpty() && PQstatus(connection) == CONNECTION_BAD)
            error = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
        return error;
    }

    void checkRange(const BulkRows& rows) const {
        const int width = int(columns.size());
        for (int c = 0; c < width; ++c) {
            const BinaryColumn& column = binary[std::size_t(c)];
            if (column.real || column.bytes == 8)
                continue;
            const qint64 high = column.bytes == 2 ? std::numeric_limits<qint16>::max()
                                                  : std::numeric_limits<qint32>::max();
            for (int r = 0; r < rows.rows; ++r) {
                const qint64 value =
                    (*rows.numbers)[std::size_t(r) * std::size_t(width) + std::size_t(c)].integer;
                if (value < -high - 1 || value > high)
                    throw DbError(datatexts::copyValueOutOfRange(columns.at(c), table, value));
            }
        }
    }
};

PostgreSQLCopy::PostgreSQLCopy(const QSqlDatabase& database, const BulkRows& first)
    : d(std::make_unique<State>()) {
    d->connection = openConnection(database);
    d->table = first.table;
    d->columns = first.columns;
    // The connection must be between statements: no other result still being read.
    if (PQtransactionStatus(d->connection) == PQTRANS_ACTIVE)
        throw DbError(datatexts::postgresStillReading);

    // Rows of numbers go in the binary format where the columns take them as
    // they are: the server then parses no text (half of a large COPY's time).
    if (first.numbers)
        d->binary = binaryColumns(d->connection, first);
    const QByteArray copy =
        QStringLiteral("COPY %1 (%2) FROM STDIN%3")
            .arg(first.table, first.columns.join(QLatin1String(", ")),
                 d->binary.empty() ? QString() : QStringLiteral(" (FORMAT binary)"))
            .toUtf8();
    {
        const Result started(PQexec(d->connection, copy.constData()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            throw statementFailure(d->connection, started.get());
    }
    d->open = true;
    d->buffer.reserve(1 << 16);
    if (!d->binary.empty()) {
        // Signature, flags, no header extension.
        d->buffer.append("PGCOPY\n\377\r\n\0", 11);
        appendBigEndian(d->buffer, qint32(0));
        appendBigEndian(d->buffer, qint32(0));
    }
}

PostgreSQLCopy::~PostgreSQLCopy() {
    cancel();
}

bool PostgreSQLCopy::takes(const BulkRows& rows) const {
    return d->binary.empty() || rows.numbers;
}

void PostgreSQLCopy::send(const BulkRows& rows) {
    if (!d->open)
        throw DbError(datatexts::copyCancelled.text());
    if (!takes(rows))
        throw Error(datatexts::copyTakesNumbersOnly);
    const int width = int(d->columns.size());
    if (!d->binary.empty()) {
        try {
            d->checkRange(rows);
        } catch (...) {
            cancel();
            throw;
        }
        for (int r = 0; r < rows.rows; ++r) {
            appendBinaryRow(d->buffer, rows.numbers->data() + std::size_t(r) * std::size_t(width),
                            d->binary);
            d->sendBuffer(false);
        }
        return;
    }
    for (int r = 0; r < rows.rows; ++r) {
        for (int c = 0; c < width; ++c) {
            if (c > 0)
                d->buffer += '\t';
            const std::size_t i = std::size_t(r) * std::size_t(width) + std::size_t(c);
            if (!rows.numbers)
                appendValue(d->buffer, (*rows.values)[i]);
            else if (rows.numberTypes.at(c) == FieldType::Float)
                appendDouble(d->buffer, (*rows.numbers)[i].real);
            else
                appendInteger(d->buffer, (*rows.numbers)[i].integer);
        }
        d->buffer += '\n';
        d->sendBuffer(false);
    }
}

void PostgreSQLCopy::finish() {
    if (!d->open)
        throw DbError(datatexts::copyCancelled.text());
    if (!d->binary.empty())
        appendBigEndian(d->buffer, qint16(-1)); // the trailer
    d->sendBuffer(true);
    const QString failure = d->end(nullptr);
    if (!failure.isEmpty())
        throw serverFailure(d->connection, failure);
}

void PostgreSQLCopy::cancel() noexcept {
    if (!d || !d->open)
        return;
    try {
        d->end(datatexts::copyCancelled.text().toUtf8().constData());
    } catch (...) {
        // Ending with an error stores nothing, whatever the server says to it.
    }
}

void copyPostgreSQLRows(const QSqlDatabase& database, const BulkRows& rows) {
    if (rows.rows <= 0)
        return;
    PostgreSQLCopy copy(database, rows);
    copy.send(rows);
    copy.finish();
}

} // namespace fl

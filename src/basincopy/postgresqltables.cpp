/*
 * Moves whole tables between CopiedTable and a PostgreSQL connection through libpq's binary COPY.
 * The column types reported by the server decide how each field is decoded on reading and encoded
 * on writing. Reading runs through readRows(), which passes each message to BinaryRowReader;
 * writing runs through TableWriter, whose constructor opens the COPY, add() gathers and sends
 * rows, and finish() closes it and rebuilds dropped indexes. While a COPY is open the connection
 * takes no other statement, so neither a chunk function nor code between add() calls may query on
 * it.
 */
#include "basincopy/postgresqltables.h"

#include "basincopy/basincopytexts.h"
#include "basincopy/datetimetext.h"
#include "core/error.h"
#include "data/engineerror.h"

#include <QtEndian>

#include <libpq-fe.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace fl::postgresqltables {

namespace {

struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

// Buffers from PQgetCopyData belong to libpq's allocator and must go back through PQfreemem.
struct FreeBuffer {
    void operator()(char* buffer) const { PQfreemem(buffer); }
};

// Looks at the connection's state when the failure is reported, so that a message that came with a
// lost connection passes through lostConnectionText().
DbError serverFailure(PGconn* connection, const QString& text) {
    return DbError(PQstatus(connection) == CONNECTION_BAD ? lostConnectionText(text) : text);
}

DbError serverError(PGconn* connection) {
    return serverFailure(connection, QString::fromUtf8(PQerrorMessage(connection)).trimmed());
}

// PQexec can return null, for which libpq gives an empty result message; the connection's own
// message is used then.
DbError resultError(PGconn* connection, const PGresult* result) {
    const QString text = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    return text.isEmpty() ? serverError(connection) : serverFailure(connection, text);
}

/// The result of a COPY that has ended: the first failure, if any.
void finishCopy(PGconn* connection) {
    QString failure;
    // The connection takes the next command only after PQgetResult has returned null, so the loop
    // goes on past a failure and the throw waits until the end.
    while (PGresult* next = PQgetResult(connection)) {
        const Result result(next);
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && failure.isEmpty())
            failure = QString::fromUtf8(PQresultErrorMessage(result.get())).trimmed();
    }
    if (failure.isEmpty() && PQstatus(connection) == CONNECTION_BAD)
        failure = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    if (!failure.isEmpty())
        throw serverFailure(connection, failure);
}

// pg_type.oid of the types the copy reads and writes.
constexpr Oid boolType = 16;
constexpr Oid int8Type = 20;
constexpr Oid int2Type = 21;
constexpr Oid int4Type = 23;
constexpr Oid textType = 25;
constexpr Oid float4Type = 700;
constexpr Oid float8Type = 701;
constexpr Oid bpcharType = 1042;
constexpr Oid varcharType = 1043;
constexpr Oid timestampType = 1114;

// The type of the value decides how many bytes are written, which is why callers cast:
// qint16(width) writes 2 bytes where a plain int would write 4.
template <typename T>
void appendBigEndian(QByteArray& buffer, T value) {
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    buffer.append(bytes, qsizetype(sizeof(T)));
}

template <typename T>
T bigEndianAt(const char* at) {
    return qFromBigEndian<T>(at);
}

/// Reads the rows of one COPY … TO STDOUT (FORMAT binary), message by message.
class BinaryRowReader {
public:
    BinaryRowReader(CopiedTable& table, const QList<Column>& columns)
        : m_table(table)
        , m_columns(columns) {}

    /// One message of the copy's data: the header first, then rows, then the trailer.
    void take(const char* data, int size) {
        const char* at = data;
        const char* end = data + size;
        if (!m_headerRead) {
            // Signature, flags, header extension.
            if (size < 19 || std::memcmp(at, "PGCOPY\n\377\r\n\0", 11) != 0)
                malformed();
            // The extension's length stands at byte 15, after 11 bytes of signature and 4 of
            // flags. Its own 4 bytes make 19, and the extension itself is passed over unread.
            const qint32 extension = bigEndianAt<qint32>(at + 15);
            at += 19 + extension;
            m_headerRead = true;
        }
        // Whatever follows the header in the same message is read as rows at once.
        while (at < end) {
            if (end - at < 2)
                malformed();
            const qint16 fields = bigEndianAt<qint16>(at);
            at += 2;
            if (fields == -1)
                return; // the trailer
            // CopiedTable finds cells by counting, so one field too many or too few would shift
            // all rows after it.
            if (fields != m_columns.size())
                malformed();
            for (int c = 0; c < fields; ++c) {
                if (end - at < 4)
                    malformed();
                const qint32 length = bigEndianAt<qint32>(at);
                at += 4;
                // A null has the length -1 and no bytes, so there is nothing to step over.
                if (length < 0) {
                    m_table.appendNull();
                    continue;
                }
                if (end - at < length)
                    malformed();
                value(c, at, length);
                at += length;
            }
        }
    }

private:
    [[noreturn]] void malformed() const {
        throw Error(basincopytexts::malformedCopyData(m_table.name()));
    }

    // Decodes one field by its column's type, and the fixed-size types must have exactly their
    // length: 8 bytes in an int4 column are malformed. The width is not kept: the three integer
    // types and booleans all become Integer cells, and float4 widens to double. On writing,
    // appendCell() picks the width again from the target's column.
    void value(int c, const char* at, qint32 length) {
        switch (m_columns[c].type) {
        case Column::Type::SmallInt:
            return length == 2 ? m_table.appendInteger(bigEndianAt<qint16>(at)) : malformed();
        case Column::Type::Integer:
            return length == 4 ? m_table.appendInteger(bigEndianAt<qint32>(at)) : malformed();
        case Column::Type::BigInt:
            return length == 8 ? m_table.appendInteger(bigEndianAt<qint64>(at)) : malformed();
        case Column::Type::Real:
            return length == 8 ? m_table.appendReal(std::bit_cast<double>(bigEndianAt<quint64>(at)))
                               : malformed();
        case Column::Type::Float4:
            return length == 4
                       ? m_table.appendReal(double(std::bit_cast<float>(bigEndianAt<quint32>(at))))
                       : malformed();
        case Column::Type::Boolean:
            return length == 1 ? m_table.appendInteger(*at ? 1 : 0) : malformed();
        case Column::Type::Timestamp: {
            if (length != 8)
                malformed();
            // PostgreSQL sends the timestamp "infinity" as the largest 64-bit number, some 292,000
            // years on, so format() gives nullopt and the read ends with an error naming the
            // column.
            const std::optional<QByteArray> text = datetimetext::format(bigEndianAt<qint64>(at));
            if (!text)
                throw Error(basincopytexts::unreadableTimestamp(
                    m_table.name(), m_table.columnLabel(c, Backend::PostgreSQL)));
            return m_table.appendText(*text);
        }
        case Column::Type::Text:
            return m_table.appendText(QByteArray(at, length));
        }
    }

    // Both are references, so the table and the column list must outlive the reader.
    CopiedTable& m_table;
    const QList<Column>& m_columns;
    bool m_headerRead = false;
};

// Writes one field as COPY expects it: a 32-bit byte count, then the value in big-endian order, or
// just -1 for a null. The target column's type picks the encoding; the cell's kind only singles
// out nulls and, in floating-point columns, tells reals from whole numbers.
void appendCell(QByteArray& buffer, const CopiedTable& table, qint64 row, int c,
                const Column& column) {
    const CellKind kind = table.kind(row, c);
    if (kind == CellKind::Null) {
        appendBigEndian(buffer, qint32(-1));
        return;
    }
    switch (column.type) {
    case Column::Type::SmallInt:
        appendBigEndian(buffer, qint32(2));
        appendBigEndian(buffer, qint16(table.integer(row, c)));
        return;
    case Column::Type::Integer:
        appendBigEndian(buffer, qint32(4));
        appendBigEndian(buffer, qint32(table.integer(row, c)));
        return;
    case Column::Type::BigInt:
        appendBigEndian(buffer, qint32(8));
        appendBigEndian(buffer, qint64(table.integer(row, c)));
        return;
    case Column::Type::Real:
    case Column::Type::Float4: {
        // SQLite types values rather than columns, so a whole number can stand in a floating-point
        // column. It has to be converted: the bits of the integer 1 read as a double would be
        // about 4.9e-324.
        const double value =
            kind == CellKind::Real ? table.real(row, c) : double(table.integer(row, c));
        if (column.type == Column::Type::Float4) {
            appendBigEndian(buffer, qint32(4));
            appendBigEndian(buffer, std::bit_cast<quint32>(float(value)));
        } else {
            appendBigEndian(buffer, qint32(8));
            appendBigEndian(buffer, std::bit_cast<quint64>(value));
        }
        return;
    }
    case Column::Type::Boolean:
        appendBigEndian(buffer, qint32(1));
        // Any whole number but 0 counts as true and is sent as the byte 1.
        buffer += char(table.integer(row, c) != 0 ? 1 : 0);
        return;
    case Column::Type::Timestamp:
        appendBigEndian(buffer, qint32(8));
        appendBigEndian(buffer, qint64(datetimetext::parse(table.bytes(row, c)).value_or(0)));
        return;
    case Column::Type::Text: {
        const QByteArray& text = table.bytes(row, c);
        appendBigEndian(buffer, qint32(text.size()));
        buffer += text;
        return;
    }
    }
}

} // namespace

// Learns the column types from an empty result: WHERE false gives no rows, but the server still
// describes the columns. The names come from CopiedTable, so the list runs parallel to its
// columns, the stored-order key first where there is one.
QList<Column> columns(PGconn* connection, const TableDef& definition) {
    const CopiedTable layout(definition);
    const QStringList names = layout.columnNames(Backend::PostgreSQL);
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 WHERE false")
                               .arg(names.join(u", "), definition.name)
                               .toUtf8();
    const Result result(PQexec(connection, sql.constData()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw resultError(connection, result.get());
    if (PQnfields(result.get()) != names.size())
        throw Error(basincopytexts::columnCount(definition.name, int(names.size()),
                                                PQnfields(result.get())));
    QList<Column> columns;
    for (int c = 0; c < names.size(); ++c) {
        Column column;
        switch (PQftype(result.get(), c)) {
        case int2Type:
            column.type = Column::Type::SmallInt;
            break;
        case int4Type:
            column.type = Column::Type::Integer;
            break;
        case int8Type:
            column.type = Column::Type::BigInt;
            break;
        case float8Type:
            column.type = Column::Type::Real;
            break;
        case float4Type:
            column.type = Column::Type::Float4;
            break;
        case boolType:
            column.type = Column::Type::Boolean;
            break;
        case timestampType:
            column.type = Column::Type::Timestamp;
            break;
        case varcharType:
        case bpcharType:
            column.type = Column::Type::Text;
            // A varchar(40) reports 44 and gives 40. Without a declared length the server reports
            // -1, and the -5 that comes out is raised to 0.
            column.length = std::max(0, PQfmod(result.get(), c) - 4); // typmod: n + 4
            break;
        case textType:
            column.type = Column::Type::Text;
            break;
        default:
            // A type without a decoder stops the copy here, before the COPY that would deliver its
            // values.
            throw Error(basincopytexts::unreadableColumnType(definition.name, names[c],
                                                             PQftype(result.get(), c)));
        }
        columns << column;
    }
    return columns;
}

namespace {

// Streams the table in stored order. With a chunk function one table is filled, handed over and
// cleared time after time; without one, chunkRows plays no part and all rows stay in the table. At
// 10,000 rows a chunk, 25,000 rows lead to calls with 10,000, 10,000 and 5,000 rows, and 20,000
// rows to two full calls and an empty one.
void readRows(PGconn* connection, CopiedTable& table, qint64 chunkRows,
              const std::function<void(CopiedTable&)>& chunk) {
    const TableDef& definition = table.definition();
    // This runs a query of its own, so it has to come before the COPY takes the connection.
    const QList<Column> types = columns(connection, definition);
    const QByteArray copy =
        QStringLiteral("COPY (SELECT %1 FROM %2 ORDER BY %3) TO STDOUT (FORMAT binary)")
            .arg(table.columnNames(Backend::PostgreSQL).join(u", "), definition.name,
                 Schema::furrowline().storedOrderKey(definition, Backend::PostgreSQL))
            .toUtf8();
    {
        const Result started(PQexec(connection, copy.constData()));
        if (PQresultStatus(started.get()) != PGRES_COPY_OUT)
            throw resultError(connection, started.get());
    }
    BinaryRowReader reader(table, types);
    for (;;) {
        char* raw = nullptr;
        // The 0 makes the call wait for a complete message. A positive size comes with a buffer to
        // free, -1 means the data has ended and -2 is an error.
        const int size = PQgetCopyData(connection, &raw, 0);
        if (size == -1)
            break; // the copy is done
        if (size < 0)
            throw serverError(connection);
        const std::unique_ptr<char, FreeBuffer> data(raw);
        try {
            reader.take(data.get(), size);
            // A message holds one row (or the trailer).
            if (chunk && table.rowCount() >= chunkRows) {
                chunk(table);
                // The function gets the table by non-const reference and may move the rows out, so
                // the table is emptied and its room reserved again; where the room is still there,
                // reserving changes nothing.
                table.clear();
                table.reserveRows(chunkRows);
            }
        } catch (...) {
            // The rest of the rows must be taken off the connection first.
            while (PQgetCopyData(connection, &raw, 0) >= 0)
                PQfreemem(raw);
            // The results are dropped unchecked, since the exception already under way is the one
            // to report.
            while (PGresult* next = PQgetResult(connection))
                PQclear(next);
            throw;
        }
    }
    // Success is known only now: the server can still report an error after the last row, so the
    // final chunk is handed over after this check.
    finishCopy(connection);
    if (chunk)
        chunk(table);
}

} // namespace

CopiedTable read(PGconn* connection, const TableDef& definition) {
    CopiedTable table(definition);
    readRows(connection, table, 0, {});
    return table;
}

qint64 rowCount(PGconn* connection, const TableDef& table) {
    const QByteArray sql = QStringLiteral("SELECT count(*) FROM %1").arg(table.name).toUtf8();
    const Result result(PQexec(connection, sql.constData()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1)
        throw resultError(connection, result.get());
    return QByteArray(PQgetvalue(result.get(), 0, 0)).toLongLong();
}

void readInChunks(PGconn* connection, const TableDef& definition, qint64 chunkRows,
                  const std::function<void(CopiedTable&)>& chunk) {
    CopiedTable table(definition);
    table.reserveRows(chunkRows);
    readRows(connection, table, chunkRows, chunk);
}

namespace {

// Accepts a result with rows as well as a plain command; such rows are dropped.
void execute(PGconn* connection, const QString& sql) {
    const Result result(PQexec(connection, sql.toUtf8().constData()));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK &&
        PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw resultError(connection, result.get());
}

/// The first column of a query's rows.
QStringList values(PGconn* connection, const QString& sql) {
    const Result result(PQexec(connection, sql.toUtf8().constData()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw resultError(connection, result.get());
    QStringList found;
    for (int r = 0; r < PQntuples(result.get()); ++r)
        found << QString::fromUtf8(PQgetvalue(result.get(), r, 0));
    return found;
}

/// What COPY's messages are gathered into before they are sent.
constexpr qsizetype bufferBytes = 1 << 17;

} // namespace

// The order of steps matters: definitions are read, the key and indexes are dropped, and the COPY
// starts last because it blocks other statements. The columns must run parallel to the table's
// copied columns, as columns() returns them.
TableWriter::TableWriter(PGconn* connection, const TableDef& table, const QList<Column>& columns,
                         bool rebuildIndexes)
    : m_connection(connection)
    , m_table(table)
    , m_columns(columns) {
    if (rebuildIndexes) {
        // The definitions as the server has them (pg_get_indexdef, and the
        // primary key's constraint), so that they come back as they were.
        const QString relation = QStringLiteral("'%1'::regclass").arg(table.name.toLower());
        // Each entry is the quoted name, a space and the definition, such as "mix_pkey PRIMARY KEY
        // (mixid)", which is just what ADD CONSTRAINT takes in finish().
        m_keys =
            values(connection, QStringLiteral("SELECT quote_ident(conname) || ' ' || "
                                              "pg_get_constraintdef(oid) FROM pg_constraint WHERE "
                                              "conrelid = %1 AND contype = 'p'")
                                   .arg(relation));
        // Indexes that belong to a constraint are left out, as the server refuses DROP INDEX for
        // them. The primary key's index goes with its constraint; that of a unique constraint
        // stays in place during the copy.
        m_indexes = values(connection,
                           QStringLiteral("SELECT pg_get_indexdef(i.indexrelid) FROM pg_index i "
                                          "WHERE i.indrelid = %1 AND NOT EXISTS (SELECT 1 FROM "
                                          "pg_constraint c WHERE c.conindid = i.indexrelid)")
                               .arg(relation));
        // Dropping needs the name and rebuilding the definition, so both are read before the first
        // drop.
        const QStringList indexNames = values(
            connection, QStringLiteral("SELECT quote_ident(c.relname) FROM pg_index i JOIN "
                                       "pg_class c ON c.oid = i.indexrelid WHERE i.indrelid = %1 "
                                       "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE "
                                       "k.conindid = i.indexrelid) ORDER BY "
                                       "pg_get_indexdef(i.indexrelid)")
                            .arg(relation));
        // The name is the part before the first space, so it must not contain one itself. Once
        // dropped, keys and indexes come back only through finish() or a rollback of the caller's
        // transaction.
        for (const QString& key : m_keys)
            execute(connection, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                                    .arg(table.name, key.section(QLatin1Char(' '), 0, 0)));
        for (const QString& name : indexNames)
            execute(connection, QStringLiteral("DROP INDEX %1").arg(name));
    }
    // COPY stores the given values in identity columns too, so the stored-order keys and
    // auto-numbers arrive as they were read.
    const QByteArray copy =
        QStringLiteral("COPY %1 (%2) FROM STDIN (FORMAT binary)")
            .arg(table.name, CopiedTable(table).columnNames(Backend::PostgreSQL).join(u", "))
            .toUtf8();
    {
        const Result started(PQexec(connection, copy.constData()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            throw resultError(connection, started.get());
    }
    // From here on the destructor has an open COPY to end.
    m_copying = true;
    m_buffer.reserve(bufferBytes);
    // The signature ends in a zero byte, hence the explicit length. With the two zero numbers,
    // flags and extension length, the header has the 19 bytes that BinaryRowReader expects at
    // least.
    m_buffer.append("PGCOPY\n\377\r\n\0", 11);
    appendBigEndian(m_buffer, qint32(0));
    appendBigEndian(m_buffer, qint32(0));
}

TableWriter::~TableWriter() {
    if (!m_copying)
        return;
    // Unfinished: the server drops the rows, and the transaction can roll back.
    PQputCopyEnd(m_connection, "the copy was given up");
    // Takes off the result that reports the abort, so the connection is free for the next
    // statement. It is not checked, as a destructor should not throw.
    while (PGresult* next = PQgetResult(m_connection))
        PQclear(next);
}

// The rows must have the layout of the writer's table, since cells and m_columns are matched by
// position. Rows may still wait in the buffer on return; finish() sends the last of them.
void TableWriter::add(const CopiedTable& rows) {
    const qint64 count = rows.rowCount();
    const int width = rows.width();
    for (qint64 r = 0; r < count; ++r) {
        appendBigEndian(m_buffer, qint16(width));
        for (int c = 0; c < width; ++c)
            appendCell(m_buffer, rows, r, c, m_columns[c]);
        // Sends from 131,072 - 4,096 = 126,976 bytes on, so a row of up to 4,096 bytes fits into
        // the reserved room. A longer one makes the buffer grow.
        if (m_buffer.size() >= bufferBytes - 4096)
            send();
    }
}

void TableWriter::send() {
    if (PQputCopyData(m_connection, m_buffer.constData(), int(m_buffer.size())) != 1)
        throw serverError(m_connection);
    // Empties the buffer but keeps its room for the next rows.
    m_buffer.resize(0);
}

// Must follow the last add(): without it the destructor gives up the COPY and no row is kept.
void TableWriter::finish() {
    appendBigEndian(m_buffer, qint16(-1)); // the trailer
    send();
    // Reset before the COPY is ended, so that the destructor does not try to end it again when a
    // step below throws. If send() above throws, the flag is still set and the destructor does the
    // ending.
    m_copying = false;
    if (PQputCopyEnd(m_connection, nullptr) != 1)
        throw serverError(m_connection);
    finishCopy(m_connection);
    // Both lists are empty unless rebuildIndexes was set. Building after the rows are in saves
    // updating the indexes row by row, but it also means that a duplicate key fails only here.
    for (const QString& key : m_keys)
        execute(m_connection,
                QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2").arg(m_table.name, key));
    for (const QString& index : m_indexes)
        execute(m_connection, index);
}

} // namespace fl::postgresqltables

#include "data/numbercursor.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "core/progress.h"
#include "data/connection.h"
#include "data/postgreshandle.h"
#include "data/resultlayout.h"
#include "data/sqlitehandle.h"
#include "data/statement.h"
#include "data/storedvalue.h"
#include "data/translatedsql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtEndian>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <bit>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace fl {

namespace {

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using EngineStatement = std::unique_ptr<sqlite3_stmt, Finalize>;

/// The failure as Qt's SQLite driver reports it (its own words, in its
/// translation context, after SQLite's message), so that the connection
/// turns it into the same DbError as a failure of a Statement.
QSqlError driverError(sqlite3* db, const char* what, QSqlError::ErrorType type, int code) {
    return QSqlError(QCoreApplication::translate("QSQLiteResult", what),
                     QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(db))), type,
                     QString::number(code));
}

/// Whether the driver binds the value as NULL: an invalid or null value, or
/// a null text, blob or date-time.
bool bindsNull(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(value.constData())->isNull();
    default:
        return false;
    }
}

int bindText(sqlite3_stmt* statement, int parameter, const QString& text) {
    return sqlite3_bind_text16(statement, parameter, text.utf16(),
                               int(text.size() * qsizetype(sizeof(QChar))), SQLITE_TRANSIENT);
}

/// Binds a value as the driver binds it.
int bindValue(sqlite3_stmt* statement, int parameter, const QVariant& value) {
    if (bindsNull(value))
        return sqlite3_bind_null(statement, parameter);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, parameter, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, parameter, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, parameter, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, parameter, value.toLongLong());
    case QMetaType::QDateTime:
        return bindText(statement, parameter, value.toDateTime().toString(Qt::ISODateWithMs));
    default:
        return bindText(statement, parameter, value.toString());
    }
}

/// A value as Qt's SQLite driver hands it out.
QVariant driverValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(statement, column)),
                       sqlite3_column_bytes16(statement, column) / qsizetype(sizeof(QChar)));
    }
}

struct ClearResult {
    void operator()(PGresult* result) const { PQclear(result); }
};
using ServerResult = std::unique_ptr<PGresult, ClearResult>;

// The server's type ids of the columns read in the binary format (pg_type.oid
// of int8, int2, int4 and float8): whole numbers and doubles, which Qt's
// driver reads from their text as the same number.
constexpr Oid int8Type = 20;
constexpr Oid int2Type = 21;
constexpr Oid int4Type = 23;
constexpr Oid float8Type = 701;

bool readInBinary(Oid type) {
    return type == int8Type || type == int2Type || type == int4Type || type == float8Type;
}

/// Doubles up to this size hold every whole number exactly.
constexpr double exactWholeLimit = 9007199254740992.0; // 2^53

} // namespace

struct NumberCursor::Impl {
    /// A value of the current row: null, a number as its column's type holds
    /// it (the int or qlonglong of a whole-number column, the double of a
    /// float column), or the Cursor's value for any other.
    struct Slot {
        enum class Kind : quint8 { Null, Whole, Real, Variant };
        Kind kind = Kind::Null;
        qint64 whole = 0;
        double real = 0;
    };

    std::optional<Cursor> cursor; ///< a cross-tab, or columns read otherwise on PostgreSQL

    ServerResult result; ///< PostgreSQL: every row, in the binary format
    int resultRow = -1;

    Connection* connection = nullptr;
    sqlite3* db = nullptr;
    EngineStatement statement;
    ResultLayout layout;              ///< with the types of value-typed columns settled
    std::vector<bool> typeFromValues; ///< as the engine lays them out, before settling
    std::vector<bool> numeric;        ///< a numeric column of the schema's type
    std::vector<Slot> current;
    std::vector<QVariant> variants;
    bool unread = false; ///< the engine stands on a row not yet handed out
    bool onRow = false;

    const QList<ColumnInfo>& columns() const { return cursor ? cursor->columns() : layout.columns; }

    [[noreturn]] void stepFailed(int code) {
        // As the driver: SQLite's generic error and a constraint's take the
        // specific code and message from the reset.
        int reported = code;
        if (code == SQLITE_ERROR || code == SQLITE_CONSTRAINT)
            reported = sqlite3_reset(statement.get());
        const QSqlError error =
            driverError(db, "Unable to fetch row", QSqlError::ConnectionError, reported);
        statement.reset();
        throw connection->failure(error);
    }

    void prepare(const QString& text) {
        sqlite3_stmt* prepared = nullptr;
        const void* tail = nullptr;
        const int code = sqlite3_prepare16_v2(db, text.constData(),
                                              int((text.size() + 1) * qsizetype(sizeof(QChar))),
                                              &prepared, &tail);
        statement.reset(prepared);
        if (code != SQLITE_OK)
            throw connection->failure(
                driverError(db, "Unable to execute statement", QSqlError::StatementError, code));
        if (tail && !QString(static_cast<const QChar*>(tail)).trimmed().isEmpty())
            throw connection->failure(driverError(db,
                                                  "Unable to execute multiple statements at a time",
                                                  QSqlError::StatementError, SQLITE_MISUSE));
    }

    void bind(const QList<QVariant>& values) {
        if (sqlite3_bind_parameter_count(statement.get()) != values.size())
            throw connection->failure(
                QSqlError(QCoreApplication::translate("QSQLiteResult", "Parameter count mismatch"),
                          QString(), QSqlError::StatementError));
        for (int i = 0; i < values.size(); ++i)
            if (const int code = bindValue(statement.get(), i + 1, values.at(i)); code != SQLITE_OK)
                throw connection->failure(
                    driverError(db, "Unable to bind parameters", QSqlError::StatementError, code));
    }

    /// Runs the statement and lays its columns out as a Cursor does: the
    /// first row is read at once, so that columns typed by their values have
    /// their types, and a value its column's type cannot hold fails here.
    void start(const TranslatedSql& sql) {
        const int code = sqlite3_step(statement.get());
        if (code != SQLITE_ROW && code != SQLITE_DONE)
            stepFailed(code);
        const int count = sqlite3_column_count(statement.get());
        if (count <= 0) { // no rows: a statement that changes data
            statement.reset();
            return;
        }
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(
                QString(static_cast<const QChar*>(sqlite3_column_name16(statement.get(), i)))
                    .remove(u'"'));
        layout = ResultLayout::build(sql, names, Backend::SQLite);
        for (const bool fromValues : layout.typeFromValues)
            typeFromValues.push_back(fromValues);
        std::vector<QVariant> sample;
        if (code == SQLITE_ROW) {
            unread = true;
            for (int c = 0; c < layout.columns.size(); ++c) {
                if (typeFromValues[std::size_t(c)]) {
                    const QVariant raw = driverValue(statement.get(), layout.source.at(c));
                    sample.push_back(raw.isNull() ? QVariant() : raw);
                } else {
                    sample.push_back(cursorValue(c));
                }
            }
        } else {
            statement.reset();
        }
        ResultLayout::settleTypes(layout, sample);
        for (int c = 0; c < layout.columns.size(); ++c)
            numeric.push_back(!typeFromValues[std::size_t(c)] &&
                              isNumeric(layout.columns.at(c).type));
        current.resize(std::size_t(layout.columns.size()));
        variants.resize(std::size_t(layout.columns.size()));
    }

    /// The value Cursor::value(column) gives for the engine's current row:
    /// the driver's value read in the column's type. Throws DbError, as the
    /// Cursor does, for a value the type cannot hold.
    QVariant cursorValue(int column) const {
        const QVariant raw = driverValue(statement.get(), layout.source.at(column));
        const ColumnInfo& info = layout.columns.at(column);
        if (typeFromValues[std::size_t(column)]) {
            QVariant value = raw.isNull() ? QVariant() : raw;
            if (auto converted = storedvalue::read(value, info.type))
                value = std::move(*converted);
            return value;
        }
        std::optional<QVariant> value = storedvalue::read(raw, info.type);
        if (!value)
            throw DbError(
                datatexts::columnCannotBeRead(info.name, raw.toString(), fieldTypeName(info.type)));
        return std::move(*value);
    }

    /// A whole number of the engine in a numeric column, as storedvalue::read
    /// takes it; false where only the Cursor's way tells (it refuses it).
    bool readWhole(Slot& slot, FieldType type, qint64 n) {
        if (type == FieldType::Float) {
            slot.kind = Slot::Kind::Real;
            slot.real = double(n);
            return true;
        }
        if (type != FieldType::Int64 &&
            (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()))
            return false;
        slot.kind = Slot::Kind::Whole;
        slot.whole = n;
        return true;
    }

    /// A float of the engine in a numeric column, as storedvalue::read takes
    /// it; false where only the Cursor's way tells (a fraction or a huge
    /// value in a whole-number column).
    bool readReal(Slot& slot, FieldType type, double d) {
        if (type == FieldType::Float) {
            slot.kind = Slot::Kind::Real;
            slot.real = d;
            return true;
        }
        if (!(std::abs(d) < exactWholeLimit) || std::trunc(d) != d)
            return false;
        return readWhole(slot, type, qint64(d));
    }

    void readRow() {
        sqlite3_stmt* engine = statement.get();
        for (int c = 0; c < layout.columns.size(); ++c) {
            Slot& slot = current[std::size_t(c)];
            if (numeric[std::size_t(c)]) {
                const int source = layout.source.at(c);
                const FieldType type = layout.columns.at(c).type;
                switch (sqlite3_column_type(engine, source)) {
                case SQLITE_NULL:
                    slot.kind = Slot::Kind::Null;
                    continue;
                case SQLITE_INTEGER:
                    if (readWhole(slot, type, sqlite3_column_int64(engine, source)))
                        continue;
                    break;
                case SQLITE_FLOAT:
                    if (readReal(slot, type, sqlite3_column_double(engine, source)))
                        continue;
                    break;
                default:
                    break;
                }
            }
            QVariant value = cursorValue(c);
            slot.kind = value.isValid() ? Slot::Kind::Variant : Slot::Kind::Null;
            variants[std::size_t(c)] = std::move(value);
        }
    }

    /// The current row of the server's result: each value as Qt's driver
    /// reads its text (a whole number as int or qlonglong, a double as
    /// itself), then as the Cursor reads that in the column's type.
    void readServerRow() {
        for (int c = 0; c < layout.columns.size(); ++c) {
            Slot& slot = current[std::size_t(c)];
            const int source = layout.source.at(c);
            if (PQgetisnull(result.get(), resultRow, source)) {
                slot.kind = Slot::Kind::Null;
                continue;
            }
            const char* bytes = PQgetvalue(result.get(), resultRow, source);
            const Oid type = PQftype(result.get(), source);
            QVariant raw;
            if (type == float8Type) {
                const double d = std::bit_cast<double>(qFromBigEndian<quint64>(bytes));
                if (readReal(slot, layout.columns.at(c).type, d))
                    continue;
                raw = d;
            } else {
                const qint64 n = type == int8Type   ? qFromBigEndian<qint64>(bytes)
                                 : type == int4Type ? qFromBigEndian<qint32>(bytes)
                                                    : qFromBigEndian<qint16>(bytes);
                if (readWhole(slot, layout.columns.at(c).type, n))
                    continue;
                raw = type == int8Type ? QVariant(qlonglong(n)) : QVariant(int(n));
            }
            const ColumnInfo& info = layout.columns.at(c);
            std::optional<QVariant> value = storedvalue::read(raw, info.type);
            if (!value)
                throw DbError(datatexts::columnCannotBeRead(info.name, raw.toString(),
                                                            fieldTypeName(info.type)));
            slot.kind = value->isValid() ? Slot::Kind::Variant : Slot::Kind::Null;
            variants[std::size_t(c)] = std::move(*value);
        }
    }

    bool next() {
        if (cursor)
            return cursor->next();
        onRow = false;
        if (result) {
            if (resultRow + 1 >= PQntuples(result.get())) {
                result.reset();
                return false;
            }
            ++resultRow;
            readServerRow();
            onRow = true;
            return true;
        }
        if (!statement)
            return false;
        if (unread) {
            unread = false;
        } else {
            const int code = sqlite3_step(statement.get());
            if (code == SQLITE_DONE) {
                statement.reset(); // releases the engine's read of the rows
                return false;
            }
            if (code != SQLITE_ROW)
                stepFailed(code);
        }
        readRow();
        onRow = true;
        return true;
    }

    const Slot& slot(int column) const {
        if (!onRow || column < 0 || std::size_t(column) >= current.size())
            throw Error(datatexts::cursorHasNoColumn(column));
        return current[std::size_t(column)];
    }

    /// The value of the current row as the Cursor gives it.
    QVariant variant(int column) const {
        if (cursor)
            return cursor->value(column);
        const Slot& s = slot(column);
        switch (s.kind) {
        case Slot::Kind::Null:
            return {};
        case Slot::Kind::Whole:
            if (layout.columns.at(column).type == FieldType::Int64)
                return QVariant(qlonglong(s.whole));
            return QVariant(int(s.whole));
        case Slot::Kind::Real:
            return QVariant(s.real);
        case Slot::Kind::Variant:
            break;
        }
        return variants[std::size_t(column)];
    }

    FieldValue field(int column) const {
        return FieldValue(variant(column), columns().at(column).type);
    }
};

NumberCursor::NumberCursor() = default;
NumberCursor::~NumberCursor() = default;
NumberCursor::NumberCursor(NumberCursor&&) noexcept = default;
NumberCursor& NumberCursor::operator=(NumberCursor&&) noexcept = default;

NumberCursor::NumberCursor(Cursor cursor)
    : d(std::make_unique<Impl>()) {
    d->cursor.emplace(std::move(cursor));
}

NumberCursor::NumberCursor(Connection& connection, const TranslatedSql& sql,
                           const QList<QVariant>& values)
    : d(std::make_unique<Impl>()) {
    d->connection = &connection;
    d->db = sqliteHandle(connection.database());
    d->prepare(sql.main.sql);
    d->bind(values);
    d->start(sql);
}

std::optional<NumberCursor> NumberCursor::fromServer(Connection& connection,
                                                     const TranslatedSql& sql) {
    PGconn* server = postgresHandle(connection.database());
    if (PQstatus(server) != CONNECTION_OK || PQtransactionStatus(server) == PQTRANS_ACTIVE)
        return std::nullopt; // the Cursor's way says what is wrong
    const QByteArray text = sql.main.sql.toUtf8();
    ServerResult result(
        PQexecParams(server, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 1));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        // As the driver reports a statement it could not run.
        const QString code =
            QString::fromLatin1(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE));
        QString message = QString::fromUtf8(PQerrorMessage(server));
        if (!code.isEmpty())
            message += QStringLiteral("(%1)").arg(code);
        throw connection.failure(
            QSqlError(QStringLiteral("QPSQL: ") +
                          QCoreApplication::translate("QPSQLResult", "Unable to create query"),
                      message, QSqlError::StatementError, code));
    }
    QStringList names;
    const int count = PQnfields(result.get());
    for (int i = 0; i < count; ++i)
        names.append(QString::fromUtf8(PQfname(result.get(), i)));
    ResultLayout layout = ResultLayout::build(sql, names, Backend::PostgreSQL);
    for (int c = 0; c < layout.columns.size(); ++c)
        if (layout.typeFromValues.at(c) || !isNumeric(layout.columns.at(c).type) ||
            !readInBinary(PQftype(result.get(), layout.source.at(c))))
            return std::nullopt;
    NumberCursor rows;
    rows.d = std::make_unique<Impl>();
    rows.d->connection = &connection;
    rows.d->layout = std::move(layout);
    rows.d->current.resize(std::size_t(rows.d->layout.columns.size()));
    rows.d->variants.resize(std::size_t(rows.d->layout.columns.size()));
    rows.d->result = std::move(result);
    return rows;
}

const QList<ColumnInfo>& NumberCursor::columns() const {
    static const QList<ColumnInfo> none;
    return d ? d->columns() : none;
}

bool NumberCursor::next() {
    return d && d->next();
}

bool NumberCursor::isNull(int column) const {
    if (!d)
        throw Error(datatexts::cursorHasNoColumn(column));
    if (d->cursor)
        return !d->cursor->value(column).isValid();
    return d->slot(column).kind == Impl::Slot::Kind::Null;
}

int NumberCursor::toInt(int column) const {
    const qint64 n = toInt64(column);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return d->field(column).toInt(); // refuses it in the Cursor's words
    return int(n);
}

qint64 NumberCursor::toInt64(int column) const {
    if (!d)
        throw Error(datatexts::cursorHasNoColumn(column));
    if (!d->cursor) {
        const Impl::Slot& s = d->slot(column);
        switch (s.kind) {
        case Impl::Slot::Kind::Null:
            return 0;
        case Impl::Slot::Kind::Whole:
            return s.whole;
        case Impl::Slot::Kind::Real:
            // Rounded as FieldValue rounds a float; it refuses the rest.
            if (std::isfinite(s.real) && std::abs(s.real) < 9.2e18)
                return qint64(roundHalfEven(s.real));
            break;
        case Impl::Slot::Kind::Variant:
            break;
        }
    }
    return d->field(column).toInt64();
}

double NumberCursor::toDouble(int column) const {
    if (!d)
        throw Error(datatexts::cursorHasNoColumn(column));
    if (!d->cursor) {
        const Impl::Slot& s = d->slot(column);
        switch (s.kind) {
        case Impl::Slot::Kind::Null:
            return 0.0;
        case Impl::Slot::Kind::Whole:
            return double(s.whole);
        case Impl::Slot::Kind::Real:
            return s.real;
        case Impl::Slot::Kind::Variant:
            break;
        }
    }
    return d->field(column).toDouble();
}

} // namespace fl

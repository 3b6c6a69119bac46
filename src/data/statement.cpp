/*
 * Runs one SQL statement on a connection: the text is translated for the current backend when
 * first needed, values are kept by parameter name, and each run binds them by position to a
 * prepared query. Calls that touch parameters or run the statement go through Impl::translation
 * first, since it builds the parameter list. A run then checks that every parameter has a value
 * before anything is sent. Prepared queries stay in Impl for the next run, unless a cursor still
 * holds them or they no longer match.
 */
#include "data/statement.h"
#include "data/datatexts.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/crosstab.h"
#include "data/cursorimpl.h"
#include "data/numbercursor.h"
#include "data/preparedquery.h"
#include "data/schema.h"
#include "data/sqldialect.h"
#include "data/storedvalue.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace fl {

namespace {

struct Parameter {
    QString name; ///< as the text writes it
    std::optional<FieldType> declared;
    std::optional<FieldType> schemaType;
    std::optional<FieldType> valueType; ///< of the first value bound, when nothing else types it
    QVariant value;
    bool bound = false;

    // A declaration beats the type of the schema column with the same name, and that beats the
    // type taken from the first value.
    std::optional<FieldType> type() const {
        if (declared)
            return declared;
        if (schemaType)
            return schemaType;
        return valueType;
    }
};

// Guards a name that is put into SQL text unquoted, where a placeholder cannot stand. An empty
// name does not match.
bool isPlainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

struct Statement::Impl {
    Connection* connection;
    QString sql;
    std::shared_ptr<const TranslatedSql> translated;
    QList<Parameter> parameters;
    // One slot for each text the statement may run, so that running one does not throw away
    // another's prepared query; prepare decides whether a slot can be used again.
    std::shared_ptr<PreparedQuery> main;
    std::shared_ptr<PreparedQuery> cells;
    std::shared_ptr<PreparedQuery> returning;
    QString returningColumn;
    std::shared_ptr<PreparedQuery> identitySync;

    explicit Impl(Connection& c)
        : connection(&c) {}

    // The returned reference and pointers into parameters hold until the next re-translation,
    // which replaces both. With the same text, only a change of backend causes one.
    const TranslatedSql& translation() {
        const SqlDialect& dialect = connection->dialect();
        if (!translated || translatedFor != dialect.backend()) {
            translated = dialect.translate(sql);
            translatedFor = dialect.backend();
            QList<Parameter> fresh;
            for (const QString& name : translated->parameterNames) {
                Parameter p;
                p.name = name;
                // Looked up afresh rather than copied from the old parameter, because the schema
                // belongs to the dialect now in use.
                p.schemaType = dialect.schema().typeOfColumnName(name);
                if (const Parameter* old =
                        find(name)) { // keep what was set before a re-translation
                    p.declared = old->declared;
                    p.valueType = old->valueType;
                    p.value = old->value;
                    p.bound = old->bound;
                }
                fresh.append(p);
            }
            parameters = fresh;
        }
        return *translated;
    }

    // The leading colon is optional and case is ignored, so ":Id" and "id" find the same
    // parameter; null when there is none.
    Parameter* find(const QString& name) {
        QString key = name;
        if (key.startsWith(QLatin1Char(':')))
            key.remove(0, 1);
        for (Parameter& p : parameters)
            if (p.name.compare(key, Qt::CaseInsensitive) == 0)
                return &p;
        return nullptr;
    }

    Parameter& require(const QString& name) {
        // Must come before find, as the parameter list is empty until the first translation.
        translation();
        Parameter* p = find(name);
        if (!p)
            throw Error(
                datatexts::noParameter(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name));
        return *p;
    }

    // A null that was bound on purpose counts as a value; what matters is that bind was called.
    void checkBound() const {
        for (const Parameter& p : parameters)
            if (!p.bound)
                throw Error(datatexts::parameterWithoutValue(p.name));
    }

    // The slot is also refilled when its text differs or the connection's open serial has moved on
    // since the query was prepared. The returned reference is good until the slot is next
    // replaced.
    PreparedQuery& prepare(std::shared_ptr<PreparedQuery>& slot, const QString& text,
                           bool preparable = true) {
        // A cursor still reading the prepared query keeps it; this run gets its own.
        if (!slot || slot->serial != connection->openSerial() || slot.use_count() > 1 ||
            slot->text != text)
            slot = std::make_shared<PreparedQuery>(*connection, text, preparable);
        return *slot;
    }

    /// PostgreSQL prepares only queries and row changes; other statements
    /// (CREATE, SET, ...) without parameters run as they are.
    bool preparable(const TranslatedSql& t) const {
        return connection->backend() != Backend::PostgreSQL ||
               t.kind != TranslatedSql::Kind::Other || !t.main.placeholders.isEmpty();
    }

    /// The value of each placeholder of the text, in the backend's binding form.
    QList<QVariant> boundValues(const SqlText& text) {
        const Backend backend = connection->backend();
        QList<QVariant> values;
        values.reserve(text.placeholders.size());
        for (const QString& name : text.placeholders) {
            if (name == TranslatedSql::clockParameter) {
                values.append(
                    storedvalue::forBinding(connection->now(), FieldType::DateTime, backend));
                continue;
            }
            // Every placeholder apart from the clock has to be among the translation's parameter
            // names, as the pointer is used without a test.
            const Parameter* p = find(name);
            // A parameter can still lack a type here if only nulls were bound to it; when the
            // value gives no type either, an invalid QVariant is bound, which Qt sends as NULL.
            const std::optional<FieldType> type =
                p->type() ? p->type() : storedvalue::typeOf(p->value);
            values.append(type ? storedvalue::forBinding(p->value, *type, backend) : QVariant());
        }
        return values;
    }

    void bindAll(PreparedQuery& prepared, const SqlText& text) {
        const QList<QVariant> values = boundValues(text);
        // The values follow the order of the placeholders, so the index is the position of the
        // "?", counted from 0.
        for (int i = 0; i < values.size(); ++i)
            prepared.query.bindValue(i, values.at(i));
    }

    /// Runs the statement's main text; the prepared query is left on its results.
    PreparedQuery& runMain() {
        const TranslatedSql& t = translation();
        // Checked before preparing, so a forgotten value is reported by its name without sending
        // the statement.
        checkBound();
        PreparedQuery& prepared = prepare(main, t.main.sql, preparable(t));
        bindAll(prepared, t.main);
        prepared.exec();
        return prepared;
    }

    // Relies on translated being set and on the insert having run, since the new maximum must
    // include its rows.
    void syncIdentity() {
        // PostgreSQL's identity does not see keys given explicitly (a copied
        // database, seed data): move it past them, so that the next
        // auto-number is a new one, as it is on SQLite.
        const TranslatedSql& t = *translated;
        if (connection->backend() != Backend::PostgreSQL || t.explicitAutoNumber.isEmpty())
            return;
        const TableDef* def = connection->dialect().schema().table(t.insertTable);
        if (!def)
            return;
        // Lower case matches the way PostgreSQL stores names that were created without quotes.
        const QString table = def->name.toLower();
        const QString column = t.explicitAutoNumber.toLower();
        const QString sequence =
            QStringLiteral("pg_get_serial_sequence('%1', '%2')").arg(table, column);
        // With a highest key of 120 and a sequence at 50 this sets 120; with the sequence at 200
        // it stays at 200, so it does not move back. GREATEST skips a NULL, such as the last_value
        // of an unused sequence.
        const QString text =
            QStringLiteral("SELECT setval(%1, GREATEST((SELECT max(%2) FROM %3), (SELECT "
                           "last_value FROM pg_sequences WHERE quote_ident(schemaname) || '.' || "
                           "quote_ident(sequencename) = %1)))")
                .arg(sequence, column, table);
        PreparedQuery& prepared = prepare(identitySync, text);
        prepared.exec();
        prepared.query.finish();
    }

private:
    // Empty until the first translation, and set together with translated.
    std::optional<Backend> translatedFor;
};

Statement::Statement(Connection& connection, const QString& sql)
    : d(std::make_unique<Impl>(connection)) {
    d->sql = sql;
}

// Defaulted here rather than in the header, because destroying an Impl needs its full definition.
Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

// A new Impl drops the translation, the declared types, the bound values and the prepared queries
// together, so nothing from the old text carries over.
void Statement::setSql(const QString& sql) {
    Connection& connection = *d->connection;
    d = std::make_unique<Impl>(connection);
    d->sql = sql;
}

const QString& Statement::sql() const {
    return d->sql;
}

QStringList Statement::parameterNames() const {
    return d->translation().parameterNames;
}

// The schema type stays, since it follows from the parameter's name and not from anything the
// caller set.
void Statement::clearParameters() {
    d->translation();
    for (Parameter& p : d->parameters) {
        p.declared.reset();
        p.valueType.reset();
        p.value = QVariant();
        p.bound = false;
    }
}

void Statement::declareParameter(const QString& name, FieldType type) {
    Parameter& p = d->require(name);
    p.declared = type;
    // A bound value that does not fit the new type is dropped, and the next run then fails until a
    // new one is bound.
    if (p.bound && !storedvalue::fitsType(p.value, type)) {
        p.value = QVariant();
        p.bound = false;
    }
}

void Statement::bind(const QString& name, const QVariant& value) {
    Parameter& p = d->require(name);
    const std::optional<FieldType> type = p.type();
    if (type && !storedvalue::fitsType(value, *type))
        throw Error(datatexts::parameterTakesType(
            p.name, fieldTypeName(*type), storedvalue::kindName(value), storedvalue::text(value)));
    // A null does not settle the type; the first real value does, and later values must fit it.
    if (!type && value.isValid() && !value.isNull()) {
        p.valueType = storedvalue::typeOf(value);
        if (!p.valueType)
            throw Error(
                datatexts::parameterCannotTakeType(p.name, QString::fromLatin1(value.typeName())));
    }
    // Reached only after the checks above, so a refused value leaves the previous one in place.
    p.value = value;
    p.bound = true;
}

RowSet Statement::open() {
    const TranslatedSql& t = d->translation();
    if (t.kind == TranslatedSql::Kind::CrossTab) {
        d->checkBound();
        PreparedQuery& rows = d->prepare(d->main, t.main.sql);
        d->bindAll(rows, t.main);
        // The cells query has its own slot and its own placeholder list, as its text may use the
        // parameters in another order or number than the rows query.
        PreparedQuery& cells = d->prepare(d->cells, t.cells.sql);
        d->bindAll(cells, t.cells);
        return CrossTab::run(t, rows, cells);
    }
    PreparedQuery& prepared = d->runMain();
    return prepared.readAll(t, d->connection->backend());
}

Cursor Statement::openCursor() {
    const TranslatedSql& t = d->translation();
    if (t.kind == TranslatedSql::Kind::CrossTab)
        return Cursor(std::make_unique<Cursor::Impl>(open()));
    // The cursor shares the query in main, which makes the next run prepare its own instead of
    // disturbing the rows being read.
    d->runMain();
    return Cursor(std::make_unique<Cursor::Impl>(d->main, t, d->connection->backend()));
}

NumberCursor Statement::openNumberCursor() {
    const TranslatedSql& t = d->translation();
    if (t.kind == TranslatedSql::Kind::CrossTab)
        return NumberCursor(openCursor());
    if (d->connection->backend() != Backend::SQLite) {
        // The server route is tried only without placeholders, as no values are handed to it; when
        // it returns nothing, the general cursor takes over.
        if (t.main.placeholders.isEmpty())
            if (std::optional<NumberCursor> rows = NumberCursor::fromServer(*d->connection, t))
                return std::move(*rows);
        return NumberCursor(openCursor());
    }
    // This path does not go through runMain, so it has to make the check itself.
    d->checkBound();
    return NumberCursor(*d->connection, t, d->boundValues(t.main));
}

int Statement::execute() {
    const TranslatedSql& t = d->translation();
    if (t.kind == TranslatedSql::Kind::CrossTab)
        throw Error(datatexts::crossTabReturnsRows);
    PreparedQuery& prepared = d->runMain();
    // Read before finish, because an inactive QSqlQuery reports -1. A statement that returns rows
    // counts as 0.
    const int affected = prepared.query.isSelect() ? 0 : prepared.query.numRowsAffected();
    prepared.query.finish();
    d->syncIdentity();
    return affected;
}

qint64 Statement::insertReturningKey(const QString& keyColumn) {
    const TranslatedSql& t = d->translation();
    if (t.kind != TranslatedSql::Kind::Insert)
        throw Error(datatexts::onlyInsertReturnsKey);
    if (!isPlainName(keyColumn))
        throw Error(datatexts::notAColumnName(keyColumn));
    d->checkBound();
    PreparedQuery& prepared =
        d->prepare(d->returning, t.main.sql + QStringLiteral(" RETURNING ") + keyColumn);
    d->bindAll(prepared, t.main);
    prepared.exec();
    // No row comes back when the insert added none, for example an INSERT ... SELECT whose SELECT
    // is empty. If several were added, the key of the first returned row is used.
    if (!prepared.query.next()) {
        prepared.query.finish();
        throw DbError(datatexts::noValueForNewKey(keyColumn));
    }
    // The value is copied out first, as finish gives up the row it is read from.
    const QVariant key = prepared.query.value(0);
    prepared.query.finish();
    d->syncIdentity();
    bool ok = false;
    // The insert has already run by now, so an error here is about the key's form and does not by
    // itself undo the row.
    const qint64 value = key.toLongLong(&ok);
    if (!ok)
        throw DbError(datatexts::newKeyNotWhole(keyColumn));
    return value;
}

Connection& Statement::connection() const {
    return *d->connection;
}

} // namespace fl

#include "data/connection.h"

#include "core/error.h"
#include "data/connectionstring.h"
#include "data/datatexts.h"
#include "data/engineerror.h"
#include "data/sqldialect.h"
#include "data/sqlitefunctions.h"
#include "data/sqlitehandle.h"
#include "data/statement.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cerrno>

#include <sys/socket.h>

namespace fl {

namespace {

constexpr int sqliteBusyTimeoutMs = 5000;
constexpr int postgresConnectTimeoutSeconds = 10;

QString uniqueConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("furrowline-%1").arg(++counter);
}

void runOrThrow(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw engineError(query.lastError());
    while (query.next()) {
    }
}

struct HostAndPort {
    QString host;
    int port = -1;
};

/// "host", "host:5432", "/socket/folder", "/socket/folder:5433", "[::1]:5432".
HostAndPort parseHost(const QString& dataSource) {
    HostAndPort result{dataSource.trimmed(), -1};
    QString& host = result.host;
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        if (close > 0) {
            const QString rest = host.mid(close + 1);
            const QString address = host.mid(1, close - 1);
            if (rest.startsWith(QLatin1Char(':'))) {
                bool ok = false;
                const int port = rest.mid(1).toInt(&ok);
                if (ok)
                    result.port = port;
            }
            host = address;
        }
        return result;
    }
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && host.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            result.port = port;
            host.truncate(colon);
        }
    }
    return result;
}

} // namespace

namespace {

/// A relative database file is taken against the connection file's folder.
QString sqliteFilePath(const QString& file, const QString& baseFolder) {
    return QDir::cleanPath(
        QDir::isRelativePath(file)
            ? QDir(baseFolder.isEmpty() ? QDir::currentPath() : baseFolder).absoluteFilePath(file)
            : file);
}

} // namespace

struct Connection::Impl {
    QString name = uniqueConnectionName();
    QString connectionString;
    QString baseFolder;
    Backend backend = Backend::SQLite;
    QSqlDatabase db;
    bool open = false;
    bool inTransaction = false;
    bool lost = false; ///< the session was given up because the server had gone
    /// The engine's text of the failure that found the server gone: what
    /// every later use of the given-up session reports.
    mutable QString lostText;
    int busyTimeoutMs = sqliteBusyTimeoutMs;
    quint64 openSerial = 0;
    std::function<QDateTime()> clock;
    mutable std::unique_ptr<SqlDialect> dialect;

    void openSQLite(const ConnectionString& parsed);
    void openPostgreSQL(const ConnectionString& parsed);
    void dropDatabase();
    bool serverGone() const;
    QString serverMessage() const;
    void abandonLostSession();
    [[noreturn]] void throwClosed() const;
};

void Connection::Impl::openSQLite(const ConnectionString& parsed) {
    const QString file = parsed.dataSource().trimmed();
    if (file.isEmpty())
        throw Error(datatexts::noDataSource);
    const QString path = sqliteFilePath(file, baseFolder);
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!db.isValid())
        throw engineError(db.lastError());
    // Opened read-write without "create": a missing file is an error, never a new database.
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open())
        throw DbError(QStringLiteral("%1: \"%2\"").arg(db.lastError().text().trimmed(), path));
    // Opening does not read the file; a probe finds a file that is no database.
    try {
        runOrThrow(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        runOrThrow(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        runOrThrow(db, QStringLiteral("PRAGMA synchronous=FULL"));
        registerSqliteFunctions(db);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("%1: \"%2\"").arg(e.message(), path));
    }
}

void Connection::Impl::openPostgreSQL(const ConnectionString& parsed) {
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!db.isValid())
        throw engineError(db.lastError());
    const HostAndPort host = parseHost(parsed.dataSource());
    if (!host.host.isEmpty())
        db.setHostName(host.host);
    if (host.port > 0)
        db.setPort(host.port);
    db.setDatabaseName(parsed.initialCatalog().trimmed());
    db.setUserName(parsed.userId().trimmed());
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(postgresConnectTimeoutSeconds));
    if (!db.open())
        throw engineError(db.lastError());
    // Notices (such as "there is no transaction in progress") are not errors.
    runOrThrow(db, QStringLiteral("SET client_min_messages TO warning"));
}

void Connection::Impl::dropDatabase() {
    if (db.isValid())
        db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

bool Connection::Impl::serverGone() const {
    if (!open || backend != Backend::PostgreSQL || !db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return false;
    const PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    if (!connection || PQstatus(connection) == CONNECTION_BAD)
        return true;
    // libpq keeps the status after a read that the peer reset (a server
    // stopped in immediate mode): the socket itself tells, without waiting.
    const int socket = PQsocket(connection);
    if (socket < 0)
        return true;
    char byte = 0;
    const ssize_t read = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (read == 0)
        return true; // the server closed its end
    return read < 0 && (errno == ECONNRESET || errno == EPIPE || errno == ENOTCONN);
}

QString Connection::Impl::serverMessage() const {
    if (!db.isValid() || !db.driver())
        return {};
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return {};
    const PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    return connection ? QString::fromUtf8(PQerrorMessage(connection)).trimmed() : QString();
}

// Nothing can be rolled back or freed on a session whose server has gone:
// the server rolled back itself. Dropping the driver at once also keeps the
// statements still prepared on it from asking the dead server to free them.
void Connection::Impl::abandonLostSession() {
    if (lostText.isEmpty())
        lostText = serverMessage();
    inTransaction = false;
    open = false;
    lost = true;
    ++openSerial;
    dropDatabase();
}

// A session given up because its server went stays closed (nothing here
// connects again): every later statement says why, rather than that the
// connection is not open, so that no later failure hides the first.
void Connection::Impl::throwClosed() const {
    if (lost)
        throw DbError(lostConnectionText(lostText) + datatexts::startAgain.text());
    throw Error(datatexts::notOpen);
}

Connection::Connection()
    : d(std::make_unique<Impl>()) {}

Connection::~Connection() {
    try {
        close();
    } catch (...) {
        // A failing roll back at the end of the process has no one to tell.
    }
}

void Connection::setConnectionString(const QString& text, const QString& baseFolder) {
    d->connectionString = text;
    d->baseFolder = baseFolder;
}

const QString& Connection::connectionString() const {
    return d->connectionString;
}

const QString& Connection::baseFolder() const {
    return d->baseFolder;
}

QString Connection::databaseFile() const {
    const ConnectionString parsed = ConnectionString::parse(d->connectionString);
    const QString file = parsed.dataSource().trimmed();
    if (parsed.backend() != Backend::SQLite || file.isEmpty())
        return {};
    return sqliteFilePath(file, d->baseFolder);
}

QString Connection::databaseFolder() const {
    const QString file = databaseFile();
    if (!file.isEmpty())
        return QFileInfo(file).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void Connection::open() {
    close();
    try {
        const ConnectionString parsed = ConnectionString::parse(d->connectionString);
        d->backend = parsed.backend();
        if (d->backend == Backend::SQLite)
            d->openSQLite(parsed);
        else
            d->openPostgreSQL(parsed);
    } catch (const DbError& e) {
        d->dropDatabase();
        // The engine's text may quote an address with a password in it.
        throw DbError(withoutPasswords(e.message()));
    } catch (const Error& e) {
        d->dropDatabase();
        throw Error(withoutPasswords(e.message()));
    } catch (...) {
        d->dropDatabase();
        throw;
    }
    d->open = true;
    d->lost = false;
    d->lostText.clear();
    ++d->openSerial;
}

void Connection::close() {
    if (!d->open) {
        if (d->db.isValid())
            d->dropDatabase();
        return;
    }
    if (d->serverGone()) {
        d->abandonLostSession();
        return;
    }
    if (d->inTransaction) {
        d->inTransaction = false;
        d->db.rollback();
    }
    d->open = false;
    ++d->openSerial; // prepared statements of the old session are gone
    d->dropDatabase();
}

bool Connection::isOpen() const {
    return d->open;
}

bool Connection::isLost() const {
    return d->lost || d->serverGone();
}

Backend Connection::backend() const {
    if (d->open)
        return d->backend;
    try {
        return ConnectionString::parse(d->connectionString).backend();
    } catch (const Error&) {
        return Backend::SQLite;
    }
}

void Connection::beginTransaction() {
    if (!d->open)
        d->throwClosed();
    if (d->inTransaction)
        throw Error(datatexts::transactionOpen);
    if (!d->db.transaction())
        throw failure(d->db.lastError());
    d->inTransaction = true;
}

void Connection::beginImmediateTransaction() {
    if (!d->open || d->backend != Backend::SQLite) {
        beginTransaction();
        return;
    }
    if (d->inTransaction)
        throw Error(datatexts::transactionOpen);
    QSqlQuery begin(d->db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw failure(begin.lastError());
    d->inTransaction = true;
}

void Connection::setBusyTimeout(int milliseconds) {
    d->busyTimeoutMs = qMax(0, milliseconds);
    if (d->open && d->backend == Backend::SQLite)
        runOrThrow(d->db, QStringLiteral("PRAGMA busy_timeout=%1").arg(d->busyTimeoutMs));
}

int Connection::busyTimeout() const {
    return d->busyTimeoutMs;
}

DbError Connection::failure(const QSqlError& error) const {
    const DbError plain = engineError(error);
    if (isLost()) {
        // A driver that found the session gone may refuse without a text of
        // its own (QPSQL's "not open"); libpq's message then says why.
        QString text = error.text().trimmed();
        if (text.isEmpty())
            text = d->serverMessage();
        if (text.isEmpty())
            text = plain.message();
        if (d->lostText.isEmpty())
            d->lostText = text;
        return DbError(lostConnectionText(text));
    }
    if (backend() == Backend::SQLite && isSQLiteBusy(error))
        return DbError(busyText(plain.message()));
    return plain;
}

void Connection::commit() {
    if (!d->inTransaction)
        throw Error(datatexts::noTransaction);
    if (!d->db.commit())
        throw failure(d->db.lastError()); // still open: the caller rolls back
    d->inTransaction = false;
}

void Connection::rollback() {
    // Nothing to undo is no failure: error paths may roll back unconditionally.
    if (d->serverGone()) {
        d->abandonLostSession();
        return;
    }
    if (!d->inTransaction)
        return;
    d->inTransaction = false;
    // SQLite ends a transaction by itself on some failures (a full disk, an
    // I/O error): then there is nothing left to roll back.
    if (d->backend == Backend::SQLite && sqlite3_get_autocommit(sqliteHandle(d->db)) != 0)
        return;
    if (!d->db.rollback())
        throw failure(d->db.lastError());
}

bool Connection::inTransaction() const {
    return d->inTransaction;
}

int Connection::execute(const QString& sql, const QVariantMap& params) {
    Statement statement(*this, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement.bind(it.key(), it.value());
    return statement.execute();
}

QDateTime Connection::now() const {
    QDateTime now = d->clock ? d->clock() : QDateTime::currentDateTime();
    if (now.timeSpec() != Qt::LocalTime)
        now = now.toLocalTime();
    return now;
}

void Connection::setClock(std::function<QDateTime()> clock) {
    d->clock = std::move(clock);
}

void Connection::createSQLiteFile(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        throw Error(datatexts::fileExists(path));
    if (!info.absoluteDir().exists())
        throw Error(datatexts::noFolder(info.absolutePath()));
    const QString name = uniqueConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(info.absoluteFilePath());
        bool ok = db.open();
        QString error = ok ? QString() : db.lastError().text();
        if (ok) {
            // WAL is kept in the file's header: every later connection uses it.
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            if (!ok)
                error = query.lastError().text();
        }
        db.close();
        if (!ok) {
            QSqlDatabase::removeDatabase(name);
            QFile::remove(info.absoluteFilePath());
            throw DbError(QStringLiteral("%1: \"%2\"").arg(error.trimmed(), path));
        }
    }
    QSqlDatabase::removeDatabase(name);
}

QSqlDatabase Connection::database() const {
    if (!d->open)
        d->throwClosed();
    return d->db;
}

quint64 Connection::openSerial() const {
    return d->openSerial;
}

const SqlDialect& Connection::dialect() const {
    const Backend backend = this->backend();
    if (!d->dialect || d->dialect->backend() != backend)
        d->dialect = std::make_unique<SqlDialect>(backend);
    return *d->dialect;
}

} // namespace fl

/*
 * Gives a test its own database with the program's schema, loads scripts into it and removes it
 * afterwards. On SQLite the schema's statements run in a new file; on PostgreSQL they run once
 * into a template database, which is then copied for each test. Creating and dropping PostgreSQL
 * databases goes over one admin connection shared by the process, while the test's own statements
 * use connection(), opened at first need. BackendTest ties one TestDatabase to each test case
 * through SetUp() and TearDown().
 */
#include "testdatabase.h"

#include "core/error.h"
#include "data/schema.h"
#include "data/statement.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace fl::test {

namespace {

QString socketFolder() {
    const QString folder = qEnvironmentVariable("FL_PG_SOCKET_DIR");
    if (folder.isEmpty())
        throw Error(QStringLiteral(
            "PostgreSQL tests need the suite's server, but FL_PG_SOCKET_DIR is not set. Run them "
            "through ctest, which starts the server, or start one with "
            "'scripts/pg-test-server.sh start DIR' and set FL_PG_SOCKET_DIR=DIR."));
    return folder;
}

QString postgresConnectionString(const QString& database) {
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Initial Catalog=%2;User ID=postgres")
        .arg(socketFolder(), database);
}

/// A connection of the suite's own to the server's "postgres" database, for
/// creating and dropping test databases (kept for the process).
QSqlDatabase adminDatabase() {
    const QString name = QStringLiteral("fltest-admin");
    // Reusing the open connection keeps successive calls in one server session, which the advisory
    // lock in templateDatabase() depends on.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name);
        if (db.isOpen())
            return db;
    }
    // Reached at the first call or when the kept connection has closed; addDatabase() replaces a
    // connection that already has this name.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(socketFolder());
    db.setDatabaseName(QStringLiteral("postgres"));
    db.setUserName(QStringLiteral("postgres"));
    if (!db.open())
        throw DbError(QStringLiteral("Cannot reach the suite's PostgreSQL server in \"%1\": %2")
                          .arg(socketFolder(), db.lastError().text()));
    return db;
}

void adminExec(const QString& sql) {
    QSqlQuery query(adminDatabase());
    if (!query.exec(sql))
        throw DbError(query.lastError().text());
}

bool databaseExists(const QString& name) {
    QSqlQuery query(adminDatabase());
    query.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    query.addBindValue(name);
    if (!query.exec())
        throw DbError(query.lastError().text());
    return query.next();
}

void createSchema(Connection& connection) {
    connection.beginTransaction();
    try {
        for (const QString& sql : Schema::furrowline().createStatements(connection.backend()))
            connection.execute(sql);
        connection.commit();
    } catch (...) {
        // Without the rollback a failed statement would leave the transaction open on the caller's
        // connection.
        connection.rollback();
        throw;
    }
}

/// A database with the schema that every test database on this server is
/// copied from; built once per schema version, by whichever test comes first.
QString templateDatabase() {
    // The name carries 12 hex digits of a hash over the schema's statements, so a changed schema
    // gets a new template instead of reusing an outdated one.
    const QByteArray schema =
        Schema::furrowline().createStatements(Backend::PostgreSQL).join(';').toUtf8();
    const QString name =
        QStringLiteral("fltest_template_") +
        QString::fromLatin1(
            QCryptographicHash::hash(schema, QCryptographicHash::Md5).toHex().left(12));
    // Test processes may run side by side: the lock lets one build the template while the others
    // wait here and then find it finished.
    adminExec(QStringLiteral("SELECT pg_advisory_lock(7306151)"));
    try {
        if (!databaseExists(name)) {
            // The template is built under another name and renamed last, so a database with the
            // final name is always complete. A build cut short leaves only the _building one,
            // which the next attempt drops.
            const QString building = name + QStringLiteral("_building");
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
            adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                     "LC_COLLATE 'C' LC_CTYPE 'C'")
                          .arg(building));
            {
                // The block closes this connection before the rename, which PostgreSQL refuses
                // while a session is using the database.
                Connection connection;
                connection.setConnectionString(postgresConnectionString(building));
                connection.open();
                createSchema(connection);
            }
            adminExec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
        }
    } catch (...) {
        // The lock belongs to the session, not to a transaction, so a failure does not release it;
        // the kept admin connection would go on holding it.
        adminExec(QStringLiteral("SELECT pg_advisory_unlock(7306151)"));
        throw;
    }
    adminExec(QStringLiteral("SELECT pg_advisory_unlock(7306151)"));
    return name;
}

// The process id separates test programs running together, the counter separates calls within one,
// and the random part makes a clash with a leftover from an earlier process of the same id
// unlikely. The first call in process 4242 may give fltest_4242_1_58213.
QString uniqueDatabaseName() {
    static QAtomicInteger<quint32> counter;
    return QStringLiteral("fltest_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(QRandomGenerator::global()->generate() % 100000);
}

} // namespace

TestDatabase::TestDatabase(Backend backend)
    : m_backend(backend) {
    if (backend == Backend::SQLite)
        createSQLite();
    else
        createPostgreSQL();
}

TestDatabase::~TestDatabase() {
    // Closes the test's own session before its database is dropped or, on SQLite, before the
    // folder with the file is removed.
    m_connection.reset();
    if (m_backend == Backend::PostgreSQL && !m_location.isEmpty()) {
        try {
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_location));
        } catch (const std::exception& e) {
            // A destructor must not throw, so the error is reported as a test failure instead.
            ADD_FAILURE() << "Dropping the test database failed: " << e.what();
        }
    }
}

void TestDatabase::createSQLite() {
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid())
        throw Error(QStringLiteral("No temporary folder for the test database: %1")
                        .arg(m_folder->errorString()));
    m_location = m_folder->filePath(QStringLiteral("furrowline-test.sqlite"));
    Connection::createSQLiteFile(m_location);
    // Must be set before the next line, since connection() opens with it.
    m_connectionString = QStringLiteral("Provider=SQLite;Data Source=%1").arg(m_location);
    createSchema(connection());
}

void TestDatabase::createPostgreSQL() {
    const QString source = templateDatabase();
    const QString name = uniqueDatabaseName();
    // The copy brings the schema along, so no createSchema() is needed here.
    adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, source));
    m_location = name;
    m_connectionString = postgresConnectionString(name);
}

Connection& TestDatabase::connection() {
    if (!m_connection) {
        auto connection = std::make_unique<Connection>();
        connection->setConnectionString(m_connectionString);
        connection->open();
        // Stored only once open() has succeeded, so after a failure the next call tries again.
        m_connection = std::move(connection);
    }
    return *m_connection;
}

void TestDatabase::run(const QString& script) {
    Connection& c = connection();
    // One transaction for the whole script: a fixture loads in one write.
    const bool own = !c.inTransaction();
    if (own)
        c.beginTransaction();
    for (const QString& sql : splitScript(script)) {
        try {
            Statement(c, sql).execute();
        } catch (const Error& e) {
            // A transaction the caller opened is left for the caller to roll back.
            if (own)
                c.rollback();
            const QString message = QStringLiteral("%1\nin: %2").arg(e.message(), sql.trimmed());
            // Adding the statement's text means throwing a new exception; the check keeps a
            // DbError a DbError for tests that expect that type.
            if (dynamic_cast<const DbError*>(&e))
                throw DbError(message);
            throw Error(message);
        }
    }
    if (own)
        c.commit();
}

void TestDatabase::runFile(const QString& path) {
    const QString full =
        QDir::isRelativePath(path) ? QDir(QStringLiteral(FL_FIXTURES_DIR)).filePath(path) : path;
    QFile file(full);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Cannot read \"%1\": %2").arg(full, file.errorString()));
    run(QString::fromUtf8(file.readAll()));
}

QStringList splitScript(const QString& script) {
    QStringList statements;
    QString current;
    bool inQuote = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (!inQuote && c == QLatin1Char('-') && i + 1 < script.size() &&
            script.at(i + 1) == QLatin1Char('-')) {
            // Stops on the newline, which the loop's own ++i then passes; the newline added below
            // stands in for the comment, so the words on either side stay apart.
            while (i < script.size() && script.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\''))
            inQuote = !inQuote; // a doubled quote toggles twice
        // For "SELECT 'a;b'; SELECT 2" the first semicolon is inside quotes and is kept, the
        // second ends a statement, and the result has two entries.
        if (!inQuote && c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    // The last statement may come without a closing semicolon.
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

void BackendTest::SetUp() {
    m_database = std::make_unique<TestDatabase>(GetParam());
}

// Drops the database here rather than when the fixture object is destroyed.
void BackendTest::TearDown() {
    m_database.reset();
}

} // namespace fl::test

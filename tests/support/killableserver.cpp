/*
 * Runs a PostgreSQL server that one test may crash and bring back, by handing each step to a shell
 * script. The constructor starts it, createDatabase() fills a database on it, and the destructor
 * stops it. These calls share one folder, which is both the script's argument and the data source
 * of the connection strings.
 */
#include "support/killableserver.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

namespace fl::test {

KillableServer::KillableServer()
    // The server owns the folder (as the postgres user when run as root): a
    // folder of its own straight under /tmp, which everyone can reach.
    : m_folder(QStringLiteral("/tmp/fl-killable-%1-%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QRandomGenerator::global()->generate() % 1000000)) {
    script(QStringLiteral("start"));
}

KillableServer::~KillableServer() {
    // An exception leaving a destructor would end the whole test program.
    try {
        script(QStringLiteral("stop"));
    } catch (const std::exception&) {
        // nothing more to stop
    }
}

void KillableServer::script(const QString& command) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"),
                  {QStringLiteral(FL_SOURCE_DIR "/scripts/pg-test-server.sh"), command, m_folder});
    // waitForFinished() is false for a script that could not start as well as for one still
    // running after 180000 ms, three minutes. Merging the channels puts the script's error output
    // into the message too.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw Error(QStringLiteral("pg-test-server.sh %1 %2 failed: %3")
                        .arg(command, m_folder, QString::fromLocal8Bit(process.readAll())));
}

void KillableServer::crash() {
    script(QStringLiteral("crash"));
}

void KillableServer::resume() {
    script(QStringLiteral("resume"));
}

QString KillableServer::connectionString(const QString& database) const {
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Initial Catalog=%2;User ID=postgres")
        .arg(m_folder, database);
}

QString KillableServer::createDatabase(const QString& name) {
    {
        // CREATE DATABASE cannot run inside a transaction, so it goes alone, over a connection to
        // the existing postgres database. template0 is the template that accepts a different
        // encoding and locale.
        Connection admin;
        admin.setConnectionString(connectionString(QStringLiteral("postgres")));
        admin.open();
        admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                     "LC_COLLATE 'C' LC_CTYPE 'C'")
                          .arg(name));
    }
    Connection connection;
    connection.setConnectionString(connectionString(name));
    connection.open();
    connection.beginTransaction();
    for (const QString& sql : Schema::furrowline().createStatements(Backend::PostgreSQL))
        connection.execute(sql);
    connection.commit();
    return connectionString(name);
}

} // namespace fl::test

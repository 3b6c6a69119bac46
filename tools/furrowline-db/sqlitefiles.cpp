#include "furrowline-db/sqlitefiles.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/engineerror.h"
#include "furrowline-db/dbtooltexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace fl {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

/// The files SQLite's journal may leave beside a database.
QStringList journalFiles(const QString& path) {
    return {path + QStringLiteral("-wal"), path + QStringLiteral("-shm"),
            path + QStringLiteral("-journal")};
}

/// Runs one statement on the engine's own session (pragmas are not the
/// program's SQL and take no translation); returns the first value.
QString pragma(Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        throw engineError(query.lastError());
    const QString value = query.next() ? query.value(0).toString() : QString();
    query.finish();
    return value;
}

/// The permissions of a new file under the process's umask.
QFile::Permissions newFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFile::Permissions permissions;
    const std::pair<mode_t, QFile::Permission> bits[] = {
        {S_IRUSR, QFile::ReadOwner},  {S_IWUSR, QFile::WriteOwner}, {S_IRGRP, QFile::ReadGroup},
        {S_IWGRP, QFile::WriteGroup}, {S_IROTH, QFile::ReadOther},  {S_IWOTH, QFile::WriteOther}};
    for (const auto& [bit, permission] : bits)
        if (mode & bit)
            permissions |= permission;
    if (permissions & QFile::ReadOwner)
        permissions |= QFile::ReadUser;
    if (permissions & QFile::WriteOwner)
        permissions |= QFile::WriteUser;
    return permissions;
}

} // namespace

void refuseUnreplaceableFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        throw Error(dbtooltexts::isAFolder(shown(path)));
    if (!info.exists() && !info.isSymLink())
        return;
    if (!info.isFile())
        throw Error(dbtooltexts::notARegularFile(shown(path)));
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!info.isWritable() || !(info.permissions() & anyWrite))
        throw Error(dbtooltexts::readOnlyFile(shown(path)));
}

bool looksLikeSQLiteDatabase(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

void removeOrphanedJournals(const QString& path) {
    for (const QString& file : journalFiles(path)) {
        QFile leftover(file);
        if (leftover.exists() && !leftover.remove())
            throw Error(dbtooltexts::cannotRemove(shown(file), leftover.errorString()));
    }
}

BuildingFile::BuildingFile(const QString& target)
    : m_target(target)
    , m_file(std::make_unique<QTemporaryFile>(QFileInfo(target).absoluteDir().filePath(
          QStringLiteral(".%1.XXXXXX.building").arg(QFileInfo(target).fileName())))) {
    if (!m_file->open())
        throw Error(dbtooltexts::cannotCreateBuildingFile(shown(QFileInfo(target).absolutePath()),
                                                          m_file->errorString()));
    m_path = m_file->fileName();
    m_file->close(); // SQLite opens it by name; an empty file is an empty database
}

BuildingFile::~BuildingFile() {
    if (!m_moved)
        removeLeftovers();
}

void BuildingFile::removeLeftovers() const {
    for (const QString& file : journalFiles(m_path))
        QFile::remove(file);
    // The file itself goes with m_file, unless it was moved into place.
}

void BuildingFile::moveOnto(bool replace) {
    // A closed database leaves no journal that holds anything: one that does
    // holds pages the file lacks (its close could not copy them), and the
    // file is not moved without them.
    for (const QString& journal : journalFiles(m_path)) {
        const QFileInfo info(journal);
        if (info.exists() && info.size() > 0 && !journal.endsWith(QLatin1String("-shm")))
            throw Error(dbtooltexts::newDatabaseUnsound(
                shown(m_target), dbtooltexts::journalLeftBeside(shown(journal))));
    }
    removeLeftovers();
    QFile::setPermissions(m_path, newFilePermissions());
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray to = QFile::encodeName(m_target);
    const int moved = replace ? std::rename(from.constData(), to.constData())
                              : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                                            RENAME_NOREPLACE);
    if (moved != 0)
        throw Error(dbtooltexts::cannotMoveIntoPlace(shown(m_target),
                                                     QString::fromLocal8Bit(std::strerror(errno))));
    m_moved = true;
    m_file->setAutoRemove(false);
}

void takeExclusiveUse(Connection& connection, const QString& path) {
    const QString inUse = dbtooltexts::fileInUse(shown(path));
    pragma(connection, QStringLiteral("PRAGMA busy_timeout = 1000"));
    pragma(connection, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    // Leaving WAL needs the only connection to the database: it fails while
    // any other has it open.
    QString mode;
    try {
        mode = pragma(connection, QStringLiteral("PRAGMA journal_mode = DELETE"));
    } catch (const DbError&) {
        throw Error(inUse);
    }
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw Error(inUse);
    // Hold the exclusive lock from now on: nobody opens it meanwhile.
    try {
        pragma(connection, QStringLiteral("BEGIN EXCLUSIVE"));
        pragma(connection, QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        throw Error(inUse);
    }
}

void releaseExclusiveUse(Connection& connection) {
    pragma(connection, QStringLiteral("PRAGMA journal_mode = WAL"));
}

void dropEverything(Connection& connection) {
    QStringList objects;
    {
        QSqlQuery query(connection.database());
        if (!query.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN "
                                       "('view', 'table') AND name NOT LIKE 'sqlite\\_%' "
                                       "ESCAPE '\\' ORDER BY type DESC")))
            throw engineError(query.lastError());
        while (query.next())
            objects << QStringLiteral("DROP %1 \"%2\"")
                           .arg(query.value(0).toString().toUpper(),
                                query.value(1).toString().replace(QLatin1Char('"'),
                                                                  QStringLiteral("\"\"")));
    }
    for (const QString& statement : objects)
        pragma(connection, statement);
}

} // namespace fl

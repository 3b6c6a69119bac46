#include "csv/exportdestination.h"

#include "core/error.h"
#include "csv/csvtexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fl {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

/// The file that writing into file reaches: file itself, or the end of the
/// chain of links it starts (also when that end does not exist yet).
QString linkTargetOf(const QString& file) {
    QString path = file;
    for (int hop = 0; hop < 40; ++hop) { // the kernel's own limit of links followed
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
    }
    return path;
}

/// Whether the user may write the file and its owner has left a write bit
/// on it (a file with none is protected, even from an administrator).
bool isWritableFile(const QString& file) {
    const QFileInfo info(file);
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

QString partPrefix(const QString& target) {
    return QStringLiteral(".%1.part-").arg(QFileInfo(target).fileName());
}

} // namespace

ExportDestination::ExportDestination(const QString& file)
    : m_file(file)
    , m_writePath(file) {
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) == 0) {
        if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))
            return; // written in place
        if (S_ISDIR(status.st_mode))
            throw Error(csvtexts::cannotWrite(file, csvtexts::isAFolder));
        if (!S_ISREG(status.st_mode))
            throw Error(csvtexts::cannotWrite(file, csvtexts::notAFileOrPipe));
        m_replacing = true;
        m_mode = status.st_mode & 07777;
    } else if (errno != ENOENT) {
        throw Error(csvtexts::cannotWrite(file, systemReason(errno)));
    }
    m_target = linkTargetOf(file);
    if (m_replacing && !isWritableFile(m_target))
        throw Error(csvtexts::cannotWrite(file, csvtexts::readOnlyFile));
    const QString folder = QFileInfo(m_target).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw Error(csvtexts::cannotWrite(file, csvtexts::noSuchFolder(folder)));
    removeDeadPartFiles();

    // An unnamed file of the folder cannot outlive the export; the component
    // writes it through its /proc name.
    m_fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        const QString procPath = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
        if (QFileInfo::exists(procPath)) {
            m_kind = Kind::Unnamed;
            m_writePath = procPath;
            if (m_replacing)
                ::fchmod(m_fd, mode_t(m_mode));
            return;
        }
        ::close(m_fd);
        m_fd = -1;
    }
    // A file system without unnamed files: a hidden name of its own.
    m_kind = Kind::PartFile;
    m_writePath = freePartName();
}

ExportDestination::~ExportDestination() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_kind == Kind::PartFile && !m_published)
        QFile::remove(m_writePath);
}

void ExportDestination::removeDeadPartFiles() const {
    // ".<name>.part-<pid>-<n>": a leftover of an export whose process is gone.
    const QFileInfo target(m_target);
    static const QRegularExpression tail(QStringLiteral("^(\\d+)-\\d+$"));
    const QString prefix = partPrefix(m_target);
    const QStringList names =
        target.dir().entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = tail.match(name.mid(prefix.size()));
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = match.captured(1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid > 0x7fffffff)
            continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(target.dir().filePath(name));
    }
}

QString ExportDestination::freePartName() const {
    const QFileInfo info(m_target);
    for (int n = 0;; ++n) {
        const QString candidate = info.dir().filePath(
            partPrefix(m_target) +
            QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(n));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

void ExportDestination::moveOnto(const QString& from) {
    // rename(2) puts the complete file in place of an existing one in one step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(m_target).constData()) !=
        0) {
        const int error = errno;
        QFile::remove(from);
        throw Error(csvtexts::cannotWrite(m_file, systemReason(error)));
    }
}

void ExportDestination::publish() {
    switch (m_kind) {
    case Kind::InPlace:
        break;
    case Kind::PartFile:
        if (m_replacing)
            QFile::setPermissions(m_writePath, QFileInfo(m_target).permissions());
        moveOnto(m_writePath);
        break;
    case Kind::Unnamed: {
        const QByteArray procPath = QFile::encodeName(m_writePath);
        // A new file takes its name in one step, and only if nobody took it
        // meanwhile; one that is there is replaced through a name of its own
        // for the moment of the rename.
        if (!m_replacing &&
            ::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD,
                     QFile::encodeName(m_target).constData(), AT_SYMLINK_FOLLOW) == 0)
            break;
        if (!m_replacing && errno != EEXIST)
            throw Error(csvtexts::cannotWrite(m_file, systemReason(errno)));
        const QString part = freePartName();
        if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, QFile::encodeName(part).constData(),
                     AT_SYMLINK_FOLLOW) != 0)
            throw Error(csvtexts::cannotWrite(m_file, systemReason(errno)));
        moveOnto(part);
        break;
    }
    }
    m_published = true;
}

QString ExportDestination::failure(const QString& message) const {
    QString said = message;
    const QString quotedFile = QLatin1Char('"') + m_file + QLatin1Char('"');
    said.replace(QLatin1Char('"') + m_writePath + QLatin1Char('"'), quotedFile);
    if (said.contains(quotedFile))
        return said;
    return csvtexts::cannotWrite(m_file, said);
}

} // namespace fl

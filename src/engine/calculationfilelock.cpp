/*
 * Holds an exclusive flock through one file descriptor, which stays open as long as the lock is
 * held.
 */
#include "engine/calculationfilelock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fl {

CalculationFileLock::~CalculationFileLock() {
    unlock();
}

QString CalculationFileLock::pathFor(const QString& databaseFile) {
    return databaseFile + QStringLiteral("-calculation.lock");
}

bool CalculationFileLock::tryLock(const QString& databaseFile) {
    // A lock already held is released first, so a failed attempt leaves none.
    unlock();
    const QByteArray path = QFile::encodeName(pathFor(databaseFile));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); // flock needs no write
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close, which may overwrite it. Other flock failures return true while
        // held() stays false.
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    m_fd = fd;
    return true;
}

void CalculationFileLock::unlock() {
    if (m_fd < 0)
        return;
    ::close(m_fd); // closing lets go of the flock
    m_fd = -1;
}

} // namespace fl

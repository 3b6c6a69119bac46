#include "core/smallfile.h"

#include "core/coretexts.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fl {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

/// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::optional<QByteArray> readSmallFile(const QString& path, qint64 limit, QString& problem) {
    // Without blocking: opening a pipe would wait for a writer. The kind is
    // asked of what was opened, so nothing can be put in its place between.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        problem = systemReason(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        problem = systemReason(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = coretexts::notARegularFile.text();
        return std::nullopt;
    }
    if (status.st_size > limit) {
        problem = coretexts::fileTooLarge(limit);
        return std::nullopt;
    }
    // One byte more than the limit shows a file that grew meanwhile.
    QByteArray bytes(qsizetype(limit + 1), Qt::Uninitialized);
    qsizetype used = 0;
    while (used < bytes.size()) {
        const ssize_t got =
            ::read(file.get(), bytes.data() + used, std::size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            problem = systemReason(errno);
            return std::nullopt;
        }
        if (got == 0)
            break;
        used += got;
    }
    if (used > limit) {
        problem = coretexts::fileTooLarge(limit);
        return std::nullopt;
    }
    bytes.truncate(used);
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
        problem = coretexts::holdsNulByte(nul);
        return std::nullopt;
    }
    return bytes;
}

} // namespace fl

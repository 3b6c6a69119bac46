#pragma once

// A small file system of its own for tests of a full disk: a tmpfs mounted on
// a temporary folder (needs the right to mount, which CI has as root; a test
// skips where it is missing). Qt Core and GoogleTest only.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace fl::test {

class SmallDisk {
public:
    /// Mounts a tmpfs of @p kilobytes on a new temporary folder.
    explicit SmallDisk(int kilobytes) {
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"),
                     m_folder.path()});
        m_mounted = mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit &&
                    mount.exitCode() == 0;
    }
    ~SmallDisk() {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder.path()});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

} // namespace fl::test

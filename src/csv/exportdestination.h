#pragma once

#include <QString>

namespace fl {

/// Where an export's rows go, by what the user's path is:
/// - a regular file, or none yet: a file nobody sees is written beside it
///   (an unnamed file of the folder where the file system has them, else a
///   hidden ".<name>.part-<pid>-<n>") and takes the name only when complete,
///   so a failed write leaves no file behind and an existing file as it was.
///   As writing into the file would, a link is followed (its target is
///   replaced, the link stays), a replaced file keeps its permissions, and a
///   read-only file is refused. Hidden part files left by an export that was
///   killed (their process is gone) are removed.
/// - a pipe (FIFO) or a character device (a terminal, /dev/stdout): written
///   in place, as a reader of it expects.
/// - anything else (a folder, a socket, a block device): refused.
/// Errors name the user's path, never a file of its own.
class ExportDestination {
public:
    /// Throws Error naming @p file when it cannot be written.
    explicit ExportDestination(const QString& file);
    ~ExportDestination();
    ExportDestination(const ExportDestination&) = delete;
    ExportDestination& operator=(const ExportDestination&) = delete;

    /// The path to write the rows to.
    const QString& writePath() const { return m_writePath; }
    /// Puts the written rows in place under the user's path. Throws Error.
    void publish();
    /// The error of a failed write, in terms of the user's path.
    QString failure(const QString& message) const;

private:
    enum class Kind { InPlace, Unnamed, PartFile };

    void removeDeadPartFiles() const;
    QString freePartName() const;
    void moveOnto(const QString& from);

    QString m_file;   ///< the user's path
    QString m_target; ///< the file that writing into m_file reaches
    QString m_writePath;
    Kind m_kind = Kind::InPlace;
    int m_fd = -1; ///< the unnamed file
    bool m_replacing = false;
    unsigned m_mode = 0; ///< the replaced file's permission bits
    bool m_published = false;
};

} // namespace fl

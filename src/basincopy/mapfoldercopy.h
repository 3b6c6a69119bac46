#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace fl {

/// The map files of a basin kept in the folder "Maps" beside its SQLite
/// database, copied beside another one: first into a folder of their own
/// beside the target's (stage(), before the database is copied), then moved
/// into the target's "Maps" folder file by file once the database's copy is
/// committed (moveIntoPlace()). What was staged and not moved is removed
/// when the object goes.
class MapFolderCopy {
public:
    /// The folder "Maps" beside a database file.
    static QString folderBeside(const QString& databaseFile);

    /// The regular files in @p sourceFolder (none when it is missing).
    explicit MapFolderCopy(const QString& sourceFolder);
    ~MapFolderCopy();
    MapFolderCopy(const MapFolderCopy&) = delete;
    MapFolderCopy& operator=(const MapFolderCopy&) = delete;

    const QString& sourceFolder() const { return m_source; }
    const QStringList& files() const { return m_files; }

    /// Copies the files beside @p targetFolder. A file of the same name that
    /// is there already with other bytes is refused unless @p replace is set.
    /// Throws Error naming the file, before anything of the target changes.
    void stage(const QString& targetFolder, bool replace);
    /// Moves the staged files into the target folder (made where missing).
    /// Throws Error naming a file it cannot move.
    void moveIntoPlace();

private:
    QString m_source;
    QStringList m_files;
    QString m_target;
    std::unique_ptr<QTemporaryDir> m_staged;
};

} // namespace fl

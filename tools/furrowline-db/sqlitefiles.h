#pragma once

#include <QString>

#include <memory>

class QTemporaryFile;

namespace fl {

class Connection;

/// What replacing a SQLite database file must respect, apart from the
/// database itself: the path names no folder, and a file the user may not
/// write (no write permission for the user, or none at all, as a file made
/// read-only with mode 444 has even for the administrator) is left alone.
/// Throws Error saying which, naming the path, before anything is touched.
void refuseUnreplaceableFile(const QString& path);

/// Whether the file at @p path starts like a SQLite database (its 16-byte
/// header), without opening it as one.
bool looksLikeSQLiteDatabase(const QString& path);

/// Removes the journal files SQLite may have left beside @p path (after a
/// crash) where no database is, the file missing or not a database: they
/// belong to no database, and SQLite would play a write-ahead log into the
/// new database made there. Throws Error naming a file it cannot remove.
void removeOrphanedJournals(const QString& path);

/// A new database file being built beside its target, under a name of its
/// own (".<target name>.<random>.building" in the target's folder). The file
/// and the journal files SQLite may leave beside it are removed when the
/// object goes, unless moveOnto() put it into place.
class BuildingFile {
public:
    /// Throws Error when the target's folder does not take a new file.
    explicit BuildingFile(const QString& target);
    ~BuildingFile();
    BuildingFile(const BuildingFile&) = delete;
    BuildingFile& operator=(const BuildingFile&) = delete;

    const QString& path() const { return m_path; }

    /// Gives the file the permissions a new file of the user gets, moves it
    /// onto the target in one step (replacing a file that is there when
    /// @p replace is set, refusing one otherwise). Throws Error when it
    /// cannot, or when a journal beside the building file still holds data
    /// (the database's close could not complete it); the building file is
    /// then removed when the object goes.
    void moveOnto(bool replace);

private:
    void removeLeftovers() const;

    QString m_target;
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_file;
    bool m_moved = false;
};

/// Takes the engine's exclusive hold of an open SQLite database for as long
/// as @p connection stays open: no other connection may have it open (an
/// open connection in WAL mode keeps the database from leaving WAL, which is
/// the test), and none can read or write it until the connection closes.
/// Throws Error naming @p path when another connection has it open.
/// releaseExclusiveUse() puts the database back into WAL mode before the
/// connection closes.
void takeExclusiveUse(Connection& connection, const QString& path);
void releaseExclusiveUse(Connection& connection);

/// Drops every table and view of an open SQLite database.
void dropEverything(Connection& connection);

} // namespace fl

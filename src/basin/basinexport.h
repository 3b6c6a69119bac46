#pragma once

#include <QString>

namespace fl {

class Connection;
class Progress;

/// Writes the basin of a database into a folder, one file per basin table
/// (basintables::all()), rows in their stored order, in the format of
/// docs/basin-data.md; with a map folder also the basin's map files into
/// FOLDER/Maps. The folder is written whole or not at all: the files go into
/// a temporary folder beside it that is renamed at the end. A folder that
/// exists and holds anything is refused (Error), as is a path that is no folder.
class BasinExport {
public:
    struct Summary {
        int tables = 0;
        qint64 rows = 0;
        int mapFiles = 0;
    };

    explicit BasinExport(Connection& connection, Progress* progress = nullptr);

    /// @p mapsFolder: where the basin's map files are (MapFolder), or empty
    /// for no maps. Throws Error (a file or the folder) or DbError.
    Summary write(const QString& folder, const QString& mapsFolder = {});

    /// The map files of a basin that are copied with it: the three shapefiles
    /// with their index, and their attribute table and projection where present.
    static QStringList mapFileNames();
    /// Of those, the ones a basin's maps cannot do without.
    static QStringList requiredMapFileNames();

    /// Refuses (Error) a path that is a file, or a folder that holds anything.
    static void refuseUnusableFolder(const QString& folder);

private:
    qint64 writeTable(const class TableDef& table, const QString& path);

    Connection& m_connection;
    Progress* m_progress;
};

} // namespace fl

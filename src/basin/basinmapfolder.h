#pragma once

#include <QString>

namespace fl {

/// Where a basin's map files are: the folder "Maps" beside its SQLite
/// database file when that holds the map files, so that a basin is one
/// database file with its Maps folder; else the installation's folder
/// "Maps" beside the executable.
class BasinMapFolder {
public:
    /// @p databaseFile: the SQLite file, or empty (PostgreSQL: the
    /// installed folder, unless @p configured names one).
    /// @p installed: the folder beside the executable.
    static QString of(const QString& databaseFile, const QString& installed,
                      const QString& configured = {});

    /// The folder beside a SQLite database file where an import puts the maps.
    static QString besideDatabase(const QString& databaseFile);

    /// Whether a folder holds the three shapefiles with their indexes.
    static bool holdsMapFiles(const QString& folder);
};

} // namespace fl

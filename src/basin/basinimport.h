#pragma once

#include "basin/basinproblems.h"

#include <QString>
#include <QStringList>

namespace fl {

class Connection;
class Progress;
struct LoadedBasin;

/// Reads a basin folder into a database: checks the whole folder first and
/// notes every problem (BasinFileLoader, BasinCheck), and only when there is
/// no error stores every row in one transaction, in file order. Imported
/// scenarios are out of date; everything else is stored as the files hold
/// it (a column the header left out takes the schema's default; a
/// scenario's HasChildren, left out, follows from the parents).
///
/// Without replace the database must hold no basin yet. With replace every
/// table the folder holds is replaced (the scenario tables together, and
/// kept when the folder has none of them, as long as the new basin still has
/// every region, enterprise and method their changes name), the results are
/// removed and every scenario is out of date.
///
/// A folder with a Maps folder must hold the map files, each area
/// shapefile with as many records as its label table has rows; they are
/// copied to Options::mapsTarget once the rows are stored. A map label that
/// names no zone or region is a warning.
class BasinImport {
public:
    struct Options {
        bool strict = false;  ///< warnings refuse the import
        bool replace = false; ///< over an existing basin
        /// Where the folder's Maps go (a folder beside the database); empty:
        /// the map files are checked but not copied.
        QString mapsTarget;
    };

    struct Outcome {
        BasinProblems problems;
        bool stored = false;
        int tables = 0; ///< tables stored
        qint64 rows = 0;
        bool hasMaps = false; ///< the folder has a Maps folder
        int mapFiles = 0;     ///< map files copied to Options::mapsTarget
    };

    explicit BasinImport(Connection& connection, Progress* progress = nullptr);

    /// Checks and, without errors, stores. Throws only for a failure of the
    /// database or of copying the map files (DbError, Error): then nothing
    /// is stored.
    Outcome run(const QString& folder, const Options& options);

    /// The basin tables of the database that hold rows ("Zones 50 rows").
    static QStringList tablesWithRows(Connection& connection);

private:
    void refuseLostChanges(const LoadedBasin& basin, BasinProblems& problems);
    void store(const LoadedBasin& basin, const Options& options, Outcome& outcome);

    Connection& m_connection;
    Progress* m_progress;
};

} // namespace fl

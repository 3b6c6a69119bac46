#pragma once

#include "basin/loadedbasin.h"

#include <QString>

#include <functional>
#include <optional>

namespace fl {

class BasinProblems;

/// The map checks of a basin: every label of a map table names a zone (by
/// ZoneName) or a region (by Description), and, with a Maps folder, the
/// folder holds each shapefile with its index and each area shapefile has as
/// many records as its label table has rows.
class BasinMapCheck {
public:
    /// @p storedRows gives the rows of a label table the folder leaves out
    /// (the stored table when it stays, else 0).
    BasinMapCheck(const LoadedBasin& basin, BasinProblems& problems,
                  std::function<qint64(const QString& table)> storedRows);

    void checkLabels();
    void checkMapFolder(const QString& mapsFolder);

    /// The records of a shapefile by its index (.shx): its length less the
    /// 100-byte header, in records of 8 bytes; nullopt when the file is no index.
    static std::optional<qint64> recordCount(const QString& indexFile);

private:
    const LoadedBasin& m_basin;
    BasinProblems& m_problems;
    std::function<qint64(const QString&)> m_storedRows;
};

} // namespace fl

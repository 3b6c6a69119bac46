#pragma once

#include "basin/loadedbasin.h"

#include <QString>

namespace fl {

class BasinProblems;
class Progress;

/// Reads every basin file of a folder into typed rows, file by file and
/// record by record, and notes every fault of a file, its header and its
/// values in the problems (a value with a fault is kept as null and marked
/// bad, so that the checks across tables see only values of the right types
/// and say nothing more of it). A file name is matched without regard to
/// letter case.
class BasinFileLoader {
public:
    BasinFileLoader(QString folder, BasinProblems& problems, Progress* progress = nullptr);

    /// Every table of basintables::all(); a file the folder lacks is
    /// missing (present false): an error for a reference table.
    LoadedBasin load();

private:
    void loadTable(LoadedTable& table, const QString& path);
    void readRows(LoadedTable& table, class BasinCsvReader& reader);

    QString m_folder;
    BasinProblems& m_problems;
    Progress* m_progress;
};

} // namespace fl

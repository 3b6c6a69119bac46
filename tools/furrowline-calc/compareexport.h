#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace fl {

class Connection;
class TdmScenarios;

/// What --compare SCENARIOID_A SCENARIOID_B FIELDNAME AREATYPEID FILE asks
/// for: the file the results page's compare tab writes with "Export to CSV"
/// for those choices (scenario A compared against base B).
struct CompareExportRequest {
    int scenarioId = 0;
    int baseScenarioId = 0;
    QString resultColumn; ///< one of the four value columns, as the engine spells it
    int areaTypeId = 0;
    QString file;

    /// The request of the five values after --compare; the text of what is
    /// wrong with them otherwise.
    static std::optional<CompareExportRequest> parse(const QStringList& values, QString& problem);
};

/// Writes the compare table with the results page's CSV settings. Returns
/// the exit code: 0 written (the row count on out), 2 an area type or a
/// scenario that the tab would not offer (said on err); throws Error for a
/// failure (nothing written).
int runCompareExport(const CompareExportRequest& request, Connection& connection,
                     TdmScenarios& module, QTextStream& out, QTextStream& err);

} // namespace fl

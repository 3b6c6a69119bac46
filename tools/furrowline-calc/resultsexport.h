#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace fl {

class Connection;
class TdmScenarios;

/// What --export-summary FIELDNAME AREATYPEID FILE or --export-detail
/// SCENARIOID AREATYPEID FILE asks for: the file the results page's summary
/// or detailed "Export to CSV" writes for those choices.
struct ResultsExportRequest {
    enum class View { Summary, Detail };
    View view = View::Summary;
    QString resultColumn; ///< summary: one of the four value columns, as the engine spells it
    int scenarioId = 0;   ///< detail
    int areaTypeId = 0;
    QString file;

    /// The request of option (--export-summary or --export-detail) and its
    /// three values; the text of what is wrong with them otherwise.
    static std::optional<ResultsExportRequest> parse(const QString& option,
                                                     const QStringList& values, QString& problem);
};

/// Runs an export request on the calculation module's views with the results
/// page's CSV settings (no recalculation). Returns the exit code: 0 written
/// (the row count on out), 2 an area type or scenario that the page would
/// not offer (said on err), and throws Error for a failure (nothing written).
int runResultsExport(const ResultsExportRequest& request, Connection& connection,
                     TdmScenarios& module, QTextStream& out, QTextStream& err);

} // namespace fl

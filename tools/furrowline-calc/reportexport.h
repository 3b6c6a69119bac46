#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

namespace fl {

class Connection;
class Messages;
class TdmScenarios;

/// What --report FILE [--scenarios ID,ID,…] [--field FIELDNAME]
/// [--area-type ID] [--title TEXT] asks for: the scenario report the results
/// page's "Save report as PDF…" writes. Without --scenarios it covers the
/// scenarios shown on the results page; the field and the area type start
/// where the results page starts (result type 3, area type 2).
struct ReportRequest {
    QString file;
    QList<int> scenarioIds; ///< empty: the shown scenarios
    QString resultColumn;
    int areaTypeId = 2;
    QString title;

    /// Takes one option of the report with its value (the option's name
    /// without the value); false when option is none of them. problem says
    /// what is wrong with a value.
    bool take(const QString& option, const QString& value, QString& problem);
    /// The report's options, each taking a value, by name without "--".
    static const QStringList& options();
};

/// Writes the report without a display (the offscreen platform drawing the
/// results page's chart and map). Returns the exit code: 0 written (the file
/// and page count on out), 2 an area type the page would not offer (said on
/// err); throws Error for a failure (no file left). Lives in the report's
/// own program (furrowline-calc-report), which links the widgets it draws
/// with, so that the calculation starts without them.
int runReport(const ReportRequest& request, Connection& connection, TdmScenarios& module,
              Messages& messages, QTextStream& out, QTextStream& err);

/// How CalcTool writes a report: runReport, or nothing in a program without it.
using ReportWriter = std::function<int(const ReportRequest&, Connection&, TdmScenarios&, Messages&,
                                       QTextStream&, QTextStream&)>;

} // namespace fl

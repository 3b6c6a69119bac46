#pragma once

#include "furrowline-calc/reportexport.h"

#include <QStringList>
#include <QTextStream>

namespace fl {

class ConnectionFile;
class TdmScenarios;
class TerminalPrompt;
struct CalculationRunReport;

/// The furrowline-calc command line: the program's recalculation without
/// its windows, on the same calculation module.
///
///   furrowline-calc CONFILE [--yes]   recalculate the out-of-date scenarios
///   furrowline-calc CONFILE --list    only list which scenarios are out of
///                                     date and which have current results
///   furrowline-calc CONFILE --export-summary FIELDNAME AREATYPEID FILE
///   furrowline-calc CONFILE --export-detail SCENARIOID AREATYPEID FILE
///                                     write the file the results page's
///                                     summary or detailed "Export to CSV"
///                                     writes for those choices (no
///                                     recalculation; see ResultsExportRequest)
///   furrowline-calc CONFILE --compare SCENARIOID_A SCENARIOID_B FIELDNAME AREATYPEID FILE
///                                     write the file the results page's
///                                     compare tab exports: per area A's and
///                                     B's value, A - B and that in percent
///                                     of B (see CompareExportRequest)
///
///   furrowline-calc --help | --version
///
/// CONFILE is a connection file as the program reads it, first; an export's
/// values follow it (ToolCommandLine reads them as positional arguments). The out-of-date
/// scenarios are listed and the recalculation is confirmed on the terminal
/// (--yes agrees without asking; without a terminal and without --yes
/// nothing runs). The run is one transaction with a progress bar on standard
/// error; then it says how many scenarios and result rows it stored and how
/// long it took. A failure rolls the whole run back and prints the engine's
/// message (with the words that the connection was lost, when it was).
/// A run that waited for another one which changed what is out of date
/// lists the out-of-date scenarios again and asks about those (or says that
/// nothing is left to do).
/// When the connection is lost in the commit itself, the outcome is not
/// known: the tool connects once more and reports which of the run's
/// scenarios have current results.
class CalcTool {
public:
    CalcTool(QTextStream& out, QTextStream& err, TerminalPrompt& prompt, bool errIsTerminal);

    /// Runs one command line (without the program name); the exit code:
    /// 0 done (also when nothing was out of date or the user declined, and
    ///   when the connection was lost in the commit but connecting again
    ///   shows every scenario of the run with current results);
    /// 1 a failure, nothing stored (also a lost connection before the commit,
    ///   or in it when connecting again shows none of the run stored);
    /// 2 a usage error or no terminal to confirm on;
    /// 3 the connection was lost in the commit and it is still not known
    ///   what was stored (connecting again failed, or found only part).
    int run(const QStringList& arguments);

    /// What writes a --report (the report's own program gives runReport);
    /// without one a report is refused.
    void setReportWriter(ReportWriter writer) { m_reportWriter = std::move(writer); }

private:
    int usage(const QString& problem);
    int fail(const QString& message);
    void listScenarios(TdmScenarios& module, bool outOfDate);
    int findOutAfterLostCommit(const ConnectionFile& file, const QString& connectionFile,
                               const CalculationRunReport& run);

    QTextStream& m_out;
    QTextStream& m_err;
    TerminalPrompt& m_prompt;
    bool m_errIsTerminal;
    ReportWriter m_reportWriter;
};

} // namespace fl

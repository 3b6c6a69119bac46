#include "furrowline-calc/calctool.h"

#include "core/error.h"
#include "core/printabletext.h"
#include "data/connection.h"
#include "data/connectionfile.h"
#include "data/connectionstring.h"
#include "engine/calculationlock.h"
#include "engine/tdmscenarios.h"
#include "furrowline-calc/compareexport.h"
#include "furrowline-calc/resultsexport.h"
#include "furrowline-calc/terminalmessages.h"
#include "furrowline-calc/terminalprogressfactory.h"

#include <QFileInfo>

namespace fl {

namespace {

const QString usageText = QStringLiteral(
    "usage: furrowline-calc CONFILE [--yes]   recalculate the out-of-date scenarios\n"
    "       furrowline-calc CONFILE --list    list which scenarios are out of date\n"
    "       furrowline-calc CONFILE --export-summary FIELDNAME AREATYPEID FILE\n"
    "       furrowline-calc CONFILE --export-detail SCENARIOID AREATYPEID FILE\n"
    "       furrowline-calc CONFILE --compare SCENARIOID_A SCENARIOID_B FIELDNAME AREATYPEID FILE\n"
    "                                         write the results page's CSV export\n"
    "       --wait SECONDS                    how long a run waits for another run on the\n"
    "                                         same database (30 unless given)");

} // namespace

CalcTool::CalcTool(QTextStream& out, QTextStream& err, TerminalPrompt& prompt, bool errIsTerminal)
    : m_out(out)
    , m_err(err)
    , m_prompt(prompt)
    , m_errIsTerminal(errIsTerminal) {}

int CalcTool::usage(const QString& problem) {
    // Asked for, the usage is the answer (standard output, 0); after a wrong
    // call it is the error (standard error, 2).
    if (problem.isEmpty()) {
        m_out << usageText << Qt::endl;
        return 0;
    }
    m_err << QStringLiteral("furrowline-calc: ") << problem << Qt::endl;
    m_err << usageText << Qt::endl;
    return 2;
}

int CalcTool::fail(const QString& message) {
    m_out << Qt::flush;
    m_err << QStringLiteral("furrowline-calc: ") << escapeControls(withoutPasswords(message))
          << Qt::endl;
    return 1;
}

int CalcTool::findOutAfterLostCommit(const ConnectionFile& file, const QString& connectionFile,
                                     const CalculationRunReport& run) {
    m_out << Qt::flush;
    m_err << QStringLiteral("furrowline-calc: ") << escapeControls(withoutPasswords(run.error))
          << Qt::endl;
    m_err << QStringLiteral("furrowline-calc: connecting again to see what the database holds...")
          << Qt::endl;
    try {
        Connection connection;
        connection.setConnectionString(file.connectionString(),
                                       QFileInfo(connectionFile).absolutePath());
        connection.open();
        TerminalMessages messages(m_out, m_err, m_prompt, false);
        TerminalProgressFactory progress(m_err, m_errIsTerminal);
        TdmScenarios module(connection, messages, progress);
        QueryView& current = module.qrySHasResults();
        current.close();
        current.open();
        QList<int> stored;
        for (int id : run.scenarioIds)
            if (current.locate(QStringLiteral("ScenarioID"), {id}))
                stored.append(id);
        listScenarios(module, true);
        listScenarios(module, false);
        if (stored.size() == run.scenarioIds.size()) {
            m_out << QStringLiteral("The commit went through: all %1 scenario(s) of the run have "
                                    "current results.")
                         .arg(run.scenarioIds.size())
                  << Qt::endl;
            return 0;
        }
        if (stored.isEmpty())
            return fail(QStringLiteral("the commit did not go through: none of the %1 scenario(s) "
                                       "of the run has current results; nothing was stored.")
                            .arg(run.scenarioIds.size()));
        m_err << QStringLiteral("furrowline-calc: %1 of the %2 scenario(s) of the run have "
                                "current results; run furrowline-calc again.")
                     .arg(stored.size())
                     .arg(run.scenarioIds.size())
              << Qt::endl;
        return 3;
    } catch (const Error& e) {
        fail(QStringLiteral("could not connect again; whether the results were stored is not "
                            "known: ") +
             e.message());
        return 3;
    }
}

void CalcTool::listScenarios(TdmScenarios& module, bool outOfDate) {
    QueryView& list = outOfDate ? module.qrySRecalc() : module.qrySHasResults();
    list.close();
    list.open();
    m_out << (outOfDate ? QStringLiteral("Out of date") : QStringLiteral("Current results"))
          << QStringLiteral(" (") << list.recordCount() << QStringLiteral("):") << Qt::endl;
    for (list.first(); !list.eof(); list.next())
        m_out << QStringLiteral("  ")
              << QString::number(list.field(QStringLiteral("ScenarioID")).asInteger())
                     .rightJustified(6)
              << QStringLiteral("  ")
              << escapeControls(list.field(QStringLiteral("ScenarioName")).asString(), false)
              << Qt::endl;
}

int CalcTool::run(const QStringList& arguments) {
    QString connectionFile;
    bool assumeYes = false;
    bool listOnly = false;
    std::chrono::milliseconds runLockWait = calculationlock::defaultWait;
    std::optional<ResultsExportRequest> exportRequest;
    std::optional<CompareExportRequest> compareRequest;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--compare")) {
            if (exportRequest || compareRequest)
                return usage(QStringLiteral("one export at a time"));
            QString problem;
            compareRequest = CompareExportRequest::parse(arguments.mid(i + 1, 5), problem);
            if (!compareRequest)
                return usage(problem);
            i += 5;
        } else if (argument == QLatin1String("--export-summary") ||
                   argument == QLatin1String("--export-detail")) {
            if (exportRequest || compareRequest)
                return usage(QStringLiteral("one export at a time"));
            QString problem;
            exportRequest = ResultsExportRequest::parse(argument, arguments.mid(i + 1, 3), problem);
            if (!exportRequest)
                return usage(problem);
            i += 3;
        } else if (argument == QLatin1String("--wait")) {
            bool ok = false;
            const int seconds = i + 1 < arguments.size() ? arguments[i + 1].toInt(&ok) : 0;
            if (!ok || seconds < 0)
                return usage(QStringLiteral("--wait takes a whole number of seconds"));
            runLockWait = std::chrono::seconds(seconds);
            ++i;
        } else if (argument == QLatin1String("--yes"))
            assumeYes = true;
        else if (argument == QLatin1String("--list"))
            listOnly = true;
        else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return usage({});
        else if (argument.startsWith(QLatin1Char('-')))
            return usage(QStringLiteral("unknown option %1").arg(argument));
        else if (!connectionFile.isEmpty())
            return usage(QStringLiteral("one connection file only"));
        else
            connectionFile = argument;
    }
    if (connectionFile.isEmpty())
        return usage(QStringLiteral("no connection file given"));
    if (listOnly && assumeYes)
        return usage(QStringLiteral("--list calculates nothing; leave out --yes"));
    if ((exportRequest || compareRequest) && (listOnly || assumeYes))
        return usage(QStringLiteral("an export calculates and lists nothing; leave out --yes "
                                    "and --list"));

    try {
        const ConnectionFile file = ConnectionFile::read(connectionFile);
        Connection connection;
        connection.setConnectionString(file.connectionString(),
                                       QFileInfo(connectionFile).absolutePath());
        connection.open();

        TerminalMessages messages(m_out, m_err, m_prompt, assumeYes);
        TerminalProgressFactory progress(m_err, m_errIsTerminal);
        TdmScenarios module(connection, messages, progress);
        module.setRunLockWait(runLockWait);

        if (compareRequest)
            return runCompareExport(*compareRequest, connection, module, m_out, m_err);
        if (exportRequest)
            return runResultsExport(*exportRequest, connection, module, m_out, m_err);

        if (listOnly) {
            listScenarios(module, true);
            listScenarios(module, false);
            return 0;
        }

        listScenarios(module, true);
        QString afterRun; // a failure after a stored run: the lists could not be re-read
        try {
            module.CalculateScenarios();
        } catch (const Error& e) {
            // A run rolled back for its input data or a lost connection
            // throws its error, which the report below prints.
            if (!module.lastRun().started)
                throw;
            if (module.lastRun().committed)
                afterRun = e.message();
        }
        const CalculationRunReport& run = module.lastRun();
        if (!run.started)
            return messages.confirmationImpossible() ? 2 : 0;
        if (run.commitUnknown)
            return findOutAfterLostCommit(file, connectionFile, run);
        if (!run.committed)
            return fail(QStringLiteral("the recalculation was rolled back, nothing was stored: ") +
                        run.error);
        m_out << QStringLiteral("Recalculated %1 scenario(s): %2 result rows stored in %3 s.")
                     .arg(run.scenarios)
                     .arg(run.resultRows)
                     .arg(run.seconds, 0, 'f', 2)
              << Qt::endl;
        if (!afterRun.isEmpty())
            m_err << QStringLiteral("furrowline-calc: the results are stored, but the scenario "
                                    "lists could not be read again afterwards: ")
                  << escapeControls(withoutPasswords(afterRun)) << Qt::endl;
        return 0;
    } catch (const Error& e) {
        return fail(e.message());
    }
}

} // namespace fl

#include "furrowline-calc/calctool.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/connectionfile.h"
#include "data/connectionstring.h"
#include "engine/tdmscenarios.h"
#include "furrowline-calc/terminalmessages.h"
#include "furrowline-calc/terminalprogressfactory.h"

#include <QFileInfo>

namespace fl {

namespace {

const QString usageText = QStringLiteral(
    "usage: furrowline-calc CONFILE [--yes]   recalculate the out-of-date scenarios\n"
    "       furrowline-calc CONFILE --list    list which scenarios are out of date");

} // namespace

CalcTool::CalcTool(QTextStream& out, QTextStream& err, TerminalPrompt& prompt, bool errIsTerminal)
    : m_out(out)
    , m_err(err)
    , m_prompt(prompt)
    , m_errIsTerminal(errIsTerminal) {}

int CalcTool::usage(const QString& problem) {
    if (!problem.isEmpty())
        m_err << QStringLiteral("furrowline-calc: ") << problem << Qt::endl;
    m_err << usageText << Qt::endl;
    return 2;
}

int CalcTool::fail(const QString& message) {
    m_out << Qt::flush;
    m_err << QStringLiteral("furrowline-calc: ") << withoutPasswords(message) << Qt::endl;
    return 1;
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
              << QStringLiteral("  ") << list.field(QStringLiteral("ScenarioName")).asString()
              << Qt::endl;
}

int CalcTool::run(const QStringList& arguments) {
    QString connectionFile;
    bool assumeYes = false;
    bool listOnly = false;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--yes"))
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

    try {
        const ConnectionFile file = ConnectionFile::read(connectionFile);
        Connection connection;
        connection.setConnectionString(file.connectionString(),
                                       QFileInfo(connectionFile).absolutePath());
        connection.open();

        TerminalMessages messages(m_out, m_err, m_prompt, assumeYes);
        TerminalProgressFactory progress(m_err, m_errIsTerminal);
        TdmScenarios module(connection, messages, progress);

        if (listOnly) {
            listScenarios(module, true);
            listScenarios(module, false);
            return 0;
        }

        listScenarios(module, true);
        try {
            module.CalculateScenarios();
        } catch (const Error&) {
            // A run rolled back for its input data throws its error, which
            // the report below prints like any other rollback's.
            if (!module.lastRun().started || module.lastRun().committed)
                throw;
        }
        const CalculationRunReport& run = module.lastRun();
        if (!run.started)
            return messages.confirmationImpossible() ? 2 : 0;
        if (!run.committed)
            return fail(QStringLiteral("the recalculation was rolled back, nothing was stored: ") +
                        run.error);
        m_out << QStringLiteral("Recalculated %1 scenario(s): %2 result rows stored in %3 s.")
                     .arg(run.scenarios)
                     .arg(run.resultRows)
                     .arg(run.seconds, 0, 'f', 2)
              << Qt::endl;
        return 0;
    } catch (const Error& e) {
        return fail(e.message());
    }
}

} // namespace fl

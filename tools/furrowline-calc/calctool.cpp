/*
 * Turns a command line into one piece of work on a scenario database: listing, exporting,
 * reporting or recalculating. The arguments are checked completely before the connection file is
 * read, so a wrong call touches no database. After that a connection and a scenario module are set
 * up and control goes to the chosen task. Exit codes carry the outcome: 0 for done, 1 for a
 * failure, 2 for a wrong call or a question that could not be asked, and 3 when a run was stored
 * in part or its fate is unknown.
 */
#include "furrowline-calc/calctool.h"

#include "commandline/toolcommandline.h"
#include "core/error.h"
#include "core/printabletext.h"
#include "data/connection.h"
#include "data/connectionfile.h"
#include "data/connectionstring.h"
#include "engine/calculationlock.h"
#include "engine/tdmscenarios.h"
#include "furrowline-calc/calctexts.h"
#include "furrowline-calc/compareexport.h"
#include "furrowline-calc/resultsexport.h"
#include "furrowline-calc/terminalmessages.h"
#include "furrowline-calc/terminalprogressfactory.h"

#include <QFileInfo>

namespace fl {

namespace {

// The options, as the usage spells them after "--".
const QString yesOption = QStringLiteral("yes");
const QString listOption = QStringLiteral("list");
const QString waitOption = QStringLiteral("wait");
const QString compareOption = QStringLiteral("compare");
const QString summaryOption = QStringLiteral("export-summary");
const QString detailOption = QStringLiteral("export-detail");

/// The export options given, once for each time.
QStringList exportOptionsGiven(const ToolCommandLine& commandLine) {
    // The same option given twice appears twice here, which lets run() refuse a repeated export as
    // well as two different ones.
    QStringList exports;
    for (const QString& option : commandLine.optionsGiven())
        if (option == compareOption || option == summaryOption || option == detailOption)
            exports << option;
    return exports;
}

// A SQLite file the user may not write, or one that nobody may write (mode
// 444, which the administrator could still write to): the calculation leaves
// it alone, before opening it creates its journal files beside it.
bool isReadOnlySQLiteFile(const Connection& connection) {
    if (connection.backend() != Backend::SQLite)
        return false;
    const QFileInfo info(connection.databaseFile());
    if (!info.isFile())
        return false; // opening says what is wrong with it
    // Both tests are needed. Another user's file with mode 644 has a write bit but fails
    // isWritable(); a file with mode 444 can pass isWritable() for the administrator but has no
    // write bit.
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

} // namespace

// The streams are held by reference, as a QTextStream cannot be copied, so they must outlive the
// tool.
CalcTool::CalcTool(QTextStream& out, QTextStream& err, TerminalPrompt& prompt, bool errIsTerminal)
    : m_out(out)
    , m_err(err)
    , m_prompt(prompt)
    , m_errIsTerminal(errIsTerminal) {}

int CalcTool::usage(const QString& problem) {
    // Asked for, the usage is the answer (standard output, 0); after a wrong
    // call it is the error (standard error, 2).
    if (problem.isEmpty()) {
        m_out << calctexts::usage.text() << Qt::endl;
        return 0;
    }
    m_err << calctexts::prefix() << problem << Qt::endl;
    m_err << calctexts::usage.text() << Qt::endl;
    return 2;
}

// Flushes standard output first, so that lines already written there come before the error when
// both streams share a terminal. Returns 1 so that callers can end with "return fail(...)".
int CalcTool::fail(const QString& message) {
    m_out << Qt::flush;
    m_err << calctexts::prefix() << escapeControls(withoutPasswords(message)) << Qt::endl;
    return 1;
}

// Settles a run whose commit got no answer by asking the database over a new connection which of
// the run's scenarios now have current results. Returns 0 if all of them do, 1 if none does, and 3
// if only some do or the question could not be answered. With three scenarios in the run and two
// found, the result is 3.
int CalcTool::findOutAfterLostCommit(const ConnectionFile& file, const QString& connectionFile,
                                     const CalculationRunReport& run) {
    m_out << Qt::flush;
    m_err << calctexts::prefix() << escapeControls(withoutPasswords(run.error)) << Qt::endl;
    m_err << calctexts::prefix() << calctexts::connectingAgain.text() << Qt::endl;
    try {
        // Uses the same connection string and base directory as run(), so that it reaches the same
        // database as the run did.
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
        // Collected before the lists are printed, because listScenarios(module, false) closes and
        // reopens this same view and walks it to its end.
        for (int id : run.scenarioIds)
            if (current.locate(QStringLiteral("ScenarioID"), {id}))
                stored.append(id);
        listScenarios(module, true);
        listScenarios(module, false);
        // Tested before the empty case: a run without scenario IDs would satisfy both and counts
        // as gone through.
        if (stored.size() == run.scenarioIds.size()) {
            m_out << calctexts::commitWentThrough(run.scenarioIds.size()) << Qt::endl;
            return 0;
        }
        if (stored.isEmpty())
            return fail(calctexts::commitDidNotGoThrough(run.scenarioIds.size()));
        m_err << calctexts::prefix()
              << calctexts::commitPartly(stored.size(), run.scenarioIds.size()) << Qt::endl;
        return 3;
    } catch (const Error& e) {
        // The 1 from fail() is dropped on purpose: it would say that nothing was stored, which is
        // not known here.
        fail(calctexts::storedNotKnown.text() + e.message());
        return 3;
    }
}

// Prints one of the two scenario lists with its count. The view is closed and opened again each
// time, since a run, this one or another, may have changed the rows since the last listing.
void CalcTool::listScenarios(TdmScenarios& module, bool outOfDate) {
    QueryView& list = outOfDate ? module.qrySRecalc() : module.qrySHasResults();
    list.close();
    list.open();
    m_out << calctexts::listHeading(outOfDate ? calctexts::outOfDate : calctexts::currentResults,
                                    list.recordCount())
          << Qt::endl;
    // IDs are padded to six places so that the names line up: 42 is printed after two spaces and
    // four more of padding. Names come from the database and are escaped before they reach the
    // terminal.
    for (list.first(); !list.eof(); list.next())
        m_out << QStringLiteral("  ")
              << QString::number(list.field(QStringLiteral("ScenarioID")).asInteger())
                     .rightJustified(6)
              << QStringLiteral("  ")
              << escapeControls(list.field(QStringLiteral("ScenarioName")).asString(), false)
              << Qt::endl;
}

// Works in three stages: parse the options, refuse wrong combinations through usage(), then
// connect and carry out the one task left. The checks run in a fixed order, so a call with several
// mistakes is told only about the first one found.
int CalcTool::run(const QStringList& arguments) {
    ToolCommandLine commandLine;
    // The export options are plain flags although the usage shows values after them: they take
    // three or five, which arrive as positional arguments behind CONFILE.
    for (const QString& flag : {yesOption, listOption, compareOption, summaryOption, detailOption})
        commandLine.addFlag(flag);
    commandLine.addValueOption(waitOption, QStringLiteral("SECONDS"));
    for (const QString& option : ReportRequest::options())
        commandLine.addValueOption(option, QStringLiteral("VALUE"));
    switch (commandLine.parse(arguments)) {
    case ToolCommandLine::Outcome::Help:
        return usage({});
    case ToolCommandLine::Outcome::Version:
        m_out << ToolCommandLine::versionLine(QStringLiteral("furrowline-calc")) << Qt::endl;
        return 0;
    case ToolCommandLine::Outcome::UnknownOption:
        return usage(calctexts::unknownOption(commandLine.wrongArgument()));
    case ToolCommandLine::Outcome::MissingValue:
        // A --wait without a value gets the same message as one whose value is not a number.
        return usage(
            commandLine.wrongArgument() == waitOption
                ? calctexts::waitTakesSeconds.text()
                : calctexts::optionTakesValue(QStringLiteral("--") + commandLine.wrongArgument()));
    case ToolCommandLine::Outcome::Run:
        break;
    }

    // CONFILE comes first; an export's values follow it.
    const QStringList positional = commandLine.positionalArguments();
    // value(0) yields an empty string when there is no positional argument; the check for a
    // missing connection file below relies on that.
    const QString connectionFile = positional.value(0);
    const QStringList values = positional.mid(1);
    const QStringList exports = exportOptionsGiven(commandLine);
    if (exports.size() > 1)
        return usage(calctexts::oneExportAtATime);
    std::optional<ResultsExportRequest> exportRequest;
    std::optional<CompareExportRequest> compareRequest;
    // Without an export no value may follow CONFILE, so in "a b" the second word counts as another
    // connection file. Only a surplus is caught here; too few values go on to the request's
    // parse().
    const qsizetype valueCount = exports.isEmpty() ? 0 : exports[0] == compareOption ? 5 : 3;
    if (values.size() > valueCount)
        return usage(calctexts::oneConnectionFileOnly);
    QString problem;
    if (!exports.isEmpty() && exports[0] == compareOption) {
        compareRequest = CompareExportRequest::parse(values, problem);
        if (!compareRequest)
            return usage(problem);
    } else if (!exports.isEmpty()) {
        exportRequest =
            ResultsExportRequest::parse(QStringLiteral("--") + exports[0], values, problem);
        if (!exportRequest)
            return usage(problem);
    }
    std::optional<ReportRequest> reportRequest;
    for (const QString& option : ReportRequest::options()) {
        if (!commandLine.isSet(option))
            continue;
        // The request comes into being with the first report option given, so its presence below
        // means that at least one was used.
        if (!reportRequest)
            reportRequest.emplace();
        reportRequest->take(QStringLiteral("--") + option, commandLine.value(option), problem);
        if (!problem.isEmpty())
            return usage(problem);
    }
    std::chrono::milliseconds runLockWait = calculationlock::defaultWait;
    if (commandLine.isSet(waitOption)) {
        bool ok = false;
        const int seconds = commandLine.value(waitOption).toInt(&ok);
        // Zero is accepted and means no waiting time; "abc" and "-1" are refused.
        if (!ok || seconds < 0)
            return usage(calctexts::waitTakesSeconds);
        runLockWait = std::chrono::seconds(seconds);
    }
    const bool assumeYes = commandLine.isSet(yesOption);
    const bool listOnly = commandLine.isSet(listOption);
    if (connectionFile.isEmpty())
        return usage(calctexts::noConnectionFile);
    if (listOnly && assumeYes)
        return usage(calctexts::listWithYes);
    if ((exportRequest || compareRequest) && (listOnly || assumeYes))
        return usage(calctexts::exportWithYesOrList);
    if (reportRequest && (exportRequest || compareRequest))
        return usage(calctexts::oneExportAtATime);
    if (reportRequest && (listOnly || assumeYes))
        return usage(calctexts::exportWithYesOrList);
    // Catches a call such as --title alone, which creates a request but names no file to write.
    if (reportRequest && reportRequest->file.isEmpty())
        return usage(calctexts::reportOptionsWithoutReport);

    try {
        const ConnectionFile file = ConnectionFile::read(connectionFile);
        Connection connection;
        connection.setConnectionString(file.connectionString(),
                                       QFileInfo(connectionFile).absolutePath());
        const bool calculates = !compareRequest && !exportRequest && !listOnly;
        if (calculates && isReadOnlySQLiteFile(connection))
            return fail(calctexts::readOnlyDatabase(connection.databaseFile()));
        connection.open();

        TerminalMessages messages(m_out, m_err, m_prompt, assumeYes);
        TerminalProgressFactory progress(m_err, m_errIsTerminal);
        TdmScenarios module(connection, messages, progress);
        // Has to be set before CalculateScenarios(), which is where a run may wait for another
        // one.
        module.setRunLockWait(runLockWait);

        // The checks above leave at most one of these tasks, so the order of the branches does not
        // decide between them.
        if (compareRequest)
            return runCompareExport(*compareRequest, connection, module, m_out, m_err);
        if (exportRequest)
            return runResultsExport(*exportRequest, connection, module, m_out, m_err);
        // The report writer is optional: a program that has not set one answers with a message
        // instead of calling an empty function.
        if (reportRequest)
            return m_reportWriter
                       ? m_reportWriter(*reportRequest, connection, module, messages, m_out, m_err)
                       : fail(calctexts::noReportWriter);

        if (listOnly) {
            listScenarios(module, true);
            listScenarios(module, false);
            return 0;
        }

        listScenarios(module, true);
        // Another run changed what is out of date while this one waited: the
        // list again, before the question about it (or the word that nothing
        // is left to do).
        QObject::connect(&module, &TdmScenarios::outOfDateChangedWhileWaiting, &module, [&] {
            // The module is both sender and context of this connection, so it ends with the module
            // and the captured references are not used after that.
            m_out << calctexts::changedWhileWaiting.text() << Qt::endl;
            listScenarios(module, true);
        });
        QString afterRun; // a failure after a stored run: the lists could not be re-read
        // An error can leave the run in three states. Not started: it goes to the outer handler.
        // Started and committed: only its message is kept, because the results are stored. Started
        // but not committed: it is dropped here, and run.error is reported below.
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
        // No run and no error is a normal end, except when the confirmation could not be asked
        // for; the 2 lets a script notice that nothing was calculated.
        if (!run.started)
            return messages.confirmationImpossible() ? 2 : 0;
        // Must come before the test of committed, or a commit with an unknown end could be
        // reported as rolled back.
        if (run.commitUnknown)
            return findOutAfterLostCommit(file, connectionFile, run);
        if (!run.committed)
            return fail(calctexts::rolledBack.text() + run.error);
        m_out << calctexts::recalculated(run.scenarios, run.resultRows, run.seconds) << Qt::endl;
        // Only a warning: the exit code stays 0 because the results themselves are stored.
        if (!afterRun.isEmpty())
            m_err << calctexts::prefix() << calctexts::listsNotReread.text()
                  << escapeControls(withoutPasswords(afterRun)) << Qt::endl;
        return 0;
    } catch (const Error& e) {
        return fail(e.message());
    }
}

} // namespace fl

#include "furrowline-db/basincommands.h"

#include "basin/basinexport.h"
#include "basin/basinimport.h"
#include "basin/basinmapfolder.h"
#include "basin/basintemplate.h"
#include "commandline/toolcommandline.h"
#include "core/error.h"
#include "core/printabletext.h"
#include "data/connection.h"
#include "furrowline-db/basincommandtexts.h"
#include "furrowline-db/databasetarget.h"
#include "furrowline-db/dbtooltexts.h"

#include <QCoreApplication>
#include <QDir>

namespace fl {

namespace {

const QString program = QStringLiteral("furrowline-db");

QString shown(const QString& path) {
    return escapeControls(QDir::toNativeSeparators(path), false);
}

/// The installation's map folder: "Maps" beside the programs.
QString installedMaps() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Maps"));
}

} // namespace

BasinCommands::BasinCommands(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err) {}

bool BasinCommands::handles(const QString& command) {
    return command == QLatin1String("export") || command == QLatin1String("template") ||
           command == QLatin1String("import");
}

int BasinCommands::usage(const QString& problem) {
    m_err << program << ": " << problem << "\n"
          << dbtooltexts::usage(program) << basincommandtexts::usage(program);
    m_err.flush();
    return 2;
}

int BasinCommands::run(const QStringList& arguments) {
    // The same command line as the tool's other sub-commands; each option
    // belongs to one of them.
    const QString command = arguments.value(0);
    const QString mapsOption = QStringLiteral("maps");
    const QString strictOption = QStringLiteral("strict");
    const QString replaceOption = QStringLiteral("replace");
    ToolCommandLine commandLine;
    for (const QString& flag : {mapsOption, strictOption, replaceOption})
        commandLine.addFlag(flag);
    switch (commandLine.parse(arguments.mid(1))) {
    case ToolCommandLine::Outcome::Help:
        m_out << dbtooltexts::usage(program) << basincommandtexts::usage(program);
        m_out.flush();
        return 0;
    case ToolCommandLine::Outcome::Version:
        m_out << ToolCommandLine::versionLine(program) << "\n";
        m_out.flush();
        return 0;
    case ToolCommandLine::Outcome::UnknownOption:
    case ToolCommandLine::Outcome::MissingValue:
        return usage(basincommandtexts::unknownOption(command, commandLine.wrongArgument()));
    case ToolCommandLine::Outcome::Run:
        break;
    }
    const bool maps = commandLine.isSet(mapsOption);
    const bool strict = commandLine.isSet(strictOption);
    const bool replace = commandLine.isSet(replaceOption);
    if (maps && command != QLatin1String("export"))
        return usage(basincommandtexts::unknownOption(command, QStringLiteral("--maps")));
    if (strict && command != QLatin1String("import"))
        return usage(basincommandtexts::unknownOption(command, QStringLiteral("--strict")));
    if (replace && command != QLatin1String("import"))
        return usage(basincommandtexts::unknownOption(command, QStringLiteral("--replace")));
    const QStringList positional = commandLine.positionalArguments();
    const qsizetype wanted = command == QLatin1String("template") ? 1 : 2;
    if (positional.size() != wanted)
        return usage(basincommandtexts::wrongArguments(command));
    try {
        if (command == QLatin1String("template"))
            return writeTemplate(positional[0]);
        if (command == QLatin1String("export"))
            return exportBasin(positional[0], positional[1], maps);
        return importBasin(positional[0], positional[1], strict, replace);
    } catch (const std::exception& e) {
        m_out.flush();
        m_err << program << ": " << escapeControls(messageOf(e)) << "\n";
        m_err.flush();
        return 1;
    }
}

int BasinCommands::exportBasin(const QString& conFile, const QString& folder, bool maps) {
    const DatabaseTarget target = DatabaseTarget::fromConnectionFile(conFile);
    // Nothing is read before a folder that cannot take the basin is refused.
    BasinExport::refuseUnusableFolder(folder);
    Connection connection;
    connection.setConnectionString(target.connectionString(), target.baseFolder());
    connection.open();
    const QString mapFolder =
        maps ? BasinMapFolder::of(target.sqliteFile(), installedMaps()) : QString();
    const BasinExport::Summary summary = BasinExport(connection).write(folder, mapFolder);
    m_out << basincommandtexts::exported(target.description(), shown(folder), summary.tables,
                                         summary.rows, summary.mapFiles)
          << "\n";
    m_out.flush();
    return 0;
}

int BasinCommands::writeTemplate(const QString& folder) {
    const int files = BasinTemplate::write(folder);
    m_out << basincommandtexts::templated(shown(folder), files) << "\n";
    m_out.flush();
    return 0;
}

int BasinCommands::importBasin(const QString& conFile, const QString& folder, bool strict,
                               bool replace) {
    const DatabaseTarget target = DatabaseTarget::fromConnectionFile(conFile);
    Connection connection;
    connection.setConnectionString(target.connectionString(), target.baseFolder());
    connection.open();
    BasinImport::Options options;
    options.strict = strict;
    options.replace = replace;
    // A SQLite basin is its file with the Maps folder beside it.
    if (target.backend() == Backend::SQLite)
        options.mapsTarget = BasinMapFolder::besideDatabase(target.sqliteFile());
    const BasinImport::Outcome outcome = BasinImport(connection).run(folder, options);
    const QStringList errors = outcome.problems.errorLines();
    const QStringList warnings = outcome.problems.warningLines();
    if (!errors.isEmpty()) {
        m_err << basincommandtexts::errorsHeading(outcome.problems.errorCount()) << "\n";
        for (const QString& line : errors)
            m_err << "  " << line << "\n";
    }
    if (!warnings.isEmpty()) {
        m_err << basincommandtexts::warningsHeading(outcome.problems.warningCount()) << "\n";
        for (const QString& line : warnings)
            m_err << "  " << line << "\n";
    }
    if (!outcome.stored) {
        m_err << program << ": " << basincommandtexts::refused(outcome.problems.errorCount())
              << "\n";
        m_err.flush();
        return 1;
    }
    m_err.flush();
    m_out << basincommandtexts::imported(shown(folder), target.description(), outcome.tables,
                                         outcome.rows, outcome.mapFiles)
          << "\n";
    if (outcome.hasMaps && options.mapsTarget.isEmpty())
        m_out << basincommandtexts::mapsNotCopied(shown(QDir(folder).filePath("Maps")),
                                                  shown(installedMaps()))
              << "\n";
    m_out.flush();
    return 0;
}

} // namespace fl

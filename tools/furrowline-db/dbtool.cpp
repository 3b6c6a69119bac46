#include "furrowline-db/dbtool.h"

#include "commandline/toolcommandline.h"
#include "core/error.h"
#include "core/printabletext.h"
#include "data/connection.h"
#include "data/connectionstring.h"
#include "data/useraccounts.h"
#include "demobasin/basingenerator.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "furrowline-db/basincommands.h"
#include "furrowline-db/basincommandtexts.h"
#include "furrowline-db/copycommand.h"
#include "furrowline-db/copytexts.h"
#include "furrowline-db/databasetarget.h"
#include "furrowline-db/dbtooltexts.h"
#include "furrowline-db/newdatabasecheck.h"
#include "furrowline-db/passwordinput.h"
#include "furrowline-db/schemacheck.h"
#include "furrowline-db/schemainstaller.h"
#include "furrowline-db/serverclients.h"
#include "furrowline-db/sqlitefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <span>

#include <unistd.h>

namespace fl {

namespace {

const QString program = QStringLiteral("furrowline-db");

/// What goes before the new tables, in the same transaction.
enum class Clearing { Nothing, SchemaTables, Everything };

/// Creates the tables, and the rows of the basin when one is given, on an open connection in
/// one transaction, after clearing what was there.
void fill(Connection& connection, const Basin* basin, Clearing clearing) {
    connection.beginTransaction();
    try {
        SchemaInstaller installer(connection);
        if (clearing == Clearing::SchemaTables)
            installer.dropExistingTables();
        else if (clearing == Clearing::Everything)
            dropEverything(connection);
        installer.createTables();
        if (basin)
            BasinWriter(connection).write(*basin);
        connection.commit();
    } catch (...) {
        try {
            connection.rollback();
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
}

/// A new database file built beside the target and moved into place only
/// when complete, so that a failure leaves the target as it was.
void buildAndMove(const QString& path, const Basin* basin, bool replace) {
    BuildingFile building(path);
    {
        Connection connection;
        connection.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") +
                                       building.path());
        connection.open();
        fill(connection, basin, Clearing::Nothing);
        checkNewDatabase(connection, QDir::toNativeSeparators(path));
        connection.close();
    }
    building.moveOnto(replace);
}

/// A database that is there is replaced inside itself, in one transaction
/// under the engine's exclusive lock: refused while anyone has it open, and
/// whoever opens it later finds the old database or the new one, whole.
void replaceInPlace(const QString& path, const Basin* basin) {
    Connection connection;
    connection.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path);
    connection.open();
    takeExclusiveUse(connection, path);
    try {
        fill(connection, basin, Clearing::Everything);
    } catch (...) {
        try {
            releaseExclusiveUse(connection);
        } catch (...) {
            // the next connection's open puts it back into WAL
        }
        throw;
    }
    releaseExclusiveUse(connection);
    connection.close();
}

} // namespace

DbTool::DbTool(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err) {}

int DbTool::usage(const QString& problem) {
    // Asked for, the usage is the answer (standard output, 0); after a wrong
    // call it is the error (standard error, 2).
    QTextStream& out = problem.isEmpty() ? m_out : m_err;
    if (!problem.isEmpty())
        out << program << ": " << problem << "\n";
    out << dbtooltexts::usage(program) << basincommandtexts::usage(program);
    out.flush();
    return problem.isEmpty() ? 0 : 2;
}

/// One sub-command: its name, how many arguments follow it (the connection
/// file first) and what is said when they are not so many, the option it
/// refuses, whether it takes --size, and the member that runs it. A new
/// sub-command is one more entry in commands() and its member.
struct DbTool::Command {
    QLatin1StringView name;
    qsizetype operands;
    const ModuleText* wrongOperands;
    const ModuleText* refusesReplace; ///< null: --replace is welcome
    bool takesSize;
    int (DbTool::*run)(const DatabaseTarget& target, const Call& call);
};

std::span<const DbTool::Command> DbTool::commands() {
    using namespace dbtooltexts;
    using namespace Qt::Literals::StringLiterals;
    static const Command table[] = {
        // name, arguments after it and the text when wrong, refused option, --size, member
        {"init"_L1, 1, &oneCommandOneFile, nullptr, false, &DbTool::runInit},
        {"demo"_L1, 1, &oneCommandOneFile, nullptr, true, &DbTool::runDemo},
        {"check"_L1, 1, &oneCommandOneFile, &checkNoReplace, false, &DbTool::runCheck},
        {"passwd"_L1, 2, &passwdArguments, &passwdNoReplace, false, &DbTool::runPasswd},
    };
    return table;
}

int DbTool::run(const QStringList& arguments) {
    // The basin's sub-commands read their own options (commandline/).
    if (!arguments.isEmpty() && BasinCommands::handles(arguments.first()))
        return BasinCommands(m_out, m_err).run(arguments);
    const QString replaceOption = QStringLiteral("replace");
    const QString sizeOption = QStringLiteral("size");
    ToolCommandLine commandLine;
    commandLine.addFlag(replaceOption);
    commandLine.addValueOption(sizeOption, QStringLiteral("SIZE"));
    switch (commandLine.parse(arguments)) {
    case ToolCommandLine::Outcome::Help:
        return usage({});
    case ToolCommandLine::Outcome::Version:
        m_out << ToolCommandLine::versionLine(program) << "\n";
        m_out.flush();
        return 0;
    case ToolCommandLine::Outcome::UnknownOption:
        return usage(dbtooltexts::unknownOption(commandLine.wrongArgument()));
    case ToolCommandLine::Outcome::MissingValue:
        return usage(dbtooltexts::sizeNeedsValue);
    case ToolCommandLine::Outcome::Run:
        break;
    }
    const QStringList positional = commandLine.positionalArguments();
    if (positional.isEmpty())
        return usage(dbtooltexts::noCommand);
    // A copy names two databases, the others one.
    if (positional[0] == QLatin1String("copy")) {
        if (positional.size() != 3 || commandLine.isSet(sizeOption))
            return usage(copytexts::arguments());
        return CopyCommand(m_out, m_err, isatty(STDERR_FILENO) == 1)
            .run(positional[1], positional[2], commandLine.isSet(replaceOption));
    }
    Call call{positional.mid(1), commandLine.isSet(replaceOption), nullptr};
    const std::span<const Command> table = commands();
    const auto command = std::find_if(table.begin(), table.end(),
                                      [&](const Command& c) { return c.name == positional[0]; });
    if (command == table.end())
        return usage(call.operands.size() != 1 ? dbtooltexts::oneCommandOneFile.text()
                                               : dbtooltexts::unknownCommand(positional[0]));
    if (call.operands.size() != command->operands)
        return usage(*command->wrongOperands);
    if (call.replace && command->refusesReplace)
        return usage(*command->refusesReplace);
    const QString size = commandLine.value(sizeOption);
    if (!size.isEmpty() && !command->takesSize)
        return usage(dbtooltexts::onlyDemoTakesSize);
    std::optional<Basin> synthetic;
    if (size == QLatin1String("small"))
        synthetic = BasinGenerator::synthetic(BasinSize());
    else if (size == QLatin1String("medium"))
        synthetic = BasinGenerator::synthetic(BasinSize::medium());
    else if (size == QLatin1String("large"))
        synthetic = BasinGenerator::synthetic(BasinSize::large());
    else if (!size.isEmpty())
        return usage(dbtooltexts::unknownSize(size));
    call.basin = synthetic ? &*synthetic : nullptr;

    try {
        return (this->*command->run)(DatabaseTarget::fromConnectionFile(call.operands[0]), call);
    } catch (const std::exception& e) {
        m_out.flush();
        m_err << program << ": " << escapeControls(withoutPasswords(messageOf(e))) << "\n";
        m_err.flush();
        return 1;
    }
}

int DbTool::runInit(const DatabaseTarget& target, const Call& call) {
    return create(target, nullptr, call.replace);
}

int DbTool::runDemo(const DatabaseTarget& target, const Call& call) {
    return create(target, call.basin ? call.basin : &demoBasin(), call.replace);
}

int DbTool::runCheck(const DatabaseTarget& target, const Call&) {
    return check(target);
}

int DbTool::runPasswd(const DatabaseTarget& target, const Call& call) {
    return setPassword(target, call.operands[1]);
}

int DbTool::create(const DatabaseTarget& target, const Basin* basin, bool replace) {
    return target.backend() == Backend::SQLite ? createSQLite(target, basin, replace)
                                               : createPostgreSQL(target, basin, replace);
}

int DbTool::createSQLite(const DatabaseTarget& target, const Basin* basin, bool replace) {
    const QString path = target.sqliteFile();
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !replace && !info.isDir()) {
        m_err << program << ": "
              << dbtooltexts::fileExists(escapeControls(QDir::toNativeSeparators(path), false))
              << "\n";
        m_err.flush();
        return 1;
    }
    refuseUnreplaceableFile(path);
    if (info.exists() && looksLikeSQLiteDatabase(path)) {
        replaceInPlace(path, basin);
    } else {
        // No database there (none, or a file that is not one), so nobody has
        // it open as one: a journal left beside it after a crash would be
        // played into the new one.
        removeOrphanedJournals(path);
        buildAndMove(path, basin, info.exists());
    }
    reportCreated(target, basin);
    return 0;
}

int DbTool::createPostgreSQL(const DatabaseTarget& target, const Basin* basin, bool replace) {
    Connection connection;
    connection.setConnectionString(target.connectionString(), target.baseFolder());
    connection.open();
    const QStringList existing = SchemaInstaller(connection).existingTables();
    if (!existing.isEmpty() && !replace) {
        m_err << program << ": "
              << dbtooltexts::hasSchemaTables(target.description(),
                                              existing.join(QStringLiteral(", ")))
              << "\n";
        m_err.flush();
        return 1;
    }
    if (!existing.isEmpty())
        refuseWhileInUse(connection, target);
    fill(connection, basin, replace ? Clearing::SchemaTables : Clearing::Nothing);
    reportCreated(target, basin);
    return 0;
}

void DbTool::reportCreated(const DatabaseTarget& target, const Basin* basin) {
    if (!basin) {
        m_out << dbtooltexts::createdEmpty(target.description()) << "\n";
    } else {
        m_out << dbtooltexts::createdBasin(basin == &demoBasin(), target.description(),
                                           basin->zones.size(), basin->regions.size(),
                                           basin->crops.size(), basin->areas.size(),
                                           basin->scenarios.size())
              << "\n";
    }
    m_out.flush();
}

int DbTool::setPassword(const DatabaseTarget& target, const QString& username) {
    Connection connection;
    connection.setConnectionString(target.connectionString(), target.baseFolder());
    connection.open();
    UserAccounts accounts(connection);
    // Nobody is asked for a password that could not be stored.
    const QList<UserAccount> users = accounts.users();
    if (std::none_of(users.cbegin(), users.cend(),
                     [&](const UserAccount& user) { return user.username == username; })) {
        m_err << program << ": " << dbtooltexts::noSuchUser(escapeControls(username, false))
              << "\n";
        m_err.flush();
        return 1;
    }
    const auto password = PasswordInput::read(username);
    if (!password) {
        m_err << program << ": " << dbtooltexts::noPassword.text() << "\n";
        m_err.flush();
        return 1;
    }
    try {
        accounts.setPasswordOf(username, password->first, password->second);
    } catch (const AccountRefusal& refusal) {
        m_err << program << ": " << dbtooltexts::refused(escapeControls(refusal.message())) << "\n";
        m_err.flush();
        return 1;
    }
    m_out << dbtooltexts::passwordChanged(escapeControls(username, false), target.description())
          << "\n";
    m_out.flush();
    return 0;
}

int DbTool::check(const DatabaseTarget& target) {
    Connection connection;
    connection.setConnectionString(target.connectionString(), target.baseFolder());
    connection.open();
    const SchemaCheck result = SchemaCheck::run(connection);
    for (const QString& table : result.missingTables())
        m_out << dbtooltexts::missingTable(table) << "\n";
    for (const QString& column : result.missingColumns())
        m_out << dbtooltexts::missingColumn(column) << "\n";
    for (const QString& column : result.absentOptionalColumns())
        m_out << dbtooltexts::optionalColumnAbsent(column) << "\n";
    if (!result.passed()) {
        m_out << dbtooltexts::lacks(target.description(), result.missingTables().size(),
                                    result.missingColumns().size())
              << "\n";
        m_out.flush();
        return 1;
    }
    m_out << dbtooltexts::complete(target.description()) << "\n";
    qint64 total = 0;
    for (const SchemaCheck::TableRows& table : result.rowCounts()) {
        m_out << dbtooltexts::tableRows(table.table, table.rows) << "\n";
        total += table.rows;
    }
    m_out << dbtooltexts::totalRows(result.rowCounts().size(), total) << "\n";
    m_out.flush();
    return 0;
}

} // namespace fl

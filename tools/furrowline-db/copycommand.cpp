#include "furrowline-db/copycommand.h"

#include "basincopy/basincopy.h"
#include "basincopy/basincopytexts.h"
#include "basincopy/mapfoldercopy.h"
#include "basincopy/tablechecksum.h"
#include "core/error.h"
#include "core/printabletext.h"
#include "data/connection.h"
#include "data/connectionstring.h"
#include "furrowline-db/copyprogress.h"
#include "furrowline-db/copytexts.h"
#include "furrowline-db/databasetarget.h"
#include "furrowline-db/serverclients.h"
#include "furrowline-db/sqlitefiles.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace fl {

namespace {

const QString program = QStringLiteral("furrowline-db");

QString shown(const QString& path) {
    return escapeControls(QDir::toNativeSeparators(path), false);
}

} // namespace

CopyCommand::CopyCommand(QTextStream& out, QTextStream& err, bool errIsTerminal)
    : m_out(out)
    , m_err(err)
    , m_errIsTerminal(errIsTerminal) {}

int CopyCommand::run(const QString& sourceFile, const QString& targetFile, bool replace) {
    std::optional<DatabaseTarget> target;
    try {
        const DatabaseTarget source = DatabaseTarget::fromConnectionFile(sourceFile);
        target = DatabaseTarget::fromConnectionFile(targetFile);
        const bool sqliteTarget = target->backend() == Backend::SQLite;
        if (sqliteTarget && !QFileInfo::exists(target->sqliteFile()))
            throw Error(copytexts::noTargetFile(shown(target->sqliteFile())));

        Connection from;
        from.setConnectionString(source.connectionString(), source.baseFolder());
        from.open();
        Connection to;
        to.setConnectionString(target->connectionString(), target->baseFolder());
        to.open();
        // Replacing takes the database from everyone else first.
        const bool exclusive = replace && sqliteTarget;
        if (exclusive)
            takeExclusiveUse(to, target->sqliteFile());
        else if (replace)
            refuseWhileInUse(to, *target);

        // The map files are staged before the database changes, moved in after.
        std::optional<MapFolderCopy> maps;
        if (source.backend() == Backend::SQLite)
            maps.emplace(MapFolderCopy::folderBeside(source.sqliteFile()));
        const bool copyMaps = maps && !maps->files().isEmpty() && sqliteTarget;
        if (copyMaps)
            maps->stage(MapFolderCopy::folderBeside(target->sqliteFile()), replace);

        BasinCopyReport report;
        {
            CopyProgress progress(m_err, m_errIsTerminal);
            BasinCopy copy(from, to);
            copy.setReplace(replace);
            copy.setTargetName(target->description());
            copy.setProgress(&progress);
            try {
                report = copy.run();
            } catch (...) {
                if (exclusive)
                    releaseExclusiveUse(to);
                throw;
            }
        }
        if (exclusive)
            releaseExclusiveUse(to);
        m_out << copytexts::copied(source.description(), target->description(),
                                   report.tables.size(), report.rows)
              << "\n";
        m_out << basincopytexts::verified(report.tables.size(), report.rows,
                                          TableChecksum::text(report.checksum))
              << "\n";
        if (copyMaps) {
            try {
                maps->moveIntoPlace();
            } catch (const Error& e) {
                m_out.flush();
                m_err << program << ": " << copytexts::mapsNotMoved(e.message()) << "\n";
                m_err.flush();
                return 1;
            }
            m_out << copytexts::mapsCopied(maps->files().size(), shown(maps->sourceFolder()),
                                           shown(MapFolderCopy::folderBeside(target->sqliteFile())))
                  << "\n";
        } else if (maps && !maps->files().isEmpty() && !sqliteTarget) {
            m_out << copytexts::mapsForServer(maps->files().size(), shown(maps->sourceFolder()))
                  << "\n";
        }
        m_out.flush();
        return 0;
    } catch (const std::exception& e) {
        m_out.flush();
        m_err << program << ": " << escapeControls(withoutPasswords(messageOf(e))) << "\n";
        if (target)
            m_err << program << ": " << copytexts::nothingCopied(target->description()) << "\n";
        m_err.flush();
        return 1;
    }
}

} // namespace fl

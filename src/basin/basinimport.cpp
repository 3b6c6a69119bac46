/*
 * Loads a basin folder completely into memory, runs the checks over it, and changes the database
 * only if the collected problems do not refuse it. Map files are first copied to a staging folder,
 * then all rows are stored in one transaction, and after the commit the staged files are moved
 * into place. What is emptied and what is filled follows one rule, applied alike in the deleting
 * and the inserting pass. Scenarios that survive a replacement are compared beforehand with the
 * keys of the new basin.
 */
#include "basin/basinimport.h"

#include "basin/basincheck.h"
#include "basin/basinexport.h"
#include "basin/basinfileloader.h"
#include "basin/basinmapcheck.h"
#include "basin/basintables.h"
#include "basin/basintexts.h"
#include "core/error.h"
#include "core/progress.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/tableappender.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace fl {

namespace {

constexpr int appendBuffer = 1024;

// One scenario file is enough, even one with a header and no rows, because present tells of the
// file and not of its content.
bool hasScenarioTables(const LoadedBasin& basin) {
    for (const LoadedTable& table : basin.tables)
        if (basintables::isScenarioTable(*table.def) && table.present)
            return true;
    return false;
}

/// Whether the import writes this table: reference tables always, the
/// others when the folder has them (the scenario tables as one).
bool isReplaced(const LoadedTable& table, bool scenarioTables) {
    // A scenario table whose own file is absent is therefore emptied too when another scenario
    // file is there, and gets no rows.
    if (basintables::isScenarioTable(*table.def))
        return scenarioTables;
    if (basintables::isMapTable(*table.def))
        return table.present;
    return true;
}

// No default gives null. A Boolean default becomes a real bool, false only for "0"; other defaults
// are passed on as the schema holds them.
QVariant defaultOf(const ColumnDef& column) {
    if (column.defaultValue.isEmpty())
        return {};
    if (column.type == FieldType::Boolean)
        return column.defaultValue != QLatin1String("0");
    return column.defaultValue;
}

qint64 countRows(Connection& connection, const QString& table) {
    Statement count(connection, QStringLiteral("SELECT Count(*) AS N FROM %1").arg(table));
    RowSet rows = count.open();
    return rows.isEmpty() ? 0 : rows.value(0, 0).toLongLong();
}

/// The map files of a basin folder, copied beside their target folder before
/// the rows are committed (a failure stores nothing) and moved into it after.
class StagedMapFiles {
public:
    // The staging folder lies beside the target so that the later moves stay within one file
    // system: for /data/Maps it is /data/.Maps-XXXXXX with random characters at the end. Files the
    // source lacks are skipped, and m_names records just those that were copied.
    StagedMapFiles(const QString& source, const QString& target)
        : m_target(target)
        , m_staging(QFileInfo(target).absolutePath() + QStringLiteral("/.Maps-XXXXXX")) {
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !m_staging.isValid())
            throw Error(basintexts::cannotCreateFolder(QDir::toNativeSeparators(target)));
        for (const QString& name : BasinExport::mapFileNames()) {
            const QString from = QDir(source).filePath(name);
            if (!QFileInfo(from).isFile())
                continue;
            if (!QFile::copy(from, m_staging.filePath(name)))
                throw Error(basintexts::cannotCopy(QDir::toNativeSeparators(from),
                                                   QDir::toNativeSeparators(m_staging.path())));
            m_names << name;
        }
    }

    /// Replaces the map files of the target by the staged ones; the number moved.
    int moveIntoPlace() {
        // Succeeds as well when the folder is already there.
        if (!QDir().mkpath(m_target))
            throw Error(basintexts::cannotCreateFolder(QDir::toNativeSeparators(m_target)));
        const QDir target(m_target);
        // Goes through all map names, not just the staged ones. Otherwise an old .prj could stay
        // beside a new .shp that came without one. It also clears the way, as QFile::rename() does
        // not overwrite.
        for (const QString& name : BasinExport::mapFileNames())
            QFile::remove(target.filePath(name)); // none of the old basin's stays
        for (const QString& name : m_names)
            if (!QFile::rename(m_staging.filePath(name), target.filePath(name)))
                throw Error(
                    basintexts::cannotRename(QDir::toNativeSeparators(m_staging.filePath(name)),
                                             QDir::toNativeSeparators(target.filePath(name))));
        return int(m_names.size());
    }

private:
    QString m_target;
    // Deleted by its destructor with whatever is still in it, so an import that fails before the
    // move leaves no staged copies behind.
    QTemporaryDir m_staging;
    QStringList m_names;
};

} // namespace

BasinImport::BasinImport(Connection& connection, Progress* progress)
    : m_connection(connection)
    , m_progress(progress) {}

// Tables without rows are left out, so an empty list means that the database holds no basin. The
// texts are ready for the message that run() puts together.
QStringList BasinImport::tablesWithRows(Connection& connection) {
    QStringList tables;
    for (const TableDef* table : basintables::all()) {
        const qint64 rows = countRows(connection, table->name);
        if (rows > 0)
            tables << QStringLiteral("%1 %2 rows").arg(table->name).arg(rows);
    }
    return tables;
}

// Problems of the folder's content are returned in the outcome, while failures of the database or
// of copying are thrown. The steps up to refused() only read; the ones after it write.
BasinImport::Outcome BasinImport::run(const QString& folder, const Options& options) {
    Outcome outcome;
    outcome.problems.setStrict(options.strict);
    const QFileInfo info(folder);
    const QString shownFolder = QDir::toNativeSeparators(folder);
    // The one problem that ends the run at once, as there is nothing to load. The message tells a
    // path that does not exist from one that is no folder.
    if (!info.exists() || !info.isDir()) {
        outcome.problems.add({BasinProblemKind::Folder,
                              shownFolder,
                              0,
                              {},
                              info.exists() ? basintexts::notAFolder() : basintexts::noFolder(),
                              std::nullopt});
        return outcome;
    }
    // Noted without returning, so the files are still checked and the caller learns of their
    // faults in the same run.
    if (!options.replace) {
        const QStringList filled = tablesWithRows(m_connection);
        if (!filled.isEmpty())
            outcome.problems.add({BasinProblemKind::ExistingBasin,
                                  shownFolder,
                                  0,
                                  {},
                                  basintexts::existingBasin(filled.join(QStringLiteral(", "))),
                                  std::nullopt});
    }
    const LoadedBasin basin = BasinFileLoader(folder, outcome.problems, m_progress).load();
    BasinCheck(basin, outcome.problems).run();
    // Needed only when the old scenarios stay. If the folder brings scenario tables, the old
    // changes are deleted with the rest.
    if (options.replace && !hasScenarioTables(basin))
        refuseLostChanges(basin, outcome.problems);
    // With replace, a map table the folder lacks keeps its rows, so the callback counts them in
    // the database. Without replace a basin already there has been noted as a problem, and the
    // answer is zero.
    BasinMapCheck maps(basin, outcome.problems, [&](const QString& table) {
        return options.replace ? countRows(m_connection, table) : qint64(0);
    });
    // Runs even when the folder has no Maps folder, because the labels come from the loaded
    // tables.
    maps.checkLabels();
    const QString mapsFolder = QDir(folder).filePath(QStringLiteral("Maps"));
    outcome.hasMaps = QFileInfo(mapsFolder).isDir();
    if (outcome.hasMaps)
        maps.checkMapFolder(mapsFolder);
    if (outcome.problems.refused())
        return outcome;
    // Copying comes before the transaction, so an unreadable map file or a full disk throws while
    // the database is still untouched. Without maps or a target the pointer stays null and no
    // files are moved.
    std::unique_ptr<StagedMapFiles> staged;
    if (outcome.hasMaps && !options.mapsTarget.isEmpty())
        staged = std::make_unique<StagedMapFiles>(mapsFolder, options.mapsTarget);
    store(basin, options, outcome);
    // Comes after the commit: a failed store() must leave the old map files where they are, beside
    // the old rows.
    if (staged)
        outcome.mapFiles = staged->moveIntoPlace();
    return outcome;
}

// Goes through the change tables in the database and looks up each key they name among the keys
// just loaded. If scenario 4 changes a method 7 that the new IrrigationMethods file does not hold,
// a problem is added for that row.
void BasinImport::refuseLostChanges(const LoadedBasin& basin, BasinProblems& problems) {
    // One reference to check: table.column in the database must occur in targetColumn of the
    // loaded target. The last member is the word the message puts before the missing number.
    struct Kept {
        const char* table;
        const char* column;
        const char* target;
        const char* targetColumn;
        const char* what;
    };
    // A further change column that refers to a replaced table needs a row here, or its lost
    // references would go unnoticed.
    static const Kept kept[] = {
        {"ScenarioCropChanges", "AgroEconID", "AgroEconGroups", "AgroEconID", "region"},
        {"ScenarioCropChanges", "ReplaceEnterprise", "CropEnterprises", "EnterpriseID",
         "enterprise"},
        {"ScenarioMethodChanges", "AgroEconID", "AgroEconGroups", "AgroEconID", "region"},
        {"ScenarioMethodChanges", "OldMethodID", "IrrigationMethods", "MethodID", "method"},
        {"ScenarioMethodChanges", "NewMethodID", "IrrigationMethods", "MethodID", "method"},
    };
    for (const Kept& k : kept) {
        const LoadedTable& target = basin.table(QLatin1String(k.target));
        const QSet<qint64> keys = BasinCheck::valuesOf(target, QLatin1String(k.targetColumn));
        Statement select(m_connection, QStringLiteral("SELECT ScenarioID, %1 FROM %2")
                                           .arg(QLatin1String(k.column), QLatin1String(k.table)));
        Cursor cursor = select.openCursor();
        while (cursor.next()) {
            const QVariant value = cursor.value(1);
            // Only a value found among the new keys passes; a null names no key and is reported as
            // well.
            if (!value.isNull() && keys.contains(value.toLongLong()))
                continue;
            // The line is 0 because the change sits in the database and not in a file. In place of
            // a file name comes a text such as "ScenarioCropChanges (scenario 4)".
            problems.add({BasinProblemKind::KeptChange,
                          QStringLiteral("%1 (scenario %2)")
                              .arg(QLatin1String(k.table), cursor.value(0).toString()),
                          0, QLatin1String(k.column),
                          basintexts::keptChange(
                              QStringLiteral("%1 %2").arg(QLatin1String(k.what), value.toString()),
                              target.file),
                          std::nullopt});
        }
    }
}

// Expects a basin that has passed the checks. The deletes, the inserts and the update of flags
// share one transaction, and any exception rolls it back and goes on to the caller.
void BasinImport::store(const LoadedBasin& basin, const Options& options, Outcome& outcome) {
    const bool scenarioTables = hasScenarioTables(basin);
    const int steps = int(basin.tables.size());
    m_connection.beginTransaction();
    try {
        if (options.replace) {
            // Results have no file in a basin folder, so the loop below does not reach them. They
            // were computed from the old basin and go even when the scenarios stay.
            m_connection.execute(QStringLiteral("DELETE FROM ScenarioResults"));
            // All tables are emptied before the first one is filled, and tables that are not
            // replaced keep their rows.
            for (const LoadedTable& table : basin.tables)
                if (isReplaced(table, scenarioTables))
                    m_connection.execute(QStringLiteral("DELETE FROM %1").arg(table.def->name));
        }
        int step = 0;
        for (const LoadedTable& table : basin.tables) {
            if (m_progress)
                m_progress->updateProgress(basintexts::storing(table.def->name), step, steps);
            // Raised before the skip below, so tables that are passed over still move the progress
            // on.
            ++step;
            if (!isReplaced(table, scenarioTables))
                continue;
            const TableDef& def = *table.def;
            QList<TableAppender::Column> columns;
            for (const ColumnDef& column : def.columns)
                columns.append({column.name, column.type});
            // What the rows take where the header had no column.
            std::vector<QVariant> fallback(def.columns.size());
            for (int i = 0; i < int(def.columns.size()); ++i)
                fallback[i] = defaultOf(def.columns[i]);
            const bool scenarios = def.name == QLatin1String("Scenarios");
            // The three positions are looked up only for the Scenarios table; elsewhere they are
            // -1 and must not be used as an index.
            const int isCalculated = scenarios ? table.column(QStringLiteral("IsCalculated")) : -1;
            const int hasChildren = scenarios ? table.column(QStringLiteral("HasChildren")) : -1;
            const int idColumn = scenarios ? table.column(QStringLiteral("ScenarioID")) : -1;
            QSet<qint64> parents;
            // Collected only when the file leaves HasChildren out. If scenarios 2 and 3 both name
            // 1 as their parent, the set is {1}, so scenario 1 gets true and the other two false.
            if (scenarios && !table.hasColumn[hasChildren])
                parents = BasinCheck::valuesOf(table, QStringLiteral("ParentID"));
            TableAppender appender(m_connection, def.name, columns, appendBuffer);
            appender.keepStatements();
            // Reused for all rows; the loop sets each slot anew, so no value carries over from the
            // row before.
            std::vector<QVariant> values(def.columns.size());
            for (const LoadedRow& row : table.rows) {
                // The default replaces a missing column, not an empty field: where the header has
                // the column, a null in the row is stored as null.
                for (int i = 0; i < int(values.size()); ++i)
                    values[i] = table.hasColumn[i] ? row.values[i] : fallback[i];
                if (scenarios) {
                    // Results are not part of a basin folder.
                    values[isCalculated] = false;
                    if (!table.hasColumn[hasChildren])
                        values[hasChildren] = parents.contains(row.values[idColumn].toLongLong());
                }
                appender.append(values);
            }
            appender.flush();
            appender.releaseStatements();
            // A table that was replaced by no rows adds nothing here but still counts as a stored
            // table.
            outcome.rows += qint64(table.rows.size());
            ++outcome.tables;
        }
        // The kept scenarios have just lost their results, so none of them may go on claiming to
        // be calculated.
        if (options.replace && !scenarioTables)
            m_connection.execute(QStringLiteral("UPDATE Scenarios SET IsCalculated = False"));
        if (m_connection.backend() == Backend::PostgreSQL) {
            // Rows given their numbers leave the identity behind: the next
            // new scenario or mix must get a number none has.
            for (const char* name : {"Scenarios", "AltCropMixes"}) {
                // The names are lowered because PostgreSQL folds unquoted names to lower case,
                // while pg_get_serial_sequence() takes its column argument as written.
                const TableDef* def = Schema::furrowline().table(QLatin1String(name));
                const QString key = def->primaryKey.first();
                // With false as the last argument, the number set is the very next one handed out.
                // If the highest key is 7 and the sequence would give 3, greatest(8, 3) makes it
                // 8; if it would give 21, it stays 21. An empty table counts as 0 and asks for at
                // least 1. Sequence changes are not undone by a rollback, so a later failure can
                // leave a gap in the numbers.
                QSqlQuery query(m_connection.database());
                // Never lowered: a number once given is not given again.
                const QString sql =
                    QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                   "greatest(coalesce((SELECT max(%2) FROM %1), 0) + 1, "
                                   "nextval(pg_get_serial_sequence('%1', '%2'))), false)")
                        .arg(def->name.toLower(), key.toLower());
                if (!query.exec(sql))
                    throw m_connection.failure(query.lastError());
            }
        }
        if (m_progress)
            m_progress->updateProgress(basintexts::storing(QString()), steps, steps);
        // Inside the try block, so a commit that fails is followed by a rollback too.
        m_connection.commit();
    } catch (...) {
        try {
            m_connection.rollback();
        } catch (...) {
            // The first failure is the one to report.
        }
        // The inner handler has finished by now, so this passes on the exception that ended the
        // storing, not one from the rollback.
        throw;
    }
    // Reached only after the commit; a refused import returns with the flag still false.
    outcome.stored = true;
}

} // namespace fl

/*
 * Turns each basin table into a CSV file and gathers the files in a hidden temporary folder that
 * takes the target's name only as the last big step. The target is checked first, then come the
 * tables, then the optional map files, then the rename. Any exception before the rename leaves the
 * clean-up to the temporary folder's destructor, so no half-written basin appears under the target
 * name. The two lists of map file names grow from one list of base names, and the import uses the
 * longer one as well.
 */
#include "basin/basinexport.h"

#include "basin/basincsvwriter.h"
#include "basin/basintables.h"
#include "basin/basintexts.h"
#include "basin/basinvalues.h"
#include "core/error.h"
#include "core/progress.h"
#include "data/connection.h"
#include "data/statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace fl {

namespace {

const QStringList shapefiles = {QStringLiteral("Countries_geo"), QStringLiteral("HVZones"),
                                QStringLiteral("HVAgroEconRegions")};

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

BasinExport::BasinExport(Connection& connection, Progress* progress)
    : m_connection(connection)
    , m_progress(progress) {}

// Three base names times four extensions give twelve names, such as HVZones.shp and HVZones.prj.
// The import removes and copies by this list too, so an extension added here changes both
// directions.
QStringList BasinExport::mapFileNames() {
    QStringList names;
    for (const QString& base : shapefiles)
        for (const char* extension : {".shp", ".shx", ".dbf", ".prj"})
            names << base + QLatin1String(extension);
    return names;
}

QStringList BasinExport::requiredMapFileNames() {
    QStringList names;
    for (const QString& base : shapefiles)
        names << base + QStringLiteral(".shp") << base + QStringLiteral(".shx");
    return names;
}

// A path that does not exist passes both tests, since write() creates it. Hidden and system
// entries count as content, so a folder holding nothing but a dot file is refused.
void BasinExport::refuseUnusableFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        throw Error(basintexts::notAFolderPath(shown(folder)));
    if (info.isDir() && !QDir(folder).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden |
                                              QDir::NoDotAndDotDot))
        throw Error(basintexts::folderNotEmpty(shown(folder)));
}

BasinExport::Summary BasinExport::write(const QString& folder, const QString& mapsFolder) {
    refuseUnusableFolder(folder);
    const QString target = QFileInfo(folder).absoluteFilePath();
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        throw Error(basintexts::cannotCreateFolder(shown(parent)));
    // The folder is made in the target's own parent so that the closing rename stays within one
    // file system. For a target /data/delta it is /data/.delta-XXXXXX, with the X's replaced by
    // random characters.
    QTemporaryDir building(
        QDir(parent).filePath(QStringLiteral(".%1-XXXXXX")).arg(QFileInfo(target).fileName()));
    if (!building.isValid())
        throw Error(basintexts::cannotCreateFolder(shown(building.path())));

    Summary summary;
    const QList<const TableDef*>& tables = basintables::all();
    // One step for each table, and one more for the maps when a map folder is given.
    const int steps = int(tables.size()) + (mapsFolder.isEmpty() ? 0 : 1);
    for (const TableDef* table : tables) {
        // summary.tables still counts only the finished tables here, so the first table is
        // announced as step 0.
        if (m_progress)
            m_progress->updateProgress(basintexts::exporting(table->name), summary.tables, steps);
        summary.rows += writeTable(*table, building.filePath(basintables::fileName(*table)));
        ++summary.tables;
    }
    if (!mapsFolder.isEmpty()) {
        const QDir source(mapsFolder);
        // All required files are looked for before the first copy, so an incomplete map folder is
        // refused without copying part of it.
        for (const QString& name : requiredMapFileNames())
            if (!QFileInfo(source.filePath(name)).isFile())
                throw Error(basintexts::mapFilesMissing(shown(mapsFolder)));
        const QString maps = QDir(building.path()).filePath(QStringLiteral("Maps"));
        if (!QDir().mkpath(maps))
            throw Error(basintexts::cannotCreateFolder(shown(maps)));
        for (const QString& name : mapFileNames()) {
            const QString from = source.filePath(name);
            if (!QFileInfo(from).isFile())
                continue;
            const QString to = QDir(maps).filePath(name);
            // QFile::copy() does not overwrite; the Maps folder was just created and the names
            // differ, so nothing stands in its way.
            if (!QFile::copy(from, to))
                throw Error(basintexts::cannotCopy(shown(from), shown(to)));
            ++summary.mapFiles;
        }
    }
    if (m_progress)
        m_progress->updateProgress(basintexts::exporting(QString()), steps, steps);
    // An empty folder there gives way to the complete one.
    if (QFileInfo(target).isDir() && !QDir().rmdir(target))
        throw Error(basintexts::cannotRename(shown(building.path()), shown(target)));
    if (!QDir().rename(building.path(), target))
        throw Error(basintexts::cannotRename(shown(building.path()), shown(target)));
    // The folder now lives under its final name. Until this line the destructor must stay armed,
    // as it is what removes the partial files after a throw.
    building.setAutoRemove(false);
    // A temporary folder is the owner's alone; the basin's is not.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    return summary;
}

// The header and the SELECT are built from the same column list in the same order, so value i of
// the cursor belongs to table.columns[i]. Returns the number of data records, without the header.
qint64 BasinExport::writeTable(const TableDef& table, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(basintexts::cannotWrite(shown(path), file.errorString()));
    BasinCsvWriter writer(file);
    QStringList names;
    for (const ColumnDef& column : table.columns) {
        writer.field(column.name);
        names << column.name;
    }
    writer.endRecord();
    // Without ORDER BY the rows come in their stored order.
    Statement select(
        m_connection,
        QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), table.name));
    Cursor cursor = select.openCursor();
    qint64 rows = 0;
    const int columns = int(table.columns.size());
    while (cursor.next()) {
        for (int i = 0; i < columns; ++i) {
            const QVariant value = cursor.value(i);
            const QString text = basinvalues::format(value, table.columns[i].type);
            // Quotes are forced only for an empty text that is not null. A null between a and b
            // gives a,,b while an empty text gives a,"",b, which keeps the two apart.
            writer.field(text, text.isEmpty() && !value.isNull());
        }
        writer.endRecord();
        ++rows;
    }
    // The order matters: the writer hands its buffer to the file, then the file hands its own
    // buffer to the system. A full disk may show only at one of these points, so each is checked.
    writer.flush();
    if (!file.flush())
        throw Error(basintexts::cannotWrite(shown(path), file.errorString()));
    file.close();
    // Closing can fail as well, so the error state is read once more before the rows are counted
    // as written.
    if (file.error() != QFileDevice::NoError)
        throw Error(basintexts::cannotWrite(shown(path), file.errorString()));
    return rows;
}

} // namespace fl

/*
 * Writes a basin folder to fill in: a header-only CSV file per basin table plus the readme text.
 * Everything is built in a temporary folder next to the target, which takes the target's name only
 * once it is complete. An exception before that leaves the temporary folder to its destructor,
 * which deletes it.
 */
#include "basin/basintemplate.h"

#include "basin/basincsvwriter.h"
#include "basin/basinexport.h"
#include "basin/basintables.h"
#include "basin/basintexts.h"
#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace fl {

namespace {

// The flush is part of the test because a buffered write can seem to succeed and fail only when
// the bytes go to disk.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw Error(basintexts::cannotWrite(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace

QString BasinTemplate::readme() {
    QString text = QCoreApplication::translate(
        "Basin",
        "A Furrowline basin: one CSV file per table of the basin, each with its header line of "
        "column names.\r\n"
        "Fill in the rows of every file; the files of the scenarios (Scenarios, "
        "ScenarioCropChanges,\r\n"
        "ScenarioMethodChanges, AltCropMixes, AltCropMixDetails) and of the map labels "
        "(Map_HVZones,\r\n"
        "Map_HVAgroEconRegions) may be left out. Put the map files, if any, in a folder "
        "Maps here.\r\n"
        "\r\n"
        "UTF-8, comma separated, \".\" as decimal point whatever the locale. Every table and "
        "column,\r\n"
        "and how to keep a spreadsheet from damaging the files, is described in "
        "docs/basin-data.md\r\n"
        "of the Furrowline documentation (\"Basin data files\").\r\n"
        "\r\n"
        "Check and load the folder with:  furrowline-db import CONFILE FOLDER\r\n");
    return text;
}

int BasinTemplate::write(const QString& folder) {
    // Runs before anything is created here, so a refused folder gets no temporary folder beside
    // it.
    BasinExport::refuseUnusableFolder(folder);
    const QString target = QFileInfo(folder).absoluteFilePath();
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        throw Error(basintexts::cannotCreateFolder(QDir::toNativeSeparators(parent)));
    // Sharing the parent normally keeps the final rename within one file system. A target
    // "/data/new" is built as "/data/.new-" plus six random characters.
    QTemporaryDir building(
        QDir(parent).filePath(QStringLiteral(".%1-XXXXXX")).arg(QFileInfo(target).fileName()));
    if (!building.isValid())
        throw Error(basintexts::cannotCreateFolder(QDir::toNativeSeparators(building.path())));
    int files = 0;
    for (const TableDef* table : basintables::all()) {
        const QString path = building.filePath(basintables::fileName(*table));
        // Closes at the end of each round, so no table file is still open when the folder is
        // renamed, which Windows would refuse.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw Error(
                basintexts::cannotWrite(QDir::toNativeSeparators(path), file.errorString()));
        BasinCsvWriter writer(file);
        for (const ColumnDef& column : table->columns)
            writer.field(column.name);
        writer.endRecord();
        writer.flush();
        ++files;
    }
    writeFile(building.filePath(QStringLiteral("README.txt")), readme().toUtf8());
    ++files;
    // rmdir removes only an empty folder, so files that appeared since the first check stop the
    // run here instead of being lost.
    if (QFileInfo(target).isDir() && !QDir().rmdir(target))
        throw Error(basintexts::cannotRename(QDir::toNativeSeparators(building.path()),
                                             QDir::toNativeSeparators(target)));
    if (!QDir().rename(building.path(), target))
        throw Error(basintexts::cannotRename(QDir::toNativeSeparators(building.path()),
                                             QDir::toNativeSeparators(target)));
    // Must follow the rename: switched off earlier, a failed rename would leave the temporary
    // folder behind.
    building.setAutoRemove(false);
    // A temporary folder is the owner's alone; the basin's is not.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    return files;
}

} // namespace fl

/*
 * Picks the folder a basin's maps are read from by testing the candidates for the required files
 * and falling back to the installed folder, which is returned untested.
 */
#include "basin/basinmapfolder.h"

#include "basin/basinexport.h"

#include <QDir>
#include <QFileInfo>

namespace fl {

QString BasinMapFolder::besideDatabase(const QString& databaseFile) {
    return QFileInfo(databaseFile).absoluteDir().filePath(QStringLiteral("Maps"));
}

bool BasinMapFolder::holdsMapFiles(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : BasinExport::requiredMapFileNames())
        if (!QFileInfo(dir.filePath(name)).isFile())
            return false;
    return true;
}

QString BasinMapFolder::of(const QString& databaseFile, const QString& installed,
                           const QString& configured) {
    // With a database file the configured folder is not consulted, even when the folder beside the
    // file fails the test.
    if (!databaseFile.isEmpty()) {
        const QString beside = besideDatabase(databaseFile);
        if (holdsMapFiles(beside))
            return beside;
    } else if (!configured.isEmpty() && holdsMapFiles(configured)) {
        return configured;
    }
    return installed;
}

} // namespace fl

/*
 * Resolves map file names against one folder, reporting a missing file as an empty string.
 */
#include "maps/reader/mapfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace fl {

MapFiles::MapFiles(QString folder)
    : m_folder(std::move(folder)) {}

QString MapFiles::FindMapFile(const QString& name) const {
    const QFileInfo file(QDir(m_folder).filePath(name));
    // A directory of that name counts as missing too.
    return file.isFile() ? file.absoluteFilePath() : QString();
}

QString MapFiles::defaultFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Maps"));
}

} // namespace fl

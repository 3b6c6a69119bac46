/*
 * Copies the files directly inside one folder into another in two steps: stage() looks for
 * conflicts and fills a temporary folder, and moveIntoPlace() renames the files from there into
 * the target. The list of files is taken once, in the constructor, and drives both steps. Where
 * there is nothing to copy, stage() makes no temporary folder and moveIntoPlace() has nothing to
 * do.
 */
#include "basincopy/mapfoldercopy.h"

#include "basincopy/basincopytexts.h"
#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace fl {

namespace {

// A file that cannot be opened counts as different, so stage() refuses to replace it unless told
// to.
bool sameBytes(const QString& a, const QString& b) {
    QFile first(a), second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    while (!first.atEnd())
        if (first.read(1 << 20) != second.read(1 << 20))
            return false;
    return true;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

QString MapFolderCopy::folderBeside(const QString& databaseFile) {
    return QFileInfo(databaseFile).absoluteDir().filePath(QStringLiteral("Maps"));
}

MapFolderCopy::MapFolderCopy(const QString& sourceFolder)
    : m_source(QDir::cleanPath(QDir(sourceFolder).absolutePath())) {
    const QDir folder(m_source);
    if (folder.exists())
        m_files = folder.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// Defined here, where QTemporaryDir is a complete type, as the unique_ptr needs in order to delete
// it.
MapFolderCopy::~MapFolderCopy() = default;

void MapFolderCopy::stage(const QString& targetFolder, bool replace) {
    m_target = QDir::cleanPath(QDir(targetFolder).absolutePath());
    if (m_files.isEmpty() || m_target == m_source)
        return;
    // Every file is checked before the first is copied, so a conflict in the last one leaves
    // nothing staged.
    for (const QString& file : m_files) {
        const QString there = QDir(m_target).filePath(file);
        if (QFileInfo::exists(there) && !replace &&
            !sameBytes(QDir(m_source).filePath(file), there))
            throw Error(basincopytexts::mapFileDiffers(shown(there)));
    }
    // Beside the target folder, so that moving a file into it is a rename.
    const QString parent = QFileInfo(m_target).absolutePath();
    m_staged =
        std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral(".Maps-XXXXXX")));
    if (!m_staged->isValid())
        throw Error(basincopytexts::cannotStageMaps(shown(parent), m_staged->errorString()));
    for (const QString& file : m_files) {
        QFile source(QDir(m_source).filePath(file));
        if (!source.copy(m_staged->filePath(file)))
            throw Error(
                basincopytexts::cannotCopyMapFile(shown(source.fileName()), source.errorString()));
    }
}

void MapFolderCopy::moveIntoPlace() {
    if (!m_staged)
        return;
    if (!QDir().mkpath(m_target))
        throw Error(basincopytexts::cannotMakeMapFolder(shown(m_target)));
    // Files move one at a time: when one fails, those before it stay in the target and the others
    // remain staged.
    for (const QString& file : m_files) {
        const QByteArray from = QFile::encodeName(m_staged->filePath(file));
        const QByteArray to = QFile::encodeName(QDir(m_target).filePath(file));
        // rename() replaces a file that is there in one step.
        if (std::rename(from.constData(), to.constData()) != 0)
            throw Error(basincopytexts::cannotMoveMapFile(shown(QFile::decodeName(to))));
    }
}

} // namespace fl

#include "csv/resultsexport.h"

#include "core/error.h"
#include "csv/csvtexts.h"
#include "csv/tpgcsv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fl {

namespace {

/// A name beside file that nothing has yet.
QString partFileFor(const QString& file) {
    const QFileInfo info(file);
    for (int n = 0;; ++n) {
        const QString candidate = info.dir().filePath(QStringLiteral(".%1.part-%2-%3")
                                                          .arg(info.fileName())
                                                          .arg(QCoreApplication::applicationPid())
                                                          .arg(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

/// The file that writing into file reaches: file itself, or the end of the
/// chain of links it starts (also when that end does not exist yet).
QString linkTargetOf(const QString& file) {
    QString path = file;
    for (int hop = 0; hop < 40; ++hop) { // the kernel's own limit of links followed
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
    }
    return path;
}

/// Whether the user may write the file and its owner has left a write bit
/// on it (a file with none is protected, even from an administrator).
bool isWritableFile(const QFileInfo& file) {
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return file.isWritable() && (file.permissions() & anyWrite);
}

} // namespace

void setResultsExportSettings(TPgCSV& csv) {
    csv.setSeprator(QLatin1Char(','));
    csv.setFieldIndicator(QLatin1Char('$'));
    csv.setDelimiter(QLatin1Char('"'));
    csv.setUseDelimiter(false);
    csv.setEmptyTable(true);
    csv.setAutoOpen(false);
    csv.setTrimData(false);
    csv.setIgnoreString(QStringLiteral("(ignore)"));
    csv.setDateFormat(QStringLiteral("MM/DD/YY"));
    csv.setDefaultInt(0);
    csv.setBufferSize(1024);
}

void writeResultsCsv(TPgCSV& csv, DataSet& dataSet, const QString& file) {
    // Replacing the file by renaming must not do what writing into it would
    // not: a link keeps pointing where it did (its target takes the rows), a
    // read-only file is refused, and a replaced file keeps its permissions.
    const QString target = linkTargetOf(file);
    const QFileInfo existing(target);
    const bool replacing = existing.exists() && !existing.isDir();
    if (replacing && !isWritableFile(existing))
        throw Error(QStringLiteral("Cannot write \"%1\": the file is read-only").arg(file));

    const QString part = partFileFor(target);
    csv.setCSVMap(QString());
    csv.setCSVFile(part);
    csv.setDataset(&dataSet);
    try {
        csv.DatasetToCSV();
    } catch (const Error& e) {
        QFile::remove(part);
        throw Error(csvtexts::cannotWrite(file, e.message()));
    }
    csv.setCSVFile(file);
    if (replacing)
        QFile::setPermissions(part, existing.permissions());
    // rename(2) puts the complete file in place of an existing one in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) !=
        0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        throw Error(csvtexts::cannotWrite(file, reason));
    }
}

} // namespace fl

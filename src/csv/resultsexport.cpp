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
    const QString part = partFileFor(file);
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
    // rename(2) puts the complete file in place of an existing one in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) !=
        0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        throw Error(csvtexts::cannotWrite(file, reason));
    }
}

} // namespace fl

#pragma once

// Helpers for the CSV component's tests: a folder of files for one test,
// file bytes, an event log, the component as the results page sets it up,
// and a CSV reader no one here wrote (Python's csv module).

#include "csv/tpgcsv.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

namespace fl::test {

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

inline void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

/// The settings the results page gives its component: separator ",", marker
/// "$", no delimiters, file emptied, data set neither opened nor closed.
inline void useResultsPageSettings(TPgCSV& csv) {
    csv.setUseDelimiter(false);
    csv.setEmptyTable(true);
    csv.setAutoOpen(false);
}

/// Every event of a component, in order, as text: "ImportProgress 0",
/// "ExportError 2 Abort: <message>".
class CsvEventLog {
public:
    explicit CsvEventLog(TPgCSV& csv) {
        TPgCSV* component = &csv;
        const auto plain = [this, component](void (TPgCSV::*signal)(TPgCSV*), const char* name) {
            QObject::connect(component, signal, [this, name, component](TPgCSV* sender) {
                EXPECT_EQ(sender, component);
                events.append(QString::fromLatin1(name));
            });
        };
        plain(&TPgCSV::BeforeOpenTable, "BeforeOpenTable");
        plain(&TPgCSV::AfterOpenTable, "AfterOpenTable");
        plain(&TPgCSV::BeforeCloseTable, "BeforeCloseTable");
        plain(&TPgCSV::AfterCloseTable, "AfterCloseTable");
        plain(&TPgCSV::BeforeEmptyTable, "BeforeEmptyTable");
        plain(&TPgCSV::AfterEmptyTable, "AfterEmptyTable");
        plain(&TPgCSV::BeforeImport, "BeforeImport");
        plain(&TPgCSV::AfterImport, "AfterImport");
        plain(&TPgCSV::BeforeExport, "BeforeExport");
        plain(&TPgCSV::AfterExport, "AfterExport");
        plain(&TPgCSV::OnAddRecord, "OnAddRecord");
        QObject::connect(&csv, &TPgCSV::ImportProgress, [this](TPgCSV*, int progress, bool&) {
            events.append(QStringLiteral("ImportProgress %1").arg(progress));
        });
        QObject::connect(&csv, &TPgCSV::ExportProgress, [this](TPgCSV*, int progress, bool&) {
            events.append(QStringLiteral("ExportProgress %1").arg(progress));
        });
    }

    QStringList events;
};

/// The records of a CSV file as Python's csv module reads them (QUOTE_MINIMAL
/// dialect with the given delimiter and a double quote as quote character).
inline QList<QStringList> readWithPythonCsv(const QString& path, QChar delimiter = ',') {
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import csv, json, sys\n"
                        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                        "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))"),
         path, QString(delimiter)});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    QList<QStringList> records;
    for (const QJsonValue& record :
         QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList values;
        for (const QJsonValue& value : record.toArray())
            values.append(value.toString());
        records.append(values);
    }
    return records;
}

/// Puts a default locale in force for one test and brings the old one back.
class DefaultLocale {
public:
    explicit DefaultLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale m_previous;
};

} // namespace fl::test

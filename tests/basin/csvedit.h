#pragma once

// Changes one basin file of a test folder, record by record, with the
// basin's own reader and writer (so that quoted fields stay whole).

#include "basin/basincsvreader.h"
#include "basin/basincsvwriter.h"

#include <QFile>
#include <QList>
#include <QStringList>

#include <functional>

namespace fl::test {

/// The records of a basin file, the header first.
inline QList<QStringList> readRecords(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    BasinCsvReader reader(file);
    QList<QStringList> records;
    BasinCsvRecord record;
    while (reader.next(record))
        records << record.fields;
    return records;
}

inline void writeRecords(const QString& path, const QList<QStringList>& records) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    BasinCsvWriter writer(file);
    for (const QStringList& record : records) {
        for (const QString& field : record)
            writer.field(field);
        writer.endRecord();
    }
    writer.flush();
}

/// Sets the field of column @p column on line @p line (the header is line 1).
inline void setField(const QString& path, int line, const QString& column, const QString& text) {
    QList<QStringList> records = readRecords(path);
    const qsizetype at = records.first().indexOf(column);
    records[line - 1][at] = text;
    writeRecords(path, records);
}

inline void editRecords(const QString& path, const std::function<void(QList<QStringList>&)>& edit) {
    QList<QStringList> records = readRecords(path);
    edit(records);
    writeRecords(path, records);
}

} // namespace fl::test

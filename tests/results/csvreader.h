/*
 * Runs a Python script on a CSV file and turns the JSON array of rows it prints into string lists,
 * so that tests can check written files against an independent parser.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace fl::test {

/// The rows of a CSV file as Python's csv module reads them.
inline QList<QStringList> readCsvWithPython(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(FL_CSV_READER), path});
    // Also false if python3 can't be started; the test then fails and gets no rows.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 could not read " << path.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append(cell.toString());
        rows.append(cells);
    }
    return rows;
}

} // namespace fl::test

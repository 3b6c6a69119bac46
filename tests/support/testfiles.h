#pragma once

// Files the tests write and read back: Qt Core and GoogleTest only, so that
// every test target can use them (test_core too, which links no data layer).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fl::test {

/// Writes @p bytes as the whole file @p path; a file that cannot be opened
/// fails the test (and is not written).
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    EXPECT_TRUE(opened) << path.toStdString();
    if (opened)
        file.write(bytes);
}

/// writeFile() into @p folder; returns the file's path.
inline QString writeFileIn(const QTemporaryDir& folder, const QString& name,
                           const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    writeFile(path, bytes);
    return path;
}

/// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The connection file of a connection string: one element a line, spaces as "^".
inline QByteArray connectionFileOf(const QString& connectionString) {
    QByteArray text = "[HalvornIrrigation]\r\n";
    for (const QString& element : connectionString.split(';'))
        text += element.toUtf8().replace(' ', '^') + "\r\n";
    return text;
}

} // namespace fl::test

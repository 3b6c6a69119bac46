/*
 * Checks that fl::ReadFileVersion finds the version embedded in a program file and gives an empty
 * text, not an error, where none can be read. The cases use a separately built probe program whose
 * path comes from the build. Copies and damaged variants go into a temporary folder, so the probe
 * itself is only read.
 */
#include "core/fileversion.h"
#include "support/testfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString probe = QStringLiteral(FL_VERSION_PROBE);

class FileVersion : public ::testing::Test {
protected:
    // A failed copy is only recorded, because ASSERT macros cannot be used in a function that
    // returns a value. QFile::copy does not overwrite, so each name can be used once in a test.
    QString copyOfProbe(const QString& name) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(QFile::copy(probe, path));
        return path;
    }

    QByteArray probeBytes() const {
        QFile file(probe);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QString write(const QString& name, const QByteArray& bytes) {
        return fl::test::writeFileIn(folder, name, bytes);
    }

    QTemporaryDir folder;
};

TEST_F(FileVersion, ProgramWithTheEmbeddedVersionGivesIt) {
    // Pins the project version, so raising it in the build means changing this literal too.
    EXPECT_EQ(QStringLiteral(FL_PROJECT_VERSION), QStringLiteral("1.1.1.0"));
    EXPECT_EQ(fl::ReadFileVersion(probe), QStringLiteral(FL_PROJECT_VERSION));
}

TEST_F(FileVersion, ProgramWithoutItGivesTheEmptyText) {
    // This test program is built without the embedding.
    EXPECT_EQ(fl::ReadFileVersion(), QString());
    EXPECT_EQ(fl::ReadFileVersion(QCoreApplication::applicationFilePath()), QString());
}

TEST_F(FileVersion, StrippedProgramKeepsItsVersion) {
    const QString strip = QStandardPaths::findExecutable(QStringLiteral("strip"));
    if (strip.isEmpty())
        GTEST_SKIP() << "no strip on this machine";
    const QString path = copyOfProbe(QStringLiteral("stripped"));
    // Stripping removes the symbol table, so the version has to be found without the help of
    // symbols.
    ASSERT_EQ(QProcess::execute(strip, {QStringLiteral("--strip-all"), path}), 0);
    EXPECT_EQ(fl::ReadFileVersion(path), QStringLiteral(FL_PROJECT_VERSION));
}

TEST_F(FileVersion, FilesWithoutAReadableVersionGiveTheEmptyText) {
    const QByteArray bytes = probeBytes();
    QByteArray wrongTag = bytes;
    const qsizetype tagAt = wrongTag.indexOf("FurrowlineFV1");
    // indexOf gives -1 when the tag is absent, and the next line would then write outside the
    // array.
    ASSERT_GE(tagAt, 0);
    // Changing one letter keeps the length and all offsets, so only the comparison of the tag can
    // fail.
    wrongTag[tagAt] = 'f';

    // The text case holds the version digits in plain view and must still give nothing. The cut
    // files begin like a real program but end before data that the full probe has, so reading must
    // cope with a file that is too short.
    const QList<QPair<QString, QString>> files = {
        {QStringLiteral("missing"), folder.filePath(QStringLiteral("missing"))},
        {QStringLiteral("folder"), folder.path()},
        {QStringLiteral("empty"), write(QStringLiteral("empty"), {})},
        {QStringLiteral("text"), write(QStringLiteral("text"), "#!/bin/sh\necho 1.1.1.0\n")},
        {QStringLiteral("header only"), write(QStringLiteral("head"), bytes.left(64))},
        {QStringLiteral("first half"), write(QStringLiteral("half"), bytes.left(bytes.size() / 2))},
        {QStringLiteral("without section table"),
         write(QStringLiteral("cut"), bytes.left(bytes.size() - 64))},
        {QStringLiteral("wrong tag"), write(QStringLiteral("tag"), wrongTag)},
    };
    for (const auto& [what, path] : files)
        EXPECT_EQ(fl::ReadFileVersion(path), QString()) << what.toStdString();
}

TEST(RunningExecutablePath, IsThisTestProgram) {
    EXPECT_EQ(fl::runningExecutablePath(), QCoreApplication::applicationFilePath());
}

} // namespace

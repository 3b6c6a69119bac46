#include "core/error.h"
#include "data/connectionfile.h"
#include "data/connectionstring.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FileCase {
    const char* name;
    QByteArray bytes;
    const char* connectionString;
    const char* dataSource;
    const char* databaseName;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class ConnectionFileText : public ::testing::TestWithParam<FileCase> {};

TEST_P(ConnectionFileText, GivesConnectionStringAndSessionValues) {
    const FileCase& c = GetParam();
    const fl::ConnectionFile file = fl::ConnectionFile::fromBytes(c.bytes);
    EXPECT_EQ(file.connectionString(), QString::fromUtf8(c.connectionString));
    EXPECT_EQ(file.dataSource(), QString::fromUtf8(c.dataSource));
    EXPECT_EQ(file.databaseName(), QString::fromUtf8(c.databaseName));
}

TEST(ConnectionFileSession, NamesTheDatabaseTheConnectionOpens) {
    for (const QByteArray bytes :
         {QByteArray("[HalvornIrrigation]\r\nProvider=PostgreSQL\r\nData Source=a\r\n"
                     "Initial Catalog=x\r\nData Source=b\r\nInitial Catalog=y\r\n"),
          QByteArray("[HalvornIrrigation]\r\nProvider=PostgreSQL\r\n Data^Source = b \r\n"
                     "  Initial Catalog=y  \r\n")}) {
        const fl::ConnectionFile file = fl::ConnectionFile::fromBytes(bytes);
        const fl::ConnectionString opened = fl::ConnectionString::parse(file.connectionString());
        EXPECT_EQ(file.dataSource(), opened.dataSource().trimmed()) << bytes.constData();
        EXPECT_EQ(file.databaseName(), opened.initialCatalog().trimmed()) << bytes.constData();
        EXPECT_EQ(file.dataSource(), QStringLiteral("b"));
    }
}

const char* const jet = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=HVIrrigation.mdb";

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, ConnectionFileText,
    ::testing::Values(FileCase{"JetExample",
                               "[HalvornIrrigation]\r\nProvider=Microsoft.Jet.OLEDB.4.0\r\n"
                               "Data^Source=HVIrrigation.mdb\r\n",
                               jet, "HVIrrigation.mdb", ""},
                      FileCase{"NoFinalLineBreak",
                               "[HalvornIrrigation]\r\nProvider=Microsoft.Jet.OLEDB.4.0\r\n"
                               "Data^Source=HVIrrigation.mdb",
                               jet, "HVIrrigation.mdb", ""},
                      FileCase{"CrOnly",
                               "[HalvornIrrigation]\rProvider=Microsoft.Jet.OLEDB.4.0\r"
                               "Data^Source=HVIrrigation.mdb\r",
                               jet, "HVIrrigation.mdb", ""},
                      FileCase{"LfOnly",
                               "[HalvornIrrigation]\nProvider=Microsoft.Jet.OLEDB.4.0\n"
                               "Data^Source=HVIrrigation.mdb\n",
                               jet, "HVIrrigation.mdb", ""},
                      FileCase{"MixedBreaks",
                               "[HalvornIrrigation]\nProvider=Microsoft.Jet.OLEDB.4.0\r"
                               "Data^Source=HVIrrigation.mdb\r\n",
                               jet, "HVIrrigation.mdb", ""},
                      FileCase{"LfCrIsTwoBreaks",
                               "[HalvornIrrigation]\r\nProvider=SQLite\n\rData Source=a.db",
                               "Provider=SQLite;;Data Source=a.db", "a.db", ""},
                      FileCase{"OneTrailingBlankLine",
                               "[HalvornIrrigation]\r\nProvider=SQLite\r\nData Source=a.db\r\n\r\n",
                               "Provider=SQLite;Data Source=a.db;", "a.db", ""},
                      FileCase{"TwoTrailingBlankLines",
                               "[HalvornIrrigation]\nProvider=SQLite\nData Source=a.db\n\n\n",
                               "Provider=SQLite;Data Source=a.db;;", "a.db", ""},
                      FileCase{"BlankLineInside",
                               "[HalvornIrrigation]\r\nProvider=SQLite\r\n\r\nData Source=a.db",
                               "Provider=SQLite;;Data Source=a.db", "a.db", ""},
                      FileCase{"Empty", "", "", "", ""}));

INSTANTIATE_TEST_SUITE_P(
    Header, ConnectionFileText,
    ::testing::Values(
        FileCase{"OtherLetterCaseIsKept", "[halvornirrigation]\r\nProvider=SQLite\r\n",
                 "[halvornirrigation];Provider=SQLite", "", ""},
        FileCase{"Missing", "Provider=SQLite\r\nData Source=a.db\r\n",
                 "Provider=SQLite;Data Source=a.db", "a.db", ""},
        FileCase{"OnlyTheFirstIsRemoved",
                 "[HalvornIrrigation]\r\n[HalvornIrrigation]\r\nProvider=SQLite\r\n",
                 "[HalvornIrrigation];Provider=SQLite", "", ""},
        FileCase{"RemovedWhereverItStands",
                 "Provider=SQLite\r\n[HalvornIrrigation]\r\nData Source=a.db\r\n",
                 "Provider=SQLite;Data Source=a.db", "a.db", ""},
        FileCase{"AloneWithoutLineBreak", "[HalvornIrrigation]", "", "", ""},
        FileCase{"WithTrailingSpaceIsKept", "[HalvornIrrigation] \r\nProvider=SQLite\r\n",
                 "[HalvornIrrigation] ;Provider=SQLite", "", ""},
        FileCase{"AfterByteOrderMark", "\xEF\xBB\xBF[HalvornIrrigation]\r\nProvider=SQLite\r\n",
                 "Provider=SQLite", "", ""}));

INSTANTIATE_TEST_SUITE_P(
    Elements, ConnectionFileText,
    ::testing::Values(
        FileCase{"CommaSplitsAValue",
                 "[HalvornIrrigation]\r\nProvider=SQLite\r\nData Source=a,b.db\r\n",
                 "Provider=SQLite;Data Source=a;b.db", "a", ""},
        FileCase{"CommaSeparatesElements",
                 "[HalvornIrrigation]\r\nProvider=SQLite,Data Source=a.db\r\n",
                 "Provider=SQLite;Data Source=a.db", "a.db", ""},
        FileCase{
            "SpacesInDataSource",
            "[HalvornIrrigation]\r\nProvider=SQLite\r\nData Source=/home/me/My Files/basin.db\r\n",
            "Provider=SQLite;Data Source=/home/me/My Files/basin.db", "/home/me/My_Files/basin.db",
            ""},
        FileCase{"CaretInValue",
                 "[HalvornIrrigation]\r\nProvider=SQLite\r\nData^Source=My^Basin.db\r\n",
                 "Provider=SQLite;Data Source=My Basin.db", "My_Basin.db", ""},
        FileCase{"PostgreSQL",
                 "[HalvornIrrigation]\r\nProvider=PostgreSQL\r\nData Source=localhost:5432\r\n"
                 "Initial Catalog=Basin Data\r\nUser ID=planner\r\n",
                 "Provider=PostgreSQL;Data Source=localhost:5432;Initial Catalog=Basin Data;"
                 "User ID=planner",
                 "localhost:5432", "Basin_Data"},
        FileCase{"NamesInAnyLetterCase",
                 "[HalvornIrrigation]\r\nDATA SOURCE=srv\r\ninitial^catalog=db\r\n",
                 "DATA SOURCE=srv;initial catalog=db", "srv", "db"},
        FileCase{"UnderscoreNamesMatchToo",
                 "[HalvornIrrigation]\r\nData_Source=srv\r\nInitial_Catalog=db\r\n",
                 "Data_Source=srv;Initial_Catalog=db", "srv", "db"},
        FileCase{"ValueAfterTheFirstEquals",
                 "[HalvornIrrigation]\r\nData Source=a=b\r\nInitial Catalog==c\r\n",
                 "Data Source=a=b;Initial Catalog==c", "a=b", "=c"},
        // The session shows the database the connection opens: the last of
        // a name given twice.
        FileCase{"LastNamedPieceWinsAsInTheConnection",
                 "[HalvornIrrigation]\r\nData Source=a.db\r\nInitial Catalog=x\r\n"
                 "Data Source=b.db\r\nInitial Catalog=y\r\n",
                 "Data Source=a.db;Initial Catalog=x;Data Source=b.db;Initial Catalog=y", "b.db",
                 "y"},
        FileCase{"PieceWithoutEqualsNamesNothing",
                 "[HalvornIrrigation]\r\nData Source\r\nData Source=b.db\r\n",
                 "Data Source;Data Source=b.db", "b.db", ""},
        // The connection takes names and values without the spaces around
        // them, and so does the session.
        FileCase{"SpacesAroundTheNameAndValue",
                 "[HalvornIrrigation]\r\n Data^Source = a b.db \r\n^Initial Catalog^=^db^\r\n",
                 " Data Source = a b.db ; Initial Catalog = db ", "a_b.db", "db"},
        FileCase{"SemicolonInAnElement",
                 "[HalvornIrrigation]\r\nProvider=SQLite;Data Source=a.db\r\n",
                 "Provider=SQLite;Data Source=a.db", "a.db", ""}));

INSTANTIATE_TEST_SUITE_P(Encoding, ConnectionFileText,
                         ::testing::Values(FileCase{"Utf8",
                                                    "Data Source=/srv/Donn\xC3\xA9"
                                                    "es/b.db",
                                                    "Data Source=/srv/Donn\u00E9es/b.db",
                                                    "/srv/Donn\u00E9es/b.db", ""},
                                           FileCase{"SingleByte",
                                                    "Data Source=C:\\Donn\xE9"
                                                    "es\\b.mdb",
                                                    "Data Source=C:\\Donn\u00E9es\\b.mdb",
                                                    "C:\\Donn\u00E9es\\b.mdb", ""}));

struct PathCase {
    const char* executable;
    const char* connectionFile;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.executable;
}

class ConnectionFilePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(ConnectionFilePath, IsTheExecutableNameCutAtDotThenUnderscore) {
    const PathCase& c = GetParam();
    EXPECT_EQ(fl::connectionFilePath(QString::fromUtf8(c.executable)),
              QString::fromUtf8(c.connectionFile));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ConnectionFilePath,
    ::testing::Values(PathCase{"/opt/hv/HVIrrigation_v2.exe", "/opt/hv/HVIrrigation.CON"},
                      PathCase{"/opt/hv/HVIrrigation.exe", "/opt/hv/HVIrrigation.CON"},
                      PathCase{"/opt/hv/HVIrrigation_v2.1.exe", "/opt/hv/HVIrrigation.CON"},
                      PathCase{"/opt/hv/furrowline", "/opt/hv/furrowline.CON"},
                      PathCase{"/opt/hv/furrowline-calc", "/opt/hv/furrowline-calc.CON"},
                      PathCase{"/opt/hv/a.b_c", "/opt/hv/a.CON"},
                      PathCase{"/opt/my dir/Basin_Tool", "/opt/my dir/Basin.CON"},
                      PathCase{"/opt/hv.d/run", "/opt/hv.d/run.CON"}));

TEST(ConnectionFilePath, RelativeExecutableGivesAnAbsolutePath) {
    EXPECT_EQ(fl::connectionFilePath(QStringLiteral("bin/furrowline")),
              QDir::current().absoluteFilePath(QStringLiteral("bin/furrowline.CON")));
}

class ConnectionFileRead : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        return fl::test::writeFileIn(folder, name, bytes);
    }

    QTemporaryDir folder;
};

TEST_F(ConnectionFileRead, ReadsTheFileOnDisk) {
    const QString path = write(QStringLiteral("HVIrrigation.CON"),
                               "[HalvornIrrigation]\r\nProvider=Microsoft.Jet.OLEDB.4.0\r\n"
                               "Data^Source=HVIrrigation.mdb");
    const fl::ConnectionFile file = fl::ConnectionFile::read(path);
    EXPECT_EQ(file.connectionString(), QLatin1String(jet));
    EXPECT_EQ(file.dataSource(), QStringLiteral("HVIrrigation.mdb"));
}

TEST_F(ConnectionFileRead, MissingFileFailsWithTheFileSystemsMessage) {
    const QString path = folder.filePath(QStringLiteral("missing.CON"));
    try {
        fl::ConnectionFile::read(path);
        FAIL() << "no error";
    } catch (const fl::Error& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("No such file or directory")))
            << e.message().toStdString();
    }
}

// Only a regular file of a few lines is read, and none with a NUL byte: a
// connection file of /dev/zero was read until memory ran out, a FIFO waited
// for a writer for ever, and a NUL in "Data Source" opened the file named by
// the part before it.
TEST_F(ConnectionFileRead, AnythingButASmallRegularFileWithoutNulIsRefused) {
    const QString fifo = folder.filePath(QStringLiteral("fifo.CON"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);
    const QByteArray header = "[HalvornIrrigation]\r\nProvider=SQLite\r\n";
    const QString large =
        write(QStringLiteral("large.CON"),
              header + "Data^Source=x.db\r\n" + QByteArray(fl::ConnectionFile::maximumSize, ' '));
    const QString nul =
        write(QStringLiteral("nul.CON"), header + QByteArray("Data^Source=x.db\0.other\r\n", 29));
    const struct {
        QString path;
        QString said;
    } cases[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("it is not a regular file")},
        {fifo, QStringLiteral("it is not a regular file")},
        {folder.path(), QStringLiteral("it is not a regular file")},
        {large, QStringLiteral("it is larger than 65536 bytes")},
        {nul, QStringLiteral("it holds a NUL byte (at byte 55)")},
    };
    for (const auto& c : cases) {
        try {
            fl::ConnectionFile::read(c.path);
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const fl::Error& e) {
            EXPECT_EQ(e.message().toStdString(),
                      QStringLiteral("Cannot read \"%1\": %2").arg(c.path, c.said).toStdString());
        }
    }
    // The limit itself is a connection file still.
    const QByteArray text = header + "Data^Source=x.db\r\n";
    const QString most =
        write(QStringLiteral("most.CON"),
              text + QByteArray(fl::ConnectionFile::maximumSize - text.size(), ' '));
    EXPECT_TRUE(fl::ConnectionFile::read(most).connectionString().startsWith(
        QStringLiteral("Provider=SQLite;Data Source=x.db;")));
}

TEST_F(ConnectionFileRead, FolderInsteadOfFileFails) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("x.CON")));
    EXPECT_THROW(fl::ConnectionFile::read(folder.filePath(QStringLiteral("x.CON"))), fl::Error);
}

} // namespace

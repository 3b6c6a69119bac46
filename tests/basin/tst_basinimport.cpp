// A basin folder checked before anything is stored: every problem named by
// file, line and column, and a refused import leaves the database as it was.
#include "basin/basinimport.h"
#include "basin/basintables.h"
#include "basintestfolder.h"
#include "csvedit.h"
#include "data/statement.h"
#include "support/storedrows.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace fl;
using namespace fl::test;

namespace {

/// Rows of every basin table: none in a database that refused an import.
qint64 basinRows(Connection& connection) {
    // One Count(*) per table is added up, so a single row left in any one of the tables makes the
    // total differ from 0.
    qint64 rows = 0;
    for (const TableDef* table : basintables::all())
        rows += storedColumn(connection, QStringLiteral("SELECT Count(*) FROM %1").arg(table->name))
                    .first()
                    .toLongLong();
    return rows;
}

const BasinProblem* findProblem(const BasinProblems& problems, const QString& file, qint64 line,
                                const QString& column) {
    for (const BasinProblem& problem : problems.problems())
        if (problem.file == file && problem.line == line && problem.column == column)
            return &problem;
    return nullptr;
}

// Printed when an expected problem is not found, so that a failing case shows what the import
// reported instead.
QString allProblems(const BasinProblems& problems) {
    QStringList lines;
    for (const BasinProblem& problem : problems.problems())
        lines << problem.text();
    return lines.join(QLatin1Char('\n'));
}

struct BadCase {
    const char* name;
    std::function<void(const DemoBasinFolder&)> spoil;
    const char* file;
    qint64 line;
    const char* column;
    const char* message; ///< the problem's message starts with it
};

// GoogleTest finds this overload through the namespace of BadCase and prints the parameter with
// it. It has to stay in that namespace, or the parameter is printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

// Holds no state: each case makes its own folder and database, so the cases can run alone or in
// any order.
class BasinImportErrors : public ::testing::TestWithParam<BadCase> {};

// Spoils a fresh copy of the folder in one place, imports it with default options into an empty
// database, and looks for the problem at the exact place the case names.
TEST_P(BasinImportErrors, AreNamedAndNothingIsStored) {
    const BadCase& c = GetParam();
    const DemoBasinFolder folder;
    // The folder object is const because the edit changes files on disk, not the object.
    c.spoil(folder);
    TestDatabase target(Backend::SQLite);
    const BasinImport::Outcome outcome =
        BasinImport(target.connection()).run(folder.path(), BasinImport::Options());
    EXPECT_FALSE(outcome.stored);
    const BasinProblem* problem =
        findProblem(outcome.problems, QLatin1String(c.file), c.line, QLatin1String(c.column));
    // An assertion rather than an expectation, because the pointer is dereferenced in the lines
    // that follow.
    ASSERT_NE(problem, nullptr) << allProblems(outcome.problems).toStdString();
    EXPECT_FALSE(isWarning(problem->kind));
    // Comparing the start alone lets a case leave out the tail of a message, such as the limit
    // after "a line longer than" or the value quoted at its end.
    EXPECT_TRUE(problem->message.startsWith(QString::fromUtf8(c.message)))
        << problem->text().toStdString();
    // Counted after the run over all the tables, so rows written to some of them before the
    // problem was met would show here.
    EXPECT_EQ(basinRows(target.connection()), 0);
}

void remove(const DemoBasinFolder& f, const char* name) {
    QFile::remove(f.file(QLatin1String(name)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasinImportErrors,
    ::testing::Values(
        BadCase{"ReferenceFileMissing", [](auto& f) { remove(f, "CropMixes.csv"); },
                "CropMixes.csv", 0, "", "missing"},
        BadCase{"ZeroByteFile", [](auto& f) { writeFile(f.file("AreaTypes.csv"), {}); },
                "AreaTypes.csv", 0, "", "empty"},
        BadCase{"FolderInPlaceOfAFile",
                [](auto& f) {
                    // The file has to go first, as a directory cannot be made at a path that a
                    // file occupies.
                    remove(f, "Zones.csv");
                    QDir().mkpath(f.file("Zones.csv"));
                },
                "Zones.csv", 0, "", "not a regular file"},
        BadCase{"FifoInPlaceOfAFile",
                [](auto& f) {
                    remove(f, "Zones.csv");
                    // Opening a FIFO for reading normally blocks until something opens it for
                    // writing, and nothing does here. The kind of file therefore has to be known
                    // before it is opened, or the test would hang. The ASSERT leaves this lambda,
                    // not the test that called it.
                    ASSERT_EQ(::mkfifo(QFile::encodeName(f.file("Zones.csv")).constData(), 0600),
                              0);
                },
                "Zones.csv", 0, "", "not a regular file"},
        BadCase{"DeviceInPlaceOfAFile",
                [](auto& f) {
                    remove(f, "Zones.csv");
                    // The name becomes a symbolic link to a device that yields bytes without end,
                    // so reading it up to the end of the file would not finish.
                    QFile::link(QStringLiteral("/dev/zero"), f.file("Zones.csv"));
                },
                "Zones.csv", 0, "", "not a regular file"},
        BadCase{"HeaderLacksARequiredColumn",
                [](auto& f) {
                    editRecords(f.file("Zones.csv"), [](QList<QStringList>& records) {
                        for (QStringList& record : records)
                            record.removeAt(5); // ScreenedArea
                    });
                },
                "Zones.csv", 1, "ScreenedArea", "missing from the header"},
        BadCase{"HeaderNamesAColumnTwice",
                [](auto& f) {
                    editRecords(f.file("AreaTypes.csv"), [](QList<QStringList>& records) {
                        // Written in lower case on purpose: header names are matched without
                        // regard to case, so this is a second AreaTypeID, and the problem is
                        // reported under that spelling.
                        records[0] << "areatypeid";
                        // Each data record gets a field for the added column as well, starting
                        // after the header at index 0. Otherwise the records would be short of a
                        // field and be reported for that too.
                        for (qsizetype i = 1; i < records.size(); ++i)
                            records[i] << records[i][0];
                    });
                },
                "AreaTypes.csv", 1, "AreaTypeID", "named twice in the header"},
        BadCase{"TooManyFields",
                [](auto& f) {
                    editRecords(f.file("Zones.csv"),
                                [](QList<QStringList>& records) { records[2] << "extra"; });
                },
                "Zones.csv", 3, "", "9 fields where the header has 8"},
        BadCase{"TooFewFields",
                [](auto& f) {
                    editRecords(f.file("Zones.csv"),
                                [](QList<QStringList>& records) { records[3].removeLast(); });
                },
                "Zones.csv", 4, "", "7 fields where the header has 8"},
        BadCase{"UnterminatedQuote",
                [](auto& f) {
                    QByteArray bytes = readFile(f.file("Zones.csv"));
                    bytes.append("\"51,unclosed\r\n");
                    writeFile(f.file("Zones.csv"), bytes);
                },
                "Zones.csv", 52, "", "a quoted field that is never closed"},
        BadCase{"InvalidUtf8",
                [](auto& f) {
                    QByteArray bytes = readFile(f.file("Zones.csv"));
                    bytes.replace("Vaalpan", "Vaal\xFFpan");
                    writeFile(f.file("Zones.csv"), bytes);
                },
                "Zones.csv", 3, "", "not UTF-8 text"},
        BadCase{"VeryLongLine",
                [](auto& f) {
                    QByteArray bytes = readFile(f.file("Zones.csv"));
                    bytes.append("51," + QByteArray(3 << 20, 'x') + "\r\n");
                    writeFile(f.file("Zones.csv"), bytes);
                },
                "Zones.csv", 52, "", "a line longer than"},
        BadCase{"TextInANumberColumn",
                [](auto& f) { setField(f.file("Zones.csv"), 2, "ScreenedArea", "about 700"); },
                "Zones.csv", 2, "ScreenedArea", "not a number"},
        BadCase{"DecimalComma",
                [](auto& f) { setField(f.file("Zones.csv"), 3, "RSArea", "2545,6"); }, "Zones.csv",
                3, "RSArea", "not a number (the decimal point"},
        BadCase{"DecimalPointInAWholeNumber",
                [](auto& f) { setField(f.file("MEvaporation.csv"), 4, "Jan", "181.5"); },
                "MEvaporation.csv", 4, "Jan", "not a whole number"},
        BadCase{"NonFiniteNumber",
                [](auto& f) { setField(f.file("CropFactors.csv"), 5, "Mar", "NaN"); },
                "CropFactors.csv", 5, "Mar", "not a finite number"},
        BadCase{"ValueLongerThanItsColumn",
                [](auto& f) { setField(f.file("Zones.csv"), 6, "Country", QString(51, 'C')); },
                "Zones.csv", 6, "Country", "51 characters, longer than the column's 50"},
        BadCase{"DuplicateKey", [](auto& f) { setField(f.file("Zones.csv"), 3, "ZoneID", "1"); },
                "Zones.csv", 3, "ZoneID", "the key is there already, on line 2"},
        BadCase{"MissingKey", [](auto& f) { setField(f.file("CropTypes.csv"), 7, "CropID", ""); },
                "CropTypes.csv", 7, "CropID", "the key is empty"},
        BadCase{"ResultColumnNotOneOfFour",
                [](auto& f) {
                    // The value begins with Annual, which is one of the accepted names, so the
                    // field must be compared as a whole: a test of its beginning would let it
                    // through.
                    setField(f.file("ResultTypes.csv"), 3, "FieldName", "Annual; DROP TABLE Zones");
                },
                "ResultTypes.csv", 3, "FieldName", "not one of Annual"},
        BadCase{"ParentNeitherZeroNorAScenario",
                [](auto& f) { setField(f.file("Scenarios.csv"), 4, "ParentID", "77"); },
                "Scenarios.csv", 4, "ParentID", "the parent is neither 0 nor"},
        BadCase{"ParentsInARing",
                [](auto& f) { setField(f.file("Scenarios.csv"), 2, "ParentID", "2"); },
                "Scenarios.csv", 2, "ParentID", "the scenario is its own ancestor"}),
    [](const auto& info) { return std::string(info.param.name); });

// A fixture of its own, because GoogleTest runs each TEST_P of a fixture with all the cases
// instantiated for it, and these cases must not meet the body that expects errors.
class BasinImportWarnings : public ::testing::TestWithParam<BadCase> {};

// Imports the same spoilt folder twice, strictly and then not. The same warning must be found both
// times; what differs is whether the basin is stored.
TEST_P(BasinImportWarnings, AreNamedStoredWithAndRefusedWhenStrict) {
    const BadCase& c = GetParam();
    const DemoBasinFolder folder;
    c.spoil(folder);
    for (const bool strict : {true, false}) {
        // A new database for each pass. An import without replace is refused where a basin is
        // stored already, so a shared database would make the result depend on the order of the
        // passes.
        TestDatabase target(Backend::SQLite);
        BasinImport::Options options;
        options.strict = strict;
        const BasinImport::Outcome outcome =
            BasinImport(target.connection()).run(folder.path(), options);
        const BasinProblem* problem =
            findProblem(outcome.problems, QLatin1String(c.file), c.line, QLatin1String(c.column));
        ASSERT_NE(problem, nullptr) << allProblems(outcome.problems).toStdString();
        // The kind remains a warning in the strict pass too; strictness changes what follows from
        // the problem, not what it is.
        EXPECT_TRUE(isWarning(problem->kind));
        EXPECT_TRUE(problem->message.startsWith(QString::fromUtf8(c.message)))
            << problem->text().toStdString();
        EXPECT_EQ(outcome.stored, !strict);
        // In the strict pass errorLines() must have something to show although the problem's kind
        // is a warning. In the other pass it must be empty, so a case here must not cause a real
        // error as well.
        EXPECT_EQ(outcome.problems.errorLines().isEmpty(), !strict);
        EXPECT_EQ(basinRows(target.connection()) > 0, !strict);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasinImportWarnings,
    ::testing::Values(
        BadCase{"RegionOfAZoneMissing",
                [](auto& f) { setField(f.file("Zones.csv"), 2, "AgroEconID", "77"); }, "Zones.csv",
                2, "AgroEconID", "refers to no row of AgroEconGroups.csv"},
        BadCase{"MixOfAChangeMissing",
                [](auto& f) { setField(f.file("ScenarioCropChanges.csv"), 2, "MixID", "99"); },
                "ScenarioCropChanges.csv", 2, "MixID", "refers to no row of AltCropMixes.csv"},
        BadCase{"ZoneOfAZoneAreaEmpty",
                [](auto& f) { setField(f.file("ZoneAreas.csv"), 5, "ZoneID", ""); },
                "ZoneAreas.csv", 5, "ZoneID", "refers to no row of Zones.csv"},
        BadCase{"ZeroArea", [](auto& f) { setField(f.file("Zones.csv"), 7, "ScreenedArea", "-1"); },
                "Zones.csv", 7, "ScreenedArea", "the irrigated area is zero or negative"},
        BadCase{"NegativeRainfall",
                [](auto& f) { setField(f.file("MPrecipitation.csv"), 2, "Feb", "-4"); },
                "MPrecipitation.csv", 2, "Feb", "negative"},
        BadCase{"PercentageAbove100",
                [](auto& f) { setField(f.file("IrrigationMethods.csv"), 2, "Efficiency", "120"); },
                "IrrigationMethods.csv", 2, "Efficiency", "a percentage outside 0 to 100"},
        BadCase{"MethodMixNotAddingUp",
                [](auto& f) { setField(f.file("MethodMixes.csv"), 3, "MethodPercentage", "20"); },
                "MethodMixes.csv", 2, "MethodPercentage",
                "the mix of region 1 adds up to 91 percent, not 100"},
        BadCase{"CropFactorTwice",
                [](auto& f) {
                    editRecords(f.file("CropFactors.csv"),
                                [](QList<QStringList>& records) { records << records[1]; });
                },
                "CropFactors.csv", 272, "", "the same AgroEconID and CropID as line 2"},
        BadCase{"ZoneWithoutAreaOrClimate",
                [](auto& f) {
                    editRecords(f.file("Zones.csv"), [](QList<QStringList>& records) {
                        QStringList zone = records[1];
                        zone[0] = "600";
                        records << zone;
                    });
                },
                "Zones.csv", 52, "ZoneID", "the zone is in no reporting area"},
        BadCase{"ColumnTheTableHasNot",
                [](auto& f) {
                    editRecords(f.file("AreaTypes.csv"), [](QList<QStringList>& records) {
                        // The data records are given a value for the new column too, so their
                        // field counts agree with the header and the unknown name is what remains
                        // to be reported.
                        records[0] << "Colour";
                        for (qsizetype i = 1; i < records.size(); ++i)
                            records[i] << "blue";
                    });
                },
                "AreaTypes.csv", 1, "Colour", "not a column of the table; ignored"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers a path that is a regular file and a path where nothing exists.
TEST(BasinImport, AFolderThatIsAFileOrMissingIsRefused) {
    QTemporaryDir parent;
    const QString file = writeFileIn(parent, QStringLiteral("basin"), "x");
    for (const QString& path : {file, parent.filePath(QStringLiteral("none"))}) {
        TestDatabase target(Backend::SQLite);
        const auto outcome = BasinImport(target.connection()).run(path, BasinImport::Options());
        EXPECT_FALSE(outcome.stored);
        // Exactly one problem: the import must stop at the folder and not go on to report each
        // file in it as missing. The assertion also guards the call to first() below.
        ASSERT_EQ(outcome.problems.problems().size(), 1);
        EXPECT_EQ(outcome.problems.problems().first().kind, BasinProblemKind::Folder);
    }
}

TEST(BasinImport, AnUnreadableFileIsNamed) {
    // File permissions do not hold root back, so the file would be read and the expected problem
    // would not appear.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const DemoBasinFolder folder;
    ::chmod(QFile::encodeName(folder.file(QStringLiteral("Areas.csv"))).constData(), 0);
    TestDatabase target(Backend::SQLite);
    const auto outcome =
        BasinImport(target.connection()).run(folder.path(), BasinImport::Options());
    EXPECT_FALSE(outcome.stored);
    // The empty braces make a null QString, which compares equal to an empty one, so this finds a
    // problem without a column.
    EXPECT_NE(findProblem(outcome.problems, QStringLiteral("Areas.csv"), 0, {}), nullptr);
}

// Puts several allowed departures into one folder and checks the stored rows, so a value read into
// the wrong column would show as well as a refusal.
TEST(BasinImport, OptionalFilesAndColumnsMayBeLeftOutAndAHeaderAloneIsAnEmptyTable) {
    const DemoBasinFolder folder;
    for (const char* name :
         {"ScenarioCropChanges.csv", "ScenarioMethodChanges.csv", "AltCropMixes.csv",
          "AltCropMixDetails.csv", "Map_HVZones.csv", "Map_HVAgroEconRegions.csv"})
        QFile::remove(folder.file(QLatin1String(name)));
    // Scenarios without their flags, in another column order and letter case.
    writeFile(folder.file(QStringLiteral("Scenarios.csv")),
              "scenarioname,PARENTID,ScenarioID,Description,LastChanged\r\n"
              "Base,0,4,,2024-01-01 00:00:00.000\r\n"
              "Child,4,9,\"two\r\nlines\",2024-01-02 00:00:00\r\n");
    // A byte order mark comes before the header, and it must not become part of the first column's
    // name. It stands in a literal of its own because a hex escape takes in all hex digits that
    // follow, and the A of AgroEconID is one. The lines here end in a bare line feed, unlike those
    // above.
    writeFile(folder.file(QStringLiteral("CropEconomics.csv")),
              "\xEF\xBB\xBF"
              "AgroEconID,CropEnterpriseID,GrossMargin_ha\n");
    TestDatabase target(Backend::SQLite);
    const auto outcome =
        BasinImport(target.connection()).run(folder.path(), BasinImport::Options());
    ASSERT_TRUE(outcome.stored) << outcome.problems.errorLines().join('\n').toStdString();
    // HasChildren was not in the file: it is true for scenario 4, the parent of 9, and false for
    // 9. The other absent flags take fixed values, with IsCalculated false. The empty description
    // is stored as null, and the line break inside the quoted one is kept.
    EXPECT_EQ(storedRows(target.connection(),
                         "SELECT ScenarioID, ParentID, ScenarioName, Description, HasChildren, "
                         "IsCalculated, CalcResults, ShowResults, LastChanged FROM Scenarios"),
              (QList<QVariantList>{
                  {4, 0, "Base", QVariant(), true, false, true, true,
                   QDateTime::fromString("2024-01-01 00:00:00", "yyyy-MM-dd HH:mm:ss")},
                  {9, 4, "Child", "two\r\nlines", false, false, true, true,
                   QDateTime::fromString("2024-01-02 00:00:00", "yyyy-MM-dd HH:mm:ss")}}));
    EXPECT_EQ(storedColumn(target.connection(), "SELECT Count(*) FROM CropEconomics").first(), 0);
}

TEST(BasinImport, ShowsTheFirstHundredOfAKindAndCountsTheRest) {
    const DemoBasinFolder folder;
    editRecords(folder.file(QStringLiteral("CropFactors.csv")), [](QList<QStringList>& records) {
        // Starts at 1 to keep the header. Index 2 is the column Jan, so each of the 270 records
        // yields one problem of the same kind.
        for (qsizetype i = 1; i < records.size(); ++i)
            records[i][2] = QStringLiteral("n/a");
    });
    TestDatabase target(Backend::SQLite);
    const auto outcome =
        BasinImport(target.connection()).run(folder.path(), BasinImport::Options());
    // The count takes in the problems that are not shown.
    EXPECT_EQ(outcome.problems.errorCount(), 270);
    const QStringList lines = outcome.problems.errorLines();
    // 100 problems in full and one closing line for the remaining 270 - 100 = 170.
    EXPECT_EQ(lines.size(), 101);
    EXPECT_EQ(lines.first().toStdString(),
              "CropFactors.csv:2: column Jan: not a number (value \"n/a\")");
    EXPECT_EQ(lines.last().toStdString(), "… and 170 more problems like \"not a number\"");
}

TEST(BasinImport, RefusesADatabaseThatHoldsABasinAndLeavesItAsItWas) {
    const DemoBasinFolder folder;
    TestDatabase target(Backend::SQLite);
    writeDemoBasin(target.connection());
    // The folder holds the demo basin too, so equal row counts would not reveal an overwrite. A
    // name that the folder does not have makes one visible.
    target.run("UPDATE Zones SET ZoneName = 'Mine' WHERE ZoneID = 1");
    const qint64 rows = basinRows(target.connection());
    const auto outcome =
        BasinImport(target.connection()).run(folder.path(), BasinImport::Options());
    EXPECT_FALSE(outcome.stored);
    ASSERT_FALSE(outcome.problems.problems().isEmpty());
    EXPECT_EQ(outcome.problems.problems().first().kind, BasinProblemKind::ExistingBasin);
    EXPECT_EQ(basinRows(target.connection()), rows);
    EXPECT_EQ(
        storedColumn(target.connection(), "SELECT ZoneName FROM Zones WHERE ZoneID = 1").first(),
        "Mine");
}

} // namespace

namespace {

// GoogleTest builds a new object for each test, so the folder and the database start afresh and
// edits in one test do not reach the next.
class BasinReplace : public ::testing::Test {
protected:
    // Adds what a replace must deal with: scenarios marked as calculated, one result row, and one
    // method change beyond the demo's 13. That change belongs to scenario 6 and names region 8 and
    // methods 1 and 2, which the test of a refused replace relies on.
    void SetUp() override {
        writeDemoBasin(target.connection());
        // A calculated scenario with a change of the user's own.
        target.run("UPDATE Scenarios SET IsCalculated = True, LastCalculated = GetDate();"
                   "INSERT INTO ScenarioResults (ScenarioID, AreaID, Annual) VALUES (1, 1, 5);"
                   "INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, "
                   "ReplacePercentage, NewMethodID) VALUES (6, 8, 1, 10, 2)");
    }
    // Without these files the folder says nothing about scenarios, and a replace then keeps the
    // stored ones.
    void dropScenarioFiles() {
        for (const char* name :
             {"Scenarios.csv", "ScenarioCropChanges.csv", "ScenarioMethodChanges.csv",
              "AltCropMixes.csv", "AltCropMixDetails.csv"})
            QFile::remove(folder.file(QLatin1String(name)));
    }
    // Runs the import with replace switched on and the other options at their defaults. Edits to
    // the folder have to be made before the call.
    BasinImport::Outcome replace() {
        BasinImport::Options options;
        options.replace = true;
        return BasinImport(target.connection()).run(folder.path(), options);
    }
    // For queries that give a single number: the first row of the first column is taken.
    qint64 count(const char* sql) {
        return storedColumn(target.connection(), QLatin1String(sql)).first().toLongLong();
    }

    DemoBasinFolder folder;
    TestDatabase target{Backend::SQLite};
};

TEST_F(BasinReplace, ReplacesEveryTableTheFolderHoldsAndLeavesNoResults) {
    // The new name tells the folder's row from the stored one, which the number of zones cannot
    // do.
    setField(folder.file(QStringLiteral("Zones.csv")), 2, QStringLiteral("ZoneName"),
             QStringLiteral("Renamed"));
    const auto outcome = replace();
    ASSERT_TRUE(outcome.stored) << outcome.problems.errorLines().join('\n').toStdString();
    EXPECT_EQ(
        storedColumn(target.connection(), "SELECT ZoneName FROM Zones WHERE ZoneID = 1").first(),
        "Renamed");
    EXPECT_EQ(count("SELECT Count(*) FROM Zones"), 50);
    // 13 and not 14: the folder has this file, so the row added in SetUp goes with the rest of the
    // old table.
    EXPECT_EQ(count("SELECT Count(*) FROM ScenarioMethodChanges"), 13); // the folder's
    EXPECT_EQ(count("SELECT Count(*) FROM ScenarioResults"), 0);
    EXPECT_EQ(count("SELECT Count(*) FROM Scenarios WHERE IsCalculated = True"), 0);
}

TEST_F(BasinReplace, KeepsTheStoredScenariosWhenTheFolderHasNone) {
    dropScenarioFiles();
    const auto outcome = replace();
    ASSERT_TRUE(outcome.stored) << outcome.problems.errorLines().join('\n').toStdString();
    EXPECT_EQ(count("SELECT Count(*) FROM Scenarios"), 6);
    // The demo's 13 and the one added in SetUp.
    EXPECT_EQ(count("SELECT Count(*) FROM ScenarioMethodChanges"), 14); // with the user's own
    // The scenarios stay but lose their calculated mark, and the results go, because both were
    // worked out from the basin that has been replaced.
    EXPECT_EQ(count("SELECT Count(*) FROM Scenarios WHERE IsCalculated = True"), 0);
    EXPECT_EQ(count("SELECT Count(*) FROM ScenarioResults"), 0);
}

TEST_F(BasinReplace, IsRefusedWhenAKeptChangeNamesWhatTheNewBasinHasNot) {
    dropScenarioFiles();
    // Takes away region 8, and the next edit method 2, both named by the change added in SetUp.
    // The header survives the filter because its first field is a column name, not a number.
    editRecords(folder.file(QStringLiteral("AgroEconGroups.csv")), [](QList<QStringList>& records) {
        records.removeIf([](const QStringList& record) { return record.first() == "8"; });
    });
    editRecords(
        folder.file(QStringLiteral("IrrigationMethods.csv")), [](QList<QStringList>& records) {
            records.removeIf([](const QStringList& record) { return record.first() == "2"; });
        });
    const qint64 before = basinRows(target.connection());
    const auto outcome = replace();
    EXPECT_FALSE(outcome.stored);
    // The shortened files can also leave references open elsewhere in the folder, so the problems
    // about kept changes are picked out by kind.
    QStringList kept;
    for (const BasinProblem& problem : outcome.problems.problems())
        if (problem.kind == BasinProblemKind::KeptChange)
            kept << problem.text();
    // A kept row comes from the database and has no file or line, so its table and scenario number
    // say where it is.
    EXPECT_TRUE(kept.contains(
        "ScenarioMethodChanges (scenario 6): column AgroEconID: a kept scenario change names "
        "region 8, which the new AgroEconGroups.csv has not"))
        << kept.join('\n').toStdString();
    EXPECT_TRUE(
        kept.join('\n').contains("column NewMethodID: a kept scenario change names method 2"));
    EXPECT_EQ(basinRows(target.connection()), before);
    // The result row from SetUp is still there: results are not cleared when the replace is
    // refused.
    EXPECT_EQ(count("SELECT Count(*) FROM ScenarioResults"), 1);
}

} // namespace

namespace {

TEST(BasinImport, AValueThatIsNoneIsReportedOnceNotAgainByTheChecksAcrossTables) {
    const DemoBasinFolder folder;
    // Both edits put text where a number belongs, in columns that are also used by later checks:
    // the area must be above zero and the percentages must add up to 100.
    setField(folder.file(QStringLiteral("Zones.csv")), 2, QStringLiteral("ScreenedArea"),
             QStringLiteral("699,1"));
    setField(folder.file(QStringLiteral("CropMixes.csv")), 2, QStringLiteral("CropPercentage"),
             QStringLiteral("ten"));
    TestDatabase target(Backend::SQLite);
    const auto outcome =
        BasinImport(target.connection()).run(folder.path(), BasinImport::Options());
    EXPECT_EQ(outcome.problems.errorCount(), 2);
    // The demo basin's own two warnings, and no area or mix total of those rows.
    EXPECT_EQ(outcome.problems.warningLines(),
              (QStringList{"Zones.csv:4: column ScreenedArea: the irrigated area is zero or "
                           "negative (value \"0\")",
                           "CropMixes.csv:41: column CropPercentage: the mix of region 5 adds up "
                           "to 95 percent, not 100"}));
}

} // namespace

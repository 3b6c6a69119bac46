// Writing data sets to CSV files: the exact bytes of the file format, the
// column map and the default map it stores, adding to a file, events in
// order, the stop flag, and failures that leave nothing half done.

#include "csvtesthelpers.h"
#include "data/datasettesthelpers.h"

#include "core/error.h"
#include "csv/tpgcsv.h"

#include <QDateTime>
#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace fl;
using namespace fl::test;

namespace {

// Runs exports from in-memory tables and compares the resulting files byte by byte. The first half
// is a table of cases, each exported twice: plainly, and with QuoteWhereNeeded, where a Python
// reader also checks the files that gained quotes. The CsvExportRuns tests then look at one
// component over one or more runs: its stored map, events, stop flag and buffer. A second table
// covers exports that must throw. Most tests begin with useResultsPageSettings() and change single
// settings after it. The case tables fill their structs by position, so a new field belongs at the
// end with a default.
struct ExportCase {
    const char* name;
    FieldList fields;
    QList<QVariantList> rows;
    QString map;
    // Wraps values, literal entries included, in double quotes but leaves the header bare. Quotes
    // inside a value are not doubled.
    bool useDelimiter = false;
    // Strips white space, tabs too, from column values; a literal such as " literal " keeps its
    // spaces.
    bool trim = false;
    // The file's bytes in UTF-8, with CRLF after the last line as well.
    QByteArray expected;
    // Decides the decimal separator: under de_DE 1.5 is written 1,5, which splits in two when the
    // separator is a comma and nothing is quoted.
    const char* locale = "C";
    /// With QuoteWhereNeeded, where that differs from expected.
    QByteArray quoted = {};
};

// GoogleTest finds this by the argument's namespace and shows the case name in place of a dump of
// the struct.
void PrintTo(const ExportCase& c, std::ostream* out) {
    *out << c.name;
}

// Has to stand before exportCases, which copies it: objects of one source file are initialised in
// the order they are written.
const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 30, 7));

// Several values sit on an edge. 9007199254740993 is 2^53 + 1, which a detour through double would
// change. 0.1 + 0.2 comes out as 0.3 because floats get 15 significant digits, and -0.0 loses its
// sign. A null and an empty text both leave nothing between the separators. Milliseconds appear
// only when they are not zero, as in 14:30:07.250. In "US$" the marker is not in front, so the
// entry stays literal: the header drops the "$", the rows keep it.
const ExportCase exportCases[] = {
    {"EmptyDataSetGivesTheHeaderOnly",
     {{"ScenarioID", FieldType::Integer}, {"AreaName", FieldType::Text}},
     {},
     "",
     false,
     false,
     "ScenarioID,AreaName\r\n"},
    {"SingleColumnEntryUnderItsFullName",
     {{"A", FieldType::Integer}, {"GrossMargin_dm3", FieldType::Float}},
     {{1, 2.5}, {2, -3.0}},
     "$GrossMargin_dm3",
     false,
     false,
     "GrossMargin_dm3\r\n2.5\r\n-3\r\n"},
    {"LiteralEntriesRepeatOnEveryLine",
     {{"A", FieldType::Integer}, {"B", FieldType::Integer}},
     {{1, 2}, {3, 4}},
     "$A,total,$B",
     false,
     false,
     "A,total,B\r\n1,total,2\r\n3,total,4\r\n"},
    {"DelimitersWrapEveryValueButNotTheHeader",
     {{"A", FieldType::Integer}, {"F", FieldType::Float}},
     {{1, 1.5}},
     "$A,total,$F",
     true,
     false,
     "A,total,F\r\n\"1\",\"total\",\"1.5\"\r\n"},
    {"EveryFieldMarkerLeavesTheHeader",
     {{"A", FieldType::Integer}},
     {{7}},
     "$A,US$",
     false,
     false,
     "A,US\r\n7,US$\r\n"},
    {"WholeNumbers",
     {{"I", FieldType::Integer}, {"S", FieldType::SmallInt}, {"L", FieldType::Int64}},
     {{-42, 32767, qlonglong(9007199254740993)},
      {std::numeric_limits<int>::min(), 0, std::numeric_limits<qlonglong>::min()}},
     "",
     false,
     false,
     "I,S,L\r\n-42,32767,9007199254740993\r\n-2147483648,0,-9223372036854775808\r\n"},
    {"FloatsInTheShortestGeneralForm",
     {{"F", FieldType::Float}},
     {{0.1 + 0.2},
      {1e20},
      {1.5e-7},
      {-0.0},
      {1.0 / 3.0},
      {123456789012345.0},
      {std::nan("")},
      {-std::numeric_limits<double>::infinity()}},
     "",
     false,
     false,
     "F\r\n0.3\r\n1E20\r\n1.5E-7\r\n0\r\n0.333333333333333\r\n123456789012345\r\nNAN\r\n-INF\r\n"},
    {"FloatsWithTheLocalesDecimalSeparator",
     {{"F", FieldType::Float}, {"G", FieldType::Float}},
     {{1.5, -2.25e-9}},
     "",
     true,
     false,
     "F,G\r\n\"1,5\",\"-2,25E-9\"\r\n",
     "de_DE"},
    {"BooleansDateTimesAndNulls",
     {{"B", FieldType::Boolean},
      {"D", FieldType::DateTime},
      {"I", FieldType::Integer},
      {"F", FieldType::Float},
      {"T", FieldType::Text}},
     {{true, afternoon, QVariant(), QVariant(), QVariant()},
      {false, afternoon.addMSecs(250), 0, 0.0, ""},
      {QVariant(), QDateTime(QDate(1999, 12, 31), QTime(0, 0)), QVariant(), QVariant(), "x"}},
     "",
     false,
     false,
     "B,D,I,F,T\r\nTrue,2024-03-05 14:30:07,,,\r\nFalse,2024-03-05 "
     "14:30:07.250,0,0,\r\n,1999-12-31 00:00:00,,,x\r\n"},
    {"TextAsStoredWithNothingEscaped",
     {{"T", FieldType::Text}, {"M", FieldType::Memo}},
     {{"say \"hi\", then go", "  padded  "}},
     "",
     true,
     false,
     "T,M\r\n\"say \"hi\", then go\",\"  padded  \"\r\n"},
    {"TrimDataTrimsColumnValuesOnly",
     {{"T", FieldType::Text}},
     {{"  padded  "}, {"\tand tabs "}},
     "$T, literal ",
     false,
     true,
     "T, literal \r\npadded, literal \r\nand tabs, literal \r\n"},
    {"TextInTheSystemsEncoding",
     {{"T", FieldType::Text}},
     {{QString::fromUtf8("Zoë – Ōtaki")}, {QString(u'a') + QChar(0xD800) + u'b'}},
     "",
     false,
     false,
     // An unpaired surrogate is no character: it becomes U+FFFD.
     "T\r\nZo\xc3\xab \xe2\x80\x93 \xc5\x8ctaki\r\na\xef\xbf\xbd"
     "b\r\n"},
    {"DefaultMapKeepsAColumnWhoseNameHoldsTheSeparator",
     {{"Scenario", FieldType::Text}, {"North, East", FieldType::Float}},
     {{"Base", 12.5}},
     "",
     false,
     false,
     "Scenario,North, East\r\nBase,12.5\r\n",
     "C",
     "Scenario,\"North, East\"\r\nBase,12.5\r\n"},
    // Only the quoted form can be read back: without it these rows split.
    {"ValuesThatHoldTheSeparatorAQuoteOrALineBreak",
     {{"Scenario", FieldType::Text}, {"F", FieldType::Float}, {"T", FieldType::Memo}},
     {{"Citrus, vegetables and efficiency", 1.5, "say \"hi\""},
      {"=SUM(A1:A2)", -2.25, "two\r\nlines"},
      {"+1", 3.0, "a\rb\nc"},
      {"\"", 0.0, ""}},
     "",
     false,
     false,
     "Scenario,F,T\r\nCitrus, vegetables and efficiency,1.5,say \"hi\"\r\n=SUM(A1:A2),-2.25,"
     "two\r\nlines\r\n+1,3,a\rb\nc\r\n\",0,\r\n",
     "C",
     // Formula-like values are written as they are.
     "Scenario,F,T\r\n\"Citrus, vegetables and efficiency\",1.5,\"say \"\"hi\"\"\"\r\n"
     "=SUM(A1:A2),-2.25,\"two\r\nlines\"\r\n+1,3,\"a\rb\nc\"\r\n\"\"\"\",0,\r\n"},
    {"NumbersWithACommaAsDecimalSeparator",
     {{"F", FieldType::Float}, {"I", FieldType::Integer}},
     {{1.5, 7}, {-2.25e-9, -8}, {3.0, 0}},
     "$F,total \"x\",$I",
     false,
     false,
     "F,total \"x\",I\r\n1,5,total \"x\",7\r\n-2,25E-9,total \"x\",-8\r\n3,total \"x\",0\r\n",
     "de_DE",
     "F,\"total \"\"x\"\"\",I\r\n\"1,5\",\"total \"\"x\"\"\",7\r\n\"-2,25E-9\",\"total "
     "\"\"x\"\"\",-8\r\n3,\"total \"\"x\"\"\",0\r\n"},
};

class ExportBytes : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportBytes, WritesExactlyTheseBytes) {
    const ExportCase& c = GetParam();
    // Lasts until the test returns, by a failed assertion too; its destructor then restores the
    // earlier locale for the tests that follow.
    DefaultLocale locale(QString::fromLatin1(c.locale));
    QTemporaryDir folder;
    auto table = memTable(c.fields, c.rows);
    table->next(); // the run starts at the first row wherever the table stands

    TPgCSV csv;
    useResultsPageSettings(csv);
    csv.setUseDelimiter(c.useDelimiter);
    csv.setTrimData(c.trim);
    // Set even when empty, which makes the component build its default map during the run.
    csv.setCSVMap(c.map);
    csv.setDataset(table.get());
    csv.setCSVFile(folder.filePath("out.csv"));
    csv.DatasetToCSV();

    EXPECT_EQ(fileBytes(csv.csvFile()), c.expected);
    // Left on the last row, past it.
    EXPECT_TRUE(table->eof());
    // With no rows this expects -1, since recordCount() is 0.
    EXPECT_EQ(table->currentRow(), table->recordCount() - 1);
}

// With QuoteWhereNeeded (the results page's exports) a value or header entry
// that holds the separator, a double quote, CR or LF is quoted as RFC 4180
// says; every other byte, and so every file that needed no quotes, is as
// without it. With delimiters the setting changes nothing.
TEST_P(ExportBytes, QuotesOnlyWhatNeedsQuotes) {
    const ExportCase& c = GetParam();
    DefaultLocale locale(QString::fromLatin1(c.locale));
    QTemporaryDir folder;
    auto table = memTable(c.fields, c.rows);
    TPgCSV csv;
    useResultsPageSettings(csv);
    csv.setQuoteWhereNeeded(true);
    csv.setUseDelimiter(c.useDelimiter);
    csv.setTrimData(c.trim);
    csv.setCSVMap(c.map);
    csv.setDataset(table.get());
    csv.setCSVFile(folder.filePath("out.csv"));
    csv.DatasetToCSV();
    // An empty quoted field means that nothing in the case needs quotes, so the file must match
    // the one written without the setting.
    const QByteArray expected = c.quoted.isEmpty() ? c.expected : c.quoted;
    EXPECT_EQ(fileBytes(csv.csvFile()), expected);
    // Reading back is left to the cases that gained quotes. Delimited files are passed over
    // because their inner quotes are not doubled.
    if (c.quoted.isEmpty() || c.useDelimiter)
        return;
    // Python's csv module reads every value back whole.
    QList<QStringList> records = readWithPythonCsv(csv.csvFile());
    // One more for the header. A line break inside quotes must not start a record: the four rows
    // with "two\r\nlines" among them give five records. The assertion also keeps the indices below
    // in range.
    ASSERT_EQ(records.size(), c.rows.size() + 1);
    for (qsizetype r = 0; r < c.rows.size(); ++r)
        EXPECT_EQ(records[r + 1].size(), records[0].size()) << r;
}

// The names become part of the test names, so they must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Csv, ExportBytes, ::testing::ValuesIn(exportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// useResultsPageSettings() reverses three of these: AutoOpen, UseDelimiter and EmptyTable. A test
// that does without the helper runs on the values checked here.
TEST(CsvExport, NewComponentHasTheDocumentedDefaults) {
    const TPgCSV csv;
    EXPECT_EQ(csv.dataset(), nullptr);
    EXPECT_EQ(csv.csvMap(), "");
    EXPECT_EQ(csv.csvFile(), "");
    EXPECT_EQ(csv.seprator(), QChar(','));
    EXPECT_EQ(csv.fieldIndicator(), QChar('$'));
    EXPECT_TRUE(csv.autoOpen());
    EXPECT_EQ(csv.ignoreString(), "(ignore)");
    EXPECT_EQ(csv.delimiter(), QChar('"'));
    EXPECT_FALSE(csv.emptyTable());
    EXPECT_TRUE(csv.useDelimiter());
    EXPECT_FALSE(csv.silentExport());
    EXPECT_EQ(csv.dateFormat(), "MM/DD/YY");
    EXPECT_FALSE(csv.trimData());
    EXPECT_EQ(csv.defaultInt(), 0);
    EXPECT_EQ(csv.bufferSize(), 1024);
    // The system's names reach the settings through the property system too.
    EXPECT_EQ(csv.property("Seprator").value<QChar>(), QChar(','));
    EXPECT_EQ(csv.property("IgnoreString").toString(), "(ignore)");
}

class CsvExportRuns : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // A new folder for each test, deleted with the fixture, so file names such as out.csv can be
    // used again.
    QTemporaryDir m_folder;
};

TEST_F(CsvExportRuns, AddingToAFileWritesASecondHeaderAfterItsContent) {
    auto table = memTable({{"A", FieldType::Integer}}, {{2}, {3}});
    writeFileBytes(path("out.csv"), "A\r\n1\r\n");
    TPgCSV csv;
    useResultsPageSettings(csv);
    // Undoes what the helper has just set, so it has to come after it.
    csv.setEmptyTable(false);
    csv.setDataset(table.get());
    csv.setCSVFile(path("out.csv"));
    CsvEventLog log(csv);
    csv.DatasetToCSV();
    EXPECT_EQ(fileBytes(path("out.csv")), QByteArray("A\r\n1\r\nA\r\n2\r\n3\r\n"));
    // The log was connected before the run, so an emptying of the file would have left its event
    // here.
    EXPECT_FALSE(log.events.contains("BeforeEmptyTable"));

    // The same component and file again: now the three earlier lines go and one header remains.
    csv.setEmptyTable(true);
    csv.DatasetToCSV();
    EXPECT_EQ(fileBytes(path("out.csv")), QByteArray("A\r\n2\r\n3\r\n"));
}

TEST_F(CsvExportRuns, StoredDefaultMapIsReusedUntilTheOwnerClearsIt) {
    auto first = memTable({{"A", FieldType::Integer}, {"B", FieldType::Text}}, {{1, "x"}});
    // Shares A and B with the first table but in another order, and adds C, so the file shows
    // which map was used.
    auto second =
        memTable({{"C", FieldType::Integer}, {"B", FieldType::Text}, {"A", FieldType::Integer}},
                 {{9, "y", 8}});
    TPgCSV csv;
    useResultsPageSettings(csv);
    csv.setCSVFile(path("out.csv"));
    // A map of blanks counts as empty and is replaced by the default one.
    csv.setCSVMap("   ");

    csv.setDataset(first.get());
    csv.DatasetToCSV();
    // The run writes the map it built back into the property, where the next run finds it.
    EXPECT_EQ(csv.csvMap(), "$A,$B");

    csv.setDataset(second.get());
    csv.DatasetToCSV();
    // The stored "$A,$B" picks columns by name: A is 8 and B is y, while C is left out because the
    // map does not know it.
    EXPECT_EQ(fileBytes(path("out.csv")), QByteArray("A,B\r\n8,y\r\n"));

    // Clearing the map makes the next run build one from the columns of the current data set.
    csv.setCSVMap("");
    csv.DatasetToCSV();
    EXPECT_EQ(fileBytes(path("out.csv")), QByteArray("C,B,A\r\n9,y,8\r\n"));
    EXPECT_EQ(csv.csvMap(), "$C,$B,$A");
}

TEST_F(CsvExportRuns, EventsComeInOrderWithControlsSuspendedForTheRows) {
    auto table = memTable({{"A", FieldType::Integer}}, {{1}, {2}});
    TPgCSV csv;
    // The helper is left out on purpose of AutoOpen and the delimiters: both stay on, hence the
    // open and close events, the quoted values and the closed table at the end.
    csv.setDataset(table.get());
    csv.setCSVFile(path("out.csv"));
    csv.setEmptyTable(true);
    CsvEventLog log(csv);
    QList<bool> suspended;
    // Records whether the display is suspended at four moments: before the rows, at the two
    // progress events and after the rows.
    const auto probe = [&] { suspended.append(table->controlsDisabled()); };
    QObject::connect(&csv, &TPgCSV::BeforeImport, probe);
    QObject::connect(&csv, &TPgCSV::ImportProgress, probe);
    QObject::connect(&csv, &TPgCSV::AfterImport, probe);
    // The moves over the rows reach no bound control: only the move to the
    // first row, before the display is suspended, and the one catch-up when
    // it resumes.
    table->last();
    // Limits both counters to the stretch between BeforeImport and AfterImport, so moves made by
    // opening or closing the table do not count.
    bool inRun = false;
    int moves = 0;
    int catchUps = 0;
    QObject::connect(&csv, &TPgCSV::BeforeImport, [&] { inRun = true; });
    QObject::connect(&csv, &TPgCSV::AfterImport, [&] { inRun = false; });
    QObject::connect(table.get(), &DataSet::currentRowMoved, [&] { moves += inRun ? 1 : 0; });
    QObject::connect(table.get(), &DataSet::rowsChanged, [&] { catchUps += inRun ? 1 : 0; });

    csv.DatasetToCSV();

    EXPECT_EQ(log.events,
              (QStringList{"BeforeEmptyTable", "AfterEmptyTable", "BeforeOpenTable",
                           "AfterOpenTable", "BeforeImport", "ImportProgress 0", "ImportProgress 1",
                           "AfterImport", "BeforeCloseTable", "AfterCloseTable"}));
    // Already false at AfterImport, so the display resumes before that event, and the catch-up
    // falls within the counted stretch.
    EXPECT_EQ(suspended, (QList<bool>{false, true, true, false}));
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(catchUps, 1);
    EXPECT_FALSE(table->isActive()); // AutoOpen closes it again
    EXPECT_EQ(fileBytes(path("out.csv")), QByteArray("A\r\n\"1\"\r\n\"2\"\r\n"));
}

TEST_F(CsvExportRuns, StopItEndsThatRunOnly) {
    auto table = memTable({{"A", FieldType::Integer}}, {{1}, {2}, {3}, {4}});
    TPgCSV csv;
    useResultsPageSettings(csv);
    csv.setDataset(table.get());
    csv.setCSVFile(path("out.csv"));
    bool stopAtSecond = true;
    QList<bool> stopSeen;
    QObject::connect(&csv, &TPgCSV::ImportProgress, [&](TPgCSV*, int progress, bool& stopIt) {
        stopSeen.append(stopIt);
        // Progress counts from 0, so 1 belongs to the second row. The flag is passed by reference
        // and is read once the handler has returned.
        if (stopAtSecond && progress == 1)
            stopIt = true;
    });

    csv.DatasetToCSV();
    // The row during which the stop is asked for is still written.
    EXPECT_EQ(fileBytes(path("out.csv")), QByteArray("A\r\n1\r\n2\r\n"));
    EXPECT_EQ(stopSeen, (QList<bool>{false, false}));
    EXPECT_EQ(table->currentRow(), 2); // moved on before the stop was seen

    stopAtSecond = false;
    stopSeen.clear();
    csv.DatasetToCSV();
    EXPECT_EQ(fileBytes(path("out.csv")), QByteArray("A\r\n1\r\n2\r\n3\r\n4\r\n"));
    // Four times false: the stop of the first run must not carry over, though the component is the
    // same.
    EXPECT_EQ(stopSeen, (QList<bool>{false, false, false, false}));
}

TEST_F(CsvExportRuns, APythonCsvReaderReadsWhatIsWritten) {
    auto table = memTable({{"ScenarioID", FieldType::Integer},
                           {"AreaName", FieldType::Text},
                           {"ShowResults", FieldType::Boolean},
                           {"Annual", FieldType::Float}},
                          {{1, "Upper Vaal", true, 1234.5}, {2, "Lower Orange", false, -0.001}});
    // All texts, since CSV carries no types. The list serves both passes because the reader
    // removes the delimiters.
    const QList<QStringList> expected = {{"ScenarioID", "AreaName", "ShowResults", "Annual"},
                                         {"1", "Upper Vaal", "True", "1234.5"},
                                         {"2", "Lower Orange", "False", "-0.001"}};
    for (const bool delimited : {false, true}) {
        SCOPED_TRACE(delimited ? "delimited" : "plain");
        TPgCSV csv;
        useResultsPageSettings(csv);
        csv.setUseDelimiter(delimited);
        csv.setDataset(table.get());
        csv.setCSVFile(path("out.csv"));
        csv.DatasetToCSV();
        EXPECT_EQ(readWithPythonCsv(csv.csvFile()), expected);
    }
}

TEST_F(CsvExportRuns, TinyAndLargeBuffersWriteTheSameBytes) {
    QList<QVariantList> rows;
    for (int i = 0; i < 500; ++i)
        rows.append({i, QString(i % 97, QChar(u'é')), i / 7.0});
    rows.append({-1, QString(3000, QChar(u'é')), 0.5}); // larger than a whole buffer
    auto table = memTable(
        {{"I", FieldType::Integer}, {"T", FieldType::Text}, {"F", FieldType::Float}}, rows);
    QByteArray reference;
    // Zero and negative sizes must work as well. With 1 a single character exceeds the buffer,
    // while 1 << 20 takes the whole file at once.
    for (const int size : {1024, 1, 0, -5, 3000, 1 << 20}) {
        SCOPED_TRACE(size);
        TPgCSV csv;
        useResultsPageSettings(csv);
        csv.setBufferSize(size);
        csv.setDataset(table.get());
        csv.setCSVFile(path("out.csv"));
        csv.DatasetToCSV();
        const QByteArray bytes = fileBytes(csv.csvFile());
        // The first pass, with the default size of 1024, sets the bytes that the other sizes must
        // reproduce.
        if (reference.isEmpty())
            reference = bytes;
        EXPECT_EQ(bytes, reference);
    }
    // The header, 500 rows and the long one. This also catches the case where all sizes agree on
    // an incomplete file.
    EXPECT_EQ(reference.count("\r\n"), 502);
}

// ---- failures

struct ExportFailure {
    const char* name;
    QString map;
    // False adds to a file that must already exist; true creates it or empties it.
    bool emptyTable;
    QString file;         ///< relative to the test's folder, or absolute
    bool withRows;        ///< the data set has rows
    QString messagePart;  ///< the error's message holds it
    QByteArray fileAfter; ///< the file's bytes afterwards; null when it does not exist
};

void PrintTo(const ExportFailure& c, std::ostream* out) {
    *out << c.name;
}

// One character over the limit of 255. It must come before the table that copies it.
const QString longEntry = QString(256, QChar('x'));

// The files left behind show when a failure is noticed. A missing column is found at the first
// row, after the header was written, so "A,Nowhere" remains. An entry that is too long is found
// before the file is emptied, so the old content survives. /dev/full is the Linux device on which
// writing fails as on a full disk.
const ExportFailure exportFailures[] = {
    {"AddingToAMissingFile", "", false, "missing.csv", true, "missing.csv\": No such file",
     QByteArray()},
    {"CreatingInAMissingFolder", "", true, "nofolder/out.csv", true, "Cannot create the file",
     QByteArray()},
    {"FullDisk", "", true, "/dev/full", true, "No space left on device", QByteArray()},
    {"ColumnTheDataSetLacks", "$A,$Nowhere", true, "out.csv", true, "Nowhere", "A,Nowhere\r\n"},
    {"MapEntryLongerThan255Characters", "$A," + longEntry, true, "old.csv", true,
     "longer than 255 characters", "old content\r\n"},
};

class CsvExportFailures : public ::testing::TestWithParam<ExportFailure> {};

TEST_P(CsvExportFailures, ReachTheCallerWithNothingLeftSuspended) {
    const ExportFailure& c = GetParam();
    QTemporaryDir folder;
    // Gives the case that names old.csv something to lose; the others leave it alone.
    writeFileBytes(folder.filePath("old.csv"), "old content\r\n");
    auto table = memTable({{"A", FieldType::Integer}},
                          c.withRows ? QList<QVariantList>{{1}} : QList<QVariantList>{});
    TPgCSV csv;
    useResultsPageSettings(csv);
    csv.setEmptyTable(c.emptyTable);
    csv.setCSVMap(c.map);
    csv.setDataset(table.get());
    const QString file = QDir::isAbsolutePath(c.file) ? c.file : folder.filePath(c.file);
    csv.setCSVFile(file);
    try {
        csv.DatasetToCSV();
        // Returns from the test with a failure and throws nothing, so the handler below cannot
        // mistake it for the expected error.
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(c.messagePart)) << error.message().toStdString();
    }
    // The exception leaves in the middle of a run, and a display left suspended would keep bound
    // controls frozen.
    EXPECT_FALSE(table->controlsDisabled());
    // A device is no file of the test, and /dev/full yields zero bytes without end, so reading it
    // whole would not finish.
    if (file.startsWith("/dev/"))
        return;
    // Null and empty differ here: null demands that no file exists, while an empty array would
    // demand a file without content.
    if (c.fileAfter.isNull())
        EXPECT_FALSE(QFile::exists(file));
    else
        EXPECT_EQ(fileBytes(file), c.fileAfter);
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvExportFailures, ::testing::ValuesIn(exportFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CsvExportRuns, AMissingColumnFailsAtTheFirstRowOnly) {
    // With no rows the column is never looked up. The header comes from the map alone, so the
    // unknown name is written and the run succeeds.
    auto empty = memTable({{"A", FieldType::Integer}});
    TPgCSV csv;
    useResultsPageSettings(csv);
    csv.setCSVMap("$A,$Nowhere");
    csv.setDataset(empty.get());
    csv.setCSVFile(path("out.csv"));
    csv.DatasetToCSV();
    EXPECT_EQ(fileBytes(path("out.csv")), QByteArray("A,Nowhere\r\n"));
}

TEST_F(CsvExportRuns, AMapEntryOf255CharactersIsTaken) {
    auto table = memTable({{"A", FieldType::Integer}}, {{1}});
    // Exactly at the limit. Without a "$" in front the entry is literal, so it appears in the
    // header and again on the one row.
    const QString entry(255, QChar('y'));
    TPgCSV csv;
    useResultsPageSettings(csv);
    csv.setCSVMap(entry);
    csv.setDataset(table.get());
    csv.setCSVFile(path("out.csv"));
    csv.DatasetToCSV();
    EXPECT_EQ(fileBytes(path("out.csv")), (entry + "\r\n" + entry + "\r\n").toLatin1());
}

TEST_F(CsvExportRuns, WithoutADataSetOrWithAClosedOneNothingIsWritten) {
    TPgCSV csv;
    useResultsPageSettings(csv);
    csv.setCSVFile(path("out.csv"));
    // The data set is checked before the file is created, so nothing appears on disk.
    EXPECT_THROW(csv.DatasetToCSV(), Error);
    EXPECT_FALSE(QFile::exists(path("out.csv")));

    MemTable closed;
    // Has a column but was never opened, and AutoOpen is off, so the component may not open it and
    // has to throw.
    closed.addField("A", FieldType::Integer);
    csv.setDataset(&closed);
    EXPECT_THROW(csv.DatasetToCSV(), Error);
    // The failed start must not leave the table's display suspended.
    EXPECT_FALSE(closed.controlsDisabled());
}

} // namespace

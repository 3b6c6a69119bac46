// Reading CSV files into data sets: how a line splits into values, how each
// column takes its value, the date pattern of a run, line errors with and
// without SilentExport, line ends and encodings, events and failures.

#include "csvtesthelpers.h"
#include "data/datasettesthelpers.h"

#include "core/error.h"
#include "csv/tpgcsv.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "support/testdatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

using namespace fl;
using namespace fl::test;

namespace {

/// Reads bytes through a component into a table and gives back what
/// happened; the table is left to the test.
class CsvImportTest : public ::testing::Test {
protected:
    // The fixture switches automatic opening and delimiters off, so a test hands in a table that
    // is already open and plain lines such as a,b,c. A test that needs delimiters switches them
    // back on before it calls read().
    void SetUp() override {
        csv.setAutoOpen(false);
        csv.setUseDelimiter(false);
    }

    // Writes the bytes to in.csv, points the component at that file and the table, and starts the
    // run in the test's thread of control, so an error thrown by the run reaches the caller.
    // Options such as the map must be set before the call. A later call overwrites in.csv but does
    // not clear the table: rows of a second run are added after those of the first.
    void read(DataSet& table, const QByteArray& bytes) {
        writeFileBytes(m_folder.filePath("in.csv"), bytes);
        csv.setCSVFile(m_folder.filePath("in.csv"));
        csv.setDataset(&table);
        csv.CSVToDataset();
    }

    QTemporaryDir m_folder;
    TPgCSV csv;
};

// ---- how a line splits

struct SplitCase {
    const char* name;
    QString map;
    bool useDelimiter;
    QByteArray line;
    // A column that the map leaves out is expected as null, so a value that strays into the wrong
    // column shows up too.
    QVariantList expected; ///< T1, T2, T3
    QChar separator = ',';
    QChar delimiter = '"';
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failing case would be printed as raw bytes instead of its name. The
// PrintTo functions of the other case structs serve the same end.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

// An invalid QVariant, expected where a row holds no value. It must be defined above the case
// tables, because they copy it during static initialisation, which runs in order of definition
// within a source file.
const QVariant null;

// With delimiters in use the expected values match a line that loses its outer quotes and is then
// cut at quote, separator, quote. For "say "hi"","b" the cut falls after the quote that closes hi,
// which leaves say "hi" and b, inner quotes intact. Columns are filled by map order, not table
// order: the map T3,$T1 puts a into T3 and b into T1. An ignored entry still uses up a value, so
// five values with two ignored entries give a, c and e.
const SplitCase splitCases[] = {
    {"Plain", "$T1,$T2,$T3", false, "a,b,c", {"a", "b", "c"}},
    {"PlainEmptyValuesAreNull", "$T1,$T2,$T3", false, "a,,", {"a", null, null}},
    {"ValuesBeyondTheMapAreLeftOut", "$T1,$T2", false, "a,b,c,d", {"a", "b", null}},
    {"EntriesWithoutTheMarkerNameColumnsToo", "T3,$T1", false, "a,b", {"b", null, "a"}},
    {"IgnoreWordInAnyLetterCase",
     "$T1,(IGNORE),$T2,$(ignore),$T3",
     false,
     "a,b,c,d,e",
     {"a", "c", "e"}},
    {"PlainQuotesStay", "$T1,$T2", false, "\"a\",\"b\"", {"\"a\"", "\"b\"", null}},
    {"Delimited", "$T1,$T2,$T3", true, "\"a\",\"b\",\"c\"", {"a", "b", "c"}},
    {"DelimitedValueHoldsTheSeparator", "$T1,$T2", true, "\"x, y\",\"z\"", {"x, y", "z", null}},
    {"DelimitedQuotesInsideStay",
     "$T1,$T2",
     true,
     "\"say \"hi\"\",\"b\"",
     {"say \"hi\"", "b", null}},
    {"DelimitedValueSplitsAtTheThreeCharacterSeparator",
     "$T1,$T2,$T3",
     true,
     "\"p\",\"q\",\"r\",\"s\"",
     {"p", "q", "r"}},
    {"DelimitedEmptyValues", "$T1,$T2,$T3", true, "\"\",\"\",\"c\"", {null, null, "c"}},
    {"DelimitedSingleValue", "$T2", true, "\"only\"", {null, "only", null}},
    {"DelimitersMissingAreNotRequired", "$T1,$T2", true, "a\",\"b", {"a", "b", null}},
    {"OtherSeparatorAndDelimiter", "$T1;$T2", true, "'a;b';'c'", {"a;b", "c", null}, ';', '\''},
    {"EmptyLineIsOneEmptyValue", "$T1", false, "", {null, null, null}},
    {"ValueLongerThan255CharactersIsKeptWhole",
     "$T1,$T2",
     false,
     QByteArray(3000, 'v') + ",w",
     {QString(3000, 'v'), "w", null}},
};

class CsvSplitting : public CsvImportTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(CsvSplitting, StoresTheseValues) {
    const SplitCase& c = GetParam();
    auto table =
        memTable({{"T1", FieldType::Text}, {"T2", FieldType::Text}, {"T3", FieldType::Text}});
    csv.setCSVMap(c.map);
    csv.setUseDelimiter(c.useDelimiter);
    csv.setSeprator(c.separator);
    csv.setDelimiter(c.delimiter);
    // The line end is added here and not in the cases, so that the case with an empty line still
    // gives the file one line and therefore one row.
    read(*table, c.line + "\r\n");
    // An assertion that ends the test, since the value checks below need a current row.
    ASSERT_EQ(table->recordCount(), 1);
    table->first();
    EXPECT_EQ((QVariantList{table->value("T1"), table->value("T2"), table->value("T3")}),
              c.expected);
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique within the
// table and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Csv, CsvSplitting, ::testing::ValuesIn(splitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- how each column takes its value

struct ValueCase {
    const char* name;
    FieldType type;
    QByteArray text;
    QVariant expected;
    bool trim = false;
    // Name of the default locale during the read; it decides which decimal separator a float may
    // use.
    const char* locale = "C";
};

void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

// An expected -7 means that the text was not accepted as a number and the default took its place,
// for floats as well as whole numbers: 1.5 in an Integer column gives -7, not 1. The Int64 case is
// 2^53 + 1, which a detour through double would turn into 9007199254740992. In the typographic
// minus the literal is split before the digit 1, because a hex escape takes in all hex digits that
// follow it.
const ValueCase valueCases[] = {
    {"Whole", FieldType::Integer, "42", 42},
    {"WholeWithSpacesAnywhere", FieldType::Integer, " -1 234 ", -1234},
    {"WholeFromAFraction", FieldType::Integer, "1.5", -7},
    {"WholeFromText", FieldType::Integer, "ScenarioID", -7},
    {"WholeFromNothing", FieldType::Integer, "", -7},
    {"SmallWhole", FieldType::SmallInt, "-32768", -32768},
    {"LongWhole", FieldType::Int64, "9007199254740993", qlonglong(9007199254740993)},
    {"Float", FieldType::Float, "1.5", 1.5},
    {"FloatExponentForm", FieldType::Float, "-2.25E-9", -2.25e-9},
    {"FloatWithSpaces", FieldType::Float, "1 234.5", 1234.5},
    {"FloatGroupedIsNoNumber", FieldType::Float, "1,234.5", -7.0},
    {"FloatFromText", FieldType::Float, "Jan", -7.0},
    {"FloatFromNothing", FieldType::Float, "", -7.0},
    {"FloatInfinity", FieldType::Float, "-INF", -std::numeric_limits<double>::infinity()},
    {"FloatWithSigns", FieldType::Float, "+1.5E+20", 1.5e20},
    {"FloatWithALeadingPoint", FieldType::Float, ".5", 0.5},
    {"FloatInHexIsNoNumber", FieldType::Float, "0x10", -7.0},
    {"FloatWithTwoSignsIsNoNumber", FieldType::Float, "+-1", -7.0},
    {"FloatNotANumberWithText", FieldType::Float, "nan(1)", -7.0},
    {"FloatWithATypographicMinus", FieldType::Float,
     "\xe2\x88\x92"
     "1",
     -1.0},
    {"FloatLongerThanAnyShortForm", FieldType::Float,
     "0.1000000000000000055511151231257827021181583404541015625000000000000001", 0.1},
    {"FloatGroupedInTheLocale", FieldType::Float, "1.234,5", -7.0, false, "de_DE"},
    {"FloatWithTheLocalesSeparator", FieldType::Float, "1,5", 1.5, false, "de_DE"},
    {"FloatWithTheOtherSeparator", FieldType::Float, "1.5", -7.0, false, "de_DE"},
    {"Boolean", FieldType::Boolean, "True", true},
    {"BooleanAnyCase", FieldType::Boolean, "false", false},
    {"BooleanFromNothing", FieldType::Boolean, "", null},
    {"TextAsItIs", FieldType::Text, "  a b  ", "  a b  "},
    {"TextTrimmed", FieldType::Text, "  a b  ", "a b", true},
    {"MemoFromNothing", FieldType::Memo, "", null},
    {"TextInTheSystemsEncoding", FieldType::Text, "Zo\xc3\xab \xe2\x80\x93 \xc5\x8ctaki",
     QString::fromUtf8("Zoë – Ōtaki")},
};

class CsvValues : public CsvImportTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(CsvValues, StoresThisValue) {
    const ValueCase& c = GetParam();
    // Must stand before the read, and as a named local it lives until the end of the test body, so
    // the conversion and the checks run under the same locale.
    DefaultLocale locale(QString::fromLatin1(c.locale));
    auto table = memTable({{"V", c.type}});
    csv.setCSVMap("$V");
    // No case holds -7 as its text, so this value in the result can come from nowhere but the
    // default.
    csv.setDefaultInt(-7);
    csv.setTrimData(c.trim);
    // Several texts contain a comma, such as 1,234.5 and the German 1,5. With the comma as
    // separator they would be cut into two values before any conversion.
    csv.setSeprator(';');
    read(*table, c.text + "\r\n");
    ASSERT_EQ(table->recordCount(), 1);
    table->first();
    EXPECT_EQ(table->value("V"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvValues, ::testing::ValuesIn(valueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- dates under the run's pattern

struct DateCase {
    const char* name;
    QString dateFormat;
    QByteArray text;
    // Midnight where the text holds no time.
    QDateTime expected;
};

void PrintTo(const DateCase& c, std::ostream* out) {
    *out << c.name;
}

// Defined before the table of cases that uses it, for the same reason of initialisation order as
// the null value above.
const QDate march15(2024, 3, 15);

// The patterns cover the date part alone, yet a time after the date is read too, down to the
// milliseconds: 14:30:07.250 keeps its 250. The lower-case pattern matters because mm means
// minutes in Qt's own form, so yyyy-mm-dd cannot be handed to Qt unchanged and still give March.
const DateCase dateCases[] = {
    {"DefaultPattern", "MM/DD/YY", "03/15/24", QDateTime(march15, QTime(0, 0))},
    {"DayFirstWithDots", "DD.MM.YYYY", "15.03.2024", QDateTime(march15, QTime(0, 0))},
    {"LowerCaseLetters", "yyyy-mm-dd", "2024-03-15", QDateTime(march15, QTime(0, 0))},
    {"SingleLetters", "D/M/YYYY", "5/3/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
    {"QuotedText", "DD \"of\" MM YYYY", "15 of 03 2024", QDateTime(march15, QTime(0, 0))},
    {"WithATime", "YYYY-MM-DD", "2024-03-15 14:30:07", QDateTime(march15, QTime(14, 30, 7))},
    {"TheFormWrittenByAnExport", "YYYY-MM-DD", "2024-03-15 14:30:07.250",
     QDateTime(march15, QTime(14, 30, 7, 250))},
};

class CsvDates : public CsvImportTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(CsvDates, ReadsTheDateUnderThePatternOfTheRun) {
    const DateCase& c = GetParam();
    auto table = memTable({{"D", FieldType::DateTime}});
    // Differs from the pattern of every case, so the check at the end can tell a restored pattern
    // from one left over by the run.
    table->setShortDatePattern("yyyy.dd.MM");
    csv.setCSVMap("$D");
    csv.setSeprator(';');
    csv.setDateFormat(c.dateFormat);
    QString patternDuringRun;
    // Records the pattern in force while a row is added, just to explain a failed comparison. The
    // handler refers to locals, while csv is a fixture member that outlives them, so no run may be
    // started after the test body, for instance in a TearDown. This holds for the other handlers
    // connected to csv as well.
    QObject::connect(&csv, &TPgCSV::OnAddRecord,
                     [&] { patternDuringRun = table->shortDatePattern(); });
    read(*table, c.text + "\r\n");
    ASSERT_EQ(table->recordCount(), 1);
    table->first();
    EXPECT_EQ(table->value("D").toDateTime(), c.expected) << patternDuringRun.toStdString();
    EXPECT_EQ(table->shortDatePattern(), "yyyy.dd.MM");
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvDates, ::testing::ValuesIn(dateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No date format is set, so the component's default applies. The run swaps the table's pattern
// after BeforeExport and puts the old one back after AfterExport, which is why the probe sees the
// table's own pattern once and the run's pattern twice.
TEST_F(CsvImportTest, TheDefaultDatePatternIsPutInQtsForm) {
    auto table = memTable({{"D", FieldType::DateTime}});
    csv.setCSVMap("$D");
    const QString before = table->shortDatePattern();
    QStringList patterns;
    const auto probe = [&] { patterns.append(table->shortDatePattern()); };
    QObject::connect(&csv, &TPgCSV::BeforeExport, probe); // not yet
    QObject::connect(&csv, &TPgCSV::OnAddRecord, probe);
    QObject::connect(&csv, &TPgCSV::AfterExport, probe); // still
    // One line means one OnAddRecord, which keeps the list at three entries.
    read(*table, "12/31/99\r\n");
    EXPECT_EQ(patterns, (QStringList{before, "MM/dd/yy", "MM/dd/yy"}));
    EXPECT_EQ(table->shortDatePattern(), before);
    table->first();
    // The two-digit year 99 is read as 1999, while 24 in the cases above is read as 2024.
    EXPECT_EQ(table->value("D").toDateTime().date(), QDate(1999, 12, 31));
}

// ---- line ends and encodings

struct LineCase {
    const char* name;
    QByteArray bytes;
    QVariantList expected; ///< T of every row
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

// A line end closes a line and does not open another: a, empty, b, empty gives four rows, not
// five. An empty file gives none. The byte order mark is a literal of its own because the letter a
// after \xbf would be read as one more hex digit.
const LineCase lineCases[] = {
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"LfOnly", "a\nb\n", {"a", "b"}},
    {"LastLineWithoutLineEnd", "a\r\nb", {"a", "b"}},
    {"EmptyLinesAreRows", "a\r\n\r\nb\r\n\r\n", {"a", null, "b", null}},
    {"EmptyFile", "", {}},
    {"LoneCarriageReturnIsData", "a\rb\r\n", {"a\rb"}},
    {"ByteOrderMarkAtTheStartIsSkipped",
     "\xef\xbb\xbf"
     "a\r\nb\r\n",
     {"a", "b"}},
    {"LongLinesAcrossManyBuffers",
     QByteArray(5000, 'x') + "\r\n" + QByteArray(3, 'y'),
     {QString(5000, 'x'), "yyy"}},
};

class CsvLines : public CsvImportTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CsvLines, GiveTheseRows) {
    const LineCase& c = GetParam();
    auto table = memTable({{"T", FieldType::Text}});
    csv.setCSVMap("$T");
    csv.setSeprator(';');
    int progress = 0;
    // Progress counts rows from 0 without gaps, empty lines included. After the run the counter
    // equals the number of rows, so the empty file must not raise the event at all. The stop flag
    // is left untouched and the run goes to its end.
    QObject::connect(&csv, &TPgCSV::ExportProgress, [&](TPgCSV*, int p, bool&) {
        EXPECT_EQ(p, progress);
        ++progress;
    });
    read(*table, c.bytes);
    EXPECT_EQ(columnValues(*table, "T"), c.expected);
    EXPECT_EQ(progress, c.expected.size());
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvLines, ::testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CsvImportTest, ATinyBufferReadsTheSameRows) {
    QByteArray bytes;
    QVariantList expected;
    // Each ā takes two bytes in UTF-8 and the row lengths vary from row to row, so buffer borders
    // fall at changing places, also inside a character or between the two bytes of a CRLF. Even
    // rows end in LF and odd ones in CRLF. The number at the end makes a lost, doubled or
    // misplaced row visible.
    for (int i = 0; i < 300; ++i) {
        const QString text = QString(i % 41, QChar(u'ā')) + QString::number(i);
        bytes += text.toUtf8() + (i % 2 ? "\r\n" : "\n");
        expected.append(text);
    }
    // The file is 12876 bytes long, so 65536 takes it in one piece, 1024 needs thirteen pieces,
    // and 1 is the extreme.
    for (const int size : {1, 1024, 1 << 16}) {
        SCOPED_TRACE(size);
        // A new table for each size, since rows of the previous run would otherwise stay in front.
        auto table = memTable({{"T", FieldType::Text}});
        csv.setCSVMap("$T");
        csv.setSeprator(';');
        csv.setBufferSize(size);
        read(*table, bytes);
        EXPECT_EQ(columnValues(*table, "T"), expected);
    }
}

// ---- line errors, with and without SilentExport

enum class Handler {
    None,       ///< nothing connected to ExportError
    LeaveAbort, ///< leaves the response as it comes
    IgnoreOnce, ///< sets Ignore at the first call, then leaves it
    // Sets Ignore at the first call and Abort at each later one.
    IgnoreThenAbort
};

// Expected outcome of one run over the five lines of the test below, of which the second and the
// fourth fail. Record numbers count from 0, so those two are reported as 1 and 3.
struct SilentCase {
    const char* name;
    bool silentExport;
    Handler handler;
    QList<int> stored;      ///< N of the rows stored
    QStringList errorCalls; ///< "recNo response-as-it-came"
    // Not the number of stored rows: a failed line that is passed over still raises OnAddRecord,
    // while a line that ends the run does not. Ignoring both failures therefore gives 5 events for
    // 3 rows, and aborting at the fourth line gives 3 events for 2 rows.
    int addRecordEvents;
    bool throws = false;
};

void PrintTo(const SilentCase& c, std::ostream* out) {
    *out << c.name;
}

// Without SilentExport the handler is connected but not called; the error is thrown instead. With
// it, the response arrives as Abort at the first call and afterwards keeps what the handler last
// set, hence "3 Ignore" for a handler that touched it once.
const SilentCase silentCases[] = {
    {"NotSilentEndsTheRunWithTheError", false, Handler::LeaveAbort, {1}, {}, 1, true},
    {"SilentWithoutAHandlerGoesOn", true, Handler::None, {1, 3, 5}, {}, 5},
    {"HandlerThatLeavesAbortStopsAtOnce", true, Handler::LeaveAbort, {1}, {"1 Abort"}, 1},
    {"IgnoreIsKeptForTheNextCall",
     true,
     Handler::IgnoreOnce,
     {1, 3, 5},
     {"1 Abort", "3 Ignore"},
     5},
    {"AbortAtTheSecondCall", true, Handler::IgnoreThenAbort, {1, 3}, {"1 Abort", "3 Ignore"}, 3},
};

class CsvLineErrors : public CsvImportTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(CsvLineErrors, StoreTheGoodLinesAndNoHalfRow) {
    const SilentCase& c = GetParam();
    // N stands before B, so a failing line has a good number next to a Boolean that cannot be
    // read. If the half-filled row were kept, 2 or 4 would appear among the stored numbers.
    auto table = memTable({{"N", FieldType::Integer}, {"B", FieldType::Boolean}});
    table->setShortDatePattern("dd/MM/yyyy");
    csv.setCSVMap("$N,$B");
    csv.setSilentExport(c.silentExport);
    QStringList errorCalls;
    QStringList messages;
    if (c.handler != Handler::None) {
        QObject::connect(
            &csv, &TPgCSV::ExportError,
            [&](TPgCSV*, const QString& message, int recNo, TPgCSVErrorResponse& response) {
                errorCalls.append(QStringLiteral("%1 %2").arg(recNo).arg(
                    response == TPgCSVErrorResponse::pgcsvAbort ? "Abort" : "Ignore"));
                messages.append(message);
                if (c.handler == Handler::IgnoreOnce && errorCalls.size() == 1)
                    response = TPgCSVErrorResponse::pgcsvIgnore;
                if (c.handler == Handler::IgnoreThenAbort)
                    response = errorCalls.size() == 1 ? TPgCSVErrorResponse::pgcsvIgnore
                                                      : TPgCSVErrorResponse::pgcsvAbort;
            });
    }
    // Connected once for both runs; its events are cleared at the start of each, together with the
    // table and the recorded calls.
    CsvEventLog log(csv);
    const QByteArray lines = "1,True\r\n2,maybe\r\n3,False\r\n4,nope\r\n5,True\r\n";

    // The second run uses the same component and handler, so a response of Ignore left over from
    // the first would show as "1 Ignore" in the recorded calls.
    for (int run = 0; run < 2; ++run) { // the first call of every run gets Abort again
        SCOPED_TRACE(run);
        table->emptyTable();
        errorCalls.clear();
        log.events.clear();
        bool threw = false;
        try {
            read(*table, lines);
        } catch (const Error& error) {
            threw = true;
            EXPECT_TRUE(error.message().contains("'maybe'")) << error.message().toStdString();
        }
        EXPECT_EQ(threw, c.throws);
        EXPECT_EQ(columnInts(*table, "N"), c.stored);
        // These checks hold however the run ended, by a throw, an abort or the last line: the
        // table is out of insert mode, its controls are enabled and its own date pattern is back.
        EXPECT_EQ(table->state(), DataSetState::Browse);
        EXPECT_FALSE(table->controlsDisabled());
        EXPECT_EQ(table->shortDatePattern(), "dd/MM/yyyy");
        EXPECT_EQ(errorCalls, c.errorCalls);
        EXPECT_EQ(log.events.count("OnAddRecord"), c.addRecordEvents);
        // An abort by the handler still counts as a finished run and raises AfterExport; a thrown
        // error does not.
        EXPECT_EQ(log.events.contains("AfterExport"), !c.throws);
    }
    // Empty in the cases where no handler is called. The list collects over both runs, so its
    // front is the first error of the first run.
    if (!messages.isEmpty()) {
        EXPECT_TRUE(messages.front().contains("'maybe'")) << messages.front().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvLineErrors, ::testing::ValuesIn(silentCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailingLine {
    const char* name;
    QString map;
    QByteArray line;
    QString messagePart;
};

void PrintTo(const FailingLine& c, std::ostream* out) {
    *out << c.name;
}

const FailingLine failingLines[] = {
    {"FewerValuesThanTheMapNeeds", "$N,$T", "1", "Line 2 holds 1 of the 2 values"},
    {"ColumnTheDataSetLacks", "$N,$Nowhere", "1,2", "Nowhere"},
    {"WholeNumberOutOfRange", "$N", "3000000000", "3000000000"},
    {"WholeNumberBeyondAnyRange", "$N", "99999999999999999999", "99999999999999999999"},
    {"NotTextInTheSystemsEncoding", "$N,$T", "1,caf\xe9", "Line 2 is not valid text"},
};

class CsvFailingLines : public CsvImportTest, public ::testing::WithParamInterface<FailingLine> {};

TEST_P(CsvFailingLines, FailOrGoToExportError) {
    const FailingLine& c = GetParam();
    // Good lines on both sides show that the run reached the failing line and, when silent, went
    // on after it.
    const QByteArray bytes = "7,fine\r\n" + c.line + "\r\n8,fine\r\n";
    auto table = memTable({{"N", FieldType::Integer}, {"T", FieldType::Text}});
    csv.setCSVMap(c.map);
    try {
        read(*table, bytes);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(c.messagePart)) << error.message().toStdString();
    }
    EXPECT_EQ(table->state(), DataSetState::Browse);

    // With SilentExport the same line goes to the handler and the run goes on.
    auto silent = memTable({{"N", FieldType::Integer}, {"T", FieldType::Text}});
    csv.setSilentExport(true);
    QStringList reported;
    QObject::connect(
        &csv, &TPgCSV::ExportError,
        [&](TPgCSV*, const QString& message, int recNo, TPgCSVErrorResponse& response) {
            reported.append(QString::number(recNo) + " " + message);
            response = TPgCSVErrorResponse::pgcsvIgnore;
        });
    read(*silent, bytes);
    // An unknown column spoils all three lines, not just the middle one, so records 0, 1 and 2 are
    // reported and nothing is stored. In the other cases record 1 fails alone and 7 and 8 remain.
    const bool everyLineFails = c.map.contains("Nowhere");
    const QList<int> failing = everyLineFails ? QList<int>{0, 1, 2} : QList<int>{1};
    ASSERT_EQ(reported.size(), failing.size());
    for (int i = 0; i < failing.size(); ++i) {
        EXPECT_TRUE(reported[i].startsWith(QString::number(failing[i]) + " "));
        EXPECT_TRUE(reported[i].contains(c.messagePart)) << reported[i].toStdString();
    }
    EXPECT_EQ(columnInts(*silent, "N"), (everyLineFails ? QList<int>{} : QList<int>{7, 8}));
    EXPECT_EQ(silent->state(), DataSetState::Browse);
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvFailingLines, ::testing::ValuesIn(failingLines),
                         [](const auto& info) { return std::string(info.param.name); });

// The first line has one value for two map entries and is still accepted, because the entry
// without a value is an ignored one. A missing value for a named column is an error, as the
// failing lines above show.
TEST_F(CsvImportTest, AnIgnoredEntryAtTheEndNeedsNoValue) {
    auto table = memTable({{"N", FieldType::Integer}});
    csv.setCSVMap("$N,(ignore)");
    read(*table, "1\r\n2,x\r\n");
    EXPECT_EQ(columnInts(*table, "N"), (QList<int>{1, 2}));
}

TEST_F(CsvImportTest, StopItEndsThatRunOnly) {
    auto table = memTable({{"N", FieldType::Integer}});
    csv.setCSVMap("$N");
    bool stop = true;
    QObject::connect(&csv, &TPgCSV::ExportProgress, [&](TPgCSV*, int progress, bool& stopIt) {
        EXPECT_FALSE(stopIt);
        // Progress 1 comes after the second row has been stored, so stopping there keeps rows 1
        // and 2.
        if (stop && progress == 1)
            stopIt = true;
    });
    read(*table, "1\r\n2\r\n3\r\n4\r\n");
    EXPECT_EQ(columnInts(*table, "N"), (QList<int>{1, 2}));
    stop = false;
    read(*table, "1\r\n2\r\n3\r\n4\r\n");
    // The first two numbers are left from the stopped run. The four that follow show that the stop
    // flag did not carry over, and the handler also checks that it arrives as false.
    EXPECT_EQ(columnInts(*table, "N"), (QList<int>{1, 2, 1, 2, 3, 4}));
}

TEST_F(CsvImportTest, MissingFileFailsBeforeAnythingHappens) {
    auto table = memTable({{"N", FieldType::Integer}});
    csv.setCSVMap("$N");
    // Set up by hand, since read() would create the file.
    csv.setCSVFile(m_folder.filePath("missing.csv"));
    csv.setDataset(table.get());
    CsvEventLog log(csv);
    try {
        csv.CSVToDataset();
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains("missing.csv\": No such file or directory"))
            << error.message().toStdString();
    }
    // Not even BeforeExport has been raised, so a listener needs no clean-up after a file that
    // cannot be opened.
    EXPECT_EQ(log.events, QStringList());
}

TEST_F(CsvImportTest, ADataSetThatTakesNoRowFailsTheRunEvenWhenSilent) {
    csv.setCSVMap("$N");
    csv.setSilentExport(true);
    auto readOnly = memTable({{"N", FieldType::Integer}});
    readOnly->setReadOnly(true);
    // Has a field but is never opened, and the fixture has switched automatic opening off, so it
    // is still closed when the run starts.
    MemTable closed;
    closed.addField("N", FieldType::Integer);
    // The casts bring both pointers to one type, without which the braced list could not be
    // deduced.
    for (DataSet* table : {static_cast<DataSet*>(readOnly.get()), static_cast<DataSet*>(&closed)}) {
        try {
            read(*table, "1\r\n");
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().startsWith("Cannot read the file into a"))
                << error.message().toStdString();
        }
        // The refusal must not leave the controls of either table disabled.
        EXPECT_FALSE(table->controlsDisabled());
    }
    // An empty file asks nothing of it.
    EXPECT_NO_THROW(read(closed, ""));
}

TEST_F(CsvImportTest, AMapEntryLongerThan255CharactersIsRefusedNotCut) {
    auto table = memTable({{"N", FieldType::Integer}});
    // The entry is 256 characters long, one over the limit. The line read below has a value for
    // both entries, so the error cannot come from a missing value.
    csv.setCSVMap("$N," + QString(256, 'e'));
    EXPECT_THROW(read(*table, "1,2\r\n"), Error);
    EXPECT_EQ(table->recordCount(), 0);
}

// ---- into the database, opened and closed by the component

class CsvImportIntoTables : public BackendTest {};

// Uses a component of its own with its default options: it opens and closes the table itself and
// expects delimiters, which is why the comma in "Regions, all" does not split the value.
TEST_P(CsvImportIntoTables, EventsInOrderAndRowsStored) {
    QTemporaryDir folder;
    writeFileBytes(folder.filePath("in.csv"), "\"1\",\"Zones\"\r\n\"2\",\"Regions, all\"\r\n");
    TableView areaTypes(connection(), "AreaTypes");
    TPgCSV csv;
    csv.setDataset(&areaTypes);
    csv.setCSVFile(folder.filePath("in.csv"));
    csv.setCSVMap("$AreaTypeID,$AreaType");
    CsvEventLog log(csv);
    bool openDuringRun = false;
    QObject::connect(&csv, &TPgCSV::OnAddRecord,
                     [&] { openDuringRun = areaTypes.isActive() && areaTypes.controlsDisabled(); });

    csv.CSVToDataset();

    // Opening and closing enclose the export events, and each stored row gives OnAddRecord
    // followed by its progress number.
    EXPECT_EQ(log.events,
              (QStringList{"BeforeOpenTable", "AfterOpenTable", "BeforeExport", "OnAddRecord",
                           "ExportProgress 0", "OnAddRecord", "ExportProgress 1", "AfterExport",
                           "BeforeCloseTable", "AfterCloseTable"}));
    EXPECT_TRUE(openDuringRun);
    EXPECT_FALSE(areaTypes.isActive());
    // Reads through a separate statement once the table is closed, so the rows seen are those in
    // the database and not ones held by the table view.
    Statement stored(connection(),
                     "SELECT AreaTypeID, AreaType FROM AreaTypes ORDER BY AreaTypeID");
    RowSet rows = stored.open();
    QStringList values;
    for (rows.first(); !rows.eof(); rows.next())
        values.append(rows.field(0).variant().toString() + ":" +
                      rows.field(1).variant().toString());
    EXPECT_EQ(values, (QStringList{"1:Zones", "2:Regions, all"}));
}

TEST_P(CsvImportIntoTables, ARefusedStoreIsALineError) {
    // The key is taken once; the second line repeats it and the engine refuses it.
    QTemporaryDir folder;
    writeFileBytes(folder.filePath("in.csv"), "1,Zones\r\n1,Again\r\n2,Regions\r\n");
    TableView areaTypes(connection(), "AreaTypes");
    // Opened by the test because automatic opening is off here.
    areaTypes.open();
    TPgCSV csv;
    csv.setAutoOpen(false);
    csv.setUseDelimiter(false);
    csv.setDataset(&areaTypes);
    csv.setCSVFile(folder.filePath("in.csv"));
    csv.setCSVMap("$AreaTypeID,$AreaType");
    csv.setSilentExport(true);
    QList<int> failed;
    QObject::connect(&csv, &TPgCSV::ExportError,
                     [&](TPgCSV*, const QString&, int recNo, TPgCSVErrorResponse& response) {
                         failed.append(recNo);
                         response = TPgCSVErrorResponse::pgcsvIgnore;
                     });
    csv.CSVToDataset();
    // The repeated key is in the second line, which is record 1. The third line is still stored
    // after the refusal.
    EXPECT_EQ(failed, QList<int>{1});
    EXPECT_EQ(areaTypes.state(), DataSetState::Browse);
    EXPECT_EQ(columnInts(areaTypes, "AreaTypeID"), (QList<int>{1, 2}));
    // Reopening reads the rows afresh. The same result before and after shows that the refused row
    // stayed neither in the view nor in the database.
    areaTypes.close();
    areaTypes.open();
    EXPECT_EQ(columnInts(areaTypes, "AreaTypeID"), (QList<int>{1, 2}));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(CsvImportIntoTables);

} // namespace

// The basin files' own reader and writer, and the text of their values.
#include "basin/basincsvreader.h"
#include "basin/basincsvwriter.h"
#include "basin/basinvalues.h"
#include "data/schema.h"

#include <QBuffer>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace fl;

namespace {

// Tests the CSV reader, the CSV writer and the conversion between field text and typed values.
// Most checks are tables of cases: readAll() drains the bytes of a case into a Read, whose
// records, start lines and faults are then compared with what the case expects. A fault either
// throws and ends the file, or is set as the problem of one record, after which reading goes on.
// The writer and number tests go round trip, so that what was written must also read back the
// same.
struct Read {
    QList<QStringList> records;
    // Runs parallel to records and problems, one entry per record, so an index found here is valid
    // in the other two.
    QList<qint64> lines;
    QStringList problems;
    QString error; ///< the fault that ended the file
    qint64 errorLine = 0;
};

// The buffer needs its data before it is opened, as QBuffer::setData() does nothing on an open
// device. Records read before a throw stay in the result, next to the error. A lower
// maxRecordBytes lets a case reach the length limit with little data.
Read readAll(const QByteArray& bytes,
             qsizetype maxRecordBytes = BasinCsvReader::defaultMaxRecordBytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    BasinCsvReader reader(buffer, maxRecordBytes);
    Read read;
    BasinCsvRecord record;
    try {
        while (reader.next(record)) {
            read.records << record.fields;
            read.lines << record.line;
            read.problems << record.problem;
        }
    } catch (const BasinCsvError& e) {
        read.error = e.message();
        read.errorLine = e.line();
    }
    return read;
}

struct RecordCase {
    const char* name;
    QByteArray bytes;
    QList<QStringList> records;
    QList<qint64> lines;
};

// GoogleTest finds this overload by the argument's type and prints the name of a failing case;
// without it the message would show the raw bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class BasinCsvRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(BasinCsvRecords, ReadsFieldsAndTheLineEachRecordStartsOn) {
    const RecordCase& c = GetParam();
    const Read read = readAll(c.bytes);
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.records, c.records);
    EXPECT_EQ(read.lines, c.lines);
    // Well-formed input must not leave a problem on a record either, which the check of error
    // alone would miss.
    for (const QString& problem : read.problems)
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasinCsvRecords,
    ::testing::Values(RecordCase{"CrLf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
                      RecordCase{"Lf", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
                      RecordCase{"NoFinalLineEnd", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
                      RecordCase{"ByteOrderMark",
                                 "\xEF\xBB\xBF"
                                 "a,b\r\n",
                                 {{"a", "b"}},
                                 {1}},
                      RecordCase{"EmptyFields", "a,,\r\n", {{"a", "", ""}}, {1}},
                      RecordCase{"QuotedComma", "\"x,y\",2\r\n", {{"x,y", "2"}}, {1}},
                      RecordCase{"DoubledQuote", "\"say \"\"no\"\"\"\r\n", {{"say \"no\""}}, {1}},
                      RecordCase{"LineBreakInQuotes",
                                 "\"one\r\ntwo\",3\r\nnext\r\n",
                                 {{"one\r\ntwo", "3"}, {"next"}},
                                 {1, 3}},
                      RecordCase{"EmptyLinesSkipped", "a\r\n\r\n\nb\r\n", {{"a"}, {"b"}}, {1, 4}},
                      RecordCase{
                          "Utf8",
                          "Gar\xC3\xA9p,\xF0\x9F\x8C\xBE\r\n",
                          {{QStringLiteral("Gar\u00e9p"), QString::fromUtf8("\xF0\x9F\x8C\xBE")}},
                          {1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    QByteArray bytes;
    // For a quote that is never closed this is the line where the field opens, 3 in
    // UnterminatedQuote, not the line where the file ends.
    qint64 line;      ///< where the fault is
    bool endsTheFile; ///< or only its record
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class BasinCsvFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BasinCsvFaults, AreNamedWithTheirLine) {
    const FaultCase& c = GetParam();
    // A limit of 64 bytes is passed by the 100 bytes of RecordTooLong and by no other case; the
    // expected message names this number.
    const Read read = readAll(c.bytes, 64);
    if (c.endsTheFile) {
        EXPECT_EQ(read.error.toStdString(), c.message);
        EXPECT_EQ(read.errorLine, c.line);
    } else {
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        // The faulty record is looked up by its line, and the assertion stops the test before an
        // index of -1 could be used.
        const qsizetype at = read.lines.indexOf(c.line);
        ASSERT_GE(at, 0);
        EXPECT_EQ(read.problems[at].toStdString(), c.message);
        // Reading goes on at the next line.
        EXPECT_EQ(read.records.last(), QStringList{QStringLiteral("last")});
    }
}

// A case that does not end the file must close with the record "last", which the test looks for.
// In InvalidUtf8 the byte C3 opens a two-byte sequence that 28 cannot continue; in Latin1 a lone
// E9 is followed by a plain "p".
INSTANTIATE_TEST_SUITE_P(
    Cases, BasinCsvFaults,
    ::testing::Values(FaultCase{"UnterminatedQuote", "a\r\nb\r\n\"open,\r\nmore\r\n", 3, true,
                                "a quoted field that is never closed"},
                      FaultCase{"RecordTooLong", "a\r\n" + QByteArray(100, 'x') + "\r\n", 2, true,
                                "a line longer than 64 bytes"},
                      FaultCase{"QuoteInUnquotedField", "a\r\nab\"c,d\r\nlast\r\n", 2, false,
                                "a quote inside a field that does not start with one"},
                      FaultCase{"TextAfterClosingQuote", "a\r\n\"ab\"c,d\r\nlast\r\n", 2, false,
                                "text after the closing quote of a field"},
                      FaultCase{"InvalidUtf8", "a\r\nx,\xC3\x28\r\nlast\r\n", 2, false,
                                "not UTF-8 text"},
                      FaultCase{"Latin1", "a\r\nGar\xE9p\r\nlast\r\n", 2, false, "not UTF-8 text"}),
    [](const auto& info) { return std::string(info.param.name); });

/// A file of one endless line, made up as it is read: nothing of it is kept.
class EndlessLine : public QIODevice {
public:
    // A sequential device has no fixed size to ask for, so a reader learns of the end through
    // readData() alone, which never reports one.
    bool isSequential() const override { return true; }
    qint64 produced = 0;

protected:
    // Fills the whole request with no line break and never returns 0 or -1, so a reader that
    // waited for the end of the line would not come back.
    qint64 readData(char* data, qint64 maxSize) override {
        std::fill(data, data + maxSize, 'x');
        produced += maxSize;
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

TEST(BasinCsvReader, StopsAtAnOverlongLineWithoutReadingTheRest) {
    EndlessLine device; // as a 2 GB file of one line
    device.open(QIODevice::ReadOnly);
    BasinCsvReader reader(device);
    BasinCsvRecord record;
    EXPECT_THROW(reader.next(record), BasinCsvError);
    // The bound of twice the limit leaves room for a reader that fetches blocks and so runs
    // somewhat past the limit before it notices.
    EXPECT_LT(reader.bytesRead(), 2 * BasinCsvReader::defaultMaxRecordBytes);
}

TEST(BasinCsvWriter, QuotesWhatNeedsItAndReadsBackTheSame) {
    const QStringList fields = {"plain", "a,b", "say \"no\"", "two\nlines", " padded ", "", "é"};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        BasinCsvWriter writer(buffer);
        // The second argument asks for quotes. It is true for the empty field alone, which is thus
        // written as "" and not as nothing; basinvalues::parse() takes the first as an empty text
        // and the second as null.
        for (const QString& field : fields)
            writer.field(field, field.isEmpty());
        writer.endRecord();
        writer.flush();
    }
    // Commas, quotes, line breaks and outer spaces bring quotes, while é stays bare as its two
    // UTF-8 bytes. The line feed inside the quoted field is kept as it is; CR LF appears at the
    // end of the record.
    EXPECT_EQ(buffer.data(), QByteArray("plain,\"a,b\",\"say \"\"no\"\"\",\"two\nlines\",\" padded "
                                        "\",\"\",\xC3\xA9\r\n"));
    const Read read = readAll(buffer.data());
    ASSERT_EQ(read.records.size(), 1);
    EXPECT_EQ(read.records.first(), fields);
}

// Values: a number's text is the same whatever the locale, and reads back exact.
TEST(BasinValues, FloatsReadBackAsTheSameDouble) {
    const ColumnDef column{"F", FieldType::Float};
    // Includes the edges of the format: the smallest denormal, a fraction with no exact binary
    // form and negative zero.
    for (double value : {0.1, 699.1, -2.5e-7, 1.0 / 3.0, 5.0, 123456789.123456789,
                         std::numeric_limits<double>::denorm_min(), -0.0}) {
        const QString text = basinvalues::format(value, FieldType::Float);
        const auto parsed = basinvalues::parse(text, false, column);
        ASSERT_TRUE(parsed.problem.isEmpty()) << text.toStdString();
        const double back = parsed.value.toDouble();
        // Compares the bytes, because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text.toStdString();
    }
    EXPECT_EQ(basinvalues::format(5.0, FieldType::Float), "5");
    EXPECT_EQ(basinvalues::format(true, FieldType::Boolean), "1");
    EXPECT_EQ(basinvalues::format(
                  QDateTime::fromString("2024-02-12 10:14:27.350", "yyyy-MM-dd HH:mm:ss.zzz"),
                  FieldType::DateTime),
              "2024-02-12 10:14:27.350");
}

struct ValueCase {
    const char* text;
    FieldType type;
    // Matters for the Text cases, where it is the longest text the column takes; the others pass
    // 0.
    int length;
    const char* problem; ///< empty: a value
};

void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class BasinValueTexts : public ::testing::TestWithParam<ValueCase> {};

TEST_P(BasinValueTexts, AreTakenOrNamed) {
    const ValueCase& c = GetParam();
    const auto parsed =
        basinvalues::parse(QString::fromUtf8(c.text), false, ColumnDef{"C", c.type, c.length});
    EXPECT_EQ(parsed.problem.toStdString(), c.problem);
}

// Spaces around an integer are accepted, but not one inside a number. "12.0" and "twelve" fail
// with different messages, as the first is a number but not a whole one. 2147483648 is one above
// the largest Integer, and 1e999 overflows a double. The two wheat signs take four UTF-16 units
// yet fit a length of 2, so length counts code points.
INSTANTIATE_TEST_SUITE_P(
    Cases, BasinValueTexts,
    ::testing::Values(
        ValueCase{"12", FieldType::Integer, 0, ""}, ValueCase{" -3 ", FieldType::Integer, 0, ""},
        ValueCase{"12.0", FieldType::Integer, 0, "not a whole number"},
        ValueCase{"twelve", FieldType::Integer, 0, "not a number"},
        ValueCase{"2147483648", FieldType::Integer, 0,
                  "a whole number outside -2147483648 to 2147483647"},
        ValueCase{"40000", FieldType::SmallInt, 0, "a whole number outside -32768 to 32767"},
        ValueCase{"1e-7", FieldType::Float, 0, ""},
        ValueCase{"699,1", FieldType::Float, 0,
                  "not a number (the decimal point is \".\", whatever the locale)"},
        ValueCase{"1 234.5", FieldType::Float, 0, "not a number"},
        ValueCase{"inf", FieldType::Float, 0, "not a finite number"},
        ValueCase{"NaN", FieldType::Float, 0, "not a finite number"},
        ValueCase{"1e999", FieldType::Float, 0, "not a finite number"},
        ValueCase{"true", FieldType::Boolean, 0, ""},
        ValueCase{"yes", FieldType::Boolean, 0, "not 0, 1, true or false"},
        ValueCase{"2024-02-05 08:30:00.000", FieldType::DateTime, 0, ""},
        ValueCase{"05/02/2024 08:30", FieldType::DateTime, 0,
                  "not a date-time of the form yyyy-MM-dd HH:mm:ss.zzz"},
        ValueCase{"\xF0\x9F\x8C\xBE\xF0\x9F\x8C\xBE", FieldType::Text, 2, ""},
        ValueCase{"abc", FieldType::Text, 2, "3 characters, longer than the column's 2"}));

TEST(BasinValues, AnEmptyFieldIsNullAndAQuotedOneAnEmptyText) {
    const ColumnDef text{"T", FieldType::Text, 10};
    // Both calls pass the same empty text, so the quoted flag alone decides between null and an
    // empty text.
    EXPECT_TRUE(basinvalues::parse(QString(), false, text).value.isNull());
    const QVariant quoted = basinvalues::parse(QString(), true, text).value;
    EXPECT_FALSE(quoted.isNull());
    EXPECT_EQ(quoted.toString(), QString());
    EXPECT_TRUE(
        basinvalues::parse(QString(), false, ColumnDef{"I", FieldType::Integer}).value.isNull());
}

} // namespace

// Files written by the component and read back by it: the detailed results
// of a scenario from the database, and a file's header line imported as a
// row like any other.

#include "csvtesthelpers.h"
#include "data/datasettesthelpers.h"

#include "core/error.h"
#include "csv/tpgcsv.h"
#include "data/queryview.h"
#include "data/schema.h"
#include "data/sqltexts.h"
#include "support/detailcolumns.h"
#include "support/testdatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace fl;
using namespace fl::test;

namespace {

/// The value the file keeps of a double: rounded to 15 significant digits.
double atFifteenDigits(double value) {
    // The longest result is a sign, a digit, the point, 14 digits and an exponent such as e-300,
    // which makes 23 characters with the closing zero.
    char text[40];
    // One digit before the point and 14 after it make the 15: 1/3 becomes 3.33333333333333e-01 and
    // 123456789.123456789 becomes 1.23456789123457e+08.
    std::snprintf(text, sizeof text, "%.14e", value);
    return std::strtod(text, nullptr);
}

/// Awkward monthly values: thirds, tiny and huge magnitudes, negatives, zero.
double resultValue(int area, int column) {
    // Moving to the next area shifts the sequence by one, so a column meets all six kinds of value
    // over the six areas. Area 0, column 1 gives case 1 and -2e-7; area 5, column 15 gives 20 % 6
    // = 2 and six times 123456789.123456789. Area 5, column 0 lands in the default case, where the
    // factor 0 yields another zero.
    switch ((area + column) % 6) {
    case 0:
        return (area + 1) / 3.0;
    case 1:
        return -1.0e-7 * (column + 1);
    case 2:
        return 123456789.123456789 * (area + 1);
    case 3:
        return 0.0;
    case 4:
        return 2.5e20 / (column + 1);
    default:
        return std::sqrt(2.0) * column;
    }
}

// Fills the database with one scenario, six areas and their results. The tests export the detailed
// query through TPgCSV and compare the file, or what is read back from it, with the query's own
// rows.
class CsvDetailedResults : public BackendTest {
protected:
    static constexpr int areaCount = 6;

    void SetUp() override {
        BackendTest::SetUp();
        // Type 2 owns the areas inserted below, while type 3 stays without areas for the
        // header-only case. The scenario's ShowResults is False but half the areas get True, so an
        // export that took the area's flag instead would show up.
        QString script =
            "INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, ShowResults) VALUES (4, 0, "
            "'Base', False);"
            "INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (2, 'Catchments');"
            "INSERT INTO AreaTypes (AreaTypeID, AreaType) VALUES (3, 'Empty type');";
        for (int area = 0; area < areaCount; ++area) {
            // Chained arg calls fill the lowest marker left, so area + 1 replaces both %1 marks.
            // Area 0 becomes AreaID 1, 'Area 1 Ōtaki', False; area 1 becomes AreaID 2, 'Area 2
            // Upper', True. The Ō lies outside Latin-1 and so tests the text encoding.
            script += QStringLiteral("INSERT INTO Areas (AreaID, AreaTypeID, AreaName, "
                                     "ShowResults) VALUES (%1, 2, 'Area %1 %2', %3);")
                          .arg(area + 1)
                          .arg(area % 2 ? "Upper" : QString::fromUtf8("Ōtaki"))
                          .arg(area % 2 ? "True" : "False");
            QStringList values;
            // Twelve months, Annual and three further figures make 16 values, in the order of the
            // INSERT's column list. Seventeen significant digits are enough to restore a double
            // exactly, so the script itself loses nothing.
            for (int c = 0; c < 16; ++c)
                values.append(QString::number(resultValue(area, c), 'g', 17));
            script += QStringLiteral("INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Feb, "
                                     "Mar, Apr, May, Jun, Jul, Aug, Sep, Oct, Nov, Dec, Annual, "
                                     "UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3) VALUES (4, "
                                     "%1, %2);")
                          .arg(area + 1)
                          .arg(values.join(", "));
        }
        db().run(script);
    }

    // The query is returned unopened with both parameters set; the caller opens it or leaves that
    // to the component. The scenario is fixed at the 4 that SetUp inserts.
    std::unique_ptr<QueryView> detailQuery(int areaTypeID) {
        auto query = std::make_unique<QueryView>(connection(), sql::qryResultsDetail_S_AT);
        query->setParameter("ScenarioID", 4);
        query->setParameter("AreaTypeID", areaTypeID);
        return query;
    }

    /// An empty in-memory table with the detailed table's columns.
    static std::unique_ptr<MemTable> detailTable() {
        FieldList fields = {{"ScenarioID", FieldType::Integer},
                            {"AreaTypeID", FieldType::Integer},
                            {"ShowResults", FieldType::Boolean},
                            {"AreaName", FieldType::Text}};
        // The four fields above stand for the first four detail columns and must keep their names
        // and order, because the comparison looks fields up by the names in detailColumns. From
        // index 4 on, the columns are numbers.
        for (int c = 4; c < detailColumns.size(); ++c)
            fields.append({detailColumns[c], FieldType::Float});
        return memTable(fields);
    }

    QTemporaryDir m_folder;
};

TEST_P(CsvDetailedResults, ExportWritesTheTwentyColumnsAndReadsBackAtFifteenDigits) {
    struct Variant {
        const char* name;
        bool useDelimiter;
        const char* locale;
    };
    // Without delimiters a decimal comma would split values: that variant is
    // left out, as the file format says.
    for (const Variant& variant : {Variant{"plain", false, "C"}, Variant{"delimited", true, "C"},
                                   Variant{"delimited decimal comma", true, "de_DE"}}) {
        SCOPED_TRACE(variant.name);
        // Declared at the top of the loop body, so that the object lives through both the export
        // and the reading back.
        DefaultLocale locale(QString::fromLatin1(variant.locale));
        auto query = detailQuery(2);
        query->open();
        query->first();
        TPgCSV csv;
        useResultsPageSettings(csv);
        csv.setUseDelimiter(variant.useDelimiter);
        csv.setDataset(query.get());
        csv.setCSVFile(m_folder.filePath("detail.csv"));
        csv.DatasetToCSV();
        // The export leaves the query on its last row, index 5, with eof set. The comparison
        // further down therefore has to call first() again.
        EXPECT_EQ(query->currentRow(), areaCount - 1);
        EXPECT_TRUE(query->eof());

        const QByteArray bytes = fileBytes(csv.csvFile());
        // The same header is expected in all three variants: it is written without delimiters even
        // when the values have them.
        EXPECT_TRUE(bytes.startsWith(detailColumns.join(',').toLatin1() + "\r\n"));
        // Six rows and the header give 7 line ends. Together with the next check this means that
        // the last row is terminated too.
        EXPECT_EQ(bytes.count("\r\n"), areaCount + 1);
        EXPECT_TRUE(bytes.endsWith("\r\n"));

        // Read back by the component, with the same settings. The header line
        // is a row too: its boolean column refuses "ShowResults", so that line
        // is reported and dropped.
        auto table = detailTable();
        TPgCSV reader;
        reader.setAutoOpen(false);
        reader.setUseDelimiter(variant.useDelimiter);
        reader.setSilentExport(true);
        // The map names the columns in file order with a "$" before each, as in
        // "$ScenarioID,$AreaTypeID".
        reader.setCSVMap("$" + detailColumns.join(",$"));
        reader.setDataset(table.get());
        reader.setCSVFile(csv.csvFile());
        QList<int> failed;
        QObject::connect(&reader, &TPgCSV::ExportError,
                         [&](TPgCSV*, const QString&, int recNo, TPgCSVErrorResponse& response) {
                             failed.append(recNo);
                             // The response is passed by reference, so this assignment is how the
                             // handler tells the reader to drop the line and go on.
                             response = TPgCSVErrorResponse::pgcsvIgnore;
                         });
        reader.CSVToDataset();
        // Exactly one report is expected, for record 0, the header; a second entry would mean that
        // a data row was refused.
        EXPECT_EQ(failed, QList<int>{0});
        ASSERT_EQ(table->recordCount(), areaCount);

        int row = 0;
        // Both cursors move in step, which pairs rows by position and so needs equal counts, as
        // asserted above. The query's eof ends the loop, and row ends at 6.
        for (query->first(), table->first(); !query->eof(); query->next(), table->next(), ++row) {
            for (const QString& column : detailColumns) {
                SCOPED_TRACE(column.toStdString() + " of row " + std::to_string(row));
                const QVariant original = query->value(column);
                const QVariant read = table->value(column);
                // Exact equality is right here, because both sides are the double nearest to the
                // same 15-digit decimal. Fields of other types must come back unchanged.
                if (table->fieldDef(table->fieldIndex(column)).type == FieldType::Float)
                    EXPECT_EQ(read.toDouble(), atFifteenDigits(original.toDouble()));
                else
                    EXPECT_EQ(read, original);
            }
        }
        EXPECT_EQ(row, areaCount);
    }
}

// Reads the file with Python's csv module, so that the format is judged by a reader other than the
// component that wrote it.
TEST_P(CsvDetailedResults, PythonReadsTheResultsPageFile) {
    auto query = detailQuery(2);
    query->open();
    TPgCSV csv;
    useResultsPageSettings(csv);
    csv.setDataset(query.get());
    csv.setCSVFile(m_folder.filePath("detail.csv"));
    csv.DatasetToCSV();

    const QList<QStringList> records = readWithPythonCsv(csv.csvFile());
    // Must stop the test on a mismatch, since the loop below indexes records up to row + 1 = 6.
    ASSERT_EQ(records.size(), areaCount + 1);
    EXPECT_EQ(records.front(), detailColumns);
    int row = 0;
    for (query->first(); row < areaCount; query->next(), ++row) {
        const QStringList& record = records[row + 1];
        ASSERT_EQ(record.size(), detailColumns.size());
        EXPECT_EQ(record[0], "4");
        EXPECT_EQ(record[1], "2");
        EXPECT_EQ(record[2], "False"); // the scenario's flag, shown or not
        EXPECT_EQ(record[3], query->value("AreaName").toString());
        for (int c = 4; c < detailColumns.size(); ++c)
            EXPECT_EQ(record[c].toDouble(),
                      atFifteenDigits(query->value(detailColumns[c]).toDouble()))
                << record[c].toStdString();
    }
}

TEST_P(CsvDetailedResults, AnAreaTypeWithoutResultsGivesTheHeaderOnly) {
    auto query = detailQuery(3);
    TPgCSV csv;
    csv.setUseDelimiter(false);
    csv.setEmptyTable(true);
    csv.setDataset(query.get()); // opened and closed by the component
    csv.setCSVFile(m_folder.filePath("detail.csv"));
    csv.DatasetToCSV();
    // Compares the whole file, so a blank line or an empty record after the header would fail.
    EXPECT_EQ(fileBytes(csv.csvFile()), detailColumns.join(',').toLatin1() + "\r\n");
    EXPECT_FALSE(query->isActive());
}

// TEST_P bodies do not run until their suite is instantiated; this runs the three tests above on
// both backends.
FL_INSTANTIATE_ON_BOTH_BACKENDS(CsvDetailedResults);

TEST(CsvRoundTrip, TheHeaderLineIsImportedWithDefaultIntInItsNumericColumns) {
    QTemporaryDir folder;
    // A leap day with 7 milliseconds, which the file must pad to .007.
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 7));
    auto source = memTable({{"A", FieldType::Integer},
                            {"F", FieldType::Float},
                            {"T", FieldType::Text},
                            {"D", FieldType::DateTime}},
                           {{1, 0.1, "one", stamp}, {-2, 2.5e-300, "two, too", QVariant()}});
    TPgCSV csv;
    csv.setAutoOpen(false);
    csv.setEmptyTable(true);
    csv.setDataset(source.get());
    csv.setCSVFile(folder.filePath("rt.csv"));
    csv.DatasetToCSV(); // delimited, the default
    // The comma inside "two, too" is kept by the delimiters, and the null date becomes an empty
    // pair of them.
    EXPECT_EQ(fileBytes(csv.csvFile()),
              QByteArray("A,F,T,D\r\n\"1\",\"0.1\",\"one\",\"2024-02-29 23:59:58.007\"\r\n"
                         "\"-2\",\"2.5E-300\",\"two, too\",\"\"\r\n"));

    // The stored map is used for reading too; the header has no delimiters,
    // so the line splits at "," only where the three-character separator
    // stands: nowhere, and the whole header becomes value 1.
    auto target = memTable({{"A", FieldType::Integer},
                            {"F", FieldType::Float},
                            {"T", FieldType::Text},
                            {"D", FieldType::DateTime}});
    // The same component now reads the file it has just written; only the data set is exchanged,
    // and the file name stays.
    csv.setDataset(target.get());
    csv.setDefaultInt(-1);
    csv.setDateFormat("YYYY-MM-DD");
    csv.setSilentExport(true);
    QStringList errors;
    QObject::connect(
        &csv, &TPgCSV::ExportError,
        [&](TPgCSV*, const QString& message, int recNo, TPgCSVErrorResponse& response) {
            errors.append(QString::number(recNo) + " " + message);
            response = TPgCSVErrorResponse::pgcsvIgnore;
        });
    csv.CSVToDataset();
    // Stops the test before errors.front() is used on an empty list.
    ASSERT_EQ(errors.size(), 1);
    // The leading 0 is the record number put in front by the handler, while the message counts
    // lines from 1: both mean the header.
    EXPECT_TRUE(errors.front().startsWith("0 Line 1 holds 1 of the 4 values"))
        << errors.front().toStdString();
    // Two rows remain, as the header was dropped. The empty date comes back as null, and the stamp
    // keeps its milliseconds.
    EXPECT_EQ(columnValues(*target, "T"), (QVariantList{"one", "two, too"}));
    EXPECT_EQ(columnValues(*target, "D"), (QVariantList{stamp, QVariant()}));
    EXPECT_EQ(columnValues(*target, "F"), (QVariantList{0.1, 2.5e-300}));

    // Without delimiters the header line is a row like any other: its
    // numeric columns receive DefaultInt.
    auto plainSource =
        memTable({{"A", FieldType::Integer}, {"F", FieldType::Float}, {"T", FieldType::Text}},
                 {{1, 0.5, "one"}, {2, -1.25, "two"}});
    TPgCSV plain;
    useResultsPageSettings(plain);
    plain.setDataset(plainSource.get());
    plain.setCSVFile(folder.filePath("plain.csv"));
    plain.DatasetToCSV();
    auto plainTarget =
        memTable({{"A", FieldType::Integer}, {"F", FieldType::Float}, {"T", FieldType::Text}});
    plain.setDataset(plainTarget.get());
    plain.setDefaultInt(-1);
    plain.CSVToDataset();
    // Three rows this time: the header's "A" and "F" are not numbers and turn into -1, while its
    // "T" fits the text column and stays as it is.
    EXPECT_EQ(columnValues(*plainTarget, "A"), (QVariantList{-1, 1, 2}));
    EXPECT_EQ(columnValues(*plainTarget, "F"), (QVariantList{-1.0, 0.5, -1.25}));
    EXPECT_EQ(columnValues(*plainTarget, "T"), (QVariantList{"T", "one", "two"}));
}

} // namespace

// Writes 100 000 rows of the detailed-results columns (2 whole numbers, a
// boolean, a text, 16 floats) to a CSV file with TPgCSV::DatasetToCSV, and
// the same values with a plain buffered loop (the lower bound: values from
// plain vectors, formatWhole / formatGeneral / "True", UTF-8 into a 64 KiB
// buffer written to a QFile). Also reads the file back with CSVToDataset.
// Prints the median times and the ratio. The file of every buffer size must
// be the plain loop's bytes, and the table read back must hold the values
// written (numbers as the file writes them), or the run fails;
// --plant-difference[=file|readback] changes one byte or value to show that.
//   bench_csv [ROWS] [REPEATS]      (defaults 100000 and 7)
#include "benchcheck.h"
#include "timing.h"

#include "core/numbertext.h"
#include "csv/tpgcsv.h"
#include "data/memtable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The order is fixed by position: two whole numbers, a boolean and a text, then the floats from
// index 4 on. fillTable and plainLoop both rely on it, so a moved name needs the same move in
// both.
const char* const columnNames[] = {"ScenarioID",
                                   "AreaTypeID",
                                   "ShowResults",
                                   "AreaName",
                                   "Jan",
                                   "Feb",
                                   "Mar",
                                   "Apr",
                                   "May",
                                   "Jun",
                                   "Jul",
                                   "Aug",
                                   "Sep",
                                   "Oct",
                                   "Nov",
                                   "Dec",
                                   "Annual",
                                   "UnitDem_m3ha",
                                   "GrossMargin_Rk",
                                   "GrossMargin_dm3"};
// With the four leading columns this makes the 20 names above; the header loop in plainLoop counts
// to 20 directly.
constexpr int floatColumns = 16;

// The values as plain vectors, one entry per row in each, except for the floats: float c of row r
// stands at r * 16 + c, so column 3 of row 2 is entry 35.
struct Rows {
    std::vector<int> scenario, areaType;
    std::vector<bool> show;
    std::vector<QString> name;
    std::vector<double> values; // row-major, floatColumns per row
};

// Derives every value from the row and column number, so each run writes the same data and timings
// can be set side by side. The texts contain no comma, quote or line break, so the plain loop can
// write them without quoting.
Rows makeRows(int count) {
    Rows rows;
    for (int r = 0; r < count; ++r) {
        // Integer division gives blocks of 1000 rows per scenario: rows 0 to 999 get 1, row 1000
        // gets 2, and the default 100000 rows reach 100.
        rows.scenario.push_back(1 + r / 1000);
        rows.areaType.push_back(2);
        rows.show.push_back(r % 3 != 0);
        rows.name.push_back(QStringLiteral("Area %1 of the basin").arg(r));
        for (int c = 0; c < floatColumns; ++c) {
            // Monthly demands in million m3 with a full 15-digit tail, some
            // whole, some tiny.
            const double v = (r % 7 == 0) ? double(r % 500) : (r + 1) * (c + 1) / 7.3;
            // Column 13 is UnitDem_m3ha and holds the tiny values. In row 1 it is 2 * 14 / 7.3 =
            // 3.8356..., stored as about 3.8356e-6. Row 14, a multiple of 7, holds a plain 14 in
            // the other float columns.
            rows.values.push_back(c == 13 ? v * 1e-6 : v);
        }
    }
    return rows;
}

// Loads the same values into the data set that the component exports. The fields must be added
// before createDataSet, and each row is written between append and post.
void fillTable(fl::MemTable& table, const Rows& rows) {
    table.addField(columnNames[0], fl::FieldType::Integer);
    table.addField(columnNames[1], fl::FieldType::Integer);
    table.addField(columnNames[2], fl::FieldType::Boolean);
    table.addField(columnNames[3], fl::FieldType::Text, 255);
    for (int c = 0; c < floatColumns; ++c)
        table.addField(columnNames[4 + c], fl::FieldType::Float);
    table.createDataSet();
    for (std::size_t r = 0; r < rows.name.size(); ++r) {
        table.append();
        table.field(0).setValue(rows.scenario[r]);
        table.field(1).setValue(rows.areaType[r]);
        table.field(2).setValue(bool(rows.show[r]));
        table.field(3).setValue(rows.name[r]);
        for (int c = 0; c < floatColumns; ++c)
            table.field(4 + c).setValue(rows.values[r * floatColumns + std::size_t(c)]);
        table.post();
    }
}

// The lower bound: the same bytes from plain values, with no data set.
void plainLoop(const Rows& rows, const QString& path) {
    QFile file(path);
    // The loop below gathers its own blocks, so QFile's buffer is switched off to avoid copying
    // the data twice. Truncate lets each repeat start from an empty file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        std::abort();
    QByteArray buffer;
    // Room for 128 KiB, twice the flush threshold, so the row that crosses 64 KiB still fits
    // without the array growing.
    buffer.reserve(1 << 17);
    const auto flushIfFull = [&] {
        // Tested once per row and not per value, so a block is written whole and runs over 64 KiB
        // by less than a row.
        if (buffer.size() >= (1 << 16)) {
            file.write(buffer);
            buffer.clear();
        }
    };
    for (int c = 0; c < 20; ++c) {
        if (c > 0)
            buffer += ',';
        buffer += columnNames[c];
    }
    // The files are compared byte for byte, so separators, line ends and the spelling of the
    // booleans must be exactly those that DatasetToCSV writes.
    buffer += "\r\n";
    for (std::size_t r = 0; r < rows.name.size(); ++r) {
        buffer += fl::formatWhole(qlonglong(rows.scenario[r])).toUtf8();
        buffer += ',';
        buffer += fl::formatWhole(qlonglong(rows.areaType[r])).toUtf8();
        buffer += ',';
        buffer += rows.show[r] ? "True" : "False";
        buffer += ',';
        buffer += rows.name[r].toUtf8();
        for (int c = 0; c < floatColumns; ++c) {
            buffer += ',';
            buffer += fl::formatGeneral(rows.values[r * floatColumns + std::size_t(c)]).toUtf8();
        }
        buffer += "\r\n";
        flushIfFull();
    }
    // Writes what the last flush left behind; without it the file would end early.
    file.write(buffer);
}

using fl::bench::medianMillisecondsOf;

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void compareFiles(const QString& plainPath, const QString& csvPath, int bufferSize) {
    const QByteArray plain = bytesOf(plainPath);
    const QByteArray written = bytesOf(csvPath);
    if (plain == written)
        return;
    qsizetype at = 0;
    while (at < plain.size() && at < written.size() && plain[at] == written[at])
        ++at;
    fl::bench::pathsDiffer("bench_csv",
                           QStringLiteral("DatasetToCSV with buffer %1 wrote other bytes than the "
                                          "plain loop, first at line %2 (%3 against %4 bytes)")
                               .arg(bufferSize)
                               .arg(plain.left(at).count('\n') + 1)
                               .arg(written.size())
                               .arg(plain.size()));
}

/// The text a value has in the file: floats as formatGeneral writes them.
QString fileForm(const QVariant& value, fl::FieldType type) {
    // A marker of its own keeps a null apart from an empty text, which would otherwise look the
    // same here.
    if (value.isNull())
        return QStringLiteral("<null>");
    // The file holds the text from formatGeneral and not the double's bits, so both sides are
    // compared in that form. A digit that the format drops is no difference.
    if (type == fl::FieldType::Float)
        return fl::formatGeneral(value.toDouble());
    return value.toString();
}

void compareTables(const fl::MemTable& written, const fl::MemTable& readBack) {
    // The row counts are compared first, because the loop reads both tables up to the count of the
    // written one.
    if (written.recordCount() != readBack.recordCount())
        fl::bench::pathsDiffer("bench_csv", QStringLiteral("%1 rows written, %2 read back")
                                                .arg(written.recordCount())
                                                .arg(readBack.recordCount()));
    // Types and names are taken from the written table for both sides, so the two tables must have
    // their fields in the same order.
    for (int r = 0; r < written.recordCount(); ++r)
        for (int f = 0; f < written.fieldCount(); ++f) {
            const fl::FieldType type = written.fieldDef(f).type;
            const QString out = fileForm(written.valueAt(r, f), type);
            const QString in = fileForm(readBack.valueAt(r, f), type);
            if (out != in)
                fl::bench::pathsDiffer("bench_csv",
                                       QStringLiteral("row %1, %2: written %3, read back %4")
                                           .arg(r + 1)
                                           .arg(written.fieldDef(f).name, out, in));
        }
}

} // namespace

int main(int argc, char** argv) {
    const fl::bench::Plant plant(argc, argv);
    QCoreApplication app(argc, argv);
    const int rowCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 7;

    const Rows rows = makeRows(rowCount);
    fl::MemTable table;
    fillTable(table, rows);
    QTemporaryDir folder;
    const QString plainPath = folder.filePath("plain.csv");
    const QString csvPath = folder.filePath("component.csv");

    fl::TPgCSV csv; // the results page's settings
    csv.setUseDelimiter(false);
    csv.setEmptyTable(true);
    csv.setAutoOpen(false);
    // The component is handed the table's address; the table is declared earlier and so outlives
    // it.
    csv.setDataset(&table);
    csv.setCSVFile(csvPath);

    // The file left by the last repeat stays on disk as the reference for the three component runs
    // below.
    const double plain = medianMillisecondsOf(repeats, [&] { plainLoop(rows, plainPath); });
    // Times the export with one buffer size, then compares its file with the plain one. The check
    // comes after the timing, so reading the files back is not measured.
    const auto component = [&](int bufferSize) {
        csv.setBufferSize(bufferSize);
        const double ms = medianMillisecondsOf(repeats, [&] {
            // The map is cleared before each export, so that no repeat starts from the one before
            // it.
            csv.setCSVMap(QString());
            csv.DatasetToCSV();
        });
        // The byte is changed after timing and before the comparison. ReadWrite keeps the existing
        // contents, which WriteOnly alone would truncate. The data contains no '#', so the byte in
        // the middle really changes while the length stays the same.
        if (plant.in("file", true) && bufferSize == 1) {
            QFile file(csvPath);
            file.open(QIODevice::ReadWrite);
            file.seek(file.size() / 2);
            file.write("#");
        }
        compareFiles(plainPath, csvPath, bufferSize);
        return ms;
    };
    const double withDefault = component(1024);
    const double withTiny = component(1);
    // The same 65536 as the plain loop's threshold. This is the last export, so its file is the
    // one measured for size and read back below.
    const double withLarge = component(1 << 16);
    const qint64 fileSize = QFile(csvPath).size();

    fl::MemTable target;
    // Copies name and type of each field in order, as compareTables goes by field position.
    for (int f = 0; f < table.fieldCount(); ++f)
        target.addField(table.fieldDef(f).name, table.fieldDef(f).type);
    target.createDataSet();
    fl::TPgCSV reader;
    reader.setUseDelimiter(false);
    reader.setAutoOpen(false);
    reader.setSilentExport(true); // the header line fails on ShowResults and is dropped
    // The reader uses the map that the last export left in csv, so this has to come after the
    // component runs.
    reader.setCSVMap(csv.csvMap());
    reader.setDataset(&target);
    reader.setCSVFile(csvPath);
    // Emptying the table is part of the measured time. It makes each repeat start from no rows,
    // and the rows of the last repeat are the ones compared.
    const double read = medianMillisecondsOf(repeats, [&] {
        target.emptyTable();
        reader.CSVToDataset();
    });
    // Adds 1 to Jan in the first row, after the timing, so that the comparison below has a
    // difference to find. An empty table is left as it is.
    if (plant.in("readback") && target.recordCount() > 0) {
        target.first();
        target.edit();
        target.field(4).setValue(target.field(4).value().toDouble() + 1);
        target.post();
    }
    compareTables(table, target);

    std::printf("rows %d, file %.1f MB, median of %d\n", rowCount, fileSize / 1e6, repeats);
    std::printf("plain buffered loop           %8.1f ms\n", plain);
    // The factor in brackets is relative to the plain loop, so 2.00 x means twice its time.
    std::printf("DatasetToCSV, buffer 1024     %8.1f ms  (%.2f x)\n", withDefault,
                withDefault / plain);
    std::printf("DatasetToCSV, buffer 1        %8.1f ms  (%.2f x)\n", withTiny, withTiny / plain);
    std::printf("DatasetToCSV, buffer 65536    %8.1f ms  (%.2f x)\n", withLarge, withLarge / plain);
    std::printf("CSVToDataset into a MemTable  %8.1f ms  (%d rows)\n", read, target.recordCount());
    return 0;
}

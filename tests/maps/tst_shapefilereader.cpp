// The reader on files of our own writer: labels and values from an attribute
// table, records without parts and null shapes, the trace, file names.
#include "core/error.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"
#include "maps/reader/shapefilewriter.h"
#include "shapetestsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace fl {
namespace {

using Part = ShapeFileWriter::Part;

// Builds a closed zigzag whose corners include the repeated first point: ring(0, 0) gives (0,0),
// (1,1), (2,0), (0,0). It needs corners >= 2, because first() must find a point to repeat.
Part ring(double x, double y, int corners = 4) {
    Part part;
    for (int i = 0; i < corners - 1; ++i)
        part.append(QPointF(x + i, y + (i % 2)));
    part.append(part.first());
    return part;
}

// Turns the outcome of a load into a string that a test can compare. The text for a successful
// load matches no expected message, so an error that fails to appear shows up as a difference. The
// layer is passed in by reference so that callers can check what a failed load left in it.
QString loadError(MapLayer& layer, const QString& fileName, QStringList* trace = nullptr) {
    try {
        LoadShapeFile(layer, fileName, nullptr, {}, {}, trace);
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

class ShapeFileTest : public ::testing::Test {
protected:
    // The writer takes the base name and puts both the .shp and the .shx beside each other; the
    // returned path is the main file's.
    QString save(const ShapeFileWriter& writer, const QString& name = QStringLiteral("layer")) {
        const QString base = dir.filePath(name);
        writer.save(base);
        return base + QStringLiteral(".shp");
    }

    // GoogleTest builds a new fixture object for each test, so files and shapes don't carry over
    // between tests. Within one test the layer is reused from load to load.
    QTemporaryDir dir;
    MapLayer layer;
};

// Records of 2, 0, 1 and 3 parts: the record without parts takes a row too.
constexpr int partsPerRecord[] = {2, 0, 1, 3};
// The table cases below are chosen around this count of 4: "fewer", "as many" and "more" rows in
// their names refer to it.
constexpr qsizetype recordCount = std::size(partsPerRecord);

// Six rings in four records, each recognisable by position and length: ring k of record r starts
// at (10r + k, -20 - k) and has 4 + k points. The last ring of record 3 starts at (32, -22) and
// has 6 points.
ShapeFileWriter mixedRecords() {
    ShapeFileWriter writer(5);
    for (int r = 0; r < recordCount; ++r) {
        QList<Part> parts;
        for (int k = 0; k < partsPerRecord[r]; ++k)
            parts.append(ring(10 * r + k, -20 - k, 4 + k));
        writer.addRecord(parts);
    }
    return writer;
}

// The values end in .5 and need no more than six significant digits, which is what QString::number
// writes by default. They survive the trip through text unchanged, so the tests can compare them
// with exact equality.
QList<QHash<QString, QString>> rows(int count) {
    QList<QHash<QString, QString>> out;
    for (int i = 0; i < count; ++i)
        out.append({{QStringLiteral("NAME"), QStringLiteral("Row %1").arg(i)},
                    {QStringLiteral("VALUE"), QString::number(1000.5 + i)}});
    return out;
}

// A table of rowCount rows whose current row is firstRow, counted from 0, when the load starts.
struct RowsCase {
    const char* name;
    int rowCount;
    int firstRow;
};

void PrintTo(const RowsCase& c, std::ostream* os) {
    *os << c.name;
}

class AttributeRows : public ShapeFileTest, public ::testing::WithParamInterface<RowsCase> {};

// Each record consumes one row, whatever its number of parts. With 2 rows from row 0 the four
// records take rows 0, 1, 1, 1; with 7 rows from row 2 they take 2, 3, 4, 5. Row 1 of the first
// example goes to the record without parts, so a reader that skipped it would label the later
// records wrongly in the larger tables.
TEST_P(AttributeRows, LabelRecordsFromTheCurrentRowOnwards) {
    const RowsCase& c = GetParam();
    const QString shp = save(mixedRecords());
    for (const bool valueColumn : {false, true}) {
        SCOPED_TRACE(valueColumn ? "with value column" : "without value column");
        // The load moves the table's current row, so each pass needs a new table that starts at
        // firstRow again.
        test::RowTable table(rows(c.rowCount), c.firstRow);
        LoadShapeFile(layer, shp, &table, QStringLiteral("NAME"),
                      valueColumn ? QStringLiteral("VALUE") : QString(), nullptr);

        // Runs on across the records, since the layer numbers its shapes without regard to them.
        // Its final value, checked after the loops, shows that no extra shapes follow.
        qsizetype shape = 0;
        for (int r = 0; r < recordCount; ++r) {
            // Past the last row the table stays on it, so its label repeats.
            const int row = std::min(c.firstRow + r, c.rowCount - 1);
            for (int k = 0; k < partsPerRecord[r]; ++k, ++shape) {
                ASSERT_LT(shape, layer.count());
                EXPECT_EQ(layer.shape(shape).label, QStringLiteral("Row %1").arg(row));
                // The rings of one record share its number, the record
                // without parts included in the count.
                EXPECT_EQ(layer.shape(shape).record, r);
                if (valueColumn) {
                    EXPECT_EQ(layer.shape(shape).value, 1000.5 + row);
                }
            }
        }
        EXPECT_EQ(shape, layer.count());
        // The table is stepped after the last record too: 7 rows from row 0 end on row 4, while 4
        // rows stay on row 3.
        EXPECT_EQ(table.currentRow(),
                  std::min<qsizetype>(c.firstRow + recordCount, c.rowCount - 1));
        // atEnd() needs a step beyond the last row, not just standing on it. Four rows from row 0
        // give 4 > 3, so true; seven rows from row 2 stop on row 6, the last one, and 6 > 6 is
        // false.
        EXPECT_EQ(table.atEnd(), c.firstRow + recordCount > c.rowCount - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, AttributeRows,
                         ::testing::Values(RowsCase{"as many rows as records", 4, 0},
                                           RowsCase{"fewer rows than records", 2, 0},
                                           RowsCase{"a single row", 1, 0},
                                           RowsCase{"more rows than records", 7, 0},
                                           RowsCase{"from the third row", 7, 2}));

// A closed table must act like no table at all. It holds 40 filled rows on purpose: if the load
// read them, the labels wouldn't be empty. Two rings per record show that the random value is
// drawn per record and not per shape.
TEST_F(ShapeFileTest, WithoutAnOpenTableLabelsAreEmptyAndValuesPseudoRandom) {
    ShapeFileWriter writer(5);
    for (int r = 0; r < 40; ++r)
        writer.addRecord({ring(r, 0), ring(r, 5)});
    const QString shp = save(writer);
    test::RowTable closed(rows(40));
    closed.setOpen(false);

    QList<double> firstLoad;
    for (AttributeTable* table :
         {static_cast<AttributeTable*>(nullptr), static_cast<AttributeTable*>(&closed)}) {
        LoadShapeFile(layer, shp, table, QStringLiteral("NAME"), QStringLiteral("VALUE"), nullptr);
        ASSERT_EQ(layer.count(), 80);
        QList<double> values;
        // Steps by two because shapes i and i + 1 are the two rings of one record.
        for (qsizetype i = 0; i < layer.count(); i += 2) {
            const MapShape& shape = layer.shape(i);
            EXPECT_TRUE(shape.label.isEmpty());
            EXPECT_EQ(layer.shape(i + 1).value, shape.value);
            EXPECT_GE(shape.value, 0);
            EXPECT_LE(shape.value, 999999);
            EXPECT_EQ(shape.value, std::floor(shape.value));
            values.append(shape.value);
        }
        // In the first pass firstLoad is still empty and the check holds trivially; the second
        // pass compares two real loads. Forty values out of a million agreeing by chance is
        // practically excluded.
        EXPECT_NE(values, firstLoad); // another load, other colours
        firstLoad = values;
    }
    EXPECT_EQ(closed.currentRow(), 0);
}

// Neither part ends on its first point, so the closed flag can only come from the shape type of
// the file, 3 or 5, and not from the coordinates.
TEST_F(ShapeFileTest, PolylinesAreOpenAndPolygonsClosed) {
    for (const qint32 type : {3, 5}) {
        ShapeFileWriter writer(type);
        writer.addRecord({{QPointF(1, 2), QPointF(3, 4)}, {QPointF(5, 6), QPointF(7, 8)}});
        LoadShapeFile(layer, save(writer), nullptr, {}, {}, nullptr);
        ASSERT_EQ(layer.count(), 2);
        for (const MapShape& shape : layer.shapes())
            EXPECT_EQ(shape.closed, type == 5);
        // The second part is read back to show that its points begin where the first part's end.
        const auto second = layer.points(1);
        EXPECT_EQ(QList<QPointF>(second.begin(), second.end()),
                  (QList<QPointF>{QPointF(5, 6), QPointF(7, 8)}));
    }
}

// The count of 2 covers the two rings of the first record; the valid third record isn't reached.
// An update depth of 0 shows that the exception didn't leave the layer suspended.
TEST_F(ShapeFileTest, ANullShapeEndsTheLoadAndKeepsTheShapesBefore) {
    ShapeFileWriter writer(5);
    writer.addRecord({ring(0, 0), ring(2, 0)});
    writer.addNullRecord();
    writer.addRecord({ring(4, 0)});
    EXPECT_EQ(loadError(layer, save(writer)), QStringLiteral("Invalid ShapeType 0"));
    EXPECT_EQ(layer.count(), 2);
    EXPECT_EQ(layer.updateDepth(), 0);
}

// Records are found through the index, not by walking the main file.
TEST_F(ShapeFileTest, RecordsComeInIndexOrder) {
    // The index is rewritten back to front while the main file stays as it is, so entry 0 leads to
    // record 2 and the first shape must start at x = 20.
    ShapeFileWriter writer(5);
    for (int r = 0; r < 3; ++r)
        writer.addRecord({ring(10 * r, 0)});
    QByteArray index = writer.indexBytes();
    for (int r = 0; r < 3; ++r) {
        // Index entries start after the 100-byte header and take 8 bytes each: offset, then
        // length, both big-endian and in 16-bit words, hence the division by 2.
        test::putBigInt32(index, 100 + 8 * r, static_cast<qint32>(writer.recordOffset(2 - r) / 2));
        // With the length set to 0, the shapes can come out complete only if the load doesn't
        // depend on this field.
        test::putBigInt32(index, 104 + 8 * r, 0);
    }
    QByteArray main = writer.mainBytes();
    // Works on bytes in memory; no file of either name exists.
    loadShapeData(layer, QStringLiteral("m.shp"), main, QStringLiteral("m.shx"), index, nullptr, {},
                  {}, nullptr);
    ASSERT_EQ(layer.count(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(layer.points(r).front(), QPointF(10 * (2 - r), 0));
}

// The line already in the trace must be gone after the load, as the expected list doesn't contain
// it.
TEST_F(ShapeFileTest, TracesBothHeadersAndEveryRecord) {
    ShapeFileWriter writer(5);
    writer.addRecord({{QPointF(0.5, -1), QPointF(0.5, 2), QPointF(3, 2), QPointF(0.5, -1)},
                      {QPointF(1, 0), QPointF(1, 1), QPointF(2, 1), QPointF(1, 0)}});
    writer.addRecord({});
    QStringList trace{QStringLiteral("left over from before")};
    LoadShapeFile(layer, save(writer), nullptr, {}, {}, &trace);

    // Lists the 15 lines traced for one header. The big-endian fields are shown as read
    // little-endian: file code 9994 is bytes 0 0 39 10, which give 170328064. NumRecords is worked
    // out alike for both files but counts records only for the index: (116 - 100) / 8 = 2, whereas
    // the main file gives (340 - 100) / 8 = 30.
    const auto header = [](int realSize, const char* length, int words) {
        return QStringList{
            QStringLiteral("Real File size: %1").arg(realSize),
            QStringLiteral("FileCode: 170328064 0 0 39 10"),
            QStringLiteral("Filelength: %1 0 0 0 %2").arg(QLatin1String(length)).arg(words),
            QStringLiteral("FileSize: %1").arg(words * 2),
            QStringLiteral("NumRecords: %1").arg((words * 2 - 100) / 8),
            QStringLiteral("Version: 1000"),
            QStringLiteral("ShapeType: 5"),
            QStringLiteral("XMin: 0.5"),
            QStringLiteral("YMin: -1"),
            QStringLiteral("XMax: 3"),
            QStringLiteral("YMax: 2"),
            QStringLiteral("ZMin: 0"),
            QStringLiteral("ZMax: 0"),
            QStringLiteral("MMin: 0"),
            QStringLiteral("MMax: 0"),
        };
    };
    // 340 bytes are 170 words: bytes 0 0 0 170, which read little-endian
    // make a negative number.
    QStringList expected = header(340, "-1442840576", 170);
    expected += QString();
    expected += header(116, "973078528", 58);
    // Offsets are in bytes, lengths in 16-bit words. Record 1 has 44 bytes of fixed fields, 2 part
    // indexes of 4 bytes and 8 points of 16, so 180 bytes or 90 words; with its 8-byte header it
    // puts record 2 at 100 + 8 + 180 = 288. The lines "0" and "4" are the first points of the two
    // parts.
    expected += QStringList{
        QString(),
        QStringLiteral("Record Num: 1 Offset: 100 Length: 90"),
        QStringLiteral("Record Num: 1"),
        QStringLiteral("NumParts: 2 NumPoints: 8"),
        QStringLiteral("0"),
        QStringLiteral("4"),
        QString(),
        QStringLiteral("Record Num: 2 Offset: 288 Length: 22"),
        QStringLiteral("Record Num: 2"),
        QStringLiteral("NumParts: 0 NumPoints: 0"),
    };
    EXPECT_EQ(trace, expected);
}

// The null record is traced up to its number, but its part counts are not, because its type is
// rejected first. Its length of 2 words is the 4-byte shape type alone.
TEST_F(ShapeFileTest, TraceEndsAtTheRecordThatFailed) {
    ShapeFileWriter writer(5);
    writer.addRecord({ring(0, 0)});
    writer.addNullRecord();
    QStringList trace;
    EXPECT_EQ(loadError(layer, save(writer), &trace), QStringLiteral("Invalid ShapeType 0"));
    // Keeps the start position given to mid() from going negative.
    ASSERT_GE(trace.size(), 3);
    EXPECT_EQ(trace.mid(trace.size() - 3),
              (QStringList{QString(), QStringLiteral("Record Num: 2 Offset: 220 Length: 2"),
                           QStringLiteral("Record Num: 2")}));
}

struct NameCase {
    const char* name;
    const char* folder; // where the files are, below the temporary folder
    const char* given;  // the name the caller passes
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class FileNames : public ShapeFileTest, public ::testing::WithParamInterface<NameCase> {};

// An extension counts only in the last path component: "maps.v2/basin" has a dot but still needs
// .shp added, and a name that already ends in .shp must not get a second one.
TEST_P(FileNames, OpenTheSameTwoFiles) {
    const NameCase& c = GetParam();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QLatin1String(c.folder)));
    ShapeFileWriter writer(3);
    writer.addRecord({{QPointF(1, 1), QPointF(2, 2)}});
    writer.save(dir.filePath(QLatin1String(c.folder) + QStringLiteral("/basin")));
    QStringList trace;
    LoadShapeFile(layer, dir.filePath(QLatin1String(c.given)), nullptr, {}, {}, &trace);
    EXPECT_EQ(layer.count(), 1);
    // The size tells the two files apart: 100 + 8 + 44 + 4 + 2 * 16 = 188 bytes for the main file,
    // against 100 + 8 = 108 for the index.
    EXPECT_EQ(trace.first(), QStringLiteral("Real File size: 188")); // the main file, not the index
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNames,
    ::testing::Values(NameCase{"without extension", ".", "basin"},
                      NameCase{"with extension", ".", "basin.shp"},
                      NameCase{"in a folder with a dot", "maps.v2", "maps.v2/basin"},
                      NameCase{"dotted folder with extension", "maps.v2", "maps.v2/basin.shp"}));

// The message names the file with its extension although the caller gave none, which shows which
// of the two is missing.
TEST_F(ShapeFileTest, AMissingFileFailsWithTheFileSystemsErrorNamingIt) {
    const QString base = dir.filePath(QStringLiteral("basin"));
    EXPECT_EQ(loadError(layer, base),
              QStringLiteral("Cannot open file \"%1.shp\": No such file or directory").arg(base));

    ShapeFileWriter writer(5);
    writer.addRecord({ring(0, 0)});
    writer.save(base);
    ASSERT_TRUE(QFile::remove(base + QStringLiteral(".shx")));
    QStringList trace;
    EXPECT_EQ(loadError(layer, base, &trace),
              QStringLiteral("Cannot open file \"%1.shx\": No such file or directory").arg(base));
    // Fifteen lines are one header. The blank separator that follows it in a full trace isn't
    // there yet when opening the index fails.
    EXPECT_EQ(trace.size(), 15); // the main file was read first
}

// A device, a FIFO or a folder under a map file's name is refused at once:
// read whole, /dev/zero would fill memory and a FIFO block for ever.
TEST_F(ShapeFileTest, AnythingButARegularFileIsRefusedWithoutReadingIt) {
    ShapeFileWriter writer(5);
    writer.addRecord({ring(0, 0)});
    const QString good = save(writer, QStringLiteral("good"));
    const auto notRegular = [](const QString& name) {
        return QStringLiteral("Cannot read \"%1\": it is not a regular file").arg(name);
    };
    const QString zero = dir.filePath(QStringLiteral("zero"));
    // A symbolic link, so the check has to look at the link's target.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero + QStringLiteral(".shp")));
    EXPECT_EQ(loadError(layer, zero), notRegular(zero + QStringLiteral(".shp")));

    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Nothing writes to this FIFO, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo + QStringLiteral(".shp")).constData(), 0600), 0);
    EXPECT_EQ(loadError(layer, fifo), notRegular(fifo + QStringLiteral(".shp")));

    // The index is checked the same way, after the main file was read.
    const QString folder = dir.filePath(QStringLiteral("folder"));
    // A valid main file makes sure that the load gets as far as the index, which is a folder here.
    ASSERT_TRUE(QFile::copy(good, folder + QStringLiteral(".shp")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.shx")));
    EXPECT_EQ(loadError(layer, folder), notRegular(folder + QStringLiteral(".shx")));
    EXPECT_EQ(layer.count(), 0);
}

// The same expectations hold for a good and a failing load. The failing file has the same four
// records followed by a null one, so both leave 2 + 0 + 1 + 3 = 6 shapes.
TEST_F(ShapeFileTest, RedrawingIsSuspendedDuringTheLoadAndResumedAfterIt) {
    ShapeFileWriter failing = mixedRecords();
    failing.addNullRecord();
    for (const QString& shp :
         {save(mixedRecords(), QStringLiteral("good")), save(failing, QStringLiteral("bad"))}) {
        SCOPED_TRACE(shp.toStdString());
        // Added before the spy exists, so its own signal isn't counted.
        layer.addShape({}, true, QString(), 0); // something for the load to clear
        QSignalSpy changed(&layer, &MapLayer::changed);
        test::RowTable table(rows(10));
        QList<int> depths;
        // The hook runs while the load reads a row, the only point at which the test can look at
        // the layer in mid-load.
        table.onRead = [&] { depths.append(layer.updateDepth()); };
        try {
            LoadShapeFile(layer, shp, &table, QStringLiteral("NAME"), {}, nullptr);
        } catch (const Error&) {
        }
        // One read per record, each at depth 1: {1, 1, 1, 1}. The record without parts reads its
        // label too, and the null record fails before reading any.
        EXPECT_EQ(depths, QList<int>(recordCount, 1));
        EXPECT_EQ(layer.updateDepth(), 0);
        EXPECT_EQ(layer.count(), 6);
        // The clear of the old shape, then one announcement for the whole load.
        EXPECT_EQ(changed.count(), 2);
    }
}

} // namespace
} // namespace fl

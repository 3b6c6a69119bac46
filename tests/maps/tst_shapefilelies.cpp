// Files that are cut short or whose numbers lie: each is refused with a clear
// error naming the file and the record, nothing is read out of bounds, and
// the shapes of the records before stay in the layer.
#include "core/error.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/shapefilereader.h"
#include "maps/reader/shapefilewriter.h"
#include "shapetestsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace fl {
namespace {

using test::putBigInt32;
using test::putLittleInt32;

// Three polygon records: 2 parts of 4 points at byte 100, 1 part of 5 points
// at byte 288, 1 part of 4 points at byte 424; the main file has 544 bytes.
ShapeFileWriter threeRecords() {
    // Makes the given number of points, the closing one included: ring(0, 4) is (0, 0), (1, 1),
    // (2, 0) and (0, 0) again.
    const auto ring = [](double x, int points) {
        QList<QPointF> part;
        for (int i = 0; i < points - 1; ++i)
            part.append(QPointF(x + i, i % 2));
        part.append(part.first());
        return part;
    };
    ShapeFileWriter writer(5);
    // A polygon record takes 8 bytes of header, 44 of fixed fields, 4 for each part and 16 for
    // each point. Here that is 8 + 44 + 2 * 4 + 8 * 16 = 188, so record 2 starts at 288.
    writer.addRecord({ring(0, 4), ring(5, 4)});
    writer.addRecord({ring(10, 5)});
    writer.addRecord({ring(20, 4)});
    return writer;
}

// Byte offsets in the main file, which the lies use to find the field they change. They depend on
// the sizes in threeRecords() and must be changed along with it.
constexpr qint64 record1 = 100, record2 = 288, record3 = 424;
// Counted from the start of a record, its 8-byte header included. The bounding box fills the 32
// bytes between the shape type and NumParts.
constexpr qint64 shapeTypeAt = 8, numPartsAt = 44, numPointsAt = 48, partsAt = 52;

struct LieCase {
    const char* name;
    // Changes the bytes of one or both files in place, before they are read.
    std::function<void(QByteArray& main, QByteArray& index)> lie;
    const char* message; // %1 the main file's name, %2 the index file's
    // Counts parts, not records: record 1 gives two shapes, so 2 are kept when record 2 fails, 3
    // when record 3 fails and 4 when all three records were read.
    qsizetype shapesKept;
};

void PrintTo(const LieCase& c, std::ostream* os) {
    *os << c.name;
}

class LyingFile : public ::testing::TestWithParam<LieCase> {};

TEST_P(LyingFile, IsRefusedAtTheRecordThatLies) {
    const LieCase& c = GetParam();
    const ShapeFileWriter writer = threeRecords();
    // Makes sure the constants still match the writer; otherwise a lie would land in some other
    // field and test something else.
    ASSERT_EQ(writer.recordOffset(1), record2);
    ASSERT_EQ(writer.recordOffset(2), record3);
    QByteArray main = writer.mainBytes();
    QByteArray index = writer.indexBytes();
    ASSERT_EQ(main.size(), 544);
    c.lie(main, index);

    QTemporaryDir dir;
    const QString mainName = dir.filePath(QStringLiteral("basin.shp"));
    const QString indexName = dir.filePath(QStringLiteral("basin.shx"));
    // Each QFile is closed at the end of its turn, so both files are complete on disk before the
    // loader opens them.
    for (const auto& [name, bytes] : {std::pair{mainName, main}, std::pair{indexName, index}}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Replaced by hand rather than with arg(), because some messages name only one of the files or
    // neither, and arg() warns when its place marker is absent.
    const QString expected = QString::fromUtf8(c.message)
                                 .replace(QLatin1String("%1"), mainName)
                                 .replace(QLatin1String("%2"), indexName);

    // Through the files, and through the bytes in memory as the fuzzer reads them.
    for (const bool fromFiles : {true, false}) {
        SCOPED_TRACE(fromFiles ? "files" : "memory");
        MapLayer layer;
        try {
            if (fromFiles)
                LoadShapeFile(layer, mainName, nullptr, {}, {}, nullptr);
            else
                loadShapeData(layer, mainName, main, indexName, index, nullptr, {}, {}, nullptr);
            // Records the failure without leaving the test, so the checks on the layer below still
            // run.
            ADD_FAILURE() << "the file was accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), expected);
        }
        EXPECT_EQ(layer.count(), c.shapesKept);
        // An exception must not leave an update open on the layer.
        EXPECT_EQ(layer.updateDepth(), 0);
    }
}

// Index offsets and the length at byte 24 count 16-bit words, so an offset of 10000 means byte
// 20000. The entry of record 2 is at byte 108, after the 100-byte header and one entry of 8 bytes.
// The ranges in the messages include their last byte: a record header at 538 needs 538 to 545.
const LieCase lies[] = {
    {"main file shorter than its header", [](QByteArray& m, QByteArray&) { m.truncate(60); },
     "Read error in %1: the file has 60 bytes, fewer than its 100-byte header", 0},
    {"empty index file", [](QByteArray&, QByteArray& i) { i.clear(); },
     "Read error in %2: the file has 0 bytes, fewer than its 100-byte header", 0},
    {"main file cut in the points of record 2", [](QByteArray& m, QByteArray&) { m.truncate(400); },
     "Read error in %1: record 2 needs bytes 288 to 423, past the end of the file (the file has "
     "400 bytes)",
     2},
    {"index file cut before record 3", [](QByteArray&, QByteArray& i) { i.truncate(116); },
     "Read error in %2: the file ends before index record 3 (the file has 116 bytes)", 3},
    {"index header promises more records than it holds",
     [](QByteArray&, QByteArray& i) { putBigInt32(i, 24, (100 + 8 * 5) / 2); },
     "Read error in %2: the file ends before index record 4 (the file has 124 bytes)", 4},
    {"index header shorter than an empty index",
     [](QByteArray&, QByteArray& i) { putBigInt32(i, 24, 10); },
     "Invalid index file %2: its header gives a length of 20 bytes, less than an empty index", 0},
    {"offset beyond the main file", [](QByteArray&, QByteArray& i) { putBigInt32(i, 108, 10000); },
     "Read error in %1: record 2 starts at byte 20000, outside the file (the file has 544 bytes)",
     2},
    {"negative offset", [](QByteArray&, QByteArray& i) { putBigInt32(i, 108, -4); },
     "Read error in %1: record 2 starts at byte -8, outside the file (the file has 544 bytes)", 2},
    {"offset of a record cut in its header",
     [](QByteArray&, QByteArray& i) { putBigInt32(i, 108, (544 - 6) / 2); },
     "Read error in %1: record 2 needs bytes 538 to 545, past the end of the file (the file has "
     "544 bytes)",
     2},
    {"offset of a record cut before its shape type",
     [](QByteArray&, QByteArray& i) { putBigInt32(i, 108, (544 - 8) / 2); },
     "Read error in %1: record 2 needs bytes 536 to 547, past the end of the file (the file has "
     "544 bytes)",
     2},
    {"negative NumParts",
     [](QByteArray& m, QByteArray&) { putLittleInt32(m, record2 + numPartsAt, -1); },
     "Invalid record 2 in %1: negative NumParts -1", 2},
    {"negative NumPoints",
     [](QByteArray& m, QByteArray&) { putLittleInt32(m, record2 + numPointsAt, -5); },
     "Invalid record 2 in %1: negative NumPoints -5", 2},
    {"NumPoints far past the end of the file",
     [](QByteArray& m, QByteArray&) {
         // The end is 288 + 56 + 2147483647 * 16 = 34359738696, far above what 32 bits hold. A
         // size computed in 32 bits would wrap round and could seem to fit the file.
         putLittleInt32(m, record2 + numPointsAt, std::numeric_limits<qint32>::max());
     },
     "Read error in %1: record 2 needs bytes 288 to 34359738695, past the end of the file (the "
     "file has 544 bytes)",
     2},
    {"NumParts past the end of the file",
     [](QByteArray& m, QByteArray&) { putLittleInt32(m, record2 + numPartsAt, 10000); },
     "Read error in %1: record 2 needs bytes 288 to 40419, past the end of the file (the file has "
     "544 bytes)",
     2},
    {"more than 10000 parts",
     [](QByteArray& m, QByteArray&) { putLittleInt32(m, record2 + numPartsAt, 10001); },
     "Maximum number of parts exceeded: 10001", 2},
    {"first part not at the first point",
     [](QByteArray& m, QByteArray&) { putLittleInt32(m, record1 + partsAt, 1); },
     "Invalid record 1 in %1: part 1 starts at point 1, not at point 0", 0},
    {"part starting where the one before starts",
     [](QByteArray& m, QByteArray&) { putLittleInt32(m, record1 + partsAt + 4, 0); },
     "Invalid record 1 in %1: part 2 starts at point 0, not after part 1", 0},
    {"part starting before the one before",
     [](QByteArray& m, QByteArray&) { putLittleInt32(m, record1 + partsAt + 4, -3); },
     "Invalid record 1 in %1: part 2 starts at point -3, not after part 1", 0},
    {"part starting beyond the points",
     [](QByteArray& m, QByteArray&) { putLittleInt32(m, record1 + partsAt + 4, 8); },
     "Invalid record 1 in %1: part 2 starts at point 8, beyond its 8 points", 0},
    {"index naming the same record again and again",
     [](QByteArray&, QByteArray& i) {
         // Keeps only the header, then adds ten entries that all lead to record 1. Each is valid
         // by itself, so only the running total of points can stop them: after four readings it is
         // 32, the fifth makes 40, and 544 bytes hold at most 544 / 16 = 34 points. The four
         // readings leave 4 * 2 = 8 shapes.
         i.truncate(100);
         // The header must promise all ten entries, or the reader would stop at the number it gave
         // before.
         putBigInt32(i, 24, (100 + 8 * 10) / 2);
         for (int n = 0; n < 10; ++n) {
             i.append(8, '\0');
             // Sets only the offset, byte 100 as 50 words; the length in the entry's second half
             // stays 0.
             putBigInt32(i, 100 + 8 * n, record1 / 2);
         }
     },
     "Invalid index file %2: record 5 takes the points read to 40, more than the 34 that %1 has "
     "room for",
     8},
    {"a point record among polygons",
     [](QByteArray& m, QByteArray&) { putLittleInt32(m, record3 + shapeTypeAt, 1); },
     "Invalid ShapeType 1", 3},
    {"wrong file code of the main file", [](QByteArray& m, QByteArray&) { m[3] = 11; },
     "Invalid file: %1", 0},
    {"wrong file code of the index file", [](QByteArray&, QByteArray& i) { i[2] = 40; },
     "Invalid file: %2", 0},
};

INSTANTIATE_TEST_SUITE_P(Lies, LyingFile, ::testing::ValuesIn(lies));

// The two errors whose texts are fixed name the file and the record beside
// the text, in where(); the others need not, their text names both.
TEST(LyingFile, FixedTextsSayWhereTheyLie) {
    const ShapeFileWriter writer = threeRecords();
    const struct {
        // The byte in the main file where the wrong value is written.
        qint64 at;
        qint32 value;
        const char* message;
    } cases[] = {
        {record3 + shapeTypeAt, 1, "Invalid ShapeType 1"},
        {record2 + numPartsAt, 10001, "Maximum number of parts exceeded: 10001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh copy for each case, so that the lie of the first is not still there in the
        // second.
        QByteArray main = writer.mainBytes();
        // The 10001 parts would also run past the end of the file. Getting the fixed text shows
        // that the limit on parts is checked before the size.
        putLittleInt32(main, c.at, c.value);
        MapLayer layer;
        try {
            loadShapeData(layer, QStringLiteral("basin.shp"), main, QStringLiteral("basin.shx"),
                          writer.indexBytes(), nullptr, {}, {}, nullptr);
            ADD_FAILURE() << "the file was accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            // Records are counted from 1 here. The first lie is at byte 424 + 8 = 432 and so in
            // record 3, the second at 288 + 44 = 332 in record 2.
            EXPECT_EQ(e.where(),
                      QStringLiteral("record %1 of basin.shp").arg(c.at > record3 ? 3 : 2));
        }
    }
}

// The other code the format allows in the header's last byte.
TEST(LyingFile, AcceptsFileCode9997) {
    const ShapeFileWriter writer = threeRecords();
    QByteArray main = writer.mainBytes();
    QByteArray index = writer.indexBytes();
    // The code is a big-endian number whose third byte is 39, so a last byte of 13 gives 39 * 256
    // + 13 = 9997 instead of the usual 9994. Both files carry the code and both are changed.
    main[3] = 13;
    index[3] = 13;
    MapLayer layer;
    loadShapeData(layer, QStringLiteral("m.shp"), main, QStringLiteral("m.shx"), index, nullptr, {},
                  {}, nullptr);
    // All three records are read, the first of them with two parts.
    EXPECT_EQ(layer.count(), 4);
}

} // namespace
} // namespace fl

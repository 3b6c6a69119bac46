/*
 * Turns the bytes of a shapefile's main and index file into shapes of a map layer. The two header
 * steps store the byte views and the index's record count, and readRecords() then looks up each
 * record's offset in the index and decodes it from the main file. A record passes through a
 * RecordView that one step after another fills and checks, and its points reach the layer only
 * after the last check. Length checks come before the reads they cover, so the small decoding
 * helpers do none of their own. The optional trace is written along the way and so also describes
 * input that is then refused.
 */
#include "maps/reader/shapefileloader.h"

#include "core/error.h"
#include "core/numbertext.h"
#include "maps/reader/attributetable.h"
#include "maps/reader/maplayer.h"
#include "maps/reader/maplayerupdate.h"
#include "maps/reader/shapefiletexts.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <iterator>
#include <utility>

namespace fl {

namespace {

constexpr qint64 headerSize = 100;
// An index record is two big-endian 32-bit numbers, the record's offset and its length, both in
// 16-bit words.
constexpr qint64 indexRecordSize = 8;
constexpr qint64 recordHeaderSize = 8;
// Record header, shape type, bounding box, NumParts and NumPoints.
constexpr qint64 polyFixedSize = recordHeaderSize + 4 + 32 + 4 + 4;
constexpr qint64 pointSize = 16;
constexpr qint32 polylineType = 3;
constexpr qint32 polygonType = 5;
// The limit itself is allowed: 10000 parts pass and 10001 are refused.
constexpr qint32 maxParts = 10000;
constexpr quint32 valueRange = 1000000;

qint32 bigInt32(const char* p) {
    return qFromBigEndian<qint32>(p);
}
qint32 littleInt32(const char* p) {
    return qFromLittleEndian<qint32>(p);
}
// The bytes are put in order as an integer and only then taken as a double, so a double with
// swapped bytes never exists.
double littleDouble(const char* p) {
    return std::bit_cast<double>(qFromLittleEndian<quint64>(p));
}

QString num(qint64 n) {
    return QString::number(n);
}

// The whole numbers 0 to 999999 that colour shapes without a value column
// come from Qt's process-wide generator, so every load draws new ones.
double randomValue() {
    return QRandomGenerator::global()->bounded(valueRange);
}

// Walks the little-endian X/Y pairs of a record as points, so that a shape's
// point list is filled in one pass straight from the file's bytes.
class PointReader {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = QPointF;
    using difference_type = std::ptrdiff_t;
    using pointer = const QPointF*;
    using reference = QPointF;

    explicit PointReader(const char* at) noexcept
        : m_at(at) {}
    // Returns a point by value because the file holds only raw bytes and no QPointF to refer to;
    // this is why the reference type above is a plain QPointF.
    QPointF operator*() const noexcept { return {littleDouble(m_at), littleDouble(m_at + 8)}; }
    PointReader& operator++() noexcept {
        m_at += pointSize;
        return *this;
    }
    PointReader operator++(int) noexcept {
        PointReader before = *this;
        m_at += pointSize;
        return before;
    }
    // Compares addresses only, so a walk ends just when the end lies a whole number of 16-byte
    // points after the start, as it does in addParts().
    bool operator==(const PointReader&) const noexcept = default;

private:
    const char* m_at;
};

} // namespace

struct ShapeFileLoader::Header {
    qint64 fileSize = 0;   // the file length the header gives, in bytes
    qint64 numRecords = 0; // the index record count that length implies
};

ShapeFileLoader::ShapeFileLoader(MapLayer& layer, AttributeTable* table, QString labelColumn,
                                 QString valueColumn, QStringList* trace)
    : m_layer(layer)
    , m_table(table)
    , m_labelColumn(std::move(labelColumn))
    , m_valueColumn(std::move(valueColumn))
    , m_trace(trace) {}

// Keeps a view and not a copy of the bytes; the record steps and their error texts later use both
// members set here.
void ShapeFileLoader::readMainHeader(const QString& name, QByteArrayView bytes) {
    m_mainName = name;
    m_main = bytes;
    if (m_trace) {
        m_trace->clear();
        // Written before the header is checked, so the trace gives the real size even when
        // readHeader() throws.
        addTrace(QStringLiteral("Real File size: ") + num(bytes.size()));
    }
    // The main file's record count is merely traced; the number of records to read comes from the
    // index header.
    traceHeader(bytes, readHeader(name, bytes));
}

void ShapeFileLoader::readIndexHeader(const QString& name, QByteArrayView bytes) {
    m_indexName = name;
    m_index = bytes;
    const Header header = readHeader(name, bytes);
    // A header length of 46 words is 92 bytes and gives (92 - 100) / 8 = -1 records, which is
    // refused here.
    if (header.numRecords < 0)
        throw Error(shapefiletexts::indexShorterThanEmpty(name, num(header.fileSize)));
    if (m_trace) {
        addTrace(QString());
        addTrace(QStringLiteral("Real File size: ") + num(bytes.size()));
    }
    traceHeader(bytes, header);
    m_recordCount = header.numRecords;
}

void ShapeFileLoader::readRecords() {
    // checkPointRoom() counts all points in the layer against this file's room, so points of an
    // earlier load must be gone first.
    m_layer.clear();
    const MapLayerUpdate update(m_layer);
    // Room for one shape per record the index really holds, never for what a
    // lying header claims, and for as many points as the main file can hold.
    m_layer.reserve(std::min(m_recordCount, (m_index.size() - headerSize) / indexRecordSize),
                    pointRoom());
    // Records count from 1, as in the error texts. The count is the header's claim, so
    // locateRecord() still checks that the index holds each one.
    for (qint64 n = 1; n <= m_recordCount; ++n)
        readRecord(n);
}

ShapeFileLoader::Header ShapeFileLoader::readHeader(const QString& name, QByteArrayView bytes) {
    // Covers all fixed header offsets, including those traceHeader() reads later, up to the last
    // bound that ends at byte 100.
    if (bytes.size() < headerSize)
        throw Error(shapefiletexts::shorterThanHeader(name, num(bytes.size())));
    const auto* code = reinterpret_cast<const unsigned char*>(bytes.data());
    // The code is the big-endian number 9994, or 39 * 256 + 10, as ShapeFileWriter writes it; a
    // last byte of 13 is accepted as well.
    if (code[0] != 0 || code[1] != 0 || code[2] != 39 || (code[3] != 10 && code[3] != 13))
        throw Error(shapefiletexts::invalidFile(name));
    Header header;
    // The header counts 16-bit words, and widening before doubling keeps a large count from
    // overflowing. In an index, 62 words are 124 bytes, and (124 - 100) / 8 gives 3 records.
    header.fileSize = qint64(bigInt32(bytes.data() + 24)) * 2;
    header.numRecords = (header.fileSize - headerSize) / indexRecordSize;
    return header;
}

void ShapeFileLoader::traceHeader(QByteArrayView bytes, const Header& header) {
    if (!m_trace)
        return;
    const char* p = bytes.data();
    // Shows four bytes as a little-endian number and then one by one: the file code 0 0 39 10
    // becomes "170328064 0 0 39 10".
    const auto withBytes = [p](const char* caption, int at) {
        QString line = QLatin1String(caption) + num(littleInt32(p + at));
        for (int i = at; i < at + 4; ++i)
            line += QLatin1Char(' ') + num(static_cast<unsigned char>(p[i]));
        return line;
    };
    addTrace(withBytes("FileCode: ", 0));
    addTrace(withBytes("Filelength: ", 24));
    addTrace(QStringLiteral("FileSize: ") + num(header.fileSize));
    addTrace(QStringLiteral("NumRecords: ") + num(header.numRecords));
    addTrace(QStringLiteral("Version: ") + num(littleInt32(p + 28)));
    addTrace(QStringLiteral("ShapeType: ") + num(littleInt32(p + 32)));
    // The order is that of the doubles in the header, since the position in this list gives the
    // offset: MMax, the last, is at 36 + 8 * 7 = 92.
    static constexpr std::array<const char*, 8> boundNames = {
        "XMin: ", "YMin: ", "XMax: ", "YMax: ", "ZMin: ", "ZMax: ", "MMin: ", "MMax: "};
    for (size_t i = 0; i < boundNames.size(); ++i)
        addTrace(QLatin1String(boundNames[i]) +
                 formatGeneral(littleDouble(p + 36 + 8 * i), QLatin1Char('.')));
}

// The order is fixed: each step relies on the fields and byte checks of those before it.
void ShapeFileLoader::readRecord(qint64 n) {
    RecordView record = locateRecord(n);
    readShapeType(n, record);
    readCounts(n, record);
    checkPartStarts(n, record);
    checkPointRoom(n, record);
    // Taken only after the checks, and also for a record without parts, so that table rows and
    // records stay in step.
    const auto [label, value] = nextAttributes();
    addParts(n, record, label, value);
}

ShapeFileLoader::RecordView ShapeFileLoader::locateRecord(qint64 n) {
    // Record 3 has its entry at 100 + 2 * 8 = 116.
    const qint64 indexAt = headerSize + (n - 1) * indexRecordSize;
    if (indexAt + indexRecordSize > m_index.size())
        throw Error(shapefiletexts::indexEndsBefore(m_indexName, num(n), num(m_index.size())));
    const qint64 offset = qint64(bigInt32(m_index.data() + indexAt)) * 2;
    if (m_trace) {
        addTrace(QString());
        addTrace(QStringLiteral("Record Num: %1 Offset: %2 Length: %3")
                     .arg(num(n), num(offset), num(bigInt32(m_index.data() + indexAt + 4))));
    }

    // Must come before the pointer into the main file is formed and the record number is read
    // through it.
    requireMainBytes(n, offset, recordHeaderSize);
    RecordView record;
    record.offset = offset;
    record.at = m_main.data() + offset;
    if (m_trace)
        addTrace(QStringLiteral("Record Num: ") + num(bigInt32(record.at)));
    return record;
}

void ShapeFileLoader::readShapeType(qint64 n, RecordView& record) const {
    // Asks for the type's four bytes only, so that a short record of another type at the end of
    // the file is refused for its type and not for its length.
    requireMainBytes(n, record.offset, recordHeaderSize + 4);
    record.shapeType = littleInt32(record.at + 8);
    if (record.shapeType != polylineType && record.shapeType != polygonType)
        throw Error(shapefiletexts::invalidShapeType(num(record.shapeType)), where(n));
}

void ShapeFileLoader::readCounts(qint64 n, RecordView& record) {
    // The two counts lie at 8 + 4 + 32 = 44 and at 48, so the fixed 52 bytes must be there before
    // either is read.
    requireMainBytes(n, record.offset, polyFixedSize);
    record.numParts = littleInt32(record.at + 44);
    record.numPoints = littleInt32(record.at + 48);
    if (m_trace)
        addTrace(QStringLiteral("NumParts: %1 NumPoints: %2")
                     .arg(num(record.numParts), num(record.numPoints)));
    if (record.numParts > maxParts)
        throw Error(shapefiletexts::tooManyParts(num(record.numParts)), where(n));
    if (record.numParts < 0)
        throw invalidRecord(n, shapefiletexts::negativeParts(num(record.numParts)));
    if (record.numPoints < 0)
        throw invalidRecord(n, shapefiletexts::negativePoints(num(record.numPoints)));
    // Negative counts are refused above because they would shrink this length. With 2 parts and 7
    // points the record needs 52 + 8 + 112 = 172 bytes; the sum is taken in 64 bits and cannot
    // overflow.
    requireMainBytes(n, record.offset,
                     polyFixedSize + 4 * qint64(record.numParts) + pointSize * record.numPoints);
}

void ShapeFileLoader::checkPartStarts(qint64 n, const RecordView& record) {
    // A loop of its own, so that the trace lists all part starts even when the next loop refuses
    // one of them.
    for (qint32 k = 0; k < record.numParts; ++k) {
        if (m_trace)
            addTrace(num(record.partStart(k)));
    }
    // A part starts after the one before it and before the record's last
    // point, the first at point 0: so every part has at least one point and
    // together they take each point once.
    for (qint32 k = 0; k < record.numParts; ++k) {
        const qint32 start = record.partStart(k);
        if (k == 0 && start != 0)
            throw invalidRecord(n, shapefiletexts::firstPartNotAtZero(num(start)));
        if (k > 0 && start <= record.partStart(k - 1))
            throw invalidRecord(n, shapefiletexts::partNotAfter(num(k + 1), num(start), num(k)));
        // Also refuses a part in a record without points, where even start 0 is not below the
        // count of 0.
        if (start >= record.numPoints)
            throw invalidRecord(
                n, shapefiletexts::partBeyondPoints(num(k + 1), num(start), num(record.numPoints)));
    }
}

void ShapeFileLoader::checkPointRoom(qint64 n, const RecordView& record) const {
    // Records of an honest file do not share bytes, so together they hold at
    // most as many points as the main file has room for. An index that names
    // the same record again and again would otherwise make a small file fill
    // any amount of memory.
    if (record.numParts > 0 && record.numPoints > pointRoom() - m_layer.allPoints().size())
        throw Error(shapefiletexts::tooManyPoints(
            m_indexName, num(n), num(m_layer.allPoints().size() + qint64(record.numPoints)),
            num(pointRoom()), m_mainName));
}

std::pair<QString, double> ShapeFileLoader::nextAttributes() {
    if (!m_table || !m_table->isOpen())
        return {QString(), randomValue()};
    // Label and value are both read before next() moves the table off the row.
    QString label = m_table->text(m_labelColumn);
    const double value = m_valueColumn.isEmpty() ? randomValue() : m_table->number(m_valueColumn);
    m_table->next();
    return {label, value};
}

void ShapeFileLoader::addParts(qint64 n, const RecordView& record, const QString& label,
                               double value) {
    // The points follow the array of part starts, four bytes for each part.
    const char* points = record.at + polyFixedSize + 4 * qint64(record.numParts);
    const bool closed = record.shapeType == polygonType;
    for (qint32 k = 0; k < record.numParts; ++k) {
        const qint32 first = record.partStart(k);
        // The end is exclusive: starts 0 and 4 with 9 points give the ranges 0 to 4 and 4 to 9.
        // The last part has no successor and ends at the point count.
        const qint32 end = k + 1 < record.numParts ? record.partStart(k + 1) : record.numPoints;
        m_layer.addShape(PointReader(points + pointSize * first),
                         PointReader(points + pointSize * end), closed, label, value, n - 1);
    }
}

Error ShapeFileLoader::invalidRecord(qint64 n, const QString& what) const {
    return Error(shapefiletexts::invalidRecord(num(n), m_mainName, what));
}

QString ShapeFileLoader::where(qint64 n) const {
    return shapefiletexts::recordOf(num(n), m_mainName);
}

// Does no check itself; readCounts() must have accepted the record, and k must be below numParts.
qint32 ShapeFileLoader::RecordView::partStart(qint32 k) const {
    return littleInt32(at + polyFixedSize + 4 * qint64(k));
}

void ShapeFileLoader::requireMainBytes(qint64 n, qint64 position, qint64 length) const {
    if (position < 0 || position >= m_main.size())
        throw Error(
            shapefiletexts::recordOutside(m_mainName, num(n), num(position), num(m_main.size())));
    // Comparing with the bytes left, instead of adding position and length, cannot overflow; the
    // first test has already put the position inside the file.
    if (length > m_main.size() - position)
        throw Error(shapefiletexts::recordPastEnd(m_mainName, num(n), num(position),
                                                  num(position + length - 1), num(m_main.size())));
}

// Rounds down and ignores the space that headers take, so it is an upper bound and not an exact
// count.
qint64 ShapeFileLoader::pointRoom() const {
    return m_main.size() / pointSize;
}

// Needs a trace: callers test m_trace first, which also spares them building the line.
void ShapeFileLoader::addTrace(const QString& line) {
    m_trace->append(line);
}

} // namespace fl

/*
 * Builds a shapefile's main and index file in memory and saves them side by side. Each added
 * record is encoded at once and appended to one buffer, while its offset, its length and the
 * bounds of all points are noted. The file headers need the final size and bounds, so they are
 * made only when the bytes are asked for.
 */
#include "maps/reader/shapefilewriter.h"

#include "core/error.h"
#include "maps/reader/shapefiletexts.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <bit>

namespace fl {

namespace {

constexpr qint64 headerSize = 100;

void putBig(QByteArray& out, qint32 v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

void putLittle(QByteArray& out, qint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putLittle(QByteArray& out, double v) {
    char b[8];
    qToLittleEndian(std::bit_cast<quint64>(v), b);
    out.append(b, 8);
}

// The format counts lengths and offsets in 16-bit words; what is passed here is a multiple of 4
// bytes, so nothing is lost.
qint32 words(qint64 bytes) {
    return static_cast<qint32>(bytes / 2);
}

// QSaveFile replaces the target only on commit(), so a failed write leaves an existing file as it
// was.
void saveWhole(const QString& name, const QByteArray& bytes) {
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(shapefiletexts::cannotWrite(name, file.errorString()));
}

} // namespace

void ShapeFileWriter::Bounds::add(const QPointF& p) {
    // The first point sets all four bounds, so the starting values never count as a point.
    if (empty) {
        xMin = xMax = p.x();
        yMin = yMax = p.y();
        empty = false;
        return;
    }
    xMin = std::min(xMin, p.x());
    xMax = std::max(xMax, p.x());
    yMin = std::min(yMin, p.y());
    yMax = std::max(yMax, p.y());
}

ShapeFileWriter::ShapeFileWriter(qint32 shapeType)
    : m_shapeType(shapeType) {}

void ShapeFileWriter::addRecord(const QList<Part>& parts) {
    Bounds box;
    qint32 numPoints = 0;
    for (const Part& part : parts) {
        for (const QPointF& p : part)
            box.add(p);
        numPoints += static_cast<qint32>(part.size());
    }
    QByteArray content;
    putLittle(content, m_shapeType);
    for (double v : {box.xMin, box.yMin, box.xMax, box.yMax})
        putLittle(content, v);
    putLittle(content, static_cast<qint32>(parts.size()));
    putLittle(content, numPoints);
    // Each part starts where the one before it ended: parts of 4 and 5 points start at 0 and 4.
    qint32 start = 0;
    for (const Part& part : parts) {
        putLittle(content, start);
        start += static_cast<qint32>(part.size());
    }
    for (const Part& part : parts) {
        for (const QPointF& p : part) {
            putLittle(content, p.x());
            putLittle(content, p.y());
            m_bounds.add(p);
        }
    }
    appendRecord(content);
}

void ShapeFileWriter::addNullRecord() {
    QByteArray content;
    putLittle(content, qint32(0));
    appendRecord(content);
}

void ShapeFileWriter::appendRecord(const QByteArray& content) {
    // Noted before the record is appended, so the first offset is 100. The list has then grown by
    // one, and its size is the record's number from 1.
    m_offsets.append(headerSize + m_records.size());
    m_contentWords.append(words(content.size()));
    putBig(m_records, static_cast<qint32>(m_offsets.size()));
    // The length leaves out the 8 bytes of the record header itself.
    putBig(m_records, words(content.size()));
    m_records.append(content);
}

QByteArray ShapeFileWriter::header(qint64 fileBytes) const {
    QByteArray out;
    out.reserve(headerSize);
    putBig(out, 9994);
    for (int i = 0; i < 5; ++i)
        putBig(out, 0);
    putBig(out, words(fileBytes));
    putLittle(out, qint32(1000));
    putLittle(out, m_shapeType);
    for (double v :
         {m_bounds.xMin, m_bounds.yMin, m_bounds.xMax, m_bounds.yMax, 0.0, 0.0, 0.0, 0.0})
        putLittle(out, v);
    return out;
}

QByteArray ShapeFileWriter::mainBytes() const {
    return header(headerSize + m_records.size()) + m_records;
}

QByteArray ShapeFileWriter::indexBytes() const {
    // The index repeats the main header except for the length, which here counts 8 bytes a record.
    QByteArray out = header(headerSize + 8 * m_offsets.size());
    for (qsizetype i = 0; i < m_offsets.size(); ++i) {
        putBig(out, words(m_offsets[i]));
        putBig(out, m_contentWords[i]);
    }
    return out;
}

void ShapeFileWriter::save(const QString& basePath) const {
    saveWhole(basePath + QStringLiteral(".shp"), mainBytes());
    saveWhole(basePath + QStringLiteral(".shx"), indexBytes());
}

} // namespace fl

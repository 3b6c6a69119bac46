#pragma once

// Helpers for the shapefile tests: the peers GDAL and shapelib run as real
// programs, an attribute table that moves like a data set, and byte patches
// that make a written file lie.

#include "maps/reader/attributetable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

/// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace fl::test {

/// One record as shapelib's shpdump prints it: its type name and its parts,
/// as numbers and as the "x y" texts shpdump printed.
struct DumpedRecord {
    QString type;
    QList<QList<QPointF>> parts;
    QList<QStringList> partTexts;
};

/// Runs `shpdump -precision 17` on @p shpPath and reads back every record.
/// @throws std::runtime_error when the program fails.
QList<DumpedRecord> shpdump(const QString& shpPath);

/// Converts @p sourcePath (GeoJSON, WKT CSV, ...) with ogr2ogr into the
/// shapefile @p shpPath. @throws std::runtime_error when ogr2ogr fails.
void ogrToShapefile(const QString& sourcePath, const QString& shpPath);

/// A file of tests/fixtures.
QString fixturePath(const QString& name);

/// Runs @p program with @p arguments; returns its exit code and fills the outputs.
int runProgram(const QString& program, const QStringList& arguments, QByteArray* out,
               QByteArray* err);

/// Rows of named texts with a current row that moves like a data set's: next()
/// on the last row stays there.
class RowTable : public AttributeTable {
public:
    explicit RowTable(QList<QHash<QString, QString>> rows, qsizetype currentRow = 0);

    bool isOpen() const override { return m_open; }
    QString text(const QString& column) const override;
    double number(const QString& column) const override;
    void next() override;

    void setOpen(bool open) { m_open = open; }
    qsizetype currentRow() const { return m_row; }
    bool atEnd() const { return m_atEnd; }
    /// Called at every read of a row, to look at the layer in the middle of a load.
    std::function<void()> onRead;

private:
    QList<QHash<QString, QString>> m_rows;
    qsizetype m_row;
    bool m_open = true;
    bool m_atEnd = false;
};

void putBigInt32(QByteArray& bytes, qint64 at, qint32 value);
void putLittleInt32(QByteArray& bytes, qint64 at, qint32 value);

} // namespace fl::test

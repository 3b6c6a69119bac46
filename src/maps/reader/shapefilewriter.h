#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

namespace fl {

/// Writes an ESRI shapefile (main file and index) of polyline or polygon
/// records, null shapes and records without parts included.
///
/// Points are written as given: a polygon's outer rings should run clockwise
/// and its holes anticlockwise, as the format asks. The header's bounding box
/// covers the points of every record.
class ShapeFileWriter {
public:
    using Part = QList<QPointF>;

    /// A file of @p shapeType records: 3 for polylines, 5 for polygons.
    explicit ShapeFileWriter(qint32 shapeType);

    /// Adds a record of the file's type with one part per list; no parts
    /// gives a record without parts.
    void addRecord(const QList<Part>& parts);
    /// Adds a null shape (shape type 0).
    void addNullRecord();

    qsizetype recordCount() const noexcept { return m_offsets.size(); }
    /// The byte offset in the main file of record @p record, counted from 0.
    qint64 recordOffset(qsizetype record) const { return m_offsets.at(record); }

    QByteArray mainBytes() const;
    QByteArray indexBytes() const;

    /// Writes @p basePath + ".shp" and @p basePath + ".shx", each replaced
    /// whole or not at all. @throws Error with the file system's message.
    void save(const QString& basePath) const;

private:
    struct Bounds {
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        bool empty = true;
        void add(const QPointF& p);
    };

    void appendRecord(const QByteArray& content);
    QByteArray header(qint64 fileBytes) const;

    qint32 m_shapeType;
    QByteArray m_records; // every record of the main file, headers included
    QList<qint64> m_offsets;
    QList<qint32> m_contentWords;
    Bounds m_bounds;
};

} // namespace fl

/*
 * Turns a basin's geometry into two shapefile layers and saves them in one folder. Each ring's
 * points are copied in their given order, and records follow the order of the geometry's vectors,
 * which is what ties record n to its table row.
 */
#include "basinmapfiles.h"

#include <QDir>

namespace fl {

namespace {

ShapeFileWriter::Part part(const GeoRing& ring) {
    ShapeFileWriter::Part points;
    points.reserve(static_cast<qsizetype>(ring.size()));
    for (const GeoPoint& p : ring)
        points.append(QPointF(p.x, p.y));
    return points;
}

} // namespace

ShapeFileWriter zoneMapFile(const BasinGeometry& geometry) {
    ShapeFileWriter writer(5);
    for (const GeoRing& zone : geometry.zones)
        writer.addRecord({part(zone)});
    return writer;
}

ShapeFileWriter regionMapFile(const BasinGeometry& geometry) {
    ShapeFileWriter writer(5);
    // A region of three rings becomes one record with three parts, not three records.
    for (const std::vector<GeoRing>& region : geometry.regions) {
        QList<ShapeFileWriter::Part> parts;
        for (const GeoRing& ring : region)
            parts.append(part(ring));
        writer.addRecord(parts);
    }
    return writer;
}

void writeBasinMapFiles(const BasinGeometry& geometry, const QString& folder) {
    const QDir dir(folder);
    zoneMapFile(geometry).save(dir.filePath(QLatin1String(zoneMapName)));
    regionMapFile(geometry).save(dir.filePath(QLatin1String(regionMapName)));
}

} // namespace fl

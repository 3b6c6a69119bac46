#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace fl {

class AttributeTable;
class MapLayer;

/// Fills @p layer with the polylines and polygons of an ESRI shapefile: one
/// shape per part, each part's points in file order.
///
/// @p fileName is the main file's path; ".shp" is appended when it has no
/// extension, and the index is the same path with the extension ".shx". Only
/// polyline (3) and polygon (5) records are read.
///
/// Labels and values: when @p table is given and open, record n takes the
/// text of @p labelColumn and, when @p valueColumn is not empty, the number in
/// @p valueColumn of the table's current row, and the table moves to its next
/// row for every record, one without parts included. The caller positions the
/// table (usually on its first row). Without an open table, or without a value
/// column, a record's value is a whole number from 0 to 999999 drawn from the
/// process's one pseudo-random sequence (QRandomGenerator::global()), so it
/// differs from load to load.
///
/// When @p trace is given it is cleared and receives a description of both
/// headers and of every record read, also when the load fails.
///
/// @throws Error "Invalid file: " + the file's name as opened, when a file
/// code is wrong; "Invalid ShapeType " + the type for any other record type
/// (a null shape included); "Maximum number of parts exceeded: " + NumParts
/// above 10000; a read error naming the file and record when a file is
/// shorter than its headers, index or records say; "Invalid record ..." when
/// a record's counts or part starts contradict each other; the file system's
/// error naming the file when a file cannot be opened. Shapes added before
/// the error stay in the layer; the layer's update is always ended and both
/// files closed.
void LoadShapeFile(MapLayer& layer, const QString& fileName, AttributeTable* table,
                   const QString& labelColumn, const QString& valueColumn, QStringList* trace);

/// LoadShapeFile() over files already in memory: @p mainBytes and
/// @p indexBytes are the two files' contents, @p mainName and @p indexName
/// the names that messages and refusals give.
void loadShapeData(MapLayer& layer, const QString& mainName, QByteArrayView mainBytes,
                   const QString& indexName, QByteArrayView indexBytes, AttributeTable* table,
                   const QString& labelColumn, const QString& valueColumn, QStringList* trace);

} // namespace fl

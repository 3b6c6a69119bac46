#pragma once

#include "core/error.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <utility>

namespace fl {

class AttributeTable;
class MapLayer;

/// The steps of reading one shapefile into a map layer, over the bytes of its
/// main and index file. The caller opens the files (or holds them in memory),
/// keeps the bytes alive until readRecords() returns, and calls the three
/// steps in order; LoadShapeFile() and loadShapeData() are the two callers.
///
/// Every read is checked against the size of its file: a file that is shorter
/// than its header, its index or its records say raises a read error, and one
/// whose counts or part starts contradict each other is refused, both with an
/// Error that names the file and the record: in its message, or, where the
/// message is the fixed "Invalid ShapeType " or "Maximum number of parts
/// exceeded: " text, in its where() ("record 3 of …/HVZones.shp"), which the
/// general error report shows beside what failed. Shapes added before an
/// error stay in the layer.
class ShapeFileLoader {
public:
    /// @p table may be null (no attributes); @p trace may be null (no trace).
    ShapeFileLoader(MapLayer& layer, AttributeTable* table, QString labelColumn,
                    QString valueColumn, QStringList* trace);

    /// Checks and traces the main file's header; clears the trace first.
    void readMainHeader(const QString& name, QByteArrayView bytes);
    /// Checks and traces the index file's header, which gives the record count.
    void readIndexHeader(const QString& name, QByteArrayView bytes);
    /// Reads every record the index lists, in index order, into the layer,
    /// with the layer's redrawing suspended meanwhile.
    void readRecords();

private:
    struct Header;

    Header readHeader(const QString& name, QByteArrayView bytes);
    void traceHeader(QByteArrayView bytes, const Header& header);
    /// Where one record's bytes lie in the main file, and what its fixed
    /// part says, as the steps of readRecord() learn it.
    struct RecordView {
        qint64 offset = 0;
        const char* at = nullptr;
        qint32 shapeType = 0;
        qint32 numParts = 0;
        qint32 numPoints = 0;
        /// The first point of part @p k (from 0).
        qint32 partStart(qint32 k) const;
    };

    /// Reads record @p recordNumber (from 1): finds it through the index,
    /// checks its shape type, counts and part starts, and adds one shape a
    /// part with the attribute table's next row.
    void readRecord(qint64 recordNumber);
    RecordView locateRecord(qint64 recordNumber);
    void readShapeType(qint64 recordNumber, RecordView& record) const;
    void readCounts(qint64 recordNumber, RecordView& record);
    void checkPartStarts(qint64 recordNumber, const RecordView& record);
    /// Refuses a record whose points would take the points read past what
    /// the main file has room for (an index naming one record again and again).
    void checkPointRoom(qint64 recordNumber, const RecordView& record) const;
    /// The label and colouring value of the next shape, from the attribute
    /// table's current row (which then moves on), or a random value.
    std::pair<QString, double> nextAttributes();
    void addParts(qint64 recordNumber, const RecordView& record, const QString& label,
                  double value);
    Error invalidRecord(qint64 recordNumber, const QString& what) const;
    /// "record N of <main file>", where an error whose text is fixed lies.
    QString where(qint64 recordNumber) const;
    /// Refuses a read of @p length bytes at @p position of the main file that
    /// does not lie wholly inside it.
    void requireMainBytes(qint64 recordNumber, qint64 position, qint64 length) const;
    /// How many points the main file has room for.
    qint64 pointRoom() const;
    void addTrace(const QString& line);

    MapLayer& m_layer;
    AttributeTable* m_table;
    QString m_labelColumn;
    QString m_valueColumn;
    QStringList* m_trace;

    QString m_mainName;
    QByteArrayView m_main;
    QString m_indexName;
    QByteArrayView m_index;
    qint64 m_recordCount = 0;
};

} // namespace fl

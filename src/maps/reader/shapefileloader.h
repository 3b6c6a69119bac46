#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace fl {

class AttributeTable;
class MapLayer;

/// The steps of reading one shapefile into a map layer, over the bytes of its
/// main and index file. The caller opens the files (or holds them in memory),
/// keeps the bytes alive until readRecords() returns, and calls the three
/// steps in order; LoadShapeFile() and LoadShapeData() are the two callers.
///
/// Every read is checked against the size of its file: a file that is shorter
/// than its header, its index or its records say raises a read error, and one
/// whose counts or part starts contradict each other is refused, both with an
/// Error that names the file and the record. Shapes added before an error stay
/// in the layer.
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
    void readRecord(qint64 recordNumber);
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

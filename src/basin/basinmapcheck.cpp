/*
 * Compares a basin's map label tables with the tables their labels refer to and with the
 * shapefiles in a map folder, and adds what does not match to the shared problem list. Both checks
 * walk the same small list of layers, which ties a label table to its shapefile and to the column
 * its labels must match. They do not depend on each other's order, and neither returns a result:
 * the caller reads it from the problem list.
 */
#include "basin/basinmapcheck.h"

#include "basin/basinexport.h"
#include "basin/basinproblems.h"
#include "basin/basintexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

namespace fl {

namespace {

struct Layer {
    const char* table;
    const char* label;
    const char* shapefile;
    const char* named;      ///< the table a label names a row of
    const char* nameColumn; ///< by this column
};

constexpr Layer layers[] = {
    {"Map_HVZones", "HVZONE", "HVZones", "Zones", "ZoneName"},
    {"Map_HVAgroEconRegions", "AGROZONE", "HVAgroEconRegions", "AgroEconGroups", "Description"},
};

constexpr qint64 shxHeaderBytes = 100;
constexpr qint64 shxRecordBytes = 8;
constexpr quint32 shapefileCode = 9994;

} // namespace

// The basin and the problem list are held by reference, so both must outlive this object.
BasinMapCheck::BasinMapCheck(const LoadedBasin& basin, BasinProblems& problems,
                             std::function<qint64(const QString&)> storedRows)
    : m_basin(basin)
    , m_problems(problems)
    , m_storedRows(std::move(storedRows)) {}

std::optional<qint64> BasinMapCheck::recordCount(const QString& indexFile) {
    QFile file(indexFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file shorter than the header gives a short read, which the size test below turns into
    // nullopt before any byte is decoded.
    const QByteArray header = file.read(shxHeaderBytes);
    if (header.size() != shxHeaderBytes ||
        qFromBigEndian<quint32>(header.constData()) != shapefileCode)
        return std::nullopt;
    // The length in the header counts 16-bit words.
    const qint64 length = qint64(qFromBigEndian<quint32>(header.constData() + 24)) * 2;
    // Anything but a header plus whole records is refused, so the division below leaves no
    // remainder. Example: a length field of 62 words is 124 bytes, less 100 leaves 24, which makes
    // 3 records; 63 words would leave 26 bytes and give nullopt.
    if (length < shxHeaderBytes || (length - shxHeaderBytes) % shxRecordBytes != 0)
        return std::nullopt;
    return (length - shxHeaderBytes) / shxRecordBytes;
}

void BasinMapCheck::checkLabels() {
    for (const Layer& layer : layers) {
        const LoadedTable& table = m_basin.table(QLatin1String(layer.table));
        if (!table.present)
            continue;
        const LoadedTable& named = m_basin.table(QLatin1String(layer.named));
        const int nameColumn = named.column(QLatin1String(layer.nameColumn));
        QSet<QString> names;
        for (const LoadedRow& row : named.rows)
            names.insert(row.values[nameColumn].toString());
        const int label = table.column(QLatin1String(layer.label));
        for (const LoadedRow& row : table.rows) {
            // The comparison is exact, so a label that differs in case or by a space counts as
            // naming nothing.
            const QString text = row.values[label].toString();
            if (!names.contains(text))
                m_problems.add({BasinProblemKind::MapLabel, table.file, row.line,
                                table.def->columns[label].name, basintexts::mapLabel(named.file),
                                text});
        }
    }
}

void BasinMapCheck::checkMapFolder(const QString& mapsFolder) {
    const QDir maps(mapsFolder);
    // Problems show the folder's last name only, as in "Maps/HVZones.shx", not the full path.
    const QString shown = QFileInfo(mapsFolder).fileName();
    for (const QString& name : BasinExport::requiredMapFileNames())
        if (!QFileInfo(maps.filePath(name)).isFile())
            m_problems.add({BasinProblemKind::MissingFile,
                            shown + QLatin1Char('/') + name,
                            0,
                            {},
                            basintexts::missingFile(),
                            std::nullopt});
    for (const Layer& layer : layers) {
        const QString index = QLatin1String(layer.shapefile) + QStringLiteral(".shx");
        // Without an index there is nothing to count; missing files are reported by the loop
        // above.
        if (!QFileInfo(maps.filePath(index)).isFile())
            continue;
        const std::optional<qint64> records = recordCount(maps.filePath(index));
        const LoadedTable& table = m_basin.table(QLatin1String(layer.table));
        if (!records) {
            m_problems.add({BasinProblemKind::MapRecords,
                            shown + QLatin1Char('/') + index,
                            0,
                            {},
                            basintexts::mapUnreadable(index),
                            std::nullopt});
            continue;
        }
        // A table absent from the folder is counted through the callback by the name in its
        // definition, so the definition must be set even then.
        const qint64 rows =
            table.present ? qint64(table.rows.size()) : m_storedRows(table.def->name);
        if (rows != *records)
            m_problems.add(
                {BasinProblemKind::MapRecords,
                 table.file,
                 0,
                 {},
                 basintexts::mapRecords(rows,
                                        shown + QLatin1Char('/') + QLatin1String(layer.shapefile) +
                                            QStringLiteral(".shp"),
                                        *records),
                 std::nullopt});
    }
}

} // namespace fl

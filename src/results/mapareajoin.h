#pragma once

#include <QList>
#include <QStringList>

namespace fl {

/// How the records of an area layer meet the areas of an area type.
///
/// Record n of the layer is labelled by row n of its map table (the label
/// column: HVZONE of Map_HVZones, AGROZONE of Map_HVAgroEconRegions). A
/// record belongs to the area whose AreaName equals its label, both taken
/// without leading and trailing blanks (map tables imported from a
/// shapefile's table carry padded texts); letter case counts. Several
/// records may belong to one area (an area drawn in pieces); where several
/// areas share a name, the first takes the records. A record without a
/// label belongs to no area.
struct MapAreaJoin {
    /// For each record, the index of its area in the names given, or -1.
    QList<int> areaOfRecord;
    /// The areas no record belongs to, in the order given.
    QStringList areasWithoutShape;
    /// The records that belong to no area, by label in record order (a
    /// record without a label as "record N", counted from 1), each once.
    QStringList shapesWithoutArea;

    static MapAreaJoin join(const QStringList& recordLabels, const QStringList& areaNames);
};

} // namespace fl

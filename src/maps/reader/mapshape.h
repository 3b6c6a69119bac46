#pragma once

#include <QString>
#include <QtGlobal>

namespace fl {

/// One outline of a map layer: a ring of a polygon or a run of a polyline.
/// Its points are held by the layer (MapLayer::points()); a multi-part
/// shapefile record becomes several consecutive shapes that share the
/// record's label and value.
struct MapShape {
    /// Where the shape's points start in the layer's point list, and how many.
    qsizetype firstPoint = 0;
    qsizetype pointCount = 0;
    /// True for a polygon ring (drawn closed and filled), false for a polyline.
    bool closed = false;
    QString label;
    /// The number the layer turns into a fill colour.
    double value = 0;
    /// The record the shape came from, counted from 0: the rings of one
    /// polygon record (its outer rings and holes) share it.
    qsizetype record = 0;
};

} // namespace fl

Q_DECLARE_TYPEINFO(fl::MapShape, Q_RELOCATABLE_TYPE);

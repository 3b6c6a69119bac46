#pragma once

#include <QList>
#include <QPointF>
#include <QString>

namespace fl {

/// One outline of a map layer: a ring of a polygon or a run of a polyline.
/// A multi-part shapefile record becomes several consecutive shapes that share
/// the record's label and value.
struct MapShape {
    /// X then Y of every point, in file order (X is the longitude, Y the latitude).
    QList<QPointF> points;
    /// True for a polygon ring (drawn closed and filled), false for a polyline.
    bool closed = false;
    QString label;
    /// The number the layer turns into a fill colour.
    double value = 0;
};

} // namespace fl

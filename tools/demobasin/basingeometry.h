#pragma once

#include <vector>

namespace fl {

/// A point of the basin's maps: x is the longitude, y the latitude, in degrees.
struct GeoPoint {
    double x = 0;
    double y = 0;

    bool operator==(const GeoPoint&) const = default;
};

/// A closed ring: the last point repeats the first. Outer rings run clockwise
/// (as ESRI shapefiles want them), holes counter-clockwise.
using GeoRing = std::vector<GeoPoint>;

/// The shapes of a basin's two map layers.
///
/// zones[n] is the shape of record n of the zone layer and of row n of
/// Map_HVZones; regions[n] is the shape (one or more parts) of record n of the
/// region layer and of row n of Map_HVAgroEconRegions. Neighbouring zones share
/// their vertices exactly, and each region is the union of its zones' cells.
struct BasinGeometry {
    std::vector<GeoRing> zones;
    std::vector<std::vector<GeoRing>> regions;
};

/// The shapes of the demo basin (the same as demoBasin().geometry).
const BasinGeometry& demoBasinGeometry();

/// Twice the signed area of a ring by the shoelace formula: negative for a
/// clockwise ring, positive for a counter-clockwise one.
double signedDoubleArea(const GeoRing& ring);

} // namespace fl

#pragma once

#include "demobasin/basingeometry.h"
#include "maps/reader/shapefilewriter.h"

#include <QString>

namespace fl {

/// The zone layer of a basin: one polygon record per zone, record n for row n
/// of Map_HVZones.
ShapeFileWriter zoneMapFile(const BasinGeometry& geometry);

/// The region layer of a basin: one polygon record per region with a part per
/// ring, record n for row n of Map_HVAgroEconRegions.
ShapeFileWriter regionMapFile(const BasinGeometry& geometry);

/// The names of the two layers' main files without extension, as the map
/// page looks them up.
inline constexpr const char* zoneMapName = "HVZones";
inline constexpr const char* regionMapName = "HVAgroEconRegions";

/// Writes both layers of @p geometry into @p folder (main file and index
/// each). @throws Error with the file system's message.
void writeBasinMapFiles(const BasinGeometry& geometry, const QString& folder);

} // namespace fl

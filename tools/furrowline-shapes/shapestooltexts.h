#pragma once

#include "core/moduletext.h"

namespace fl::shapestooltexts {

// The messages of furrowline-shapes and furrowline-demomaps, character for
// character, translatable under the context "ShapesTool" (see ModuleText);
// lupdate finds them by that literal context. The shapes' lines
// furrowline-shapes prints ("closed", "open", the numbers) are its output
// format, not texts.

inline constexpr char context[] = "ShapesTool";

inline constexpr ModuleText shapesUsage{
    context,
    QT_TRANSLATE_NOOP("ShapesTool",
                      "Usage: furrowline-shapes FILE [--trace]\n"
                      "Prints every shape of the shapefile FILE (\".shp\" is added when it has no "
                      "extension):\n"
                      "its position from 0, \"closed\" or \"open\", its point count and its "
                      "points as x y pairs,\n"
                      "or with --trace the reader's description of the file. Errors go to "
                      "standard error;\n"
                      "what was read before an error is printed first.\n")};

inline constexpr ModuleText demoMapsUsage{
    context, QT_TRANSLATE_NOOP("ShapesTool", "Usage: furrowline-demomaps FOLDER\n"
                                             "Writes the demo basin's HVZones and "
                                             "HVAgroEconRegions map files into FOLDER.\n")};

} // namespace fl::shapestooltexts

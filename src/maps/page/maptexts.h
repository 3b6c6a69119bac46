#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::maptexts {

// The map page's own texts, character for character, translatable under the
// context "MapPage" (see ModuleText); lupdate finds them by that literal
// context.

inline constexpr char context[] = "MapPage";

/// The strip above the map.
inline constexpr ModuleText zoomHint{
    context,
    QT_TRANSLATE_NOOP("MapPage",
                      "  Click and drag left to right to zoom in,  right to left to zoom out ")};
inline constexpr ModuleText areaType{context, QT_TRANSLATE_NOOP("MapPage", "Area type:")};
/// The status line's and the tip's shape number.
inline QString shapeId(qint64 shape) {
    return QCoreApplication::translate("MapPage", " ID: %1").arg(shape);
}
/// What failed, for the general error report.
inline constexpr ModuleText pageContext{context, QT_TRANSLATE_NOOP("MapPage", "Maps")};

} // namespace fl::maptexts

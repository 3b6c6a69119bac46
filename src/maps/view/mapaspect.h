#pragma once

#include "maps/view/mapextent.h"

#include <QSize>

class QScreen;

namespace fl {

/// How much wider a pixel of @p screen is than high: (width in millimetres /
/// width in pixels) / (height in millimetres / height in pixels). A screen
/// that reports no physical size (0 mm), or none at all, gives 1.
double pixelAspectRatio(const QScreen* screen);

/// The extent corrected so that one degree of latitude and one degree of
/// longitude are equally long on the screen (no correction for latitude):
/// the axis that shows fewer degrees per millimetre is widened about its
/// middle. @p plot is the plot area in pixels, @p ratio the screen's
/// pixelAspectRatio(). A plot smaller than one pixel, or an axis of no
/// range, leaves the extent as it is.
MapExtent keepMapAspect(const MapExtent& extent, QSize plot, double ratio);

} // namespace fl

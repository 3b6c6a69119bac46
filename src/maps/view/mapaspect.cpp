/*
 * Derives a screen's pixel shape from its reported sizes and widens one axis of an extent until
 * both axes show equally many degrees per millimetre.
 */
#include "maps/view/mapaspect.h"

#include <QScreen>

namespace fl {

double pixelAspectRatio(const QScreen* screen) {
    if (!screen)
        return 1;
    const QSizeF mm = screen->physicalSize();
    const QSize px = screen->size();
    if (!(mm.width() > 0) || !(mm.height() > 0) || px.width() < 1 || px.height() < 1)
        return 1;
    return (mm.width() / px.width()) / (mm.height() / px.height());
}

MapExtent keepMapAspect(const MapExtent& extent, QSize plot, double ratio) {
    if (plot.width() < 1 || plot.height() < 1)
        return extent;
    const double dx = extent.x.span();
    const double dy = extent.y.span();
    const double c = dx / plot.width();
    const double d = dy / plot.height() * ratio;
    MapExtent out = extent;
    if (c > d) {
        // An axis of no range cannot be stretched by a factor.
        if (d == 0)
            return extent;
        // With spans 20 by 5 on a square plot and ratio 1, c / d is 4, so y grows to 20 by 7.5 at
        // each end.
        const double e = (dy * c / d - dy) / 2;
        out.y = {extent.y.min - e, extent.y.max + e};
    } else {
        if (c == 0)
            return extent;
        const double e = (dx * d / c - dx) / 2;
        out.x = {extent.x.min - e, extent.x.max + e};
    }
    return out;
}

} // namespace fl

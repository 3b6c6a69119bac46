/*
 * Builds the transform from map coordinates to plot pixels, its inverse and the visible rectangle
 * once, at construction.
 */
#include "maps/view/mapextent.h"

namespace fl {

MapTransform::MapTransform(const MapExtent& extent, const QRectF& plot)
    : m_visible(QRectF(QPointF(extent.x.min, extent.y.min), QPointF(extent.x.max, extent.y.max))
                    .normalized()) {
    // An axis of no range takes the scale 1, which avoids a division by zero.
    const double sx = extent.x.span() != 0 ? plot.width() / extent.x.span() : 1;
    const double sy = extent.y.span() != 0 ? plot.height() / extent.y.span() : 1;
    // x' = left + (x - xmin) * sx;  y' = bottom - (y - ymin) * sy
    m_toPixel = QTransform(sx, 0, 0, -sy, plot.left() - extent.x.min * sx,
                           plot.top() + plot.height() + extent.y.min * sy);
    m_toMap = m_toPixel.inverted();
}

} // namespace fl

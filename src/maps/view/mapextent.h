#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace fl {

/// The range an axis shows, from min to max.
struct AxisRange {
    double min = 0;
    double max = 1;

    double span() const { return max - min; }
    bool operator==(const AxisRange&) const = default;
};

/// What a map shows: the bottom axis in degrees of longitude (x), the left
/// axis in degrees of latitude (y).
struct MapExtent {
    AxisRange x;
    AxisRange y;

    bool operator==(const MapExtent&) const = default;
};

/// Maps between map coordinates and the pixels of a plot area: the bottom
/// axis runs left to right along the plot's width, the left axis bottom to
/// top along its height.
class MapTransform {
public:
    MapTransform(const MapExtent& extent, const QRectF& plot);

    QPointF toPixel(const QPointF& map) const { return m_toPixel.map(map); }
    QPointF toMap(const QPointF& pixel) const { return m_toMap.map(pixel); }
    /// The painter transform that draws map coordinates into the plot.
    const QTransform& toPixelTransform() const { return m_toPixel; }
    /// The map rectangle the plot shows (normalised: top is the lower latitude).
    QRectF visibleMap() const { return m_visible; }

private:
    QTransform m_toPixel;
    QTransform m_toMap;
    QRectF m_visible;
};

} // namespace fl

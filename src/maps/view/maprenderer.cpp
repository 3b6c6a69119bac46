/*
 * Draws a map chart onto a QPainter the caller supplies. The constructor and setLegend() measure
 * texts to fix the margins, and plotRect() turns these into the plot area. render() draws the axes
 * first, then the layers clipped to the plot, then their labels, and last the legend. A
 * MapTransform built from the extent and the plot places the grid, the shapes and the labels, so
 * they agree. Drawing is const; the state it reads is the font, the margins and the legend.
 */
#include "maps/view/maprenderer.h"

#include "maps/reader/maplayer.h"
#include "maps/view/axisscale.h"
#include "maps/view/layergeometry.h"
#include "maps/view/rainbowpalette.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace fl {

namespace {

constexpr int tickLength = 4;
constexpr int labelGap = 3;
constexpr QColor axisColor(64, 64, 64);
// The legend: a colour box, the gap to its text, the space around the column.
constexpr QSize legendBox(22, 14);
constexpr int legendGap = 6;
constexpr int legendPadding = 10;

// Closed boxes: a box of no width or height (a straight line) still meets.
bool overlaps(const QRectF& a, const QRectF& b) {
    // Touching edges count as meeting. A line from (1, 5) to (9, 5) has a box of height 0, which
    // QRectF::intersects() would reject as empty.
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}

} // namespace

// Measures the margins once from the font, so a chart in another font needs another renderer.
MapRenderer::MapRenderer(const QFont& font)
    : m_font(font) {
    const QFontMetrics fm(m_font);
    // Wide enough for any latitude label, so that the plot keeps its size
    // (and the map its aspect) from zoom to zoom.
    m_left = fm.horizontalAdvance(QStringLiteral("-00.0")) + tickLength + labelGap + 6;
    m_bottom = fm.height() + tickLength + labelGap + 4;
    // Latitude labels are centred on their grid line, so one at the top edge reaches half a text
    // height above the plot.
    m_top = fm.height() / 2 + 6;
    // Longitude labels are centred too: the last one may reach half its width past the right edge.
    m_right = fm.horizontalAdvance(QStringLiteral("000.0")) / 2 + 6;
}

QColor MapRenderer::gridColor() {
    const QColor c = chartColor();
    return QColor(std::max(c.red() - 16, 0), std::max(c.green() - 16, 0),
                  std::max(c.blue() - 16, 0));
}

// Subtracts the margins and the legend's column, stopping at 0 for a chart too small to hold them;
// render() then draws no layers.
QRect MapRenderer::plotRect(QSize size) const {
    return QRect(m_left, m_top, std::max(size.width() - m_left - m_right - m_legendWidth, 0),
                 std::max(size.height() - m_top - m_bottom, 0));
}

void MapRenderer::setLegend(const MapLegend& legend) {
    m_legend = legend;
    // Reset before the test, so that an empty legend gives the room of an earlier one back to the
    // plot.
    m_legendWidth = 0;
    if (m_legend.isEmpty())
        return;
    // The title is measured in bold because drawLegend() draws it so; the two must use the same
    // fonts and gaps or texts would overrun the column.
    QFont bold = m_font;
    bold.setBold(true);
    const QFontMetrics fm(m_font), fb(bold);
    int widest = 0;
    for (const QString& line : m_legend.title.split(QLatin1Char('\n')))
        widest = std::max(widest, fb.horizontalAdvance(line));
    for (const MapLegend::Entry& entry : std::as_const(m_legend.entries))
        widest = std::max(widest, legendBox.width() + legendGap + fm.horizontalAdvance(entry.text));
    // Padding on both sides: a widest line of 100 pixels makes a column of 120.
    m_legendWidth = widest + 2 * legendPadding;
}

void MapRenderer::render(QPainter& painter, QSize size, const MapExtent& extent,
                         const QList<RenderLayer>& layers) const {
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), chartColor());
    const QRect plot = plotRect(size);
    painter.setFont(m_font);
    // Drawn before the clip is set, since ticks and axis labels lie outside the plot.
    drawAxes(painter, plot, extent);
    if (plot.width() > 0 && plot.height() > 0) {
        const MapTransform transform(extent, plot);
        painter.setClipRect(plot);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const RenderLayer& layer : layers)
            drawLayer(painter, transform, layer);
        // A second pass over the layers, so that the shapes of a later layer don't cover the
        // labels of an earlier one.
        for (const RenderLayer& layer : layers)
            if (layer.style.showLabels)
                drawLabels(painter, transform, layer);
        // The legend stands outside the plot and would be cut away by the clip.
        painter.setClipping(false);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    drawLegend(painter, size);
    painter.restore();
}

// Draws for each label value a grid line, a tick and the text, longitudes first. The label steps
// depend on the plot's size in pixels and on the room a text takes.
void MapRenderer::drawAxes(QPainter& painter, const QRect& plot, const MapExtent& extent) const {
    const QFontMetrics fm(m_font);
    QPen grid(gridColor(), 1, Qt::DotLine);
    QPen axis(axisColor, 1);
    const QRectF plotF(plot);

    const double xStep = AxisScale::labelStep(extent.x, plot.width(),
                                              fm.horizontalAdvance(QStringLiteral("-000.0")) + 12);
    const double yStep = AxisScale::labelStep(extent.y, plot.height(), fm.height() * 1.6);
    const MapTransform transform(extent, plotF);

    for (const double x : AxisScale::labelValues(extent.x, xStep)) {
        // Only the x of the result is used; the latitude merely completes the point.
        const double px = transform.toPixel(QPointF(x, extent.y.min)).x();
        painter.setPen(grid);
        painter.drawLine(QPointF(px, plotF.top()), QPointF(px, plotF.bottom()));
        painter.setPen(axis);
        painter.drawLine(QPointF(px, plotF.bottom()), QPointF(px, plotF.bottom() + tickLength));
        const QString text = AxisScale::text(x);
        const int w = fm.horizontalAdvance(text);
        painter.drawText(
            QPointF(px - w / 2.0, plotF.bottom() + tickLength + labelGap + fm.ascent()), text);
    }
    for (const double y : AxisScale::labelValues(extent.y, yStep)) {
        const double py = transform.toPixel(QPointF(extent.x.min, y)).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(plotF.left(), py), QPointF(plotF.right(), py));
        painter.setPen(axis);
        painter.drawLine(QPointF(plotF.left() - tickLength, py), QPointF(plotF.left(), py));
        const QString text = AxisScale::text(y);
        const int w = fm.horizontalAdvance(text);
        // drawText() takes the baseline, not the top of the text, hence the ascent. With py 100, a
        // height of 16 and an ascent of 13 the baseline is at 105, which centres the text on the
        // tick.
        painter.drawText(
            QPointF(plotF.left() - tickLength - labelGap - w, py - fm.height() / 2.0 + fm.ascent()),
            text);
    }
    // Drawn last, so that the axes cover a dotted grid line falling on the same edge.
    painter.setPen(axis);
    painter.drawLine(plotF.bottomLeft(), plotF.topLeft());
    painter.drawLine(plotF.bottomLeft(), plotF.bottomRight());
}

// Draws the shapes in map coordinates and lets the painter transform them to pixels. A layer
// without shapes or geometry is skipped.
void MapRenderer::drawLayer(QPainter& painter, const MapTransform& transform,
                            const RenderLayer& layer) const {
    if (!layer.layer || !layer.geometry)
        return;
    const MapLayer& shapes = *layer.layer;
    const LayerGeometry& geometry = *layer.geometry;
    const LayerStyle& style = layer.style;
    // Outline widths stay in the pixels of the device the caller meant: a
    // painter scaled for print widens them with the rest of the drawing.
    const QTransform& incoming = painter.transform();
    // The determinant is the factor by which areas grow, its root the factor for lengths: a
    // painter scaled by 3 both ways has determinant 9, so a 1 pixel outline becomes 3 wide. It
    // must be read before the map transform is added below.
    const qreal scale = std::sqrt(std::abs(incoming.determinant()));
    QPen pen(style.outlineColor, style.outlineWidth * (scale > 0 ? scale : 1));
    // A cosmetic pen ignores the painter's transform; otherwise a width of 1 would mean one whole
    // degree.
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.save();
    // Combined with the incoming transform, not in place of it, so the caller's scaling for print
    // still holds.
    painter.setTransform(transform.toPixelTransform(), true);
    painter.setPen(pen);
    const QRectF visible = transform.visibleMap();
    const bool byRecord = !style.recordColors.isEmpty();
    // Two cases end in noValueColor: a record number outside the list, and a listed colour that is
    // invalid.
    const auto recordColor = [&style](qsizetype record) {
        const QColor& c = record >= 0 && record < style.recordColors.size()
                              ? style.recordColors[record]
                              : style.noValueColor;
        return c.isValid() ? c : style.noValueColor;
    };
    for (const LayerGeometry::Group& group : geometry.groups()) {
        if (!overlaps(group.bounds, visible))
            continue;
        // Open lines are never filled, whatever the style says.
        const bool fill = style.filled && group.closed;
        // One brush serves the whole group, chosen by the record or the value of its first shape.
        if (!fill)
            painter.setBrush(Qt::NoBrush);
        else if (byRecord)
            painter.setBrush(recordColor(shapes.shape(group.firstShape).record));
        else
            painter.setBrush(RainbowPalette::colorOf(shapes.shape(group.firstShape).value,
                                                     geometry.minValue(), geometry.maxValue()));
        // A group with a path is drawn in one call; without one its shapes are drawn singly from
        // the layer's points.
        if (!group.path.isEmpty()) {
            painter.drawPath(group.path);
            continue;
        }
        for (qsizetype i = group.firstShape; i < group.firstShape + group.shapeCount; ++i) {
            const std::span<const QPointF> points = shapes.points(i);
            if (group.closed)
                painter.drawPolygon(points.data(), int(points.size()));
            else
                painter.drawPolyline(points.data(), int(points.size()));
        }
    }
    painter.restore();
}

// Runs after drawLayer() has restored the painter, so it places texts in pixels and they keep
// their size at any zoom.
void MapRenderer::drawLabels(QPainter& painter, const MapTransform& transform,
                             const RenderLayer& layer) const {
    if (!layer.layer || !layer.geometry)
        return;
    const QRectF visible = transform.visibleMap();
    painter.setPen(Qt::black);
    for (const LayerGeometry::Group& group : layer.geometry->groups()) {
        const QString& label = layer.layer->shape(group.firstShape).label;
        if (label.isEmpty())
            continue;
        // Every part of the record that is no hole carries the label.
        const auto drawAt = [&](const QPointF& anchor) {
            // Decided by the anchor alone: a shape partly in view whose anchor lies outside gets
            // no label.
            if (!visible.contains(anchor))
                return;
            // The laid-out text is kept in the group and prepared anew only when the label
            // differs, which spares the layout on later draws.
            QStaticText& text = group.labelText;
            if (text.text() != label) {
                text.setText(label);
                text.setTextFormat(Qt::PlainText);
                text.setPerformanceHint(QStaticText::AggressiveCaching);
                text.prepare(QTransform(), m_font);
            }
            const QSizeF size = text.size();
            const QPointF at = transform.toPixel(anchor);
            painter.drawStaticText(QPointF(at.x() - size.width() / 2, at.y() - size.height() / 2),
                                   text);
        };
        drawAt(group.labelAnchor);
        for (const QPointF& anchor : group.partAnchors)
            drawAt(anchor);
    }
}

void MapRenderer::drawLegend(QPainter& painter, QSize size) const {
    if (m_legend.isEmpty() || m_legendWidth <= 0)
        return;
    QFont bold = m_font;
    bold.setBold(true);
    const QFontMetrics fm(m_font), fb(bold);
    // A chart 600 wide with a column of 120 starts its texts at 490, and the widest ends at 590,
    // leaving the padding on the right.
    const int left = size.width() - m_legendWidth + legendPadding;
    int y = m_top;
    painter.setPen(Qt::black);
    painter.setFont(bold);
    for (const QString& line : m_legend.title.split(QLatin1Char('\n'))) {
        painter.drawText(QPoint(left, y + fb.ascent()), line);
        y += fb.lineSpacing();
    }
    y += fm.lineSpacing() / 2;
    painter.setFont(m_font);
    // A row holds the taller of box and text plus 4 pixels. With a text height of 16 the row is
    // 20, the box starts 3 below its top and the text 2.
    const int row = std::max(legendBox.height(), fm.height()) + 4;
    for (const MapLegend::Entry& entry : m_legend.entries) {
        painter.setPen(QPen(axisColor, 1));
        painter.setBrush(entry.color);
        painter.drawRect(QRect(QPoint(left, y + (row - legendBox.height()) / 2), legendBox));
        painter.setPen(Qt::black);
        painter.drawText(
            QPoint(left + legendBox.width() + legendGap, y + (row - fm.height()) / 2 + fm.ascent()),
            entry.text);
        y += row;
    }
    painter.setBrush(Qt::NoBrush);
}

} // namespace fl

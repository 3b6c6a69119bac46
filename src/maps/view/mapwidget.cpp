/*
 * Shows map layers in a widget and turns mouse input into zooming, a cross and tips. Changes to
 * layers, styles, extent or legend go through invalidatePicture(); the next paintEvent() redraws
 * the kept picture and lays the cross and the drag band over it. Mouse moves pass through
 * pointerAt(), which reports the map position and then lets followTip() start or stop the timer
 * that leads to showShapeTip(). Shape tips and hints share one label, and m_tipKind tells which of
 * them it shows.
 */
#include "maps/view/mapwidget.h"

#include "maps/reader/maplayer.h"

#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace fl {

namespace {

// A drag shorter than this in either direction is a click, not a zoom.
constexpr int minimumDrag = 4;
// Polylines are hit this close to a segment.
constexpr double lineTolerancePixels = 3;
constexpr QColor crossColor(96, 96, 96);

} // namespace

// m_home copies m_extent, which works because m_extent is declared first in the class and so
// initialised first.
MapWidget::MapWidget(QWidget* parent)
    : QWidget(parent)
    , m_renderer(font())
    , m_extent{{15.5, 31}, {-33, -21}}
    , m_home(m_extent)
    , m_tip(new QLabel(this)) {
    // Without tracking, Qt sends moves only while a button is down, and neither cross nor tips
    // would follow the mouse.
    setMouseTracking(true);
    // paintEvent() covers the widget with the picture, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Fires once per rest; each start() while it runs begins the wait again.
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(100);
    connect(&m_tipTimer, &QTimer::timeout, this, &MapWidget::showShapeTip);

    // A tip drawn as the desktop draws tooltips, but inside the chart and
    // owned by it, so that it follows the chart's own rules for when it
    // changes and never catches the mouse.
    m_tip->setTextFormat(Qt::PlainText); // a shape's values as stored
    m_tip->setForegroundRole(QPalette::ToolTipText);
    m_tip->setBackgroundRole(QPalette::ToolTipBase);
    m_tip->setAutoFillBackground(true);
    m_tip->setFrameShape(QFrame::Box);
    m_tip->setMargin(2);
    m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tip->hide();
}

MapWidget::~MapWidget() = default;

// A null layer still takes a number, but is neither drawn nor hit. The geometry starts out stale
// and is built at first use.
int MapWidget::addLayer(MapLayer* layer, const LayerStyle& style) {
    m_layers.append(Layer{layer, style, {}, true});
    if (layer)
        connect(layer, &MapLayer::changed, this, &MapWidget::layerChanged);
    invalidatePicture();
    return int(m_layers.size()) - 1;
}

void MapWidget::setLayerStyle(int layer, const LayerStyle& style) {
    m_layers[layer].style = style;
    invalidatePicture();
}

// Rebuilds on demand, so several changes in a row cost one rebuild. The geometry and its flag are
// mutable to allow this from const methods such as renderLayers() and shapeAt().
const LayerGeometry& MapWidget::layerGeometry(int layer) const {
    const Layer& l = m_layers.at(layer);
    if (l.geometryStale) {
        if (l.layer)
            l.geometry.rebuild(*l.layer);
        else
            l.geometry = LayerGeometry();
        l.geometryStale = false;
    }
    return l.geometry;
}

// Relies on sender(), so it must run as a slot of MapLayer::changed. A layer added twice has both
// entries marked.
void MapWidget::layerChanged() {
    for (Layer& l : m_layers)
        if (l.layer == sender())
            l.geometryStale = true;
    // What the tip showed may be gone.
    m_tipShape.reset();
    m_tipTimer.stop();
    hideTip();
    invalidatePicture();
}

// Doesn't send zoomed(); that is left to mouseReleaseEvent(), for zooms by the user.
void MapWidget::setExtent(const MapExtent& extent) {
    if (extent == m_extent)
        return;
    m_extent = extent;
    invalidatePicture();
}

void MapWidget::setLeftAxis(double min, double max) {
    setExtent({m_extent.x, {min, max}});
}

void MapWidget::setBottomAxis(double min, double max) {
    setExtent({{min, max}, m_extent.y});
}

QRect MapWidget::plotRect() const {
    return m_renderer.plotRect(size());
}

QPointF MapWidget::mapPosition(const QPointF& pixel) const {
    return MapTransform(m_extent, plotRect()).toMap(pixel);
}

QPointF MapWidget::pixelPosition(const QPointF& map) const {
    return MapTransform(m_extent, plotRect()).toPixel(map);
}

std::optional<qsizetype> MapWidget::shapeAt(int layer, const QPointF& mapPoint) const {
    if (layer < 0 || layer >= m_layers.size() || !m_layers[layer].layer)
        return std::nullopt;
    const QRect plot = plotRect();
    // Converts 3 pixels to degrees by the horizontal scale: a span of 15.5 degrees over 465 pixels
    // gives 0.1. A plot without width gives 0 and avoids the division.
    const double tolerance =
        plot.width() > 0 ? lineTolerancePixels * std::abs(m_extent.x.span()) / plot.width() : 0;
    return layerGeometry(layer).shapeAt(*m_layers[layer].layer, mapPoint, tolerance);
}

void MapWidget::setTipLayer(int layer) {
    m_tipLayer = layer;
    // The remembered number belongs to the former layer and could equal one in the new layer,
    // which followTip() would take for the same shape.
    m_tipShape.reset();
}

void MapWidget::setHint(const QString& hint) {
    if (hint == m_hint)
        return;
    if (m_tipKind == TipKind::Hint)
        hideTip();
    m_hint = hint;
}

QString MapWidget::shownTip() const {
    return m_tipKind != TipKind::None ? m_tip->text() : QString();
}

// Leaves out layers that are null or have been deleted. The entries point into m_layers, so the
// list is for immediate use, before layers are added.
QList<RenderLayer> MapWidget::renderLayers() const {
    QList<RenderLayer> out;
    for (int i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].layer)
            out.append(RenderLayer{m_layers[i].layer, &layerGeometry(i), m_layers[i].style});
    return out;
}

QImage MapWidget::renderImage() const {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintChart(painter);
    return image;
}

void MapWidget::paintChart(QPainter& painter) const {
    m_renderer.render(painter, size(), m_extent, renderLayers());
}

void MapWidget::paintChartForPrint(QPainter& painter) const {
    QFont pixelFont = font();
    // A font given in points would be sized by the resolution of the output device; fixing the
    // pixel size keeps it as on screen.
    pixelFont.setPixelSize(QFontInfo(font()).pixelSize());
    // A renderer of its own, because margins are measured from the font on construction; it starts
    // without a legend, hence the copy.
    MapRenderer renderer(pixelFont);
    renderer.setLegend(m_renderer.legend());
    renderer.render(painter, size(), m_extent, renderLayers());
}

void MapWidget::setLegend(const MapLegend& legend) {
    m_renderer.setLegend(legend);
    invalidatePicture();
}

// update() only schedules a repaint, so several calls before the next paint event lead to one
// redraw.
void MapWidget::invalidatePicture() {
    m_pictureStale = true;
    update();
}

void MapWidget::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    // The size is compared in device pixels, so a move to a screen of another ratio also redraws:
    // 600 by 500 at ratio 2 needs 1200 by 1000. With the ratio set on the image, the renderer goes
    // on working in widget coordinates.
    if (m_pictureStale || m_picture.size() != size() * dpr) {
        m_picture = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(dpr);
        QPainter painter(&m_picture);
        m_renderer.render(painter, size(), m_extent, renderLayers());
        m_pictureStale = false;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    const QRect plot = plotRect();
    if (m_cross && plot.contains(*m_cross)) {
        painter.setPen(QPen(crossColor, 1));
        painter.drawLine(QPoint(plot.left(), m_cross->y()), QPoint(plot.right(), m_cross->y()));
        painter.drawLine(QPoint(m_cross->x(), plot.top()), QPoint(m_cross->x(), plot.bottom()));
    }
    if (m_dragStart) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(band());
    }
}

void MapWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    invalidatePicture();
}

// Normalized, so a drag in any direction gives a proper rectangle.
QRect MapWidget::band() const {
    return m_dragStart ? QRect(*m_dragStart, m_dragEnd).normalized() : QRect();
}

// Repaints the old band and the new one, each grown a little because drawRect() outlines one pixel
// beyond the rectangle's right and bottom.
void MapWidget::updateBand(const QRect& before) {
    update(before.adjusted(-1, -1, 2, 2));
    update(band().adjusted(-1, -1, 2, 2));
}

void MapWidget::updateCross(const QPoint& at) {
    const QRect plot = plotRect();
    update(QRect(plot.left(), at.y(), plot.width() + 1, 1));
    update(QRect(at.x(), plot.top(), 1, plot.height() + 1));
}

void MapWidget::moveCross(const QPoint& at) {
    // The old lines must be marked for repaint before their position is overwritten, or they would
    // stay on screen.
    if (m_cross)
        updateCross(*m_cross);
    m_cross = at;
    updateCross(at);
}

void MapWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragStart = event->position().toPoint();
    m_dragEnd = *m_dragStart;
    // A click on a shape with a hint shows the hint; the drag goes on.
    if (!m_hint.isEmpty()) {
        m_tipAt = event->position().toPoint();
        showTip(m_hint, TipKind::Hint);
    }
}

void MapWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_dragStart) {
        // Taken before m_dragEnd moves, since band() is computed from it.
        const QRect before = band();
        m_dragEnd = at;
        updateBand(before);
    }
    moveCross(at);
    pointerAt(at);
}

void MapWidget::pointerAt(const QPoint& at) {
    // Adds half a pixel to ask for the pixel's centre, not its corner.
    const QPointF mapPoint = mapPosition(QPointF(at) + QPointF(0.5, 0.5));
    // Sent before the tip is settled, so a slot that calls setHint() has withdrawn the old hint by
    // then.
    emit mouseMoved(at, mapPoint);
    followTip(at, mapPoint);
}

void MapWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragStart) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Copied out because the drag is ended before its points are used.
    const QPoint start = *m_dragStart;
    const QPoint end = event->position().toPoint();
    const QRect before = band();
    m_dragStart.reset();
    updateBand(before);
    // dx keeps its sign, as the direction chooses between zooming in and going home; dy counts by
    // size only. A drag of 40 by 2 does nothing, one of -40 by 0 goes home.
    const int dx = end.x() - start.x();
    const int dy = std::abs(end.y() - start.y());
    if (dx >= minimumDrag && dy >= minimumDrag) {
        // What lies under the axes is not map: the zoom stops at the plot's edges.
        const QRect plot = plotRect();
        const auto inPlot = [&plot](const QPoint& p) {
            // left() + width() is the true far edge, one more than QRect::right(), so a drag past
            // the plot reaches the very end of the axis.
            return QPointF(std::clamp(p.x(), plot.left(), plot.left() + plot.width()),
                           std::clamp(p.y(), plot.top(), plot.top() + plot.height()));
        };
        // Both corners are converted before setExtent(), which changes what a pixel means.
        const QPointF a = mapPosition(inPlot(start));
        const QPointF b = mapPosition(inPlot(end));
        setExtent({{std::min(a.x(), b.x()), std::max(a.x(), b.x())},
                   {std::min(a.y(), b.y()), std::max(a.y(), b.y())}});
        emit zoomed();
    } else if (dx <= -minimumDrag) {
        setExtent(m_home);
        emit zoomed();
    } else {
        return;
    }
    // The map moved under the resting pointer: what it points at now.
    if (rect().contains(end))
        pointerAt(end);
}

// Takes away the cross and the tip, and stops the timer so that no tip appears after the mouse has
// gone. A drag under way is kept.
void MapWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_cross) {
        updateCross(*m_cross);
        m_cross.reset();
    }
    m_tipTimer.stop();
    m_tipShape.reset();
    hideTip();
}

void MapWidget::followTip(const QPoint& at, const QPointF& mapPoint) {
    m_tipAt = at;
    const std::optional<qsizetype> shape = shapeAt(m_tipLayer, mapPoint);
    if (shape == m_tipShape) {
        // Still resting on the same shape: the tip that shows stays; one not
        // shown yet waits for the mouse to rest.
        if (m_tipShape && m_tipKind != TipKind::Shape)
            m_tipTimer.start();
        return;
    }
    m_tipShape = shape;
    // Only the tip of the former shape goes; a hint stays until setHint() or another tip replaces
    // it.
    if (m_tipKind == TipKind::Shape)
        hideTip();
    if (m_tipShape)
        m_tipTimer.start();
    else
        m_tipTimer.stop();
}

void MapWidget::showShapeTip() {
    // Checked again because the timer fires later, when the layer may be gone or hold fewer
    // shapes.
    if (!m_tipShape || m_tipLayer < 0 || m_tipLayer >= m_layers.size() ||
        !m_layers[m_tipLayer].layer)
        return;
    const MapLayer& layer = *m_layers[m_tipLayer].layer;
    if (*m_tipShape >= layer.count())
        return;
    const QString text = m_tipText ? m_tipText(*m_tipShape) : layer.shape(*m_tipShape).label;
    if (!text.isEmpty())
        showTip(text, TipKind::Shape);
}

void MapWidget::showTip(const QString& text, TipKind kind) {
    m_tip->setText(text);
    // The size must fit the new text before the placing below reads it.
    m_tip->adjustSize();
    QPoint at = m_tipAt + QPoint(12, 16);
    at.setX(std::clamp(at.x(), 0, std::max(width() - m_tip->width(), 0)));
    // A tip that would pass the lower edge goes above the pointer: in a chart 500 high, with the
    // pointer at 480 and a tip 20 high, it would end at 516, so it moves to 456.
    if (at.y() + m_tip->height() > height())
        at.setY(std::max(m_tipAt.y() - m_tip->height() - 4, 0));
    m_tip->move(at);
    m_tip->show();
    m_tip->raise();
    m_tipKind = kind;
    emit tipShown(text);
}

void MapWidget::hideTip() {
    m_tip->hide();
    m_tipKind = TipKind::None;
}

} // namespace fl

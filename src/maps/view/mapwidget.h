#pragma once

#include "maps/view/layergeometry.h"
#include "maps/view/mapextent.h"
#include "maps/view/maprenderer.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace fl {

class MapLayer;

/// The map chart: layers of shapes drawn over latitude/longitude axes
/// (MapRenderer), with the mouse as the user expects of a map:
///
/// - dragging from left to right zooms to the dragged rectangle, from right
///   to left back to the home extent; either sends zoomed();
/// - two lines crossing at the mouse follow it over the plot area;
/// - resting the mouse tipDelay() milliseconds on a shape of the tip layer
///   shows that shape's label in a tip, which stays while the mouse stays on
///   that shape;
/// - the hint (set by the owner, usually from the shape under the mouse) is
///   shown as a tip when the user clicks, and a new hint withdraws the old
///   one from the screen.
///
/// The widget draws layers it does not own; each layer's changes are
/// followed (MapLayer::changed) and redrawn at once. The picture is kept
/// between repaints, so following the mouse only redraws the lines.
class MapWidget : public QWidget {
    Q_OBJECT

public:
    explicit MapWidget(QWidget* parent = nullptr);
    ~MapWidget() override;

    /// Adds a layer drawn above those added before; returns its number.
    int addLayer(MapLayer* layer, const LayerStyle& style);
    int layerCount() const { return int(m_layers.size()); }
    const LayerStyle& layerStyle(int layer) const { return m_layers.at(layer).style; }
    void setLayerStyle(int layer, const LayerStyle& style);
    /// The geometry the layer is drawn and hit-tested with, up to date.
    const LayerGeometry& layerGeometry(int layer) const;

    // ---- axes
    const MapExtent& extent() const { return m_extent; }
    void setExtent(const MapExtent& extent);
    AxisRange leftAxis() const { return m_extent.y; }
    AxisRange bottomAxis() const { return m_extent.x; }
    void setLeftAxis(double min, double max);
    void setBottomAxis(double min, double max);
    /// Where zooming out goes back to.
    void setHomeExtent(const MapExtent& extent) { m_home = extent; }
    const MapExtent& homeExtent() const { return m_home; }

    /// The plot area inside the axes, in widget pixels.
    QRect plotRect() const;
    /// Map coordinates of a widget pixel, and back.
    QPointF mapPosition(const QPointF& pixel) const;
    QPointF pixelPosition(const QPointF& map) const;
    /// The shape of @p layer under @p mapPoint, or none (LayerGeometry::shapeAt;
    /// polylines within 3 pixels).
    std::optional<qsizetype> shapeAt(int layer, const QPointF& mapPoint) const;

    // ---- tips
    /// The layer whose shapes show their label when the mouse rests on them; -1 for none.
    void setTipLayer(int layer);
    int tipDelay() const { return m_tipTimer.interval(); }
    void setTipDelay(int milliseconds) { m_tipTimer.setInterval(milliseconds); }
    const QString& hint() const { return m_hint; }
    /// A hint that differs from the current one withdraws the tip it showed.
    void setHint(const QString& hint);
    /// The text of the tip on screen; empty when none is shown.
    QString shownTip() const;
    /// What the tip of a shape of the tip layer says (given the shape's
    /// number); unset, its label. An empty text shows no tip.
    void setTipText(std::function<QString(qsizetype shape)> text) { m_tipText = std::move(text); }

    // ---- legend
    /// The key drawn at the right of the plot (MapRenderer::setLegend); the
    /// plot narrows to make room for it. An empty legend takes none.
    void setLegend(const MapLegend& legend);
    const MapLegend& legend() const { return m_renderer.legend(); }

    /// The whole chart as a picture of the widget's size.
    QImage renderImage() const;
    /// Draws the whole chart, legend included, at the widget's size on
    /// @p painter (a picture file's, a print image's scaled painter).
    void paintChart(QPainter& painter) const;
    /// paintChart() onto a device of another resolution (a PDF page) with
    /// the painter scaled to fit: the texts in the pixel sizes of the
    /// screen, so that they keep their size against the drawing.
    void paintChartForPrint(QPainter& painter) const;

    QSize sizeHint() const override { return {600, 500}; }

signals:
    /// The mouse moved over the chart, to @p pixel (widget coordinates),
    /// which shows @p mapPoint.
    void mouseMoved(const QPoint& pixel, const QPointF& mapPoint);
    /// The user zoomed in or out; the extent is already the new one.
    void zoomed();
    /// A tip appeared with this text.
    void tipShown(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Layer {
        QPointer<MapLayer> layer;
        LayerStyle style;
        mutable LayerGeometry geometry;
        mutable bool geometryStale = true;
    };
    enum class TipKind { None, Shape, Hint };

    void layerChanged();
    void invalidatePicture();
    QList<RenderLayer> renderLayers() const;
    void moveCross(const QPoint& at);
    void updateCross(const QPoint& at);
    void followTip(const QPoint& at, const QPointF& mapPoint);
    /// The pointer rests at this pixel: mouseMoved() and the tip for the map
    /// point under it.
    void pointerAt(const QPoint& at);
    void showTip(const QString& text, TipKind kind);
    void hideTip();
    void showShapeTip();
    void updateBand(const QRect& before);
    QRect band() const;

    QList<Layer> m_layers;
    MapRenderer m_renderer;
    MapExtent m_extent;
    MapExtent m_home;

    QImage m_picture;
    bool m_pictureStale = true;

    std::optional<QPoint> m_cross;
    std::optional<QPoint> m_dragStart;
    QPoint m_dragEnd;

    int m_tipLayer = -1;
    std::optional<qsizetype> m_tipShape;
    QPoint m_tipAt;
    QTimer m_tipTimer;
    QString m_hint;
    QLabel* m_tip;
    TipKind m_tipKind = TipKind::None;
    std::function<QString(qsizetype)> m_tipText;
};

} // namespace fl

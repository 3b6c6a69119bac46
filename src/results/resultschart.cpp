#include "results/resultschart.h"

#include "results/markuptext.h"
#include "results/resultstexts.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace fl {

namespace {

constexpr int labelGap = 4;    // between the plot area and the first label row
constexpr int labelMargin = 6; // below the last label row

} // namespace

/// All bars of the chart in one graphics item over the plot area: the bars
/// of a category side by side, in series order, 80 % of the category's width
/// together, each at least one pixel wide so that none vanishes; outlined in
/// a darker colour while they are wide enough to show it. Reports which
/// category's bar of the first series the mouse is on (-1 when none).
class TResultsChart::BarsItem : public QGraphicsItem {
public:
    explicit BarsItem(QGraphicsItem* parent)
        : QGraphicsItem(parent) {
        setAcceptHoverEvents(true);
        setFlag(ItemClipsToShape);
    }

    std::function<void(int category)> hovered;

    void setBars(const ChartBars* bars, QList<QColor> colours, double low, double high) {
        m_highlighted = -1;
        m_bars = bars;
        m_colours = std::move(colours);
        m_low = low;
        m_high = high > low ? high : low + 1;
        update();
    }

    /// Series s drawn in its colour, every other one faded; -1: all alike.
    void setHighlighted(int s) {
        m_highlighted = s;
        update();
    }
    int highlighted() const { return m_highlighted; }
    /// The colour series s is drawn in now.
    QColor drawnColour(int s) const {
        QColor colour = m_colours.value(s);
        if (m_highlighted >= 0 && s != m_highlighted)
            colour.setAlpha(45);
        return colour;
    }

    void setPlotArea(const QRectF& plot) {
        prepareGeometryChange();
        m_plot = plot;
    }

    QRectF boundingRect() const override { return m_plot; }

    /// The bar of series s in category c, in the chart's coordinates.
    QRectF barRect(int s, int c) const {
        if (!m_bars || m_bars->isEmpty() || s < 0 || c < 0 || s >= m_bars->series.size() ||
            c >= m_bars->categories.size())
            return {};
        const double slot = m_plot.width() / m_bars->categories.size();
        const double width = slot * 0.8 / m_bars->series.size();
        const double left = m_plot.left() + c * slot + slot * 0.1 + s * width;
        const double zero = y(std::clamp(0.0, m_low, m_high));
        const double top = y(m_bars->values[size_t(s)][size_t(c)]);
        return QRectF(left, std::min(zero, top), width, std::abs(zero - top));
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        if (!m_bars || m_bars->isEmpty())
            return;
        painter->save();
        painter->setClipRect(m_plot);
        painter->setRenderHint(QPainter::Antialiasing, false);
        const int series = int(m_bars->series.size());
        const int categories = int(m_bars->categories.size());
        const double slot = m_plot.width() / categories;
        const double width = slot * 0.8 / series;
        const bool outlined = width >= 4;
        const double zero = y(std::clamp(0.0, m_low, m_high));
        for (int s = 0; s < series; ++s) {
            const QColor colour = drawnColour(s);
            painter->setPen(outlined ? QPen(colour.darker(130), 0) : QPen(Qt::NoPen));
            painter->setBrush(colour);
            const auto& values = m_bars->values[size_t(s)];
            for (int c = 0; c < categories; ++c) {
                const double left = m_plot.left() + c * slot + slot * 0.1 + s * width;
                const double top = y(values[size_t(c)]);
                const QRectF bar(left, std::min(zero, top), std::max(width, 1.0),
                                 std::max(std::abs(zero - top), 1.0));
                if (outlined)
                    painter->drawRect(bar);
                else
                    painter->fillRect(bar, colour);
            }
        }
        painter->restore();
    }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override {
        report(firstSeriesBarAt(event->pos()));
    }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent*) override { report(-1); }

private:
    double y(double value) const {
        return m_plot.bottom() - (value - m_low) / (m_high - m_low) * m_plot.height();
    }

    int firstSeriesBarAt(const QPointF& at) const {
        if (!m_bars || m_bars->isEmpty())
            return -1;
        const double slot = m_plot.width() / m_bars->categories.size();
        const int c = int(std::floor((at.x() - m_plot.left()) / slot));
        const QRectF bar = barRect(0, c);
        // At least a pixel each way, as drawn.
        const QRectF hit =
            bar.adjusted(0, 0, std::max(0.0, 1.0 - bar.width()), std::max(0.0, 1.0 - bar.height()));
        return hit.contains(at) ? c : -1;
    }

    void report(int category) {
        if (category != m_hovered) {
            m_hovered = category;
            if (hovered)
                hovered(category);
        }
    }

    const ChartBars* m_bars = nullptr;
    QList<QColor> m_colours;
    double m_low = 0;
    double m_high = 1;
    QRectF m_plot;
    int m_hovered = -1;
    int m_highlighted = -1;
};

TResultsChart::TResultsChart(QWidget* parent)
    : QChartView(parent)
    , m_axisX(new QBarCategoryAxis)
    , m_axisY(new QValueAxis) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setShowToolTips(true);
    // The axis draws no labels: the chart draws them (line breaks, two rows),
    // and the bars item places the categories itself. So the axis holds no
    // categories: with them Qt Charts lays out a hidden label item for each
    // at every change of either axis (tens of milliseconds for a hundred).
    m_axisX->setLabelsVisible(false);
    m_axisX->setGridLineVisible(false);
    m_axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    setChart(chart);
    // Bars come and go by the thousand at every rebuild; keeping a BSP index
    // of them costs more than it saves (hover tests stay quick without one).
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    setRenderHint(QPainter::Antialiasing, false);
    setRenderHint(QPainter::TextAntialiasing, true);
    setTitle({});

    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(tipDelayMs);
    connect(&m_tipTimer, &QTimer::timeout, this, &TResultsChart::showTip);
    m_barsItem = new BarsItem(chart);
    m_barsItem->setZValue(10); // over the plot area's background and grid
    m_barsItem->hovered = [this](int category) {
        if (category >= 0) {
            m_tipIndex = category;
            m_tipTimer.start();
        } else {
            m_tipTimer.stop();
            m_tipIndex = -1;
            QToolTip::hideText();
        }
    };
    connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
        m_barsItem->setPlotArea(plot);
        layoutLabels();
        // After this layout: the legend's room may have changed.
        QTimer::singleShot(0, this, &TResultsChart::legendFollowSize);
    });

    m_pictures = new PictureSaver(PictureSaver::Subject::Chart, this, [this](QPainter& painter) {
        // Into the chart's own size: the saver scales the
        // painter for a print picture.
        render(&painter, QRectF(QPointF(0, 0), size()));
    });
    m_pictures->setTitleOf([this] { return title(); });
}

void TResultsChart::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    m_pictures->addToMenu(menu);
    menu.exec(event->globalPos());
}

QSize TResultsChart::printSize(int dpi) const {
    return m_pictures->printSize(dpi);
}

void TResultsChart::savePicture(const QString& file, PictureFormat format, int printDpi) {
    m_pictures->save(file, format, printDpi);
}

void TResultsChart::rebuild(DataSet& rows, const Settings& settings) {
    forgetBars(); // the rows' bars are not needed while the new ones are filled
    setBars(ChartBars::fill(rows, settings));
}

void TResultsChart::clearBars() {
    forgetBars();
    removeLegend();
    m_axisY->setRange(0, 1);
    // Nothing to measure: no value labels (the range 0 to 1 in the last
    // bars' format would read "1, 1, 1, 0, 0").
    if (m_axisY->labelsVisible())
        m_axisY->setLabelsVisible(false);
    m_barsItem->setBars(nullptr, {}, 0, 1);
    layoutLabels();
}

void TResultsChart::forgetBars() {
    m_tipTimer.stop();
    m_tipIndex = -1;
    m_barsItem->setBars(nullptr, {}, m_axisY->min(), m_axisY->max());
    m_bars = {};
    m_colours.clear();
    m_labels.clear();
}

void TResultsChart::removeLegend() {
    m_legendHidden.clear();
    m_legendHasMore = false;
    if (m_legendSeries) {
        chart()->removeSeries(m_legendSeries);
        delete m_legendSeries;
        m_legendSeries = nullptr;
    }
}

void TResultsChart::setBars(ChartBars bars) {
    // The legend and the axes change only where the new bars need it: each
    // change makes Qt Charts lay the chart out again.
    forgetBars();
    m_bars = std::move(bars);
    for (const QString& category : std::as_const(m_bars.categories))
        m_labels.append(QString(category).replace(QLatin1Char('_'), QLatin1Char('\n')));
    if (m_bars.isEmpty()) {
        clearBars();
        return;
    }

    double low = 0, high = 0;
    for (const auto& values : m_bars.values)
        for (double v : values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    for (int s = 0; s < m_bars.series.size(); ++s)
        m_colours.append(seriesColour(s));

    fitLegend();

    if (high <= low)
        high = low + 1;
    m_axisY->setRange(low, high);
    m_axisY->applyNiceNumbers();
    // As many decimals as the tick step needs: small values keep distinct labels.
    const double step = (m_axisY->max() - m_axisY->min()) / std::max(1, m_axisY->tickCount() - 1);
    const int decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step))));
    const QString format = QStringLiteral("%.%1f").arg(decimals);
    if (m_axisY->labelFormat() != format)
        m_axisY->setLabelFormat(format);
    if (!m_axisY->labelsVisible())
        m_axisY->setLabelsVisible(true);
    m_barsItem->setBars(&m_bars, m_colours, m_axisY->min(), m_axisY->max());
    layoutLabels();
}

int TResultsChart::legendCapacity() const {
    // A legend beside the plot stacks its entries; Qt Charts drops those
    // that find no room. One above or below the plot has room for as many
    // rows as the series need here.
    const Qt::Alignment side = chart()->legend()->alignment();
    if (!(side & (Qt::AlignLeft | Qt::AlignRight)))
        return std::numeric_limits<int>::max();
    const qreal entry = QFontMetricsF(chart()->legend()->font()).height() + 8; // its margins
    const qreal room = chart()->plotArea().height();
    return std::max(2, static_cast<int>(room / entry));
}

void TResultsChart::fitLegend() {
    // The legend comes from bar sets without values: Qt Charts makes one
    // graphics item per bar, too heavy for 20 000 bars, so the bars
    // themselves are painted by one item of ours. Every series has its
    // entry while they fit; else the last entry says how many more there
    // are, and its tip names them.
    const int count = static_cast<int>(m_bars.series.size());
    const int capacity = legendCapacity();
    const int shown = count <= capacity ? count : capacity - 1;
    QStringList labels;
    for (const QString& name : m_bars.series.mid(0, shown))
        labels.append(markupShowingAsTyped(name)); // a legend reads markup
    m_legendHidden = m_bars.series.mid(shown);
    if (!m_legendHidden.isEmpty())
        labels.append(resultstexts::andMore(static_cast<int>(m_legendHidden.size())));
    const bool more = !m_legendHidden.isEmpty();
    if (m_legendSeries && m_legendSeries->count() == labels.size() && m_legendHasMore == more) {
        // As many entries as before keep their sets, renamed where the names changed.
        const QList<QBarSet*> sets = m_legendSeries->barSets();
        for (int s = 0; s < sets.size(); ++s) {
            if (sets[s]->label() != labels[s])
                sets[s]->setLabel(labels[s]);
            if (s < shown && sets[s]->color() != m_colours[s]) {
                sets[s]->setColor(m_colours[s]);
                sets[s]->setBorderColor(m_colours[s].darker(130));
            }
        }
        return;
    }
    removeLegend();
    m_legendHidden = m_bars.series.mid(shown);
    m_legendHasMore = more;
    auto* legend = new QBarSeries;
    QList<QBarSet*> sets;
    sets.reserve(labels.size());
    for (int s = 0; s < labels.size(); ++s) {
        auto* set = new QBarSet(labels[s]);
        const QColor colour = s < shown ? m_colours[s] : QColor(Qt::transparent);
        set->setColor(colour);
        set->setBorderColor(s < shown ? colour.darker(130) : QColor(Qt::gray));
        sets.append(set);
    }
    legend->append(sets);
    chart()->addSeries(legend);
    m_legendSeries = legend;
    const QList<QLegendMarker*> markers = chart()->legend()->markers(legend);
    // A click on an entry shows its series' bars alone in colour, the others
    // faded, so that a bar's colour can be told among many; a second click
    // shows them all again. The last entry of a legend that could not hold
    // every series offers the others by name.
    for (int s = 0; s < markers.size() && s < shown; ++s)
        connect(markers[s], &QLegendMarker::clicked, this,
                [this, s] { highlightSeries(highlightedSeries() == s ? -1 : s); });
    if (m_legendHidden.isEmpty() || markers.isEmpty())
        return;
    connect(markers.last(), &QLegendMarker::clicked, this, [this, shown] {
        QMenu menu(this);
        for (int h = 0; h < m_legendHidden.size(); ++h) {
            QString name = m_legendHidden[h];
            QAction* action = menu.addAction(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
            action->setCheckable(true);
            action->setChecked(highlightedSeries() == shown + h);
            connect(action, &QAction::triggered, this,
                    [this, shown, h](bool on) { highlightSeries(on ? shown + h : -1); });
        }
        menu.exec(QCursor::pos());
    });
    connect(markers.last(), &QLegendMarker::hovered, this, [this](bool over) {
        if (over)
            QToolTip::showText(QCursor::pos(), moreTip(), this);
        else
            QToolTip::hideText();
    });
}

QString TResultsChart::moreTip() const {
    return tipShowingAsTyped(m_legendHidden.join(QLatin1Char('\n')));
}

void TResultsChart::legendFollowSize() {
    if (m_bars.isEmpty())
        return;
    // A legend that held every series may have room for fewer now, or more.
    const int count = static_cast<int>(m_bars.series.size());
    const int entries = m_legendSeries ? m_legendSeries->count() : 0;
    const int capacity = legendCapacity();
    const bool all = m_legendHidden.isEmpty();
    if ((all && count > capacity) || (!all && entries != std::min(capacity, count)))
        fitLegend();
}

QStringList TResultsChart::legendNames() const {
    QStringList names;
    for (const QLegendMarker* marker : chart()->legend()->markers())
        names.append(marker->label());
    return names;
}

QColor TResultsChart::barColour(int s) const {
    return s >= 0 && s < m_colours.size() ? m_colours[s] : QColor();
}

QColor TResultsChart::drawnBarColour(int s) const {
    return s >= 0 && s < m_colours.size() ? m_barsItem->drawnColour(s) : QColor();
}

void TResultsChart::highlightSeries(int s) {
    m_barsItem->setHighlighted(s >= 0 && s < m_bars.series.size() ? s : -1);
    viewport()->update();
}

int TResultsChart::highlightedSeries() const {
    return m_barsItem->highlighted();
}

QRectF TResultsChart::barRect(int s, int c) const {
    return mapFromScene(chart()->mapToScene(m_barsItem->barRect(s, c))).boundingRect();
}

void TResultsChart::setTitle(const QString& title) {
    QFont font = chart()->titleFont();
    font.setBold(true);
    font.setPointSizeF(std::max(font.pointSizeF(), 11.0));
    // Each change lays the chart out again.
    if (font != chart()->titleFont())
        chart()->setTitleFont(font);
    if (title == m_title)
        return;
    m_title = title;
    chart()->setTitle(markupShowingAsTyped(title));
}

QString TResultsChart::title() const {
    return m_title;
}

QString TResultsChart::categoryLabel(int c) const {
    return c >= 0 && c < m_labels.size() ? m_labels[c] : QString();
}

QString TResultsChart::tipText(int c) const {
    return c >= 0 && c < m_bars.categories.size()
               ? QString(m_bars.categories[c]).replace(QLatin1Char('_'), QLatin1Char(' '))
               : QString();
}

QColor TResultsChart::seriesColour(int s) {
    // A calm palette for the first ten, then hues spread by the golden angle.
    static const QColor first[] = {0x4e79a7, 0xf28e2b, 0xe15759, 0x76b7b2, 0x59a14f,
                                   0xedc948, 0xb07aa1, 0xff9da7, 0x9c755f, 0xbab0ac};
    if (s < 10)
        return first[s];
    const double hue = std::fmod(s * 0.6180339887, 1.0);
    return QColor::fromHsvF(hue, 0.55, s % 2 ? 0.80 : 0.65);
}

void TResultsChart::layoutLabels() {
    const QFontMetricsF metrics(font());
    m_labelLines = 1;
    qreal widest = 0;
    for (const QString& label : std::as_const(m_labels)) {
        const QStringList lines = label.split(QLatin1Char('\n'));
        m_labelLines = std::max(m_labelLines, int(lines.size()));
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const qreal slot = m_labels.isEmpty() ? 0 : chart()->plotArea().width() / m_labels.size();
    m_alternate = m_labels.size() > 1 && widest + labelGap > slot;
    const int rows = m_alternate ? 2 : 1;
    const int band =
        m_labels.isEmpty()
            ? labelMargin
            : int(std::ceil(rows * m_labelLines * metrics.lineSpacing())) + labelGap + labelMargin;
    QMargins margins = chart()->margins();
    if (margins.bottom() != band) {
        margins.setBottom(band);
        chart()->setMargins(margins); // lays out again: plotAreaChanged comes back here
    }
    viewport()->update();
}

void TResultsChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    if (m_labels.isEmpty())
        return;
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    const QFontMetricsF metrics(font());
    const qreal slot = plot.width() / m_labels.size();
    const qreal rowHeight = m_labelLines * metrics.lineSpacing();
    // In two rows a label may take the width of two slots.
    const qreal room = m_alternate ? 2 * slot : slot;
    painter->save();
    painter->setFont(font());
    painter->setPen(m_axisX->labelsColor());
    for (int c = 0; c < m_labels.size(); ++c) {
        const qreal centre = plot.left() + (c + 0.5) * slot;
        const qreal top = plot.bottom() + labelGap + (m_alternate && c % 2 ? rowHeight : 0);
        const QStringList lines = m_labels[c].split(QLatin1Char('\n'));
        for (int l = 0; l < lines.size(); ++l) {
            const QString text = metrics.elidedText(lines[l], Qt::ElideRight, room);
            const QRectF box(centre - room / 2, top + l * metrics.lineSpacing(), room,
                             metrics.lineSpacing());
            painter->drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }
    painter->restore();
}

void TResultsChart::showTip() {
    if (m_tipIndex >= 0)
        QToolTip::showText(QCursor::pos(), tipShowingAsTyped(tipText(m_tipIndex)), this);
}

bool TResultsChart::viewportEvent(QEvent* event) {
    // The application's own tool-tip event reaches the view whenever the
    // pointer rests, as on a button. Over a first-series bar it shows the
    // bar's tip (once the bar's delay has passed) and goes no further: the
    // scene answers it for its own items only, and hides any other tip.
    if (event->type() == QEvent::ToolTip && m_tipIndex >= 0) {
        if (!m_tipTimer.isActive())
            showTip();
        event->accept();
        return true;
    }
    return QChartView::viewportEvent(event);
}

void TResultsChart::leaveEvent(QEvent* event) {
    m_tipTimer.stop();
    QChartView::leaveEvent(event);
}

} // namespace fl

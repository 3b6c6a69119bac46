#include "results/resultschart.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "core/messages.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

constexpr int labelGap = 4;    // between the plot area and the first label row
constexpr int labelMargin = 6; // below the last label row

} // namespace

TResultsChart::TResultsChart(QWidget* parent)
    : QChartView(parent)
    , m_axisX(new QBarCategoryAxis)
    , m_axisY(new QValueAxis)
    , m_actSavePicture(new QAction(QStringLiteral("Save chart as picture…"), this)) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setShowToolTips(true);
    // The axis draws no labels: the chart draws them (line breaks, two rows).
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
    connect(chart, &QChart::plotAreaChanged, this, &TResultsChart::layoutLabels);

    m_actSavePicture->setObjectName(QStringLiteral("actSaveChartPicture"));
    connect(m_actSavePicture, &QAction::triggered, this, [this] { askAndSave(false, 0); });
    for (int dpi : {150, 300, 600}) {
        auto* action = new QAction(QStringLiteral("%1 dpi, A4 width (PNG)…").arg(dpi), this);
        action->setObjectName(QStringLiteral("actSaveChartForPrint%1").arg(dpi));
        connect(action, &QAction::triggered, this, [this, dpi] { askAndSave(true, dpi); });
        m_actSaveForPrint.append({dpi, action});
    }
}

QAction* TResultsChart::actSaveForPrint(int dpi) const {
    for (const auto& [d, action] : m_actSaveForPrint)
        if (d == dpi)
            return action;
    return nullptr;
}

void TResultsChart::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(m_actSavePicture);
    QMenu* print = menu.addMenu(QStringLiteral("Save chart for print"));
    for (const auto& entry : std::as_const(m_actSaveForPrint))
        print->addAction(entry.second);
    menu.exec(event->globalPos());
}

void TResultsChart::askAndSave(bool forPrint, int dpi) {
    if (!m_messages)
        return;
    try {
        FileRequest request;
        request.mode = FileRequest::Mode::Save;
        request.title = QStringLiteral("Save chart as picture");
        request.filter = forPrint ? QStringLiteral("PNG image|*.png")
                                  : QStringLiteral("PNG image|*.png|SVG drawing|*.svg");
        request.defaultSuffix = QStringLiteral("png");
        request.confirmOverwrite = true;
        const QString file = m_messages->chooseFile(request);
        if (file.isEmpty())
            return;
        const bool svg = !forPrint && QFileInfo(file).suffix().compare(QLatin1String("svg"),
                                                                       Qt::CaseInsensitive) == 0;
        savePicture(file, svg ? PictureFormat::Svg : PictureFormat::Png, forPrint ? dpi : 0);
    } catch (const std::exception& error) {
        if (!m_errorReport)
            throw;
        m_errorReport->report(error, QStringLiteral("Save chart as picture"));
    }
}

QSize TResultsChart::printSize(int dpi) const {
    const int w = qRound(a4WidthMm / 25.4 * dpi);
    const int h = width() > 0 ? qRound(double(height()) * w / width()) : w;
    return {w, h};
}

void TResultsChart::savePicture(const QString& file, PictureFormat format, int printDpi) {
    const auto cannot = [&file](const QString& reason) {
        return Error(QStringLiteral("Cannot save the chart as \"%1\": %2").arg(file, reason));
    };
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw cannot(out.errorString());
    if (format == PictureFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(size());
        svg.setViewBox(rect());
        svg.setTitle(title());
        QPainter painter(&svg);
        render(&painter);
    } else {
        const QSize pixels = printDpi > 0 ? printSize(printDpi) : size();
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (printDpi > 0) {
            const int dotsPerMetre = qRound(printDpi / 0.0254);
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (printDpi > 0)
            painter.scale(double(pixels.width()) / width(), double(pixels.height()) / height());
        render(&painter);
        painter.end();
        if (!image.save(&out, "PNG"))
            throw cannot(QStringLiteral("the picture could not be encoded"));
    }
    if (!out.commit())
        throw cannot(out.errorString());
}

void TResultsChart::rebuild(DataSet& rows, const Settings& settings) {
    clearBars();
    setBars(ChartBars::fill(rows, settings));
}

void TResultsChart::clearBars() {
    m_tipTimer.stop();
    m_tipIndex = -1;
    if (m_series) {
        chart()->removeSeries(m_series);
        delete m_series;
        m_series = nullptr;
    }
    m_bars = {};
    m_labels.clear();
    m_axisX->clear();
    m_axisY->setRange(0, 1);
    layoutLabels();
}

void TResultsChart::setBars(ChartBars bars) {
    clearBars();
    m_bars = std::move(bars);
    for (const QString& category : std::as_const(m_bars.categories))
        m_labels.append(QString(category).replace(QLatin1Char('_'), QLatin1Char('\n')));
    if (m_bars.isEmpty())
        return;

    // Every set filled before the series joins the chart: one layout, not one per bar.
    auto* series = new QBarSeries;
    series->setBarWidth(0.8);
    QList<QBarSet*> sets;
    sets.reserve(m_bars.series.size());
    double low = 0, high = 0;
    // Darker outlines help a few wide bars; thousands of thin ones would be all outline.
    const bool outlined = m_bars.series.size() * m_bars.categories.size() <= maxOutlinedBars;
    for (int s = 0; s < m_bars.series.size(); ++s) {
        auto* set = new QBarSet(m_bars.series[s]);
        const auto& values = m_bars.values[s];
        set->append(QList<qreal>(values.begin(), values.end()));
        for (double v : values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
        const QColor colour = seriesColour(s);
        set->setColor(colour);
        // A bar thinner than a pixel still shows as a line of its colour.
        set->setBorderColor(outlined ? colour.darker(130) : colour);
        sets.append(set);
    }
    series->append(sets);
    connect(sets.first(), &QBarSet::hovered, this, &TResultsChart::firstSeriesHovered);

    // Categories are unique in the axis; the exact match of ChartBars already made them so.
    m_axisX->setCategories(m_bars.categories);
    if (high <= low)
        high = low + 1;
    m_axisY->setRange(low, high);
    m_axisY->applyNiceNumbers();
    // As many decimals as the tick step needs: small values keep distinct labels.
    const double step = (m_axisY->max() - m_axisY->min()) / std::max(1, m_axisY->tickCount() - 1);
    const int decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step))));
    m_axisY->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    chart()->addSeries(series);
    series->attachAxis(m_axisX);
    series->attachAxis(m_axisY);
    m_series = series;
    layoutLabels();
}

void TResultsChart::setTitle(const QString& title) {
    QFont font = chart()->titleFont();
    font.setBold(true);
    font.setPointSizeF(std::max(font.pointSizeF(), 11.0));
    chart()->setTitleFont(font);
    chart()->setTitle(title);
}

QString TResultsChart::title() const {
    return chart()->title();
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

void TResultsChart::firstSeriesHovered(bool entered, int index) {
    if (entered) {
        m_tipIndex = index;
        m_tipTimer.start();
    } else {
        m_tipTimer.stop();
        m_tipIndex = -1;
        QToolTip::hideText();
    }
}

void TResultsChart::showTip() {
    if (m_tipIndex >= 0)
        QToolTip::showText(QCursor::pos(), tipText(m_tipIndex), this);
}

void TResultsChart::leaveEvent(QEvent* event) {
    m_tipTimer.stop();
    QChartView::leaveEvent(event);
}

} // namespace fl

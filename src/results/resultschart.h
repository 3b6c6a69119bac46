#pragma once

#include "engine/chartcrosstab.h"
#include "results/chartbars.h"

#include <QChartView>
#include <QTimer>

class QBarCategoryAxis;
class QBarSeries;
class QValueAxis;

namespace fl {

/// The summary chart of the results page: a bar chart of scenarios (series,
/// named in the legend) over areas (categories), filled by the cross-tab
/// rules of ChartBars from the rows the calculation module hands it.
///
/// Category labels are drawn by the chart itself, not by the axis: every "_"
/// of an area name starts a new line, and when the labels do not fit side by
/// side they alternate between two rows. Resting the mouse 100 ms on a bar of
/// the first series shows the area name, "_" read as spaces, as a tip.
class TResultsChart : public QChartView, public ChartCrossTab {
    Q_OBJECT

public:
    explicit TResultsChart(QWidget* parent = nullptr);

    void rebuild(DataSet& rows, const Settings& settings) override;
    /// Shows these bars (what rebuild does after filling them).
    void setBars(ChartBars bars);
    /// No series, no categories.
    void clearBars();
    const ChartBars& bars() const { return m_bars; }

    /// The title above the chart, in bold.
    void setTitle(const QString& title);
    QString title() const;

    /// The label of category c as drawn: every "_" a line break.
    QString categoryLabel(int c) const;
    /// The tip of a bar of the first series in category c: every "_" a space.
    QString tipText(int c) const;
    /// Whether the labels take two alternating rows (they do not fit in one).
    bool labelsAlternate() const { return m_alternate; }

    QBarSeries* barSeries() const { return m_series; }

    /// How long the mouse rests on a bar before its tip shows.
    static constexpr int tipDelayMs = 100;
    /// Bars are outlined up to this many bars in all.
    static constexpr qsizetype maxOutlinedBars = 2000;

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void leaveEvent(QEvent* event) override;

private:
    void layoutLabels();
    void firstSeriesHovered(bool entered, int index);
    void showTip();
    static QColor seriesColour(int s);

    ChartBars m_bars;
    QBarSeries* m_series = nullptr;
    QBarCategoryAxis* m_axisX;
    QValueAxis* m_axisY;
    QStringList m_labels; // categories with "_" as line breaks
    int m_labelLines = 1; // lines of the tallest label
    bool m_alternate = false;
    QTimer m_tipTimer;
    int m_tipIndex = -1;
};

} // namespace fl

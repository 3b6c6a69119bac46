#pragma once

#include "engine/chartcrosstab.h"
#include "results/chartbars.h"
#include "sharedwindows/picturesaver.h"

#include <QChartView>
#include <QList>
#include <QTimer>

class QAction;

class QBarCategoryAxis;
class QBarSeries;
class QValueAxis;

namespace fl {

class ErrorReport;
class Messages;

/// The summary chart of the results page: a bar chart of scenarios (series,
/// named in the legend) over areas (categories), filled by the cross-tab
/// rules of ChartBars from the rows the calculation module hands it. Qt
/// Charts draws the title, axes and legend; the bars are painted by one item
/// of the chart's own, since Qt Charts' bar series makes a graphics item per
/// bar, too slow for 200 scenarios over 100 areas.
///
/// Category labels are drawn by the chart itself, not by the axis: every "_"
/// of an area name starts a new line, and when the labels do not fit side by
/// side they alternate between two rows. Resting the mouse 100 ms on a bar of
/// the first series shows the area name, "_" read as spaces, as a tip.
///
/// Its context menu saves the chart, title and legend included, as a
/// picture: "Save chart as picture…" as PNG or SVG (by the file type chosen)
/// at the chart's size, and "Save chart for print" as PNG at 150, 300 or
/// 600 dpi for the width of an A4 page.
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

    /// The names the legend shows, in series order. When the legend has
    /// no room for every series, the last is "and N more", whose tip
    /// (moreTip) names the rest, one a line.
    QStringList legendNames() const;
    QString moreTip() const;
    /// How many entries the legend has room for at the chart's size.
    int legendCapacity() const;
    /// The colour of series s.
    QColor barColour(int s) const;
    /// The colour its bars are drawn in now: faded while another series is
    /// highlighted.
    QColor drawnBarColour(int s) const;
    /// Draws series s alone in its colour, the others faded (a click on its
    /// legend entry does it, or a choice under the legend's "and N more");
    /// -1, or new bars, shows them all alike again.
    void highlightSeries(int s);
    int highlightedSeries() const;
    /// Where the bar of series s in category c is drawn, in the view's
    /// coordinates; empty for no such bar.
    QRectF barRect(int s, int c) const;

    using PictureFormat = PictureSaver::Format;
    /// Writes the chart as drawn now: PNG or SVG at the chart's size, or
    /// (printDpi > 0, PNG only) a PNG as wide as an A4 page at that
    /// resolution, the drawing scaled up. The file appears only once it is
    /// complete. Throws Error naming the file when it cannot be written.
    void savePicture(const QString& file, PictureFormat format, int printDpi = 0);
    /// The pixel size of a print picture: A4 width (210 mm) at dpi, the
    /// height in the chart's proportions.
    QSize printSize(int dpi) const;

    /// The file dialogs and errors of the context menu go through these.
    void setMessages(Messages* messages) { m_pictures->setMessages(messages); }
    void setErrorReport(ErrorReport* report) { m_pictures->setErrorReport(report); }
    void setPictureFolder(std::function<QString()> folder) {
        m_pictures->setInitialFolderOf(std::move(folder));
    }
    /// The context menu's actions, for the page and for tests.
    QAction* actSavePicture() const { return m_pictures->actSavePicture(); }
    /// The print picture's action for dpi (150, 300 or 600).
    QAction* actSaveForPrint(int dpi) const { return m_pictures->actSaveForPrint(dpi); }

    static constexpr double a4WidthMm = PictureSaver::a4WidthMm;

    /// How long the mouse rests on a bar before its tip shows.
    static constexpr int tipDelayMs = 100;

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void fitLegend();
    void legendFollowSize();
    void layoutLabels();
    /// Drops the bars, keeping the legend and the axes as they are.
    void forgetBars();
    void removeLegend();
    void showTip();
    static QColor seriesColour(int s);

    class BarsItem;

    ChartBars m_bars;
    QList<QColor> m_colours;
    QBarSeries* m_legendSeries = nullptr; // bar sets without values, for the legend
    QStringList m_legendHidden;           // the series the legend has no room for
    bool m_legendHasMore = false;         // its last entry is "and N more"
    BarsItem* m_barsItem;
    QBarCategoryAxis* m_axisX;
    QValueAxis* m_axisY;
    QString m_title;      // as given; the chart shows it escaped
    QStringList m_labels; // categories with "_" as line breaks
    int m_labelLines = 1; // lines of the tallest label
    bool m_alternate = false;
    QTimer m_tipTimer;
    int m_tipIndex = -1;
    PictureSaver* m_pictures;
};

} // namespace fl

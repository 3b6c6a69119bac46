/*
 * Collects the parts of a report as they are added and turns them into a PDF in two passes.
 * write() first measures each part against the PDF writer, asks Layout for a place and stores a
 * closure that will draw it there. Painting begins only when the last part is placed, because
 * every footer names the total number of pages. The writer is both the device measured on and the
 * one painted on, so the heights of the first pass hold in the second. Positions are in device
 * units throughout; fromMm() converts lengths given in millimetres.
 */
#include "report/reportdocument.h"

#include "core/error.h"
#include "report/reporttext.h"
#include "report/reporttexts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace fl {

namespace {

// Device units per inch. Through fromMm() 25.4 mm become 600 units, and the margin of 18 mm
// becomes 18 / 25.4 * 600, about 425.
constexpr int resolutionDpi = 600;
constexpr double mmPerInch = 25.4;

double fromMm(double mm) {
    return mm / mmPerInch * resolutionDpi;
}

// The size is in points, so the font has its height on paper only when it is measured against the
// writer. The style hint lets Qt fall back to another sans serif where the named family is
// missing.
QFont reportFont(double points, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

/// The parts placed on pages: what each page draws, in device coordinates.
class ReportDocument::Layout {
public:
    using Item = std::function<void(QPainter&)>;

    // One empty page is there from the start: add() needs a last page to write to, and a document
    // without parts still gives a page with its footer.
    Layout(QPaintDevice* device, QRectF body)
        : m_device(device)
        , m_body(body)
        , m_y(body.top()) {
        m_pages.emplace_back();
    }

    QPaintDevice* device() const { return m_device; }
    double width() const { return m_body.width(); }
    double left() const { return m_body.left(); }
    double y() const { return m_y; }
    // Negative once take() has placed something higher than a whole page, which sends the next
    // part to a new page.
    double left_on_page() const { return m_body.bottom() - m_y; }
    bool atTop() const { return m_y <= m_body.top(); }
    double pageHeight() const { return m_body.height(); }

    /// Room for height: on this page when it fits, else on the next.
    double take(double height) {
        // What is higher than a whole page is placed at the top all the same. Without the test of
        // atTop() it would leave an empty page behind and fit the next one no better.
        if (height > left_on_page() && !atTop())
            newPage();
        const double top = m_y;
        m_y += height;
        return top;
    }
    // Space between parts: dropped at the top of a page, so that pages begin flush, and held to
    // the foot of the body, so that a gap alone never starts a page.
    void skip(double height) {
        if (!atTop())
            m_y = std::min(m_y + height, m_body.bottom());
    }
    void newPage() {
        m_pages.emplace_back();
        m_y = m_body.top();
    }
    // The item goes to the page that is last at this moment. Callers take() their place first and
    // add() after, since take() may have started a new page.
    void add(Item item) { m_pages.back().push_back(std::move(item)); }
    const std::vector<std::vector<Item>>& pages() const { return m_pages; }

private:
    QPaintDevice* m_device;
    QRectF m_body;
    double m_y;
    std::vector<std::vector<Item>> m_pages;
};

void ReportDocument::addTitle(const QString& text) {
    // The first title that is not empty names the PDF; later ones are only printed.
    if (m_title.isEmpty())
        m_title = text;
    // The values after the text are point size, bold, italic and the space before it in mm, here
    // and in the three methods below.
    m_parts.emplace_back(Text{text, 20.0, true, false, 0.0});
}

void ReportDocument::addHeading(const QString& text) {
    m_parts.emplace_back(Text{text, 14.0, true, false, 6.0});
}

void ReportDocument::addSubheading(const QString& text) {
    m_parts.emplace_back(Text{text, 10.5, true, false, 4.0});
}

void ReportDocument::addParagraph(const QString& text, bool emphasised) {
    m_parts.emplace_back(Text{text, 9.0, false, emphasised, 1.5});
}

void ReportDocument::addFields(const QList<std::pair<QString, QString>>& fields) {
    m_parts.emplace_back(Fields{fields});
}

void ReportDocument::addTable(ReportTable table) {
    m_parts.emplace_back(std::move(table));
}

void ReportDocument::addPicture(double heightToWidth, Painting painting) {
    m_parts.emplace_back(Picture{heightToWidth, std::move(painting)});
}

void ReportDocument::addPageBreak() {
    m_parts.emplace_back(PageBreak{});
}

namespace {

/// Column widths of a table: its weights over the page width.
QList<double> columnWidths(const ReportTable& table, double width) {
    const int n = table.columnCount();
    QList<double> weights;
    double sum = 0;
    for (int c = 0; c < n; ++c) {
        // A missing weight counts as 1, and the floor of 0.01 keeps a zero or negative weight from
        // giving a column no width or a negative one. Weights {2} for three columns count as 2, 1,
        // 1 and share a width of 400 as 200, 100, 100.
        const double w = std::max(table.weights.value(c, 1.0), 0.01);
        weights.append(w);
        sum += w;
    }
    QList<double> widths;
    for (double w : weights)
        widths.append(width * w / sum);
    return widths;
}

} // namespace

int ReportDocument::write(QIODevice& device, const PageReport& onPage) const {
    QPdfWriter writer(&device);
    writer.setResolution(resolutionDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setTitle(m_title);
    writer.setCreator(m_creator);

    // Read after resolution and page layout are set, as both decide the writer's size in device
    // units. With margins of 0 this is the whole sheet, and the margins are taken off by hand
    // below.
    const QRectF page(0, 0, writer.width(), writer.height());
    const double margin = fromMm(marginMm);
    // Of the 297 mm of an A4 sheet the body has 18 to 271: the margin and the 8 mm of the footer
    // come off at the foot.
    const QRectF body = page.adjusted(margin, margin, -margin, -margin - fromMm(footerMm));
    Layout layout(&writer, body);
    const double gap = fromMm(1.2);

    for (const Part& part : m_parts) {
        if (const auto* text = std::get_if<Text>(&part)) {
            layout.skip(fromMm(text->spaceBeforeMm));
            const ReportText laid(text->text, reportFont(text->points, text->bold, text->italic),
                                  layout.width(), &writer);
            // The gap below belongs to the height asked for, so a text moves to the next page when
            // it would fit only without its gap.
            const double top = layout.take(laid.height() + gap);
            const QPointF at(layout.left(), top);
            // Captured by value, since the closure runs after this turn of the loop is over. The
            // copy is cheap: copies of a ReportText share one layout.
            layout.add([laid, at](QPainter& p) { laid.draw(p, at); });
        } else if (const auto* fields = std::get_if<Fields>(&part)) {
            const QFont labelFont = reportFont(9.0, true);
            const QFont valueFont = reportFont(9.0);
            const double labelWidth = layout.width() * 0.25;
            const double valueWidth = layout.width() - labelWidth - gap;
            for (const auto& [label, value] : fields->rows) {
                const ReportText l(label, labelFont, labelWidth, &writer);
                const ReportText v(value, valueFont, valueWidth, &writer);
                // Label and value share one place as high as the taller of them, so a value of
                // several lines stays beside its label.
                const double top = layout.take(std::max(l.height(), v.height()) + gap / 2);
                const QPointF at(layout.left(), top);
                const QPointF valueAt(layout.left() + labelWidth + gap, top);
                layout.add([l, v, at, valueAt](QPainter& p) {
                    l.draw(p, at);
                    v.draw(p, valueAt);
                });
            }
        } else if (const auto* table = std::get_if<ReportTable>(&part)) {
            if (table->columnCount() == 0)
                continue;
            const QList<double> widths = columnWidths(*table, layout.width());
            const double pad = fromMm(0.8);
            // Lays out one row with as many cells as the header has: missing cells are empty,
            // surplus ones are dropped. The height returned is that of the tallest cell plus the
            // padding above and below, and place() must be given that same height.
            const auto rowOf = [&](const QStringList& cells, const QFont& font) {
                QList<ReportText> laid;
                double height = 0;
                for (int c = 0; c < table->columnCount(); ++c) {
                    laid.append(ReportText(cells.value(c), font, widths[c] - 2 * pad, &writer,
                                           table->isNumeric(c) ? Qt::AlignRight : Qt::AlignLeft));
                    height = std::max(height, laid.back().height());
                }
                return std::pair{laid, height + 2 * pad};
            };
            const auto [header, headerHeight] =
                rowOf(table->header, reportFont(table->fontPoints, true));
            const double left = layout.left();
            const double width = layout.width();
            // Adds the drawing of a row to the current page. The inner closure holds copies only,
            // because it runs in the painting loop, when the locals of this table are gone.
            const auto place = [&, left, width, widths](const QList<ReportText>& cells, double top,
                                                        double height, bool shaded) {
                layout.add([cells, top, height, shaded, left, width, widths, pad](QPainter& p) {
                    const QRectF row(left, top, width, height);
                    if (shaded)
                        p.fillRect(row, QColor(0xe8, 0xec, 0xf0));
                    p.setPen(QPen(QColor(0xb0, 0xb8, 0xc0), 0));
                    p.drawLine(row.bottomLeft(), row.bottomRight());
                    // The cells are drawn with the painter's pen, so the grey of the rule has to
                    // be replaced first.
                    p.setPen(Qt::black);
                    double x = left;
                    for (qsizetype c = 0; c < cells.size(); ++c) {
                        cells[c].draw(p, QPointF(x + pad, top + pad));
                        x += widths[c];
                    }
                });
            };
            layout.skip(gap);
            // The header never stands alone at the foot of a page.
            const double firstRow =
                table->rows.isEmpty()
                    ? 0
                    : rowOf(table->rows.front(), reportFont(table->fontPoints)).second;
            // take() would look at the header's height alone, so both are tested here. With 10 mm
            // left, a header of 5 mm and a first row of 7 mm need 12 and go to the next page
            // together.
            if (headerHeight + firstRow > layout.left_on_page() && !layout.atTop())
                layout.newPage();
            place(header, layout.take(headerHeight), headerHeight, true);
            for (qsizetype r = 0; r < table->rows.size(); ++r) {
                const auto [cells, height] = rowOf(
                    table->rows[r], reportFont(table->fontPoints, false, table->isMarked(int(r))));
                // Broken here and not left to take(), because the header has to be repeated before
                // the row takes its place.
                if (height > layout.left_on_page()) {
                    layout.newPage();
                    place(header, layout.take(headerHeight), headerHeight, true);
                }
                place(cells, layout.take(height), height, false);
            }
            layout.skip(gap);
        } else if (const auto* picture = std::get_if<Picture>(&part)) {
            // Held to the height of the body while the width stays full. A ratio of 2 over the 174
            // mm of text width asks for 348 mm and gets 253, so the painting must fit itself to
            // the target it is given.
            const double height =
                std::min(layout.width() * picture->heightToWidth, layout.pageHeight());
            layout.skip(gap);
            const QRectF target(layout.left(), layout.take(height), layout.width(), height);
            const Painting painting = picture->painting;
            layout.add([painting, target](QPainter& p) {
                // The painting comes from the caller. The clip keeps it inside its rectangle, and
                // save and restore keep its pen, font and transform from the items drawn after it.
                p.save();
                p.setClipRect(target);
                painting(p, target);
                p.restore();
            });
            layout.skip(gap);
        } else if (std::holds_alternative<PageBreak>(part)) {
            // Nothing to do at the top of a page, so two breaks in a row, or one before the first
            // part, leave no empty page.
            if (!layout.atTop())
                layout.newPage();
        }
    }

    const auto& pages = layout.pages();
    const int count = int(pages.size());
    QPainter painter;
    // A failure here throws before any page is drawn or reported through onPage.
    if (!painter.begin(&writer))
        throw Error(reporttexts::pdfNotStarted.text());
    const QFont footerFont = reportFont(7.5);
    // The footer starts 3 mm below the body, at 297 - 18 - 8 + 3 = 274 mm from the top of the
    // sheet.
    const double footerTop = page.bottom() - margin - fromMm(footerMm) + fromMm(3);
    for (int n = 0; n < count; ++n) {
        if (onPage)
            onPage(n + 1, count);
        // The painter starts out on the first page, so only the later ones are asked for.
        if (n > 0)
            writer.newPage();
        for (const auto& item : pages[size_t(n)])
            item(painter);
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        const QRectF footer(margin, footerTop, page.width() - 2 * margin, fromMm(footerMm));
        const QString number = reporttexts::pageOf(n + 1, count);
        const double numberWidth = QFontMetricsF(footerFont, &writer).horizontalAdvance(number);
        // The page number's width and 4 mm more are set aside first; a long footer text wraps in
        // what remains and does not run into the number.
        const ReportText left(m_footer, footerFont, footer.width() - numberWidth - fromMm(4),
                              &writer);
        left.draw(painter, footer.topLeft());
        painter.drawText(footer, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, number);
    }
    painter.end();
    return count;
}

} // namespace fl

#pragma once

#include "report/reporttable.h"

#include <QList>
#include <QString>

#include <functional>
#include <variant>
#include <vector>

class QIODevice;
class QPainter;
class QPaintDevice;
class QRectF;

namespace fl {

/// A paged report written as PDF (Qt's QPdfWriter, vector text and graphics,
/// the fonts embedded): A4 portrait pages filled top to bottom with the parts
/// added, in their order, and a footer on every page, the footer text at the
/// left and "Page N of M" at the right. A part that does not fit in what is
/// left of a page starts the next; a table runs on over pages row by row,
/// its header row repeated at the top of each, and no row is ever cut.
/// Every text is plain text.
class ReportDocument {
public:
    /// Draws into the rectangle given, in the page's device coordinates.
    using Painting = std::function<void(QPainter& painter, const QRectF& target)>;

    /// The title of the document, large; also its PDF title.
    void addTitle(const QString& text);
    void addHeading(const QString& text);
    void addSubheading(const QString& text);
    void addParagraph(const QString& text, bool emphasised = false);
    /// Label and value pairs, one a line, the labels in a column of their own.
    void addFields(const QList<std::pair<QString, QString>>& fields);
    void addTable(ReportTable table);
    /// A drawing as wide as the page's text, heightToWidth times as high
    /// (at most a page), painted when the page is written.
    void addPicture(double heightToWidth, Painting painting);
    /// The next part starts on a new page.
    void addPageBreak();

    void setFooter(const QString& text) { m_footer = text; }
    void setCreator(const QString& creator) { m_creator = creator; }

    /// Called before each page is drawn, with its number and the count.
    using PageReport = std::function<void(int page, int pages)>;
    /// Lays the parts out on pages and writes the PDF to device, which is
    /// open for writing. Returns the number of pages.
    int write(QIODevice& device, const PageReport& onPage = {}) const;

    static constexpr double marginMm = 18.0;
    static constexpr double footerMm = 8.0;

private:
    struct Text {
        QString text;
        double points;
        bool bold;
        bool italic;
        double spaceBeforeMm;
    };
    struct Fields {
        QList<std::pair<QString, QString>> rows;
    };
    struct Picture {
        double heightToWidth;
        Painting painting;
    };
    struct PageBreak {};
    using Part = std::variant<Text, Fields, ReportTable, Picture, PageBreak>;

    class Layout;

    std::vector<Part> m_parts;
    QString m_title;
    QString m_footer;
    QString m_creator;
};

} // namespace fl

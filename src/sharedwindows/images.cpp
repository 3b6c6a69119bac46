/*
 * Supplies the program's icons, either from the desktop's icon theme or drawn in code. A lookup
 * asks whether the theme has the complete set; if so the icon is fetched by its theme name,
 * otherwise it is painted at two sizes from shared shapes such as the sheet, the badge and the
 * pencil. The two image lists are created on first use and shared, while the program's own icon is
 * rendered separately from an SVG resource.
 */
#include "sharedwindows/images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>

namespace fl {

namespace {

// The family's colours: a dark outline, a light body, one accent per meaning.
const QColor outline(0x2f, 0x3e, 0x4e);
const QColor body(0xf4, 0xf6, 0xf8);
const QColor blue(0x2f, 0x76, 0xc8);
const QColor green(0x2e, 0x8b, 0x57);
const QColor red(0xc0, 0x39, 0x2b);
const QColor amber(0xe0, 0xa1, 0x2e);

// Every drawing is made on a 32 by 32 grid and scaled to the list's size.
void drawDocument(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(7, 3);
    sheet.lineTo(20, 3);
    sheet.lineTo(26, 9);
    sheet.lineTo(26, 29);
    sheet.lineTo(7, 29);
    sheet.closeSubpath();
    p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(body);
    p.drawPath(sheet);
    // The folded corner, drawn over the sheet's slanted edge from (20, 3) to (26, 9).
    p.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
}

void drawLines(QPainter& p) {
    p.setPen(QPen(outline, 1.5, Qt::SolidLine, Qt::RoundCap));
    for (int y : {14, 19, 24})
        p.drawLine(11, y, 22, y);
}

void drawBadgeCircle(QPainter& p, const QColor& colour) {
    p.setPen(QPen(outline, 1.5));
    p.setBrush(colour);
    // The centre is (23, 23); the signs drawn on the badge are placed around that point, so moving
    // one means moving the other.
    p.drawEllipse(QRectF(16, 16, 14, 14));
}

void drawPencil(QPainter& p) {
    // The shift and rotation apply to the pencil alone; without save and restore, whatever is
    // drawn next would be tilted too.
    p.save();
    p.translate(22, 22);
    // A negative angle turns counterclockwise, so the tip at (9, 0) points to the upper right and
    // lands near (28.4, 15.6) on the grid.
    p.rotate(-45);
    p.setPen(QPen(outline, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(amber);
    p.drawRect(QRectF(-8, -2.5, 13, 5));
    p.setBrush(body);
    p.drawPolygon(QPolygonF({QPointF(5, -2.5), QPointF(9, 0), QPointF(5, 2.5)}));
    p.restore();
}

void drawFolder(QPainter& p) {
    p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(amber.lighter(130));
    QPainterPath folder;
    folder.moveTo(3, 8);
    folder.lineTo(12, 8);
    folder.lineTo(15, 11);
    folder.lineTo(29, 11);
    folder.lineTo(29, 27);
    folder.lineTo(3, 27);
    folder.closeSubpath();
    p.drawPath(folder);
    p.drawLine(3, 15, 29, 15);
}

void draw(QPainter& p, ImageIndex index) {
    // The light pen for signs on a coloured badge. It is set after the badge is drawn, because the
    // shape helpers leave their own pen and brush behind.
    const QPen thick(body, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (index) {
    case ImageIndex::InheritScenario:
        drawDocument(p);
        drawLines(p);
        drawBadgeCircle(p, green);
        p.setPen(thick);
        p.drawLine(QPointF(23, 19), QPointF(23, 27));
        p.drawLine(QPointF(19, 23), QPointF(27, 23));
        break;
    case ImageIndex::EditScenario:
        drawDocument(p);
        drawLines(p);
        drawPencil(p);
        break;
    case ImageIndex::DeleteScenario:
        drawDocument(p);
        drawLines(p);
        drawBadgeCircle(p, red);
        p.setPen(thick);
        p.drawLine(QPointF(20, 20), QPointF(26, 26));
        p.drawLine(QPointF(26, 20), QPointF(20, 26));
        break;
    case ImageIndex::CalculateScenarios:
        p.setPen(QPen(outline, 2));
        p.setBrush(green);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawPolygon(QPolygonF({QPointF(12, 9), QPointF(23, 16), QPointF(12, 23)}));
        break;
    case ImageIndex::ScenarioWithChildren:
        drawFolder(p);
        break;
    case ImageIndex::ScenarioLeaf:
        drawDocument(p);
        drawLines(p);
        break;
    case ImageIndex::EditMix: {
        p.setPen(QPen(outline, 2));
        p.setBrush(body);
        p.drawEllipse(QRectF(3, 3, 22, 22));
        p.setBrush(blue);
        // drawPie takes sixteenths of a degree, counterclockwise from three o'clock. Blue covers
        // 90 to 210 degrees and green 210 to 300; the remaining 150 degrees keep the light body
        // colour.
        p.drawPie(QRectF(3, 3, 22, 22), 90 * 16, 120 * 16);
        p.setBrush(green);
        p.drawPie(QRectF(3, 3, 22, 22), 210 * 16, 90 * 16);
        drawPencil(p);
        break;
    }
    case ImageIndex::SelectAreas:
        p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(blue);
        p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(28, 5), QPointF(18, 16), QPointF(18, 27),
                                 QPointF(14, 24), QPointF(14, 16)}));
        break;
    case ImageIndex::SelectScenarios:
        p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (int y : {6, 15, 24}) {
            // The middle box stays light between two blue ones, so the rows look like a list with
            // some entries selected.
            p.setBrush(y == 15 ? body : blue);
            p.drawRect(QRectF(4, y - 3, 6, 6));
            p.drawLine(14, y, 28, y);
        }
        break;
    case ImageIndex::ExportCsv:
        drawDocument(p);
        p.setPen(QPen(outline, 1.5));
        p.drawLine(11, 14, 22, 14);
        p.drawLine(11, 19, 22, 19);
        p.drawLine(16, 12, 16, 22);
        drawBadgeCircle(p, blue);
        p.setPen(thick);
        p.drawLine(QPointF(23, 19), QPointF(23, 27));
        p.drawPolyline(QPolygonF({QPointF(20, 24), QPointF(23, 27), QPointF(26, 24)}));
        break;
    case ImageIndex::Exit:
        p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(body);
        p.drawRect(QRectF(4, 3, 15, 26));
        p.setPen(QPen(red, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(13, 16), QPointF(28, 16));
        p.drawPolyline(QPolygonF({QPointF(23, 11), QPointF(28, 16), QPointF(23, 21)}));
        break;
    case ImageIndex::Home:
        p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(body);
        p.drawPolygon(QPolygonF(
            {QPointF(6, 15), QPointF(16, 5), QPointF(26, 15), QPointF(26, 28), QPointF(6, 28)}));
        p.setBrush(blue);
        p.drawRect(QRectF(13, 19, 6, 9));
        break;
    // Count bounds the enumeration and has no picture, so nothing is drawn.
    case ImageIndex::Count:
        break;
    }
}

QPixmap drawnPixmap(ImageIndex index, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is cleared before painting; the area around the
    // shapes stays see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 16 the factor is 0.5, so a 2 unit outline becomes one pixel wide.
    painter.scale(size / 32.0, size / 32.0);
    draw(painter, index);
    return pixmap;
}

} // namespace

// Maps an index to its icon name in the desktop theme. A new index needs a case here as well as in
// draw; without a name the theme check cannot succeed for it.
QString ImageList::themeName(ImageIndex index) {
    switch (index) {
    case ImageIndex::InheritScenario:
        return QStringLiteral("document-new");
    case ImageIndex::EditScenario:
        return QStringLiteral("document-edit");
    case ImageIndex::DeleteScenario:
        return QStringLiteral("edit-delete");
    case ImageIndex::CalculateScenarios:
        return QStringLiteral("system-run");
    case ImageIndex::ScenarioWithChildren:
        return QStringLiteral("folder");
    case ImageIndex::ScenarioLeaf:
        return QStringLiteral("text-x-generic");
    case ImageIndex::EditMix:
        return QStringLiteral("document-properties");
    case ImageIndex::SelectAreas:
        return QStringLiteral("view-filter");
    case ImageIndex::SelectScenarios:
        return QStringLiteral("view-list-tree");
    case ImageIndex::ExportCsv:
        return QStringLiteral("document-save-as");
    case ImageIndex::Exit:
        return QStringLiteral("application-exit");
    case ImageIndex::Home:
        return QStringLiteral("go-home");
    case ImageIndex::Count:
        break;
    }
    return {};
}

// All or nothing: a single name missing from the theme makes the whole set drawn, so themed and
// drawn icons are not mixed. The loop relies on the indexes running from 0 up to Count without
// gaps.
bool ImageList::fromTheme() {
    for (int i = 0; i < static_cast<int>(ImageIndex::Count); ++i)
        if (!QIcon::hasThemeIcon(themeName(static_cast<ImageIndex>(i))))
            return false;
    return true;
}

QIcon ImageList::drawnIcon(ImageIndex index) {
    if (index == ImageIndex::Count)
        return {};
    QIcon icon;
    // Both sizes go into one icon, and QIcon picks the better match for the size requested.
    for (int size : {16, 32})
        icon.addPixmap(drawnPixmap(index, size));
    return icon;
}

QIcon ImageList::icon(ImageIndex index) const {
    if (index == ImageIndex::Count)
        return {};
    // The theme is checked on each call, so an icon fetched after a theme change follows the new
    // theme; icons handed out earlier are not replaced here.
    return fromTheme() ? QIcon::fromTheme(themeName(index)) : drawnIcon(index);
}

QIcon ImageList::icon(int index) const {
    // Checked before the cast, so that a number such as -1 gives a null icon instead of an invalid
    // enumerator.
    if (index < 0 || index >= count())
        return {};
    // The cast selects the overload for ImageIndex; passing the plain int would call this function
    // again without end.
    return icon(static_cast<ImageIndex>(index));
}

const ImageList& Images16() {
    // Created on the first call and kept until the program ends, so callers may hold the
    // reference.
    static const ImageList list(16);
    return list;
}

const ImageList& Images32() {
    static const ImageList list(32);
    return list;
}

QIcon programIcon() {
    QSvgRenderer drawing(QStringLiteral(":/icons/furrowline.svg"));
    QIcon icon;
    // A missing or unreadable drawing gives a null icon rather than a set of blank pixmaps.
    if (!drawing.isValid())
        return icon;
    // The vector drawing is rendered anew for each size, which keeps small icons sharper than
    // shrinking one large picture.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        drawing.render(&painter);
        // Painting must be finished before the pixmap is copied into the icon, while the painter
        // would otherwise still be active on it.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace fl

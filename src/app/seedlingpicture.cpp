/*
 * Paints a seedling from curved paths on a see-through background, in fixed design coordinates
 * that the painter maps onto the widget's real size. Later shapes cover earlier ones, so the soil
 * comes first, then the stem, then the leaves over the stem's top.
 */
#include "app/seedlingpicture.h"

#include <QPainter>
#include <QPainterPath>

namespace fl {

SeedlingPicture::SeedlingPicture(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void SeedlingPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Drawn on a 64 x 64 square, scaled to the room there is.
    const qreal side = qMin(width(), height());
    if (side <= 0)
        return;
    // The shift comes before the scale, so it counts in widget pixels: a 100 by 64 widget has side
    // 64 and moves the drawing 18 to the right and 0 down.
    painter.translate((width() - side) / 2.0, (height() - side) / 2.0);
    painter.scale(side / 64.0, side / 64.0);

    // Soil: a brown mound with a darker furrow line.
    QPainterPath mound;
    mound.moveTo(4, 60);
    mound.cubicTo(14, 44, 50, 44, 60, 60);
    mound.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(133, 94, 56));
    painter.drawPath(mound);
    painter.setPen(QPen(QColor(96, 64, 36), 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 55), QPointF(48, 55));

    // Stem.
    const QColor leafGreen(58, 150, 58);
    const QColor veinGreen(30, 100, 30);
    QPainterPath stem;
    stem.moveTo(32, 50);
    stem.cubicTo(31, 40, 33, 30, 32, 22);
    painter.setPen(QPen(veinGreen, 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stem);

    // Two leaves opening from the top of the stem.
    const auto leaf = [&](qreal direction) {
        // direction mirrors the leaf about the stem at x = 32: its tip lies at x = 60 for 1 and at
        // x = 4 for -1.
        QPainterPath path;
        path.moveTo(32, 24);
        path.cubicTo(32 + direction * 6, 8, 32 + direction * 22, 6, 32 + direction * 28, 12);
        path.cubicTo(32 + direction * 24, 24, 32 + direction * 10, 28, 32, 24);
        painter.setPen(QPen(veinGreen, 1.2));
        painter.setBrush(leafGreen);
        painter.drawPath(path);
        painter.drawLine(QPointF(32, 24), QPointF(32 + direction * 22, 13));
    };
    leaf(-1);
    leaf(1);
}

} // namespace fl

/*
 * Paints the clock with one coordinate system: the origin is moved to the widget's centre and
 * scaled first, so the later steps use fixed face units. Rim, hour marks, hands and hub follow
 * back to front, each covering what lies below it.
 */
#include "sharedwindows/clockpicture.h"

#include <QPainter>
#include <QtMath>

namespace fl {

ClockPicture::ClockPicture(QWidget* parent)
    : QWidget(parent) {}

void ClockPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Drawn on a 100 x 100 face, square and centred in whatever room there is.
    const qreal side = qMin(width(), height()) - 6;
    // A width or height of 6 or less leaves no room, and a zero or negative scale would collapse
    // or mirror the face.
    if (side <= 0)
        return;
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(side / 100.0, side / 100.0);

    painter.setPen(QPen(QColor(40, 60, 110), 5));
    painter.setBrush(QColor(250, 250, 240));
    painter.drawEllipse(QPointF(0, 0), 47, 47);

    painter.setPen(QPen(QColor(40, 60, 110), 3, Qt::SolidLine, Qt::RoundCap));
    for (int hour = 0; hour < 12; ++hour) {
        // Angles run clockwise from twelve, and y grows downwards, hence the minus before the
        // cosine. Hour 3 gives 90 degrees, a long mark from (32, 0) to (41, 0).
        const qreal angle = qDegreesToRadians(hour * 30.0);
        const qreal inner = hour % 3 == 0 ? 32 : 37;
        painter.drawLine(QPointF(inner * qSin(angle), -inner * qCos(angle)),
                         QPointF(41 * qSin(angle), -41 * qCos(angle)));
    }

    // Ten past ten, the hands of every clock picture.
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
    // The hour hand moves half a degree a minute, so ten minutes add 5 to the 300 degrees of ten
    // o'clock.
    const qreal hourAngle = qDegreesToRadians(10 * 30.0 + 5.0);
    painter.drawLine(QPointF(0, 0), QPointF(22 * qSin(hourAngle), -22 * qCos(hourAngle)));
    painter.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap));
    const qreal minuteAngle = qDegreesToRadians(10 * 6.0);
    painter.drawLine(QPointF(0, 0), QPointF(34 * qSin(minuteAngle), -34 * qCos(minuteAngle)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 20, 20));
    painter.drawEllipse(QPointF(0, 0), 4, 4);
}

} // namespace fl

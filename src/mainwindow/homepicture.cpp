/*
 * Paints a landscape in code, keeps it as one image and shows it scaled inside a framed widget.
 * drawPicture() lays the scene down from back to front, later layers covering earlier ones, with a
 * common horizon line to place them. homePicture() runs it on first use and hands out the same
 * image afterwards, so the first frame that needs the picture's proportions bears the cost of
 * drawing it.
 */
#include "mainwindow/homepicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace fl {

namespace {

// The scene mixes positions taken from this size with fixed ones, such as the sun at x = 690, so a
// new size means moving those too.
constexpr int pictureWidth = 962;
constexpr int pictureHeight = 722;

void drawSky(QPainter& p, int horizon) {
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(58, 92, 150));
    sky.setColorAt(0.65, QColor(146, 170, 208));
    sky.setColorAt(1, QColor(238, 214, 170));
    p.fillRect(0, 0, pictureWidth, horizon, sky);
    // The disc drawn below has the gradient's own radius of 160, where the alpha reaches 0, so the
    // glow ends without a rim. It reaches 90 pixels below the horizon; drawFields() paints over
    // that part.
    QRadialGradient sun(QPointF(690, horizon - 70), 160);
    sun.setColorAt(0, QColor(255, 244, 204, 255));
    sun.setColorAt(0.18, QColor(255, 226, 150, 230));
    sun.setColorAt(1, QColor(255, 214, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(690, horizon - 70), 160, 160);
}

void drawHills(QPainter& p, int horizon) {
    QPainterPath far;
    far.moveTo(0, horizon);
    // Two sines of different wavelengths keep the ridge from looking regular. At x = 0 it stands
    // 38 + 0 + 14 × sin(1), about 50 pixels, above the horizon.
    for (int x = 0; x <= pictureWidth; x += 8)
        far.lineTo(x, horizon - 38 - 26 * std::sin(x / 140.0) - 14 * std::sin(x / 47.0 + 1));
    far.lineTo(pictureWidth, horizon);
    far.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 132, 150));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, horizon);
    for (int x = 0; x <= pictureWidth; x += 8)
        near.lineTo(x, horizon - 14 - 16 * std::sin(x / 90.0 + 2));
    near.lineTo(pictureWidth, horizon);
    near.closeSubpath();
    p.setBrush(QColor(92, 122, 88));
    p.drawPath(near);
}

/// Fields in perspective: strips of crops with furrows running towards the
/// horizon's vanishing point.
void drawFields(QPainter& p, int horizon) {
    const QPointF vanish(pictureWidth * 0.42, horizon - 40);
    const QColor crops[] = {QColor(116, 160, 72), QColor(150, 178, 84), QColor(92, 140, 70),
                            QColor(178, 168, 96), QColor(128, 170, 78)};
    p.fillRect(0, horizon, pictureWidth, pictureHeight - horizon, QColor(126, 110, 76));
    // Wide enough at the bottom that the strips still cover the whole
    // horizon where they meet it.
    const int strips = 44;
    const double left = -5600;
    const double span = 12200;
    for (int i = 0; i < strips; ++i) {
        const double x0 = left + i * span / strips;
        const double x1 = x0 + span / strips;
        QPainterPath strip;
        // The share of the way from the vanishing point to the bottom edge at which the horizon
        // lies. With the horizon at 300 it is 40 / 462, about 0.087, so a strip some 277 pixels
        // wide at the bottom is 24 wide up there. Furrows use the same factor and so converge with
        // their strip.
        const double t = (horizon - vanish.y()) / (pictureHeight - vanish.y());
        strip.moveTo(vanish.x() + (x0 - vanish.x()) * t, horizon);
        strip.lineTo(x0, pictureHeight);
        strip.lineTo(x1, pictureHeight);
        strip.lineTo(vanish.x() + (x1 - vanish.x()) * t, horizon);
        strip.closeSubpath();
        p.setPen(Qt::NoPen);
        // The 5 is the number of colours in crops and has to change with it.
        p.setBrush(crops[i % 5]);
        p.drawPath(strip);
        // Furrows: darker lines within the strip.
        p.setPen(QPen(crops[i % 5].darker(135), 1.4));
        for (int f = 1; f < 6; ++f) {
            const double x = x0 + (x1 - x0) * f / 6.0;
            p.drawLine(QPointF(vanish.x() + (x - vanish.x()) * t, horizon),
                       QPointF(x, pictureHeight));
        }
    }
}

void drawRiver(QPainter& p, int horizon) {
    QPainterPath river;
    // Down one bank, along the bottom edge and back up the other: 12 pixels wide at the horizon,
    // 160 at the bottom.
    river.moveTo(560, horizon);
    river.cubicTo(600, horizon + 80, 470, horizon + 150, 560, horizon + 230);
    river.cubicTo(640, horizon + 300, 720, pictureHeight - 40, 700, pictureHeight);
    river.lineTo(860, pictureHeight);
    river.cubicTo(860, pictureHeight - 60, 700, horizon + 290, 640, horizon + 220);
    river.cubicTo(560, horizon + 140, 640, horizon + 70, 572, horizon);
    river.closeSubpath();
    QLinearGradient water(0, horizon, 0, pictureHeight);
    water.setColorAt(0, QColor(200, 214, 226));
    water.setColorAt(1, QColor(72, 126, 180));
    p.setPen(QPen(QColor(86, 112, 70), 2));
    p.setBrush(water);
    p.drawPath(river);
}

/// A centre-pivot circle with its boom and a few sprinkler arcs.
void drawPivot(QPainter& p, QPointF centre, double rx, double ry) {
    p.setPen(QPen(QColor(60, 96, 50), 2));
    p.setBrush(QColor(84, 150, 70));
    p.drawEllipse(centre, rx, ry);
    p.setPen(QPen(QColor(70, 120, 60), 1));
    for (double k = 0.25; k < 1.0; k += 0.25)
        p.drawEllipse(centre, rx * k, ry * k);
    p.setPen(QPen(QColor(236, 236, 236), 3));
    p.drawLine(centre, centre + QPointF(rx * 0.96, -ry * 0.2));
    p.setPen(QPen(QColor(220, 236, 255, 170), 2));
    for (int s = 1; s <= 4; ++s) {
        // Dividing by 4.5 puts the last of the four arcs at 4 / 4.5 of the boom, short of its tip.
        const QPointF at = centre + QPointF(rx * 0.96 * s / 4.5, -ry * 0.2 * s / 4.5);
        p.drawArc(QRectF(at.x() - 10, at.y() - 8, 20, 14), 20 * 16, 140 * 16);
    }
}

QImage drawPicture() {
    // A new QImage holds undefined pixels. The sky's fill down to the horizon and the fields' fill
    // below it cover them all.
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int horizon = 300;
    drawSky(p, horizon);
    drawHills(p, horizon);
    drawFields(p, horizon);
    drawRiver(p, horizon);
    drawPivot(p, QPointF(250, 560), 150, 70);
    drawPivot(p, QPointF(380, 400), 80, 30);
    return image;
}

} // namespace

const QImage& homePicture() {
    static const QImage picture = drawPicture();
    return picture;
}

HomePictureFrame::HomePictureFrame(QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("panImage"));
    setFrameShape(QFrame::NoFrame);
}

QRect HomePictureFrame::pictureRect() const {
    // In a frame of 1179 by 739 this leaves 1162 by 722, so the picture keeps its full size and is
    // centred at x = 6 + 200 / 2 = 106, y = 6.
    const QRect inside = rect().adjusted(margin, margin, -margin - edge, -margin - edge);
    if (inside.width() <= 0 || inside.height() <= 0)
        return {};
    QSize size = homePicture().size().scaled(inside.size(), Qt::KeepAspectRatio);
    return QRect(inside.x() + (inside.width() - size.width()) / 2,
                 inside.y() + (inside.height() - size.height()) / 2, size.width(), size.height());
}

void HomePictureFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect face = rect().adjusted(0, 0, -edge, -edge);
    // The raised edge: a darker band along the right and bottom sides.
    p.fillRect(rect(), QColor(96, 96, 96));
    // The band starts 5 pixels in from these two corners, like a shadow; the squares lie outside
    // the face, which is filled next.
    p.fillRect(QRect(0, height() - edge, edge, edge), Qt::white);
    p.fillRect(QRect(width() - edge, 0, edge, edge), Qt::white);
    p.fillRect(face, QColor(160, 160, 164));
    const QRect target = pictureRect();
    // Also empty when scaling rounds a side to 0: room of 1 by 100 gives a height of 722 / 962 =
    // 0.
    if (!target.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, homePicture());
    }
}

} // namespace fl

/*
 * Sizes and paints a fixed block of text lines. layOut() settles the font, the line pitch and the
 * widget's size together, in the constructor and again when the room is set; paintEvent() only
 * reads them, so a change to one belongs in layOut() with the others.
 */
#include "mainwindow/helptext.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

constexpr int designedPixelSize = 12;

} // namespace

HelpText::HelpText(const QStringList& lines, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_lines(lines)
    , m_colour(colour) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text());
    layOut();
}

void HelpText::setRoomHeight(int height) {
    m_roomHeight = height;
    layOut();
}

void HelpText::layOut() {
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(designedPixelSize);
    qreal pitch = QFontMetricsF(font).lineSpacing();
    const qsizetype count = std::max<qsizetype>(m_lines.size(), 1);
    if (m_roomHeight > 0 && pitch * count > m_roomHeight) {
        const qreal fitted = qreal(m_roomHeight) / count;
        // Letters shrink in the ratio of the fitted to the natural pitch: 10 lines at 15 pixels
        // need 150, so a room of 120 gives a pitch of 12 and letters of floor(12 × 12 / 15) = 9
        // pixels. They stop at 9; the pitch does not.
        font.setPixelSize(std::max(9, int(std::floor(designedPixelSize * fitted / pitch))));
        pitch = fitted;
    }
    setFont(font);
    m_pitch = pitch;
    const QFontMetricsF metrics(font);
    qreal width = 0;
    for (const QString& line : m_lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    resize(int(std::ceil(width)) + 2, int(std::ceil(pitch * count)));
    update();
}

void HelpText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(m_colour);
    painter.setFont(font());
    const qreal ascent = QFontMetricsF(font()).ascent();
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        painter.drawText(QPointF(0, ascent + i * m_pitch), m_lines[i]);
}

} // namespace fl

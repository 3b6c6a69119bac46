#include "sharedwindows/ttlxpanel.h"

#include <QPainter>

namespace fl {

TtlxPanel::TtlxPanel(QWidget* parent)
    : QFrame(parent)
    , m_borderColor(Qt::gray) {
    setFrameShape(QFrame::NoFrame);
    resize(200, 160);
}

void TtlxPanel::setBorderColor(const QColor& color) {
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    update();
}

void TtlxPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(m_borderColor, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen covers the pixel at its coordinate, so the last
    // column and row are width() - 1 and height() - 1.
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
}

} // namespace fl

#include "mainwindow/contentslink.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace fl {

ContentsLink::ContentsLink(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    // The sub-page links are in Tahoma as well, so that the column reads as one list.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setUnderline(true);
    setFont(font);
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, linkColour());
    setPalette(palette);
    // Reachable from the keyboard too: Tab to it, Return or Space follows it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text);
    // Room around the text for the focus mark; the page places the link so
    // that its text stands where designed (textOffset()).
    setContentsMargins(focusMargin, focusMargin, focusMargin, focusMargin);
    adjustSize();
}

QPoint ContentsLink::textOffset() {
    return {focusMargin, focusMargin};
}

void ContentsLink::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // The focus mark of a link reached from the keyboard (Tab), as the
    // style draws it on buttons; a link clicked with the mouse leaves its
    // page at once and needs none.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QPainter painter(this);
    QPen pen(textColour());
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QColor ContentsLink::linkColour() {
    return QApplication::palette().color(QPalette::Link);
}

QColor ContentsLink::textColour() const {
    return palette().color(QPalette::WindowText);
}

void ContentsLink::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit entered();
}

void ContentsLink::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit left();
}

void ContentsLink::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    emit mouseUpDown();
    event->accept();
}

void ContentsLink::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    emit mouseUpDown();
    event->accept();
    if (click)
        emit clicked();
}

void ContentsLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace fl

#pragma once

#include <QLabel>

namespace fl {

/// A link of the contents page: underlined, in the link colour; red while
/// the pointer is over it; with a dotted focus mark around it while it has
/// the focus reached from the keyboard.
class ContentsLink : public QLabel {
    Q_OBJECT

public:
    explicit ContentsLink(const QString& text, QWidget* parent = nullptr);

    /// The link colour (the palette's link colour).
    static QColor linkColour();
    /// Where the text starts inside the link (the focus mark's room): a link
    /// whose text stands at p is placed at p - textOffset().
    static QPoint textOffset();
    QColor textColour() const;

signals:
    void entered();
    void left();
    /// A mouse button was pressed or released on the link.
    void mouseUpDown();
    /// A click: pressed and released on the link.
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int focusMargin = 1;
    bool m_pressed = false;
};

} // namespace fl

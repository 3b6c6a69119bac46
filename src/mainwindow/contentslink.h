#pragma once

#include <QLabel>

namespace fl {

/// A link of the contents page: underlined, in the link colour; red while
/// the pointer is over it.
class ContentsLink : public QLabel {
    Q_OBJECT

public:
    explicit ContentsLink(const QString& text, QWidget* parent = nullptr);

    /// The link colour (the palette's link colour).
    static QColor linkColour();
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

private:
    bool m_pressed = false;
};

} // namespace fl

#pragma once

#include <QColor>
#include <QFrame>

namespace fl {

/// A flat panel that outlines itself with a one-pixel line in BorderColor.
///
/// The outline runs along the panel's outer edge, whatever inner margin its
/// layout keeps, and is drawn after the panel's own painting so that what
/// the panel painted stays visible inside it.
class TtlxPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)

public:
    explicit TtlxPanel(QWidget* parent = nullptr);

    QColor BorderColor() const { return m_borderColor; }
    /// Repaints only when the colour differs from the stored one.
    void setBorderColor(const QColor& color);

    QSize sizeHint() const override { return {200, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_borderColor;
};

} // namespace fl

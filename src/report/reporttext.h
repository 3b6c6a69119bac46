#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPaintDevice;
class QPainter;

namespace fl {

/// One plain text laid out for a width on a paint device: wrapped at word
/// boundaries, and anywhere inside a word longer than the width; line feeds
/// start new lines. Nothing in the text is read as markup.
class ReportText {
public:
    ReportText(const QString& text, const QFont& font, double width, QPaintDevice* device,
               Qt::Alignment alignment = Qt::AlignLeft);

    double height() const { return m_height; }
    /// Draws the text with its top left corner at topLeft.
    void draw(QPainter& painter, const QPointF& topLeft) const;

private:
    std::shared_ptr<QTextLayout> m_layout; // shared: a laid-out text is copied into page items
    double m_height = 0;
};

} // namespace fl

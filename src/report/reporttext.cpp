/*
 * Lays a text out once, in the constructor, and draws that same layout each time, so the height a
 * caller sets aside is the height drawn.
 */
#include "report/reporttext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

namespace fl {

ReportText::ReportText(const QString& text, const QFont& font, double width, QPaintDevice* device,
                       Qt::Alignment alignment) {
    QString shown = text;
    // QTextLayout breaks lines at the line separator, not at a line feed.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout = std::make_shared<QTextLayout>(shown, font, device);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    const double leading = QFontMetricsF(font, device).leading();
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, m_height));
        // By default a QTextLine's height leaves the leading out, so it is added here.
        m_height += line.height() + leading;
    }
    m_layout->endLayout();
}

void ReportText::draw(QPainter& painter, const QPointF& topLeft) const {
    m_layout->draw(&painter, topLeft);
}

} // namespace fl

/*
 * Answers tooltip events over a view's cells and header with the full text where it does not fit.
 * install makes a filter object that the view owns, and the constructor hooks it to the viewports.
 * From then on eventFilter finds the section or cell under the mouse, measures its text and shows
 * or hides the tip. Events it does not handle go on to the widget's usual handling.
 */
#include "widgets/table/elidedtips.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

namespace fl {

namespace {

constexpr int textMargin = 8; // a cell's or title's text lies this much inside its edges

bool cut(const QFontMetrics& metrics, const QString& text, int room) {
    // In a 100-pixel column a 92-pixel text still fits (92 + 8 = 100), while one of 93 counts as
    // cut.
    return !text.isEmpty() && metrics.horizontalAdvance(text) + textMargin > room;
}

} // namespace

ElidedTips::ElidedTips(QAbstractItemView* view, QHeaderView* header)
    : QObject(view)
    , m_view(view)
    , m_header(header) {
    // Help events reach the viewport, and their positions are in its coordinates, which indexAt
    // and logicalIndexAt expect.
    view->viewport()->installEventFilter(this);
    if (header)
        header->viewport()->installEventFilter(this);
}

void ElidedTips::install(QAbstractItemView* view, QHeaderView* header) {
    new ElidedTips(view, header);
}

bool ElidedTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !m_view->model())
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QString text;
    QRect place;
    if (m_header && watched == m_header->viewport()) {
        const int section = m_header->logicalIndexAt(help->pos());
        if (section < 0 || !m_view->model()
                                ->headerData(section, m_header->orientation(), Qt::ToolTipRole)
                                .isNull())
            return QObject::eventFilter(watched, event);
        text = m_view->model()->headerData(section, m_header->orientation()).toString();
        place = QRect(m_header->sectionViewportPosition(section), 0, m_header->sectionSize(section),
                      m_header->height());
        if (!cut(m_header->fontMetrics(), text, place.width()))
            text.clear();
    } else if (watched == m_view->viewport()) {
        const QModelIndex index = m_view->indexAt(help->pos());
        if (!index.isValid() || !index.data(Qt::ToolTipRole).isNull())
            return QObject::eventFilter(watched, event);
        text = index.data(Qt::DisplayRole).toString();
        place = m_view->visualRect(index);
        if (!cut(m_view->fontMetrics(), text, place.width()))
            text.clear();
    } else {
        return QObject::eventFilter(watched, event);
    }
    // An emptied text hides a tip left from a neighbouring cell. The tip also goes once the mouse
    // leaves place, which is relative to the watched viewport.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, static_cast<QWidget*>(watched), place);
    return true;
}

} // namespace fl

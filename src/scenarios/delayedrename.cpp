/*
 * Turns a slow second click on an item into an edit of it. A press notes whether the item was
 * already selected and current, a release on the same item starts a single-shot timer, and start()
 * opens the editor when it fires. The filter returns false for every event, so the view still
 * handles them all.
 */
#include "scenarios/delayedrename.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMouseEvent>

namespace fl {

DelayedRename::DelayedRename(QAbstractItemView& view)
    : QObject(&view)
    , m_view(view) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { start(); });
    // Mouse events arrive at the viewport, key and focus events at the view itself, so the filter
    // sits on both.
    view.viewport()->installEventFilter(this);
    view.installEventFilter(this);
}

bool DelayedRename::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (watched != m_view.viewport())
            break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_timer.stop();
        const QModelIndex index = m_view.indexAt(mouse->position().toPoint());
        const bool onText =
            index.isValid() && m_view.visualRect(index).contains(mouse->position().toPoint());
        // The filter runs before the view handles the press, so this is the selection as it stood
        // before the click; a click that first selects an item starts no timer.
        const bool selected = m_view.selectionModel() &&
                              m_view.selectionModel()->isSelected(index) &&
                              m_view.currentIndex() == index;
        m_pressedSelected = mouse->button() == Qt::LeftButton && onText && selected
                                ? QPersistentModelIndex(index)
                                : QPersistentModelIndex();
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (watched != m_view.viewport())
            break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_view.indexAt(mouse->position().toPoint());
        if (m_pressedSelected.isValid() && index == m_pressedSelected) {
            m_pending = m_pressedSelected;
            m_timer.start();
        }
        m_pressedSelected = QPersistentModelIndex();
        break;
    }
    // A double click comes in place of the second press; clearing the noted item keeps the release
    // after it from starting the timer again.
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::FocusOut:
        m_timer.stop();
        m_pressedSelected = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return false;
}

void DelayedRename::start() {
    // An editor already open stays: edit() then does nothing.
    if (m_pending.isValid() && m_view.currentIndex() == m_pending)
        m_view.edit(m_pending);
    m_pending = QPersistentModelIndex();
}

} // namespace fl

/*
 * Pushes a wait cursor onto Qt's stack of override cursors and pops it once, at restore() or in
 * the destructor.
 */
#include "widgets/cursor/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <utility>

namespace fl {

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    restore();
}

void WaitCursor::restore() {
    if (std::exchange(m_shown, false))
        QGuiApplication::restoreOverrideCursor();
}

} // namespace fl

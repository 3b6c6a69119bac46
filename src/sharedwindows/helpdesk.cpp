/*
 * Turns an F1 key press into a help window: the event filter picks out the key, the section is
 * looked up from the widget that had it, and a shared or dialog-owned window is shown there.
 */
#include "sharedwindows/helpdesk.h"

#include "sharedwindows/helpsections.h"
#include "sharedwindows/tfrmhelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace fl {

HelpDesk::HelpDesk(const QString& guidePath, QObject* parent)
    : QObject(parent)
    , m_guidePath(guidePath) {}

HelpDesk::~HelpDesk() {
    // The shared window has no parent to delete it. If it is already gone the QPointer is null,
    // and deleting null does nothing.
    delete m_window.data();
}

TfrmHelp* HelpDesk::open(const QString& section, QWidget* from) {
    TfrmHelp* window = nullptr;
    if (QApplication::activeModalWidget() && from) {
        // As a child of the dialog's window it is not blocked by the dialog's modality.
        window = new TfrmHelp(m_guidePath, from->window());
        window->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        if (!m_window)
            m_window = new TfrmHelp(m_guidePath);
        window = m_window;
    }
    window->showSection(section); // an unknown one leaves the view where it was
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

TfrmHelp* HelpDesk::openFor(QWidget* from) {
    return open(helpsections::forWindow(from), from);
}

bool HelpDesk::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // An application-wide filter also sees keys sent to objects that are not widgets, such as the
    // native window object; those pass on untouched.
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !widget)
        return QObject::eventFilter(watched, event);
    // F1 inside a help window is swallowed, so help does not open on itself.
    if (!qobject_cast<TfrmHelp*>(widget->window()))
        openFor(widget);
    return true;
}

} // namespace fl

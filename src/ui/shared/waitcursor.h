#pragma once

#include <QCursor>
#include <QGuiApplication>

#include <utility>

namespace fl {

/// The application's wait cursor for a scope: shown when made, the cursor
/// before it back when the scope ends however it ends, or at restore().
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    /// Gives the cursor back before the scope ends; once only.
    void restore() {
        if (std::exchange(m_shown, false))
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_shown = true;
};

} // namespace fl

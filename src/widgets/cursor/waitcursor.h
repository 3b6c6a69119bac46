#pragma once

namespace fl {

/// The application's wait cursor for a scope: shown when made, the cursor
/// before it back when the scope ends however it ends, or at restore().
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    /// Gives the cursor back before the scope ends; once only.
    void restore();

private:
    bool m_shown = true;
};

} // namespace fl

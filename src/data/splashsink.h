#pragma once

#include <QString>

namespace fl {

/// The splash window as the connection module sees it: a place for the
/// start-up steps and a window to release at the end. The start-up installs
/// the real window (src/app); tests install a recorder.
class SplashSink {
public:
    virtual ~SplashSink() = default;

    /// Shows one start-up step ("Connected") at once, as the status line and
    /// as a new line of the message list.
    virtual void showSplashInfo(const QString& text) = 0;

    /// Closes and releases the splash window if it still exists; later calls
    /// and later steps do nothing.
    virtual void releaseSplash() = 0;
};

} // namespace fl

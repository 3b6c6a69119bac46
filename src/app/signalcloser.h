#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace fl {

/// Turns SIGTERM, SIGINT and SIGHUP (a desktop logging out, a kill, Ctrl+C
/// in the terminal) into the user's close of the program: open modal windows
/// are closed (a refusing one, such as a running calculation's progress
/// window, is asked again until it gives way), then the main window closes
/// as Exit closes it, so that pending edits are stored and the logout is
/// written. A signal before the main window exists closes the login window,
/// or waits for the main window when the login has already succeeded.
///
/// The signal handler only writes a byte into a pipe (all it may safely
/// do); the close runs on the user-interface thread when the event loop
/// reads it. One instance per process; the previous handlers come back when
/// it goes.
class SignalCloser : public QObject {
    Q_OBJECT

public:
    explicit SignalCloser(QObject* parent = nullptr);
    ~SignalCloser() override;

    /// Whether a signal has asked the program to end.
    bool requested() const { return m_requested; }

private:
    void signalArrived();
    void closeWindows();

    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_retry;
    bool m_requested = false;
};

} // namespace fl

#include "app/signalcloser.h"

#include "app/tfrmnavlogin.h"
#include "mainwindow/tfrmmain.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fl {

namespace {

constexpr std::array<int, 3> closingSignals{SIGTERM, SIGINT, SIGHUP};
constexpr int retryMs = 100;

// The pipe between the signal handler and the event loop. A handler gets no
// context, so its end of the pipe has to be reachable without one.
int signalPipe[2] = {-1, -1};
struct sigaction previous[closingSignals.size()];

extern "C" void writeSignalByte(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

template <typename T>
T* visibleTopLevel() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

} // namespace

SignalCloser::SignalCloser(QObject* parent)
    : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return; // without the pipe the signals keep their default meaning
    // Neither end may block: not the handler's write, not the drain.
    ::fcntl(signalPipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalCloser::signalArrived);
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &SignalCloser::closeWindows);

    struct sigaction action {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < closingSignals.size(); ++i)
        ::sigaction(closingSignals[i], &action, &previous[i]);
}

SignalCloser::~SignalCloser() {
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < closingSignals.size(); ++i)
        ::sigaction(closingSignals[i], &previous[i], nullptr);
    m_notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void SignalCloser::signalArrived() {
    char bytes[16];
    while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
    }
    m_requested = true;
    closeWindows();
}

void SignalCloser::closeWindows() {
    // Modal windows first, innermost first, as a user would close them.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        if (QApplication::activeModalWidget() == modal) {
            m_retry.start(); // it refuses for now (a calculation runs)
            return;
        }
    }
    if (TfrmMain* main = visibleTopLevel<TfrmMain>()) {
        main->close();
        return;
    }
    if (TfrmNavLogin* login = visibleTopLevel<TfrmNavLogin>()) {
        login->reject();
        return;
    }
    // Between the login and the main window: close that when it shows.
    m_retry.start();
}

} // namespace fl

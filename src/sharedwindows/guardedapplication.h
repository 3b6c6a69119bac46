#pragma once

#include <QApplication>

namespace fl {

class ErrorReport;

/// The program's application object: no exception crosses Qt's event loop.
///
/// Whatever an event handler or slot throws and nobody answered (fl::Error,
/// any std::exception, anything else) is caught where the event was
/// delivered and handed to the general error report; the event counts as not
/// handled and the event loop goes on with the next event.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);

    /// Where caught exceptions go. Not owned; it must outlive its use here
    /// (set nullptr before releasing it). Without one they are written to
    /// stderr.
    void setErrorReport(ErrorReport* report) { m_report = report; }
    ErrorReport* errorReport() const { return m_report; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorReport* m_report = nullptr;
};

} // namespace fl

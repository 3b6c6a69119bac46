#pragma once

#include "core/errorreport.h"

#include <QString>

#include <exception>
#include <utility>

namespace fl {

/// Where a control sends an error it catches at its edge: the places where
/// Qt calls into our code (a model's setData, a view's currentChanged, the
/// handlers of a data set's notifications, a delegate's commit), through
/// which an exception must not unwind.
///
/// With an error report set, an exception is reported with its context and
/// the control puts itself back in a sound state. Without one it goes on to
/// the caller, as when the code is called directly (tests, tools).
class EdgeGuard {
public:
    void setErrorReport(ErrorReport* report) { m_report = report; }
    ErrorReport* errorReport() const { return m_report; }

    /// Runs work; true when it finished, false when it failed and was reported.
    template <typename Work>
    bool run(const QString& context, Work&& work) const {
        if (!m_report) {
            std::forward<Work>(work)();
            return true;
        }
        return m_report->guard(context, std::forward<Work>(work));
    }

private:
    ErrorReport* m_report = nullptr; // not owned; outlives the controls of its window
};

} // namespace fl

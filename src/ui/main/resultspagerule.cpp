#include "ui/main/resultspagerule.h"

#include <QApplication>

namespace fl {

namespace {

/// Shows the hourglass while it lives, also when what it guards throws.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

ResultsPageRule::ResultsPageRule(std::function<bool()> checkResultsUpToDate,
                                 std::function<void()> refreshResultsPage)
    : m_check(std::move(checkResultsUpToDate))
    , m_refresh(std::move(refreshResultsPage)) {}

bool ResultsPageRule::allows() const {
    const WaitCursor wait;
    const bool allowed = m_check();
    m_refresh();
    return allowed;
}

} // namespace fl

/*
 * Runs a check, then a refresh, under a wait cursor and hands back the check's answer.
 */
#include "mainwindow/resultspagerule.h"

#include "widgets/cursor/waitcursor.h"

namespace fl {

ResultsPageRule::ResultsPageRule(std::function<bool()> checkResultsUpToDate,
                                 std::function<void()> refreshResultsPage)
    : m_check(std::move(checkResultsUpToDate))
    , m_refresh(std::move(refreshResultsPage)) {}

bool ResultsPageRule::allows() const {
    const WaitCursor wait;
    // Kept aside so the refresh runs for either answer.
    const bool allowed = m_check();
    m_refresh();
    return allowed;
}

} // namespace fl

#pragma once

#include <functional>

namespace fl {

/// Whether the results sub-tab may open: under the hourglass, the stored
/// results are checked (the check shows its own warning), and the results
/// page is refreshed whether or not the check allows the change; the normal
/// pointer comes back also when either step throws, and what they throw goes
/// on to the caller.
class ResultsPageRule {
public:
    ResultsPageRule(std::function<bool()> checkResultsUpToDate,
                    std::function<void()> refreshResultsPage);

    bool allows() const;

private:
    std::function<bool()> m_check;
    std::function<void()> m_refresh;
};

} // namespace fl

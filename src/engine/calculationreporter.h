#pragma once

#include <QString>

namespace fl {

class Progress;

/// How the steps of a calculation run report progress: every message ends
/// with the run's scenario counter (" (k/n)"). Without a progress (outside a
/// run, in a benchmark) reports go nowhere.
///
/// A step reports once per row it walks, so the text of a report is built
/// once per message and counter, not at every report.
class CalculationReporter {
public:
    explicit CalculationReporter(Progress* progress = nullptr);

    void setProgress(Progress* progress);
    Progress* progress() const { return m_progress; }

    /// ScenarioCounter: the text every message of the current scenario ends with.
    void setScenarioCounter(const QString& counter);
    const QString& scenarioCounter() const { return m_counter; }

    /// Reports message + the scenario counter, step of stepCount.
    void report(const QString& message, int step, int stepCount);

private:
    Progress* m_progress;
    QString m_counter;
    QString m_lastMessage;
    QString m_lastText;
};

} // namespace fl

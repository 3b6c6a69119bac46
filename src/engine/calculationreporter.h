#pragma once

#include <QString>

#include <vector>

namespace fl {

class Progress;

/// One progress report of a step, as a worker that computes a scenario ahead
/// records it for the run's own reporter to give in run order.
struct RecordedReport {
    QString message;
    int step;
    int stepCount;
};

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
    /// A reporter that records its reports into log instead (the counter is
    /// added when they are given again).
    static CalculationReporter recording(std::vector<RecordedReport>& log);
    /// Gives recorded reports, in their order, as report() would have.
    void replay(const std::vector<RecordedReport>& log);

private:
    Progress* m_progress;
    std::vector<RecordedReport>* m_log = nullptr;
    QString m_counter;
    QString m_lastMessage;
    QString m_lastText;
};

} // namespace fl

#pragma once

#include <QString>

#include <vector>

namespace fl {

class Progress;

/// The progress reports of a step, as a worker that computes a scenario
/// ahead records them for the run's own reporter to give in run order: each
/// message once, and which message each report gave with its step. (A text
/// a report, shared by every worker, would have each of them count its
/// copies on one and the same counter, a million times a run.)
struct RecordedReports {
    struct Report {
        int message; ///< its position in messages
        int step;
        int stepCount;
    };
    std::vector<QString> messages;
    std::vector<Report> reports;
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
    static CalculationReporter recording(RecordedReports& log);
    /// Gives recorded reports, in their order, as report() would have.
    void replay(const RecordedReports& log);

private:
    Progress* m_progress;
    RecordedReports* m_log = nullptr;
    QString m_counter;
    QString m_lastMessage;
    QString m_lastText;
};

} // namespace fl

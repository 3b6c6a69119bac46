#include "engine/calculationreporter.h"

#include "core/progress.h"

namespace fl {

CalculationReporter::CalculationReporter(Progress* progress)
    : m_progress(progress) {}

void CalculationReporter::setProgress(Progress* progress) {
    m_progress = progress;
}

void CalculationReporter::setScenarioCounter(const QString& counter) {
    m_counter = counter;
    m_lastMessage.clear();
    m_lastText.clear();
}

CalculationReporter CalculationReporter::recording(std::vector<RecordedReport>& log) {
    CalculationReporter recorder;
    recorder.m_log = &log;
    return recorder;
}

void CalculationReporter::replay(const std::vector<RecordedReport>& log) {
    for (const RecordedReport& entry : log)
        report(entry.message, entry.step, entry.stepCount);
}

void CalculationReporter::report(const QString& message, int step, int stepCount) {
    if (m_log) {
        m_log->push_back({message, step, stepCount});
        return;
    }
    if (!m_progress)
        return;
    if (m_lastText.isEmpty() || message != m_lastMessage) {
        m_lastMessage = message;
        m_lastText = message + m_counter;
    }
    m_progress->updateProgress(m_lastText, step, stepCount);
}

} // namespace fl

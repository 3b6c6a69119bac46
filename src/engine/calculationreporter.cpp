/*
 * Sends a step's progress to the Progress with the scenario counter appended, or records it in a
 * log that another reporter replays later, so the counter added is the replaying reporter's own.
 */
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
    // report() compares only the message, so without clearing both texts a repeated message would
    // keep showing the previous counter.
    m_lastMessage.clear();
    m_lastText.clear();
}

CalculationReporter CalculationReporter::recording(RecordedReports& log) {
    CalculationReporter recorder;
    recorder.m_log = &log;
    return recorder;
}

void CalculationReporter::replay(const RecordedReports& log) {
    for (const RecordedReports::Report& entry : log.reports)
        report(log.messages[std::size_t(entry.message)], entry.step, entry.stepCount);
}

void CalculationReporter::report(const QString& message, int step, int stepCount) {
    if (m_log) {
        std::vector<QString>& messages = m_log->messages;
        // Only the last stored message is compared: reports of A, A, B, A store three messages and
        // get the positions 0, 0, 1, 2.
        if (messages.empty() ||
            (!messages.back().isSharedWith(message) && messages.back() != message))
            messages.push_back(message);
        m_log->reports.push_back({int(messages.size()) - 1, step, stepCount});
        return;
    }
    if (!m_progress)
        return;
    if (m_lastText.isEmpty() ||
        (!message.isSharedWith(m_lastMessage) && message != m_lastMessage)) {
        m_lastMessage = message;
        m_lastText = message + m_counter;
    }
    m_progress->updateProgress(m_lastText, step, stepCount);
}

} // namespace fl

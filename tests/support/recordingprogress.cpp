/*
 * Passes what each RecordingProgress is told on to its factory, which keeps the record after the
 * progress objects are gone. The factory must outlive them, as even their destructors call it.
 */
#include "support/recordingprogress.h"

namespace fl::test {

std::unique_ptr<Progress> RecordingProgressFactory::createProgress() {
    ++m_created;
    return std::make_unique<RecordingProgress>(*this);
}

// keepOnly and onReport stay set.
void RecordingProgressFactory::clear() {
    m_reports.clear();
    m_positions.clear();
    m_created = 0;
    m_released = 0;
    m_releasedAllowingClose = 0;
}

void RecordingProgressFactory::record(const ProgressReport& report) {
    if (keepOnly.isEmpty() || report.message.startsWith(keepOnly))
        m_reports.append(report);
    // The callback also gets the reports that keepOnly leaves out of the list.
    if (onReport)
        onReport(report);
}

void RecordingProgressFactory::noteRelease(bool closeAllowed) {
    ++m_released;
    if (closeAllowed)
        ++m_releasedAllowingClose;
}

RecordingProgress::RecordingProgress(RecordingProgressFactory& factory)
    : m_factory(factory) {}

RecordingProgress::~RecordingProgress() {
    m_factory.noteRelease(m_allowClose);
}

void RecordingProgress::updateProgress(const QString& msg, int step, int stepCount) {
    m_factory.record({msg, step, stepCount});
}

} // namespace fl::test

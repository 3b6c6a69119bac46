#pragma once

#include "core/progress.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <ostream>

namespace fl::test {

/// One progress report as the calculation made it.
struct ProgressReport {
    QString message;
    int step = 0;
    int stepCount = 0;
    bool operator==(const ProgressReport&) const = default;
};

inline void PrintTo(const ProgressReport& report, std::ostream* out) {
    *out << '"' << report.message.toStdString() << "\" " << report.step << "/" << report.stepCount;
}

/// A ProgressFactory for tests: every Progress it makes records its reports
/// into the factory, and the factory counts what was made and released and
/// whether close was allowed before each release.
class RecordingProgressFactory : public ProgressFactory {
public:
    std::unique_ptr<Progress> createProgress() override;

    const QList<ProgressReport>& reports() const { return m_reports; }
    /// The run positions (scenario k of n) in the order they came.
    const QList<QPair<int, int>>& positions() const { return m_positions; }
    void recordPosition(int k, int n) { m_positions.append({k, n}); }
    int created() const { return m_created; }
    int released() const { return m_released; }
    /// Releases that came after setAllowClose(true).
    int releasedAllowingClose() const { return m_releasedAllowingClose; }
    void clear();

    // What a RecordingProgress tells its factory.
    void record(const ProgressReport& report);
    void noteRelease(bool closeAllowed);

    /// Runs at every report, after it is recorded: lets a test act as the
    /// event loop would inside a report.
    std::function<void(const ProgressReport&)> onReport;
    /// Records only the reports whose message starts with this (all when empty).
    QString keepOnly;

private:
    QList<ProgressReport> m_reports;
    QList<QPair<int, int>> m_positions;
    int m_created = 0;
    int m_released = 0;
    int m_releasedAllowingClose = 0;
};

/// The Progress of a RecordingProgressFactory.
class RecordingProgress : public Progress {
public:
    explicit RecordingProgress(RecordingProgressFactory& factory);
    ~RecordingProgress() override;

    void updateProgress(const QString& msg, int step, int stepCount) override;
    void setAllowClose(bool allow) override { m_allowClose = allow; }
    void runPosition(int k, int n) override { m_factory.recordPosition(k, n); }

private:
    RecordingProgressFactory& m_factory;
    bool m_allowClose = false;
};

} // namespace fl::test

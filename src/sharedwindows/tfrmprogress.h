#pragma once

#include "core/progress.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace fl {

/// The progress window of a calculation run: a small tool window titled
/// "Progress" with a clock picture, the message label `lbMsg` and the
/// percentage bar `pb` (0 to 100).
///
/// It is application-modal while shown: every window keeps repainting (the
/// reports process pending events) but none other takes input, so nothing
/// can start a second run or change data meanwhile. A close request of the
/// user is refused until setAllowClose(true); releasing the window (deleting
/// it) removes it from the screen without a close request.
class TfrmProgress : public QWidget, public Progress {
    Q_OBJECT

public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    /// Shows msg unchanged and the bar at progressPosition(step, stepCount),
    /// then processes every pending event of the process: at the window's
    /// first report, at a report with step >= stepCount (a phase's last, so
    /// the run's last too), and otherwise when a few milliseconds have passed
    /// since the events last ran. The label and bar change at most every
    /// 40 ms (at once at the first and at a phase's last report; the latest
    /// report of those in between is shown when the 40 ms are over), and
    /// repaint whole each time, so that every frame on the screen is
    /// complete.
    void updateProgress(const QString& msg, int step, int stepCount) override;

    void setAllowClose(bool allow) override { m_allowClose = allow; }
    /// The caption says where a run of several scenarios is as a whole
    /// ("Progress - scenario 42 of 200"); the bar keeps its own scenario's.
    void runPosition(int k, int n) override;
    bool allowClose() const { return m_allowClose; }

    /// The latest report: what the label and the bar show, or will show at
    /// the end of the 40 ms.
    QString message() const;
    int position() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showLatest();

    QWidget* m_content = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_allowClose = false;
    bool m_centred = false;
    QString m_latestMessage;
    int m_latestPosition = 0;
    QElapsedTimer m_lastShown;  // invalid until the first report
    QElapsedTimer m_lastEvents; // invalid until the first report
    QTimer m_showLatest;
};

} // namespace fl

#pragma once

#include "engine/liverunoutcome.h"
#include "engine/liverunworker.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <memory>

namespace fl {

class Connection;
class Progress;
class TdmScenarios;

/// "Recalculate after each change": while it is on, every stored change that
/// may leave scenarios out of date (changeStored()) recalculates the
/// scenarios out of date then, without the confirmation question.
///
/// The run goes on a worker thread (LiveRunWorker) with a connection and a
/// calculation module of its own, opened on the user-interface connection's
/// string: the same transaction as a pressed "Calculate scenarios", taking
/// turns with other runs on the database through the calculation lock,
/// waiting at most a second for it. The user-interface thread stays free;
/// only a run that lasts longer than half a second shows the progress window.
/// When a run ends, the user-interface module's lists are read again on its
/// own thread and runFinished() tells the pages, which read what they show.
///
/// A change is never stored in the middle of a live run: the pages call
/// waitUntilIdle() before they store one, which lets events (but no user
/// input) run until the run is done; a change that comes while a run goes
/// starts the next one when it ends. Releasing the object waits for the run
/// going (its commit or its rollback), never leaving it half done.
class LiveRecalculation : public QObject {
    Q_OBJECT

public:
    /// How long a live run waits for another run on the same database.
    static constexpr std::chrono::milliseconds lockWait{1000};
    /// How long a live run goes before its progress window shows.
    static constexpr std::chrono::milliseconds progressDelay{500};

    /// connection: the user-interface thread's; module: its calculation
    /// module, whose lists are read again after every run.
    LiveRecalculation(Connection& connection, TdmScenarios& module, QObject* parent = nullptr);
    ~LiveRecalculation() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    /// A change was stored that may leave scenarios out of date: when the
    /// option is on, a run starts now, or when the one going ends.
    void changeStored();
    /// Whether a live run goes (or one is asked for after it).
    bool isRunning() const { return m_running; }
    /// Runs events, but no user input, until no live run goes: a change about
    /// to be stored waits as long as the run takes, never longer.
    void waitUntilIdle();

    /// How the last run ended.
    const LiveRunOutcome& lastOutcome() const { return m_outcome; }

    /// The calculation the worker's module uses (tests); takes effect for a
    /// worker made after it.
    void setCalculationMaker(CalculationMaker maker) { m_makeCalculation = std::move(maker); }
    /// How long a run waits for the lock (tests); lockWait unless set.
    void setLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }

signals:
    /// A live run started.
    void runStarted();
    /// A live run ended and the module's lists show its outcome.
    void runFinished(const fl::LiveRunOutcome& outcome);

private:
    void start();
    void ensureWorker();
    void workerProgressed(const QString& message, int step, int stepCount);
    void workerFinished(int state, const QString& error, int scenarios);
    void showProgressWindow();
    void releaseProgressWindow();

    Connection& m_connection;
    TdmScenarios& m_module;
    CalculationMaker m_makeCalculation;
    std::chrono::milliseconds m_lockWait = lockWait;
    bool m_enabled = false;
    bool m_running = false;
    bool m_pending = false;
    LiveRunOutcome m_outcome;

    QThread m_thread;
    LiveRunWorker* m_worker = nullptr; // lives on m_thread; released after it
    QElapsedTimer m_clock;
    QTimer m_progressDelay;
    std::unique_ptr<Progress> m_progress;
    bool m_inProgressReport = false;
    QString m_lastMessage;
    int m_lastStep = 0;
    int m_lastStepCount = 10;
};

} // namespace fl

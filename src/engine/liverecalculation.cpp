/*
 * Runs recalculations one at a time on a worker thread and folds changes that arrive meanwhile
 * into one following run. changeStored() starts a run or marks one as pending; the worker gets its
 * calls queued and answers with signals that arrive on this object's thread, so the flags here
 * need no lock. workerFinished() rereads the lists, announces the outcome and starts the pending
 * run.
 */
#include "engine/liverecalculation.h"

#include "core/error.h"
#include "core/progress.h"
#include "data/connection.h"
#include "engine/calculationtexts.h"
#include "engine/tdmscenarios.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace fl {

LiveRecalculation::LiveRecalculation(Connection& connection, TdmScenarios& module, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_module(module) {
    m_thread.setObjectName(QStringLiteral("live recalculation"));
    m_progressDelay.setSingleShot(true);
    m_progressDelay.setInterval(progressDelay);
    connect(&m_progressDelay, &QTimer::timeout, this, [this] { showProgressWindow(); });
}

LiveRecalculation::~LiveRecalculation() {
    m_enabled = false;
    m_pending = false;
    if (m_worker) {
        // Queued behind the run going, if any: the run commits or rolls back
        // first, then the worker's connection closes on its own thread.
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->shutdown(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        // Deleted only after wait(), when the thread it lived on has ended and can no longer
        // deliver events to it.
        delete m_worker;
    }
    // Cleared so that the window is released at once, not through a timer on an object that is
    // going away.
    m_inProgressReport = false;
    releaseProgressWindow();
}

void LiveRecalculation::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled)
        m_pending = false;
}

void LiveRecalculation::changeStored() {
    if (!m_enabled)
        return;
    // A flag, not a count: three changes during one run lead to one more run.
    if (m_running)
        m_pending = true;
    else
        start();
}

void LiveRecalculation::waitUntilIdle() {
    // A pending run starts inside workerFinished(), so m_running is true again when the loop tests
    // it, and the wait covers that run too.
    while (m_running)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}

void LiveRecalculation::ensureWorker() {
    if (m_worker)
        return;
    m_worker = new LiveRunWorker(m_connection.connectionString(), m_connection.baseFolder(),
                                 m_makeCalculation);
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &LiveRunWorker::progressed, this, &LiveRecalculation::workerProgressed);
    connect(m_worker, &LiveRunWorker::finished, this, &LiveRecalculation::workerFinished);
    m_thread.start();
}

void LiveRecalculation::start() {
    ensureWorker();
    m_running = true;
    m_pending = false;
    m_clock.start();
    m_lastMessage = calculationtexts::preparing;
    m_lastStep = 0;
    m_lastStepCount = 10;
    m_progressDelay.start();
    emit runStarted();
    // Copied here, so the worker's thread reads no member of this object.
    const qint64 wait = m_lockWait.count();
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, wait] { worker->run(wait); }, Qt::QueuedConnection);
}

void LiveRecalculation::workerProgressed(const QString& message, int step, int stepCount) {
    m_lastMessage = message;
    m_lastStep = step;
    m_lastStepCount = stepCount;
    // An update may let events run and bring the next report in here; that one is only remembered,
    // not nested.
    if (!m_progress || m_inProgressReport)
        return;
    m_inProgressReport = true;
    m_progress->updateProgress(message, step, stepCount);
    m_inProgressReport = false;
}

void LiveRecalculation::showProgressWindow() {
    // The run may have ended before the timer's event was handled, and then no window is made.
    if (!m_running || m_progress)
        return;
    m_inProgressReport = true;
    m_progress = m_module.progressFactory().createProgress();
    m_progress->updateProgress(m_lastMessage, m_lastStep, m_lastStepCount);
    m_inProgressReport = false;
    if (!m_running) // the run ended while the window painted
        releaseProgressWindow();
}

void LiveRecalculation::releaseProgressWindow() {
    if (!m_progress)
        return;
    if (m_inProgressReport) {
        // Reached from inside the window's own report: it goes once that returns.
        QTimer::singleShot(0, this, [this] {
            // A new run may have started before this fires; the window then stays for it.
            if (!m_running)
                releaseProgressWindow();
        });
        return;
    }
    m_progress->setAllowClose(true);
    m_progress.reset();
}

void LiveRecalculation::workerFinished(int state, const QString& error, int scenarios) {
    m_progressDelay.stop();
    m_running = false;
    releaseProgressWindow();
    m_outcome = {};
    m_outcome.state = LiveRunOutcome::State(state);
    m_outcome.error = error;
    m_outcome.scenarios = scenarios;
    try {
        // What the run stored (or that it stored nothing) shows in the
        // module's lists, read on this thread's connection.
        m_module.rereadLists();
    } catch (const std::exception& e) {
        // A run that failed keeps its own error; the rereading error is shown only when the run
        // itself did not fail.
        if (m_outcome.state != LiveRunOutcome::State::Failed) {
            m_outcome.state = LiveRunOutcome::State::Failed;
            m_outcome.error = messageOf(e);
        }
    }
    m_outcome.seconds = double(m_clock.nsecsElapsed()) / 1e9;
    emit runFinished(m_outcome);
    // Tested after the signal, so a handler that switches the option off also prevents the next
    // run.
    if (m_pending && m_enabled)
        start();
}

} // namespace fl

#include "engine/liverunworker.h"

#include "core/error.h"
#include "core/messages.h"
#include "core/progress.h"
#include "data/connection.h"
#include "engine/liverunoutcome.h"
#include "engine/tdmscenarios.h"

#include <QElapsedTimer>

namespace fl {

/// A live run asks nothing: the out-of-date scenarios are calculated as if
/// the user had said OK. No box is shown from the worker thread.
class LiveRunWorker::Answers : public Messages {
public:
    Answer ask(const MessageRequest& request) override {
        return request.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString chooseFile(const FileRequest&) override { return {}; }
};

/// The run's progress, handed to the user-interface thread as signals; at
/// most one report every 30 ms, but always a step count's last, so that the
/// window shown after half a second has little to catch up with.
class LiveRunWorker::Reports : public ProgressFactory {
public:
    explicit Reports(LiveRunWorker& worker)
        : m_worker(worker) {}

    std::unique_ptr<Progress> createProgress() override {
        return std::make_unique<Forwarder>(m_worker);
    }

private:
    class Forwarder : public Progress {
    public:
        explicit Forwarder(LiveRunWorker& worker)
            : m_worker(worker) {}
        void updateProgress(const QString& msg, int step, int stepCount) override {
            if (m_clock.isValid() && m_clock.elapsed() < 30 && step < stepCount)
                return;
            m_clock.start();
            emit m_worker.progressed(msg, step, stepCount);
        }
        void setAllowClose(bool) override {}

    private:
        LiveRunWorker& m_worker;
        QElapsedTimer m_clock;
    };

    LiveRunWorker& m_worker;
};

LiveRunWorker::LiveRunWorker(QString connectionString, QString baseFolder,
                             CalculationMaker makeCalculation)
    : m_connectionString(std::move(connectionString))
    , m_baseFolder(std::move(baseFolder))
    , m_makeCalculation(std::move(makeCalculation))
    , m_answers(std::make_unique<Answers>())
    , m_reports(std::make_unique<Reports>(*this)) {}

LiveRunWorker::~LiveRunWorker() = default;

void LiveRunWorker::open() {
    auto connection = std::make_unique<Connection>();
    connection->setConnectionString(m_connectionString, m_baseFolder);
    connection->open();
    m_module = std::make_unique<TdmScenarios>(
        *connection, *m_answers, *m_reports,
        m_makeCalculation ? m_makeCalculation() : std::unique_ptr<ScenarioCalculation>());
    m_connection = std::move(connection);
}

void LiveRunWorker::run(qint64 lockWaitMs) {
    using State = LiveRunOutcome::State;
    State state = State::NothingToDo;
    QString error;
    int scenarios = 0;
    try {
        if (!m_module)
            open();
        else
            m_module->reloadBasin(); // an import may have replaced the areas
        m_module->setRunLockWait(std::chrono::milliseconds(lockWaitMs));
        m_module->CalculateScenarios();
    } catch (const std::exception& e) {
        error = messageOf(e);
        state = State::Failed;
    }
    if (m_module) {
        const CalculationRunReport& run = m_module->lastRun();
        if (run.anotherRunning) {
            state = State::LockBusy;
            error = run.error;
        } else if (run.started && !run.committed) {
            state = State::Failed;
            error = run.error.isEmpty() ? error : run.error;
        } else if (run.committed) {
            state = State::Calculated;
            scenarios = run.scenarios;
        }
        // A lost session stays given up (as the program's own: it does not
        // reconnect); every later run reports it.
    }
    emit finished(int(state), error, scenarios);
}

void LiveRunWorker::shutdown() {
    m_module.reset();
    if (m_connection) {
        try {
            m_connection->close();
        } catch (...) {
            // closing has no one to tell
        }
        m_connection.reset();
    }
}

} // namespace fl

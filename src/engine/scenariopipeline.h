#pragma once

#include <QList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace fl {

/// Computes the scenarios of a run ahead of the one thread that stores them:
/// worker threads take the scenarios in run order, each computed on its own
/// from what the run loaded (shared read-only), while take() hands them to
/// the writer in run order, waiting where one is not finished yet. At most
/// window scenarios are computed and not yet taken, so that memory holds a
/// few scenarios' rows, not a run's. The workers touch no connection.
///
/// compute must not throw: it keeps what went wrong in what it returns, and
/// the writer raises it when it comes to that scenario, as a run that
/// computed on one thread would have at that point.
template <typename Outcome>
class ScenarioPipeline {
public:
    using Compute = std::function<Outcome(int scenarioId)>;

    ScenarioPipeline(QList<int> scenarioIds, Compute compute, int threads, int window)
        : m_ids(std::move(scenarioIds))
        , m_compute(std::move(compute))
        , m_window(std::max(window, 1))
        , m_outcomes(size_t(m_ids.size())) {
        const int count = std::clamp(threads, 1, int(std::max<qsizetype>(m_ids.size(), 1)));
        m_workers.reserve(size_t(count));
        for (int t = 0; t < count; ++t)
            m_workers.emplace_back([this](std::stop_token stop) { work(stop); });
    }
    ~ScenarioPipeline() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        for (std::jthread& worker : m_workers)
            worker.request_stop();
        m_slotFree.notify_all();
        // jthread joins; a worker finishes the scenario it is computing first.
    }
    ScenarioPipeline(const ScenarioPipeline&) = delete;
    ScenarioPipeline& operator=(const ScenarioPipeline&) = delete;

    const QList<int>& scenarioIds() const { return m_ids; }

    /// The outcome of the scenario at position k of the run, once computed.
    /// Positions are taken in order, each once.
    Outcome take(qsizetype k) {
        std::unique_lock lock(m_mutex);
        m_outcomeReady.wait(lock, [&] { return m_outcomes[size_t(k)].has_value(); });
        Outcome outcome = std::move(*m_outcomes[size_t(k)]);
        m_outcomes[size_t(k)].reset();
        m_taken = k + 1;
        lock.unlock();
        m_slotFree.notify_one(); // one more scenario may be computed ahead
        return outcome;
    }

private:
    void work(const std::stop_token& stop) {
        for (;;) {
            qsizetype k = 0;
            {
                std::unique_lock lock(m_mutex);
                m_slotFree.wait(lock, [&] {
                    return m_stopping || stop.stop_requested() ||
                           (m_next < m_ids.size() && m_next < m_taken + m_window);
                });
                if (m_stopping || stop.stop_requested() || m_next >= m_ids.size())
                    return;
                k = m_next++;
            }
            Outcome outcome = m_compute(m_ids[k]);
            {
                const std::lock_guard lock(m_mutex);
                m_outcomes[size_t(k)] = std::move(outcome);
            }
            m_outcomeReady.notify_one(); // the writer is the only one waiting for it
        }
    }

    const QList<int> m_ids;
    const Compute m_compute;
    const qsizetype m_window;
    std::mutex m_mutex;
    std::condition_variable m_outcomeReady; ///< the writer waits for its next scenario
    std::condition_variable m_slotFree;     ///< workers wait for room in the window
    std::vector<std::optional<Outcome>> m_outcomes;
    qsizetype m_next = 0;  ///< the next position a worker takes
    qsizetype m_taken = 0; ///< positions the writer has taken
    bool m_stopping = false;
    std::vector<std::jthread> m_workers; // last: they start once the rest is made
};

} // namespace fl

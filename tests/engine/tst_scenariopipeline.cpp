// The pipeline that computes a run's scenarios ahead of the thread that
// stores them: run order, a bounded window, and stopping in the middle.
#include "engine/scenariopipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace fl;

namespace {

struct Computed {
    int scenarioId = 0;
    int inFlight = 0; ///< computed and not taken, this one included, when it was done
};

class Pipeline : public ::testing::TestWithParam<int> {};

TEST_P(Pipeline, HandsEveryScenarioOverInRunOrderAndComputesAtMostTheWindowAhead) {
    const int threads = GetParam();
    const int window = threads + 2;
    QList<int> ids;
    for (int id = 500; id > 300; id -= 2)
        ids.append(id);
    std::atomic<int> ahead{0};
    ScenarioPipeline<Computed> pipeline(
        ids,
        [&](int id) {
            // Later scenarios finish first now and then.
            if (id % 3 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            return Computed{id, ++ahead};
        },
        threads, window);
    for (qsizetype k = 0; k < ids.size(); ++k) {
        const Computed computed = pipeline.take(k);
        --ahead;
        EXPECT_EQ(computed.scenarioId, ids[k]);
        // This count goes down only after take() returned, by when the
        // pipeline may already have started one more.
        EXPECT_LE(computed.inFlight, window + 1);
        if (k % 10 == 0) // a slow writer
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_P(Pipeline, StopsWithScenariosLeftWhenTheWriterGivesUp) {
    QList<int> ids;
    for (int id = 1; id <= 1000; ++id)
        ids.append(id);
    std::atomic<int> computed{0};
    {
        ScenarioPipeline<int> pipeline(
            ids,
            [&](int id) {
                ++computed;
                return id;
            },
            GetParam(), 3);
        EXPECT_EQ(pipeline.take(0), 1);
        EXPECT_EQ(pipeline.take(1), 2);
    }
    // Gone: the workers stopped at the window's edge.
    EXPECT_LE(computed.load(), 2 + 3 + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Threads, Pipeline, ::testing::Values(1, 2, 7));

} // namespace

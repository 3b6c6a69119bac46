#pragma once

#include "engine/calculationinputs.h"
#include "engine/calculationreporter.h"
#include "engine/scenariocalculation.h"
#include "engine/scenariopipeline.h"
#include "engine/zonedemands.h"

#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace fl {

/// The default calculation: loads what a run needs once, at its start
/// (CalculationInputs), and computes every scenario in memory, with the same
/// row orders and the same order of operations in every expression as the
/// literal query-per-row algorithm, so that its stored results are the same
/// bit for bit. Sound because nothing can change the data during a run.
///
/// The zones of the regions a scenario's changes leave alone get the
/// present-day zone demands, computed once per run, and an area all of whose
/// zones do gets the present-day area row: the same rows, bit for bit, as
/// computing them again (calculateZoneDemands, aggregateAreaResults).
///
/// AggregateAreaResults writes a scenario's result rows through the run's
/// appender and flushes it before it returns.
///
/// Told the run's scenarios (planScenarios), it computes them on worker
/// threads ahead of the steps, each scenario from the loaded inputs alone,
/// and the steps on the run's thread give each scenario's tables, reports
/// and failure in run order: the same rows, reports and errors as computing
/// them there, in the time the writing takes.
class InMemoryCalculation : public ScenarioCalculation {
public:
    void beginRun(const CalculationContext& context) override;
    void planScenarios(const QList<int>& scenarioIds) override;
    void BuildScenarioCropMixes(int scenarioId) override;
    void BuildScenarioMethodMixes(int scenarioId) override;
    void CalculateZoneDemands() override;
    void AggregateAreaResults(int scenarioId) override;
    void endRun() override;

    qint64 resultRowsWritten() const override { return m_rowsWritten; }

    std::vector<CropMixRow> sCropMixes() const override { return m_cropMixes; }
    std::vector<MethodMixRow> sMethodMixes() const override { return m_methodMixes; }
    std::vector<ZoneResultRow> ZoneResults() const override { return m_zoneResults; }

    /// The worker threads a planned run computes on, beside its own.
    static int workerThreads();

private:
    /// One scenario as a worker computed it: its tables, the reports of
    /// each of the four steps, and the step that failed with its error.
    struct Outcome {
        int scenarioId = 0;
        std::vector<CropMixRow> cropMixes;
        std::vector<MethodMixRow> methodMixes;
        std::vector<ZoneResultRow> zoneResults;
        std::vector<bool> presentZoneRows;
        std::vector<AreaResultRow> areaResults;
        bool tookOverAreas = false; ///< present-day area rows stand in for some areas
        std::array<RecordedReports, 4> reports;
        int failedStep = -1;
        std::exception_ptr failure;
    };
    enum Step { CropStep = 0, MethodStep = 1, ZoneStep = 2, AreaStep = 3 };

    const CalculationInputs& inputs() const;
    /// The present-day zone demands and area rows, computed once per run.
    void computePresentDemands();
    /// Stops the workers, then the thread computing the present-day rows.
    void stopPlan();
    Outcome computeScenario(int scenarioId) const;
    /// The planned scenario's outcome for step, its reports given and its
    /// failure raised; false when the run is not planned.
    bool takePlanned(Step step, int scenarioId);

    const CalculationContext* m_context = nullptr;
    std::optional<CalculationInputs> m_inputs;
    std::optional<PresentZoneDemands> m_presentDemands; ///< computed at the first scenario
    std::vector<AreaResultRow> m_presentAreas; ///< the areas' present-day rows; empty: none
    std::vector<bool> m_presentZoneRows;       ///< which ZoneResults rows are present-day ones
    bool m_presentZoneRowsKnown = false;       ///< for the ZoneResults last calculated
    std::optional<int> m_cropMixScenario;      ///< the scenario of the crop mixes last built
    std::optional<int> m_methodMixScenario;    ///< the scenario of the method mixes last built
    std::vector<CropMixRow> m_cropMixes;
    std::vector<MethodMixRow> m_methodMixes;
    std::vector<ZoneResultRow> m_zoneResults;
    std::vector<AreaResultRow> m_areaResults;
    qint64 m_rowsWritten = 0;
    // Last, so that the workers stop before what they read goes.
    std::optional<Outcome> m_planned; ///< the scenario the steps give now
    qsizetype m_plannedPosition = 0;
    /// In a planned run the present-day rows are computed beside the first
    /// scenarios; until they are there, workers compute without them (the
    /// same bits, only slower).
    std::atomic<bool> m_presentReady{false};
    std::jthread m_presentThread;
    std::unique_ptr<ScenarioPipeline<Outcome>> m_pipeline;
};

} // namespace fl

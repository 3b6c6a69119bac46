/*
 * Takes scenarios through four steps (crop mixes, method mixes, zone demands, area rows), either
 * computed on the calling thread or taken from outcomes that worker threads computed ahead.
 * beginRun() comes first, as it loads the inputs the steps read; planScenarios() may follow and
 * starts the threads; then the steps go in that order for each scenario until endRun(). Without a
 * plan the steps pass their tables on through members. With one, each step moves its table out of
 * m_planned into the same members, so AggregateAreaResults() stores the rows the same way in both
 * cases.
 */
#include "engine/inmemorycalculation.h"

#include "core/error.h"
#include "data/tableappender.h"
#include "engine/areaaggregation.h"
#include "engine/calculationreporter.h"
#include "engine/calculationtexts.h"
#include "engine/cropmixes.h"
#include "engine/methodmixes.h"
#include "engine/nonfiniteresult.h"
#include "engine/scenarioresultstable.h"
#include "engine/zonedemands.h"

#include <algorithm>
#include <thread>

namespace fl {

// A plan still going is stopped before anything else, because its threads read the m_inputs
// replaced here. If the load throws, m_inputs stays empty and inputs() refuses the later steps.
void InMemoryCalculation::beginRun(const CalculationContext& context) {
    stopPlan();
    m_context = &context;
    m_rowsWritten = 0;
    m_inputs.reset();
    m_presentDemands.reset();
    m_presentAreas.clear();
    m_presentZoneRowsKnown = false;
    m_cropMixScenario.reset();
    m_methodMixScenario.reset();
    m_inputs = CalculationInputs::load(context.connection, context.areas, context.zones);
    // The run's transaction keeps the connection open until endRun(), and
    // the run reads nothing once it has loaded: on PostgreSQL its rows go in
    // one COPY.
    context.scenarioResults.keepStatements();
    context.scenarioResults.beginCopy();
}

int InMemoryCalculation::workerThreads() {
    // One core stays with the run's own thread, which stores the rows.
    const int cores = int(std::thread::hardware_concurrency());
    // 8 cores give 7 workers and 16 stop at 8; a single core, or the 0 returned when the count is
    // unknown, still gives 1.
    return std::clamp(cores - 1, 1, 8);
}

void InMemoryCalculation::planScenarios(const QList<int>& scenarioIds) {
    stopPlan();
    // Without a pipeline takePlanned() returns false, so a run of one scenario is computed by the
    // steps themselves.
    if (!m_context || !m_inputs || scenarioIds.size() < 2)
        return;
    // Cleared before the thread below and the workers exist, since they use these members without
    // a lock.
    m_presentDemands.reset();
    m_presentAreas.clear();
    m_presentThread = std::jthread([this] {
        try {
            computePresentDemands();
            // The release store pairs with the acquire load in computeScenario(): a worker that
            // reads true also sees the finished demands and area rows.
            m_presentReady.store(true, std::memory_order_release);
        } catch (...) {
            // Then no scenario takes them over, and one that meets the
            // failure reports it when it comes to it.
        }
    });
    const int threads = workerThreads();
    m_pipeline = std::make_unique<ScenarioPipeline<Outcome>>(
        scenarioIds, [this](int scenarioId) { return computeScenario(scenarioId); }, threads,
        threads + 2);
}

void InMemoryCalculation::stopPlan() {
    // The workers go first because they read the present-day rows; the flag and the position are
    // reset only when no thread is left to use them.
    m_pipeline.reset();
    // join() throws on a thread that was never started or is already joined, so this test lets
    // stopPlan() be called repeatedly.
    if (m_presentThread.joinable())
        m_presentThread.join();
    m_presentThread = {};
    m_presentReady.store(false);
    m_planned.reset();
    m_plannedPosition = 0;
}

void InMemoryCalculation::computePresentDemands() {
    // Unplanned runs call this for each scenario; the rows of the first call serve the rest of the
    // run.
    if (m_presentDemands)
        return;
    const CalculationInputs& run = inputs();
    m_presentDemands = PresentZoneDemands::of(run);
    m_presentAreas.clear();
    // When the demands are not usable, m_presentAreas stays empty, which the callers read as
    // having no area rows to take over.
    if (m_presentDemands->usable) {
        try {
            CalculationReporter silent;
            aggregateAreaResults(run, 0, m_presentDemands->rows, silent, m_presentAreas);
        } catch (const NonFiniteResult&) {
            // Then every area is summed again, and fails where it fails.
            m_presentAreas.clear();
        }
    }
}

// Runs the four steps on a worker, keeping each step's reports apart. An error does not leave this
// method: it is stored with its step, for takePlanned() to raise on the run's thread.
InMemoryCalculation::Outcome InMemoryCalculation::computeScenario(int scenarioId) const {
    // Only reads: the loaded inputs, made before the workers start, and the
    // present-day rows once they are there; both left alone until the
    // workers stop.
    const CalculationInputs& run = *m_inputs;
    // Read once for the whole scenario. Were the flag read again before the area step, it could
    // have turned true in between, and areas would be taken over without the zone flags that go
    // with them.
    const bool present = m_presentReady.load(std::memory_order_acquire);
    Outcome outcome;
    outcome.scenarioId = scenarioId;
    int step = CropStep;
    try {
        CalculationReporter crops = CalculationReporter::recording(outcome.reports[CropStep]);
        buildCropMixes(run, scenarioId, crops, outcome.cropMixes);
        step = MethodStep;
        CalculationReporter methods = CalculationReporter::recording(outcome.reports[MethodStep]);
        buildMethodMixes(run, scenarioId, methods, outcome.methodMixes);
        step = ZoneStep;
        CalculationReporter zones = CalculationReporter::recording(outcome.reports[ZoneStep]);
        if (present)
            calculateZoneDemands(run, outcome.cropMixes, outcome.methodMixes, *m_presentDemands,
                                 changedRegions(run, scenarioId, scenarioId), zones,
                                 outcome.zoneResults, outcome.presentZoneRows);
        else
            calculateZoneDemands(run, outcome.cropMixes, outcome.methodMixes, zones,
                                 outcome.zoneResults);
        outcome.tookOverAreas = present && !m_presentAreas.empty();
        step = AreaStep;
        CalculationReporter areas = CalculationReporter::recording(outcome.reports[AreaStep]);
        if (outcome.tookOverAreas)
            aggregateAreaResults(run, scenarioId, outcome.zoneResults, outcome.presentZoneRows,
                                 m_presentAreas, areas, outcome.areaResults);
        else
            aggregateAreaResults(run, scenarioId, outcome.zoneResults, areas, outcome.areaResults);
    } catch (...) {
        // Steps before the failing one keep their tables and reports. A failure in the method
        // mixes stores 1, so the crop step still succeeds and the method step raises the error.
        outcome.failedStep = step;
        outcome.failure = std::current_exception();
    }
    return outcome;
}

bool InMemoryCalculation::takePlanned(Step step, int scenarioId) {
    if (!m_pipeline)
        return false;
    // Only the crop step takes the next outcome from the pipeline; the other three reuse it, so it
    // has to come first. With scenarios 3, 5, 7 planned, starting with 5 throws, as position 0
    // holds 3.
    if (step == CropStep) {
        if (m_plannedPosition >= m_pipeline->scenarioIds().size() ||
            m_pipeline->scenarioIds()[m_plannedPosition] != scenarioId)
            throw Error(calculationtexts::notThePlannedScenario(scenarioId));
        m_planned = m_pipeline->take(m_plannedPosition++);
    }
    if (!m_planned || m_planned->scenarioId != scenarioId)
        throw Error(calculationtexts::notThePlannedScenario(scenarioId));
    // Replayed before the failure is raised, so the reports made up to the error arrive ahead of
    // it, as in a direct computation.
    m_context->reporter.replay(m_planned->reports[size_t(step)]);
    if (m_planned->failedStep == step) {
        // Copied out first, because the reset destroys the outcome that holds it.
        const std::exception_ptr failure = m_planned->failure;
        m_planned.reset();
        std::rethrow_exception(failure);
    }
    return true;
}

const CalculationInputs& InMemoryCalculation::inputs() const {
    if (!m_context || !m_inputs)
        throw Error(calculationtexts::noRunInProgress);
    return *m_inputs;
}

void InMemoryCalculation::BuildScenarioCropMixes(int scenarioId) {
    // Forgotten until the mixes are complete: if building throws, CalculateZoneDemands() finds no
    // scenario and computes without present-day rows.
    m_cropMixScenario.reset();
    if (takePlanned(CropStep, scenarioId)) {
        m_cropMixes = std::move(m_planned->cropMixes);
        m_cropMixScenario = scenarioId;
        return;
    }
    buildCropMixes(inputs(), scenarioId, m_context->reporter, m_cropMixes);
    m_cropMixScenario = scenarioId;
}

void InMemoryCalculation::BuildScenarioMethodMixes(int scenarioId) {
    m_methodMixScenario.reset();
    if (takePlanned(MethodStep, scenarioId)) {
        m_methodMixes = std::move(m_planned->methodMixes);
        m_methodMixScenario = scenarioId;
        return;
    }
    buildMethodMixes(inputs(), scenarioId, m_context->reporter, m_methodMixes);
    m_methodMixScenario = scenarioId;
}

void InMemoryCalculation::CalculateZoneDemands() {
    const CalculationInputs& run = inputs();
    // Present-day rows stand in only for mixes built from the present-day ones.
    m_presentZoneRowsKnown = false;
    // This step gets no scenario id, so it follows the outcome the crop step took.
    if (m_planned && takePlanned(ZoneStep, m_planned->scenarioId)) {
        m_zoneResults = std::move(m_planned->zoneResults);
        m_presentZoneRows = std::move(m_planned->presentZoneRows);
        m_presentZoneRowsKnown = m_planned->tookOverAreas;
        return;
    }
    // Without knowing which scenarios both mixes belong to, the changed regions cannot be told, so
    // the zones are calculated without present-day rows.
    if (!m_cropMixScenario || !m_methodMixScenario) {
        calculateZoneDemands(run, m_cropMixes, m_methodMixes, m_context->reporter, m_zoneResults);
        return;
    }
    computePresentDemands();
    calculateZoneDemands(run, m_cropMixes, m_methodMixes, *m_presentDemands,
                         changedRegions(run, *m_cropMixScenario, *m_methodMixScenario),
                         m_context->reporter, m_zoneResults, m_presentZoneRows);
    m_presentZoneRowsKnown = !m_presentAreas.empty();
}

void InMemoryCalculation::AggregateAreaResults(int scenarioId) {
    // The id is compared first, so another scenario's id leads to aggregation from the current
    // zone results instead of the error in takePlanned().
    if (m_planned && m_planned->scenarioId == scenarioId && takePlanned(AreaStep, scenarioId))
        m_areaResults = std::move(m_planned->areaResults);
    else if (m_presentZoneRowsKnown)
        aggregateAreaResults(inputs(), scenarioId, m_zoneResults, m_presentZoneRows, m_presentAreas,
                             m_context->reporter, m_areaResults);
    else
        aggregateAreaResults(inputs(), scenarioId, m_zoneResults, m_context->reporter,
                             m_areaResults);
    TableAppender& table = m_context->scenarioResults;
    for (const AreaResultRow& row : m_areaResults)
        table.appendNumbers(scenarioResultNumbers(row));
    table.flush();
    // Counted after the flush, so rows whose flush throws are not included.
    m_rowsWritten += qint64(m_areaResults.size());
    // The outcome's tables have been moved out by now; dropping it keeps a later step from taking
    // them again.
    m_planned.reset();
}

void InMemoryCalculation::endRun() {
    // The workers stop (each after the scenario it computes) before the
    // inputs they read go.
    stopPlan();
    if (m_context) {
        m_context->scenarioResults.cancelCopy(); // after endCopy(): only drops what is left
        m_context->scenarioResults.releaseStatements();
    }
    // The result tables and the row count are not cleared, so the accessors still give the last
    // scenario's rows after the run.
    m_context = nullptr;
    m_inputs.reset();
    m_presentDemands.reset();
    m_presentAreas.clear();
    m_presentZoneRowsKnown = false;
}

} // namespace fl

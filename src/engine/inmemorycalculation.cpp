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

namespace fl {

void InMemoryCalculation::beginRun(const CalculationContext& context) {
    m_context = &context;
    m_rowsWritten = 0;
    m_inputs.reset();
    m_presentDemands.reset();
    m_presentAreas.clear();
    m_presentZoneRowsKnown = false;
    m_cropMixScenario.reset();
    m_methodMixScenario.reset();
    m_inputs = CalculationInputs::load(context.connection, context.areas, context.zones);
    // The run's transaction keeps the connection open until endRun().
    context.scenarioResults.keepStatements();
}

const CalculationInputs& InMemoryCalculation::inputs() const {
    if (!m_context || !m_inputs)
        throw Error(calculationtexts::noRunInProgress);
    return *m_inputs;
}

void InMemoryCalculation::BuildScenarioCropMixes(int scenarioId) {
    m_cropMixScenario.reset();
    buildCropMixes(inputs(), scenarioId, m_context->reporter, m_cropMixes);
    m_cropMixScenario = scenarioId;
}

void InMemoryCalculation::BuildScenarioMethodMixes(int scenarioId) {
    m_methodMixScenario.reset();
    buildMethodMixes(inputs(), scenarioId, m_context->reporter, m_methodMixes);
    m_methodMixScenario = scenarioId;
}

void InMemoryCalculation::CalculateZoneDemands() {
    const CalculationInputs& run = inputs();
    // Present-day rows stand in only for mixes built from the present-day ones.
    m_presentZoneRowsKnown = false;
    if (!m_cropMixScenario || !m_methodMixScenario) {
        calculateZoneDemands(run, m_cropMixes, m_methodMixes, m_context->reporter, m_zoneResults);
        return;
    }
    if (!m_presentDemands) {
        m_presentDemands = PresentZoneDemands::of(run);
        m_presentAreas.clear();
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
    calculateZoneDemands(run, m_cropMixes, m_methodMixes, *m_presentDemands,
                         changedRegions(run, *m_cropMixScenario, *m_methodMixScenario),
                         m_context->reporter, m_zoneResults, m_presentZoneRows);
    m_presentZoneRowsKnown = !m_presentAreas.empty();
}

void InMemoryCalculation::AggregateAreaResults(int scenarioId) {
    if (m_presentZoneRowsKnown)
        aggregateAreaResults(inputs(), scenarioId, m_zoneResults, m_presentZoneRows, m_presentAreas,
                             m_context->reporter, m_areaResults);
    else
        aggregateAreaResults(inputs(), scenarioId, m_zoneResults, m_context->reporter,
                             m_areaResults);
    TableAppender& table = m_context->scenarioResults;
    for (const AreaResultRow& row : m_areaResults)
        table.appendNumbers(scenarioResultNumbers(row));
    table.flush();
    m_rowsWritten += qint64(m_areaResults.size());
}

void InMemoryCalculation::endRun() {
    if (m_context) {
        m_context->scenarioResults.discard();
        m_context->scenarioResults.releaseStatements();
    }
    m_context = nullptr;
    m_inputs.reset();
    m_presentDemands.reset();
    m_presentAreas.clear();
    m_presentZoneRowsKnown = false;
}

} // namespace fl

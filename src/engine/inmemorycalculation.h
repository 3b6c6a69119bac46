#pragma once

#include "engine/calculationinputs.h"
#include "engine/scenariocalculation.h"
#include "engine/zonedemands.h"

#include <optional>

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
class InMemoryCalculation : public ScenarioCalculation {
public:
    void beginRun(const CalculationContext& context) override;
    void BuildScenarioCropMixes(int scenarioId) override;
    void BuildScenarioMethodMixes(int scenarioId) override;
    void CalculateZoneDemands() override;
    void AggregateAreaResults(int scenarioId) override;
    void endRun() override;

    qint64 resultRowsWritten() const override { return m_rowsWritten; }

    std::vector<CropMixRow> sCropMixes() const override { return m_cropMixes; }
    std::vector<MethodMixRow> sMethodMixes() const override { return m_methodMixes; }
    std::vector<ZoneResultRow> ZoneResults() const override { return m_zoneResults; }

private:
    const CalculationInputs& inputs() const;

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
};

} // namespace fl

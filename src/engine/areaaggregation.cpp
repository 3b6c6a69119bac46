/*
 * Sums calculated zone rows into one result row per area, following the zone positions that each
 * area lists in its inputs. Both public overloads run through one loop: the shorter passes no
 * present-day data, so every row is summed, while the longer lets an area copy its present-day row
 * when none of its zones changed.
 */
#include "engine/areaaggregation.h"

#include "engine/calculationinputs.h"
#include "engine/calculationreporter.h"
#include "engine/calculationtexts.h"
#include "engine/nonfiniteresult.h"

namespace fl {

namespace {

// The two pointers come as a pair: presentZoneRows is read only when presentAreas is set, so
// passing the areas without the flags would dereference null.
void aggregate(const CalculationInputs& inputs, int scenarioId,
               const std::vector<ZoneResultRow>& zones, const std::vector<bool>* presentZoneRows,
               const std::vector<AreaResultRow>* presentAreas, CalculationReporter& reporter,
               std::vector<AreaResultRow>& results) {
    // Rows of an earlier scenario are dropped first, so the caller can reuse one vector across
    // scenarios.
    results.clear();
    const int n = int(inputs.areas.size());
    results.reserve(std::size_t(n));
    // Translated once, not at every row.
    const QString message = calculationtexts::aggregatingAreas;
    for (int k = 0; k < n; ++k) {
        const CalculationInputs::Area& area = inputs.areas[std::size_t(k)];
        reporter.report(message, k + 1, n);
        // The present-day row is taken by position k, so presentAreas needs a row for every area.
        // An area without zones stays unchanged and also copies its row.
        if (presentAreas) {
            bool unchanged = true;
            for (int index : area.zoneResults)
                unchanged = unchanged && (*presentZoneRows)[std::size_t(index)];
            if (unchanged) {
                results.push_back((*presentAreas)[std::size_t(k)]);
                results.back().scenarioId = scenarioId;
                continue;
            }
        }
        AreaResultRow row;
        row.scenarioId = scenarioId;
        row.areaId = area.areaId;
        double hectares = 0;
        double grossMargin = 0;
        for (int index : area.zoneResults) {
            const ZoneResultRow& zone = zones[std::size_t(index)];
            hectares = hectares + zone.areaHa;
            grossMargin = grossMargin + zone.grossMarginRk;
            for (std::size_t i = 0; i < 12; ++i)
                row.months[i] = row.months[i] + zone.months[i];
        }
        double annual = 0;
        for (double month : row.months)
            annual = annual + month;
        row.annual = annual;
        // With an annual sum of 6 over 1000 hectares this gives 6 × 1000000 / 1000 = 6000.
        row.unitDemM3Ha = hectares > 0 ? annual * 1000000 / hectares : 0;
        row.grossMarginRk = grossMargin;
        row.grossMarginDm3 = annual > 0 ? grossMargin / annual : 0;
        requireFinite(row);
        results.push_back(row);
    }
}

} // namespace

void aggregateAreaResults(const CalculationInputs& inputs, int scenarioId,
                          const std::vector<ZoneResultRow>& zones, CalculationReporter& reporter,
                          std::vector<AreaResultRow>& results) {
    aggregate(inputs, scenarioId, zones, nullptr, nullptr, reporter, results);
}

void aggregateAreaResults(const CalculationInputs& inputs, int scenarioId,
                          const std::vector<ZoneResultRow>& zones,
                          const std::vector<bool>& presentZoneRows,
                          const std::vector<AreaResultRow>& presentAreas,
                          CalculationReporter& reporter, std::vector<AreaResultRow>& results) {
    aggregate(inputs, scenarioId, zones, &presentZoneRows, &presentAreas, reporter, results);
}

} // namespace fl

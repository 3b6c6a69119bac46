#pragma once

#include "engine/calculationrows.h"

#include <vector>

namespace fl {

class CalculationInputs;
class CalculationReporter;

/// The ScenarioResults rows of a scenario: one per area, in table order,
/// each reporting "Aggregating areas" step k of N. An area sums the months,
/// hectares and gross margins of its calculated zones; its unit demand is
/// Annual × 1000000 / hectares and its gross margin per 1000 m3 the gross
/// margin / Annual (0 where the divisor is not above 0). A row with a value
/// that is infinite or not a number throws NonFiniteResult.
void aggregateAreaResults(const CalculationInputs& inputs, int scenarioId,
                          const std::vector<ZoneResultRow>& zones, CalculationReporter& reporter,
                          std::vector<AreaResultRow>& results);

/// As above, but an area all of whose zone rows are present-day ones
/// (@p presentZoneRows, row by row of @p zones) takes its row from
/// @p presentAreas, the present-day areas' rows in the same order, with the
/// scenario's id: the same sums of the same rows in the same order, bit for
/// bit. Progress is reported for every area all the same.
void aggregateAreaResults(const CalculationInputs& inputs, int scenarioId,
                          const std::vector<ZoneResultRow>& zones,
                          const std::vector<bool>& presentZoneRows,
                          const std::vector<AreaResultRow>& presentAreas,
                          CalculationReporter& reporter, std::vector<AreaResultRow>& results);

} // namespace fl

#pragma once

#include "engine/calculationrows.h"

#include <vector>

namespace fl {

class CalculationInputs;
class CalculationReporter;

/// sMethodMixes of a scenario, from the run's inputs: the present-day rows,
/// then each method change of the scenario whose new method exists, in
/// stored order, each reporting "Applying irrigation method changes" step k
/// of n. A change (region r, old method o, percentage p, new method w)
/// totals T, the whole-rounded shares of the rows of r and o (rows moved to
/// o by earlier changes included); above 0 it scales those rows by
/// 1 − p / 100 and appends w on p / 100 × T. Changes therefore chain.
void buildMethodMixes(const CalculationInputs& inputs, int scenarioId,
                      CalculationReporter& reporter, std::vector<MethodMixRow>& mixes);

} // namespace fl

#pragma once

#include "engine/calculationrows.h"

#include <vector>

namespace fl {

class CalculationInputs;
class CalculationReporter;

/// sCropMixes of a scenario, from the run's inputs: the present-day rows
/// with their gross margins, then each crop change of the scenario in stored
/// order. A change (region r, enterprise e, percentage p, mix M) whose
/// present-day share D of e in r is above 0 scales every row of r and e
/// (rows added by earlier changes included) by (100 − p) / 100, reporting
/// "Applying crop changes" for each, and appends the crops of the mixes that
/// the scenario's changes of r and e name, each on D × p × q / 100 / 100.
void buildCropMixes(const CalculationInputs& inputs, int scenarioId, CalculationReporter& reporter,
                    std::vector<CropMixRow>& mixes);

} // namespace fl

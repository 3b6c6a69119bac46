#pragma once

#include "engine/calculationrows.h"

#include <vector>

namespace fl {

class CalculationInputs;
class CalculationReporter;

/// ZoneResults of the mixes last built: for every zone of qryZones, in its
/// order, a report "Calculating irrigation demands" step k of N; a zone
/// whose ScreenedArea is above 0 gets a row.
///
/// For the zone's region r: the efficiency η is the sum over r's method
/// rows of (the whole-rounded share) / 100 × Efficiency; each crop row of r
/// adds (E × K − Pe) / 1000 × A × 10000 / 1000000 to every month, with
/// A = CropPercentage × ScreenedArea / 100 and K its crop factor (0 without
/// one), and GrossMargin_ha × A / 1000 to the gross margin. Months not above
/// 0 become 0; with η above 0 each is divided by η / 100. A row with a value
/// that is infinite or not a number throws NonFiniteResult.
void calculateZoneDemands(const CalculationInputs& inputs, const std::vector<CropMixRow>& crops,
                          const std::vector<MethodMixRow>& methods, CalculationReporter& reporter,
                          std::vector<ZoneResultRow>& results);

} // namespace fl

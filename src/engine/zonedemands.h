#pragma once

#include "engine/calculationrows.h"

#include <QtGlobal>

#include <unordered_set>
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

/// The ZoneResults of the present-day mixes, for scenarios to take over in
/// the regions they leave alone.
struct PresentZoneDemands {
    /// Computes them (no progress reported). Empty, so that nothing is taken
    /// over, where one of them is infinite or not a number: a scenario must
    /// then fail at that zone only if it reaches it.
    static PresentZoneDemands of(const CalculationInputs& inputs);

    std::vector<ZoneResultRow> rows; ///< in the order calculateZoneDemands gives them
    bool usable = false;
};

/// As above for mixes built from the present-day ones by changes in the
/// regions @p changedRegions only: a zone of another region reads the same
/// rows of its region, in the same order, as with the present-day mixes, so
/// its row is the present-day one, bit for bit, and is taken from @p present
/// (when usable) instead of being computed again. Progress is reported for
/// every zone all the same. @p presentRows tells, row by row of @p results,
/// which ones were taken over.
void calculateZoneDemands(const CalculationInputs& inputs, const std::vector<CropMixRow>& crops,
                          const std::vector<MethodMixRow>& methods,
                          const PresentZoneDemands& present,
                          const std::unordered_set<qint64>& changedRegions,
                          CalculationReporter& reporter, std::vector<ZoneResultRow>& results,
                          std::vector<bool>& presentRows);

/// The regions whose mix rows a scenario's changes may alter or add to: those
/// named by the crop changes of the scenario the crop mixes were built for
/// and by the method changes of the one the method mixes were built for.
std::unordered_set<qint64> changedRegions(const CalculationInputs& inputs, int cropScenarioId,
                                          int methodScenarioId);

} // namespace fl

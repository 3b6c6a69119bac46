/*
 * Computes monthly and annual demand and gross margin for each zone with a screened area, from the
 * crop and method mixes of the zone's region. Each region's mix is put together once per call and
 * shared by its zones. A scenario can also be computed against the present situation:
 * PresentZoneDemands::of() computes the present rows once, changedRegions() names the regions a
 * scenario touches, and zones elsewhere take their present row over instead of being computed.
 */
#include "engine/zonedemands.h"

#include "core/progress.h"
#include "engine/calculationinputs.h"
#include "engine/calculationreporter.h"
#include "engine/calculationtexts.h"
#include "engine/nonfiniteresult.h"

#include <unordered_map>

namespace fl {

namespace {

const std::array<double, 12> noFactors{};

/// A region's part of the mixes, as every zone of the region reads it.
struct RegionMix {
    struct Crop {
        double percentage = 0;
        double grossMarginHa = 0;
        // Points into the inputs, or to the zeros when the crop has no factors in the region, so
        // the inputs must outlive the mix.
        const std::array<double, 12>* factors = &noFactors;
    };
    std::vector<Crop> crops; ///< in table order
    double efficiency = 0;   ///< η, percent
};

RegionMix regionMix(const CalculationInputs& inputs, qint64 region,
                    const std::vector<CropMixRow>& crops,
                    const std::vector<MethodMixRow>& methods) {
    // Efficiency is the average weighted by rounded method shares: 60 % at 80 and 40 % at 50 give
    // 48 + 20 = 68. A region without methods keeps 0.
    RegionMix mix;
    for (const MethodMixRow& method : methods)
        if (method.agroEconId == region)
            mix.efficiency =
                mix.efficiency + roundHalfEven(method.methodPercentage) / 100 * method.efficiency;
    for (const CropMixRow& row : crops) {
        if (row.agroEconId != region)
            continue;
        RegionMix::Crop crop;
        crop.percentage = row.cropPercentage;
        crop.grossMarginHa = double(row.grossMarginHa);
        if (const auto factors = inputs.cropFactors.find({row.cropId, region});
            factors != inputs.cropFactors.end())
            crop.factors = &factors->second;
        mix.crops.push_back(crop);
    }
    return mix;
}

void calculate(const CalculationInputs& inputs, const std::vector<CropMixRow>& crops,
               const std::vector<MethodMixRow>& methods, const PresentZoneDemands* present,
               const std::unordered_set<qint64>* changed, CalculationReporter& reporter,
               std::vector<ZoneResultRow>& results, std::vector<bool>* presentRows) {
    results.clear();
    if (presentRows)
        presentRows->clear();
    const bool takeOver = present && present->usable;
    std::unordered_map<qint64, RegionMix> regions;
    const int n = int(inputs.zones.size());
    results.reserve(std::size_t(n));
    // Translated once, not at every row.
    const QString message = calculationtexts::calculatingDemands;
    for (int k = 0; k < n; ++k) {
        const CalculationInputs::Zone& zone = inputs.zones[std::size_t(k)];
        // Reported before zones without area are skipped, so the count still reaches n.
        reporter.report(message, k + 1, n);
        const double area = zone.screenedArea;
        if (!(area > 0))
            continue;
        // The changed set is read only when present rows are usable; a caller that passes present
        // must pass the set too.
        const bool unchanged = takeOver && !changed->contains(zone.agroEconId);
        if (presentRows)
            presentRows->push_back(unchanged);
        if (unchanged) {
            // The next free index finds the same zone's present row, because both runs walk the
            // same zones and skip the same ones. With areas 50, 0 and 20 the third zone is row 1
            // in both. Present rows must therefore come from these same inputs.
            results.push_back(present->rows[results.size()]);
            continue;
        }

        auto found = regions.find(zone.agroEconId);
        if (found == regions.end())
            found =
                regions.emplace(zone.agroEconId, regionMix(inputs, zone.agroEconId, crops, methods))
                    .first;
        const RegionMix& mix = found->second;

        ZoneResultRow row;
        row.zoneId = zone.zoneId;
        std::array<double, 12>& w = row.months;
        double grossMargin = 0;
        for (const RegionMix::Crop& crop : mix.crops) {
            // The crop's share of the zone in hectares: 40 % of 50 gives 20. With evaporation 150,
            // factor 0.8 and rain 20, a month gains (120 - 20) / 1000 * 20 * 10000 / 1000000 =
            // 0.02.
            const double a = crop.percentage * area / 100;
            const std::array<double, 12>& k = *crop.factors;
            for (std::size_t i = 0; i < 12; ++i)
                w[i] = w[i] + (zone.evaporation[i] * k[i] - zone.effectiveRain[i]) / 1000 * a *
                                  10000 / 1000000;
            grossMargin = grossMargin + crop.grossMarginHa * a / 1000;
        }
        // The clamp applies to the zone's month as a whole: within a month a
        // crop whose rain exceeds its need offsets the others.
        for (double& month : w)
            if (!(month > 0))
                month = 0;
        // Losses raise the demand: 0.034 at 68 % becomes 0.05. With an efficiency of 0 the months
        // stay undivided.
        if (mix.efficiency > 0)
            for (double& month : w)
                month = month / (mix.efficiency / 100);
        double annual = 0;
        for (double month : w)
            annual = annual + month;
        row.annual = annual;
        row.areaHa = area;
        row.grossMarginRk = grossMargin;
        // A zone whose months are all clamped to 0 has no demand to divide by, so its margin per
        // volume is 0.
        row.grossMarginDm3 = annual > 0 ? grossMargin / annual : 0;
        requireFinite(row);
        results.push_back(row);
    }
}

} // namespace

void calculateZoneDemands(const CalculationInputs& inputs, const std::vector<CropMixRow>& crops,
                          const std::vector<MethodMixRow>& methods, CalculationReporter& reporter,
                          std::vector<ZoneResultRow>& results) {
    calculate(inputs, crops, methods, nullptr, nullptr, reporter, results, nullptr);
}

void calculateZoneDemands(const CalculationInputs& inputs, const std::vector<CropMixRow>& crops,
                          const std::vector<MethodMixRow>& methods,
                          const PresentZoneDemands& present,
                          const std::unordered_set<qint64>& changedRegions,
                          CalculationReporter& reporter, std::vector<ZoneResultRow>& results,
                          std::vector<bool>& presentRows) {
    calculate(inputs, crops, methods, &present, &changedRegions, reporter, results, &presentRows);
}

// A non-finite present result leaves usable false and the rows empty. Scenario runs then compute
// every zone themselves, so a failure here does not stop them.
PresentZoneDemands PresentZoneDemands::of(const CalculationInputs& inputs) {
    PresentZoneDemands present;
    CalculationReporter silent;
    try {
        calculate(inputs, inputs.presentCropMixes, inputs.presentMethodMixes, nullptr, nullptr,
                  silent, present.rows, nullptr);
        present.usable = true;
    } catch (const NonFiniteResult&) {
        present.rows.clear();
    }
    return present;
}

// Crop and method changes are looked up under separate scenario ids, and a region in either counts
// as changed. An id without changes adds nothing; if both have none, the set is empty and usable
// present rows serve every zone.
std::unordered_set<qint64> changedRegions(const CalculationInputs& inputs, int cropScenarioId,
                                          int methodScenarioId) {
    std::unordered_set<qint64> regions;
    if (const auto crops = inputs.cropChanges.find({cropScenarioId});
        crops != inputs.cropChanges.end())
        for (const CalculationInputs::CropChange& change : crops->second)
            regions.insert(change.agroEconId);
    if (const auto methods = inputs.methodChanges.find({methodScenarioId});
        methods != inputs.methodChanges.end())
        for (const CalculationInputs::MethodChange& change : methods->second)
            regions.insert(change.agroEconId);
    return regions;
}

} // namespace fl

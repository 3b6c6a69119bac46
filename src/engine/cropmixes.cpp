/*
 * Builds a scenario's crop mix by copying the present-day rows and applying its crop changes in
 * list order. Each change scales the rows of one enterprise in one region, then appends rows for
 * the replacing crops, which a later change can scale in turn.
 */
#include "engine/cropmixes.h"

#include "engine/calculationinputs.h"
#include "engine/calculationreporter.h"
#include "engine/calculationtexts.h"
#include "engine/inputvalueerror.h"

namespace fl {

void buildCropMixes(const CalculationInputs& inputs, int scenarioId, CalculationReporter& reporter,
                    std::vector<CropMixRow>& mixes) {
    mixes = inputs.presentCropMixes;
    const auto changes = inputs.cropChanges.find({scenarioId});
    if (changes == inputs.cropChanges.end())
        return;

    std::vector<std::size_t> restricted;
    for (const CalculationInputs::CropChange& change : changes->second) {
        const qint64 region = change.agroEconId;
        const qint64 enterprise = change.replaceEnterprise;
        const int p = change.replacePercentage;

        // D comes from the present-day rows: earlier changes do not alter it.
        const auto share = inputs.presentEnterpriseShare.find({region, enterprise});
        const double d = share == inputs.presentEnterpriseShare.end() ? 0.0 : share->second;
        // Negated so that a NaN share is skipped along with a zero, negative or missing one.
        if (!(d > 0))
            continue;

        // Collected before scaling because each report needs the total m.
        restricted.clear();
        for (std::size_t i = 0; i < mixes.size(); ++i)
            if (mixes[i].agroEconId == region && mixes[i].enterpriseId == enterprise)
                restricted.push_back(i);
        const int m = int(restricted.size());
        // Translated once, not at every row.
        const QString message = calculationtexts::applyingCropChanges;
        for (int i = 0; i < m; ++i) {
            CropMixRow& row = mixes[restricted[std::size_t(i)]];
            // With p = 25, a row at 40 percent becomes 75 * 40 / 100 = 30.
            row.cropPercentage = (100 - p) * row.cropPercentage / 100;
            reporter.report(message, i + 1, m);
        }

        const auto crops = inputs.changeMixCrops.find({scenarioId, region, enterprise});
        // The rows scaled above stay scaled even when the change has no replacing crops.
        if (crops == inputs.changeMixCrops.end())
            continue;
        for (const CalculationInputs::MixCrop& crop : crops->second) {
            CropMixRow added;
            added.agroEconId = region;
            added.cropId = crop.cropId;
            // With d = 40, p = 25 and a crop at 60 percent of the replacing mix, the new row gets
            // 40 * (25 * 0.6 / 100) = 6.
            added.cropPercentage = d * (p * (crop.percentage / 100) / 100);
            // A crop without economics in this region is still appended, with its enterprise and
            // gross margin left at 0.
            if (const auto economics = inputs.cropEconomics.find({crop.cropId, region});
                economics != inputs.cropEconomics.end()) {
                added.enterpriseId = economics->second.enterpriseId;
                added.grossMarginHa = wholeRandGrossMargin(economics->second.grossMarginHa, region,
                                                           economics->second.enterpriseId);
            }
            mixes.push_back(added);
        }
    }
}

} // namespace fl

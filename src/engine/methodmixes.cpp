/*
 * Splits irrigation method shares for one scenario. The present-day mixes go into the output
 * first, so a scenario with no entry in the change map leaves with just those; otherwise the
 * changes edit that same list one after another.
 */
#include "engine/methodmixes.h"

#include "core/progress.h"
#include "engine/calculationinputs.h"
#include "engine/calculationreporter.h"
#include "engine/calculationtexts.h"

namespace fl {

void buildMethodMixes(const CalculationInputs& inputs, int scenarioId,
                      CalculationReporter& reporter, std::vector<MethodMixRow>& mixes) {
    mixes = inputs.presentMethodMixes;
    const auto changes = inputs.methodChanges.find({scenarioId});
    if (changes == inputs.methodChanges.end())
        return;

    const int n = int(changes->second.size());
    std::vector<std::size_t> restricted;
    // Translated once, not at every row.
    const QString message = calculationtexts::applyingMethodChanges;
    for (int k = 0; k < n; ++k) {
        const CalculationInputs::MethodChange& change = changes->second[std::size_t(k)];
        reporter.report(message, k + 1, n);

        restricted.clear();
        double total = 0;
        for (std::size_t i = 0; i < mixes.size(); ++i) {
            if (mixes[i].agroEconId == change.agroEconId &&
                mixes[i].methodId == change.oldMethodId) {
                restricted.push_back(i);
                total = total + roundHalfEven(mixes[i].methodPercentage);
            }
        }
        // Shares that all round to 0, such as a lone 0.4, skip the change, as do no matching rows
        // or a NaN total. Its progress step has already been reported.
        if (!(total > 0))
            continue;

        const int p = change.replacePercentage;
        // The total was taken before this scaling. With p = 25, shares 40.4 and 19.6 total 40 + 20
        // = 60; they become 30.3 and 14.7, and the new row gets 15.
        for (std::size_t i : restricted)
            mixes[i].methodPercentage = (1 - p / 100.0) * mixes[i].methodPercentage;
        mixes.push_back(
            {change.agroEconId, change.newMethodId, p / 100.0 * total, change.newEfficiency});
    }
}

} // namespace fl

// The basin generator's scenarios and alternative crop mixes: the demo
// basin's hand-made ones and the synthetic basins' drawn ones.
#include "demobasin/basingenerator.h"

#include "core/error.h"
#include "demobasin/basincatalog.h"
#include "demobasin/basingenerationdraws.h"

#include <algorithm>

namespace fl {

using namespace generation;

// Fills altMixes and altMixDetails, numbering the mixes from 1 in the order they are built. It
// reads m_basin.crops, so the crops have to be there first, and the scenario builders rely on the
// mix numbers and mixOk flags it leaves. The demo basin judges each mix by its summed percentages;
// a synthetic basin decides beforehand which mix stays short.
void BasinGenerator::addAltMixes() {
    const auto cropId = [this](const QString& name) {
        for (const Basin::Crop& crop : m_basin.crops)
            if (crop.cropName == name)
                return crop.cropId;
        throw Error(QStringLiteral("No crop named %1").arg(name));
    };
    const QString ok = QStringLiteral("OK");
    const QString off = QStringLiteral("Total crop % <> 100");
    if (m_demo) {
        struct Mix {
            QString name;
            std::vector<std::pair<QString, double>> crops;
        };
        // A mix's position here is its number, and addDemoScenarios names the first four by
        // number. Inserting or reordering entries would point those scenarios at other crops
        // without an error; new mixes belong at the end.
        const std::vector<Mix> mixes = {
            {"Fresh-market vegetables",
             {{"Potatoes", 40}, {"Tomatoes", 30}, {"Onions", 20}, {"Cabbage", 10}}},
            {"Citrus and pecan expansion", {{"Citrus", 60}, {"Pecan nuts", 40}}},
            {"Drought-tolerant fodder", {{"Teff", 45}, {"Fodder sorghum", 35}, {"Lucerne", 20}}},
            {"Winter cereals", {{"Wheat", 55.5}, {"Barley", 44.5}}},
            {"Export grapes and olives",
             {{"Table grapes", 50}, {"Olives", 25}, {"Pistachios", 20}}},
            {"New Mix", {}},
        };
        for (size_t m = 0; m < mixes.size(); ++m) {
            const int mixId = int(m) + 1;
            double total = 0;
            for (const auto& [name, percentage] : mixes[m].crops) {
                m_basin.altMixDetails.push_back({mixId, cropId(name), percentage, {}});
                total += percentage;
            }
            const bool empty = mixes[m].crops.empty();
            // The tolerance absorbs rounding in the sum: 55.5 + 44.5 passes, while the grape and
            // olive mix, 50 + 25 + 20 = 95, is marked as off. An empty mix is tested first because
            // it gets a comment of its own.
            const bool complete = !empty && std::fabs(total - 100) < 0.5;
            m_basin.altMixes.push_back({mixId, mixes[m].name, complete,
                                        empty      ? QStringLiteral("No crops selected")
                                        : complete ? ok
                                                   : off});
        }
        return;
    }
    // The draws below come from one sequence, so an extra draw or a changed order alters every mix
    // that follows.
    SplitMix64 random = stream(altMixTopic);
    // 30 crops give 30 / 8 = 3, raised to 4 mixes; 80 crops give 10. The minimum of four leaves at
    // least three complete mixes for addSyntheticScenarios to choose from.
    const int count = std::max(4, m_size.crops / 8);
    for (int m = 0; m < count; ++m) {
        const int mixId = m + 1;
        // The last mix is left incomplete, as a user might leave one.
        const bool complete = m < count - 1;
        const size_t crops = size_t(random.between(2, 4));
        const std::vector<size_t> picked = pickUniform(m_basin.crops.size(), crops, random);
        std::vector<double> weights;
        for (size_t k = 0; k < picked.size(); ++k)
            weights.push_back(random.between(1.0, 3.0));
        // Shares are counted in whole tenths of a percent, so 1000 stands for 100 % and 950 for 95
        // %. The complete flag below is not checked against a sum; it holds because the tenths are
        // meant to add up to exactly this total.
        const std::vector<int> tenths = apportion(weights, complete ? 1000 : 950);
        for (size_t k = 0; k < picked.size(); ++k)
            m_basin.altMixDetails.push_back(
                {mixId, m_basin.crops[picked[k]].cropId, tenths[k] / 10.0, {}});
        m_basin.altMixes.push_back(
            {mixId, QStringLiteral("Alternative mix %1").arg(mixId, 2, 10, QLatin1Char('0')),
             complete, complete ? ok : off});
    }
}

// Writes six fixed scenarios whose parents form the chain 1, 2, 4, 6, with 3 and 5 also hanging
// from 1. Each parent is added before its children, an order BasinWriter needs to translate parent
// numbers.
void BasinGenerator::addDemoScenarios() {
    enum { flood = 1, sprinkler = 2, centrePivot = 3, micro = 4, drip = 5 };
    // These numbers must match the positions of the mixes in addAltMixes; the two incomplete
    // mixes, 5 and 6, are not used here.
    enum { vegetables = 1, citrus = 2, fodderMix = 3, cereals = 4 };
    const int annual = BasinCatalog::annualCash;
    const int fodderCrops = BasinCatalog::fodder;
    const int orchard = BasinCatalog::orchard;
    auto scenario = [this](int id, int parent, const char* name, const char* description,
                           QDateTime changed) {
        Basin::Scenario row;
        row.scenarioId = id;
        row.parentId = parent;
        row.scenarioName = QString::fromUtf8(name);
        row.description = QString::fromUtf8(description);
        row.lastChanged = changed;
        m_basin.scenarios.push_back(row);
    };
    auto crop = [this](int s, int region, int enterprise, int percentage, int mix) {
        m_basin.cropChanges.push_back({s, region, enterprise, percentage, mix});
    };
    auto method = [this](int s, int region, int from, int percentage, int to) {
        m_basin.methodChanges.push_back({s, region, from, percentage, to});
    };
    // An inherited scenario starts with copies of its parent's changes.
    auto inherit = [this](int from, int to) {
        // Loops over a copy, because appending to cropChanges while iterating over it could
        // reallocate the vector and invalidate the loop. Only changes already present are copied,
        // so the parent's own list has to be finished before this is called.
        const auto crops = m_basin.cropChanges;
        for (Basin::CropChange change : crops)
            if (change.scenarioId == from) {
                change.scenarioId = to;
                m_basin.cropChanges.push_back(change);
            }
        const auto methods = m_basin.methodChanges;
        for (Basin::MethodChange change : methods)
            if (change.scenarioId == from) {
                change.scenarioId = to;
                m_basin.methodChanges.push_back(change);
            }
    };

    scenario(1, 0, "Present day",
             "The basin as surveyed: present-day crop and irrigation-method mixes.",
             demoTime(2024, 2, 5, 8, 30, 0, 0));

    scenario(2, 1, "Modern irrigation 2035",
             "Flood irrigation gives way to drip, centre pivots and micro-sprinklers.",
             demoTime(2024, 2, 12, 10, 14, 27, 350));
    method(2, 1, flood, 40, drip);
    method(2, 2, flood, 50, centrePivot);
    method(2, 8, flood, 30, micro);

    scenario(3, 1, "Fresh-market vegetables",
             "Part of the cash crops turns to vegetables for the towns; orchards on the plateau "
             "(where there are none) would turn to citrus.",
             demoTime(2024, 2, 19, 14, 2, 11, 125));
    crop(3, 6, annual, 30, vegetables);
    crop(3, 8, annual, 20, vegetables);
    // By the description region 4 has no orchards, which makes this a change with nothing to
    // replace.
    crop(3, 4, orchard, 25, citrus);

    scenario(4, 2, "Modern irrigation and citrus",
             "As modern irrigation 2035; new pivots in Sandkloof move on to drip, and fodder in "
             "the upper basin gives way to citrus.",
             demoTime(2024, 3, 4, 9, 45, 50, 500));
    // Scenario 4 takes over three method changes and adds two of its own. Scenario 6 later copies
    // those five together with the one crop change, so it needs this scenario complete.
    inherit(2, 4);
    method(4, 2, centrePivot, 25, drip);
    method(4, 7, sprinkler, 20, drip);
    crop(4, 7, fodderCrops, 40, citrus);

    scenario(5, 1, "Drought-tolerant fodder",
             "Fodder turns to drought-tolerant crops; in Sandkloof cash crops turn partly to "
             "winter cereals and partly to vegetables.",
             demoTime(2024, 3, 11, 16, 20, 5, 75));
    crop(5, 1, fodderCrops, 50, fodderMix);
    crop(5, specialId, fodderCrops, 30, fodderMix);
    // Two changes may share scenario, region and enterprise: here 20 % and 30 % of the same cash
    // crops go to different mixes. Those three numbers are therefore no unique key.
    crop(5, 2, annual, 20, cereals);
    crop(5, 2, annual, 30, vegetables);

    scenario(6, 4, "Citrus, vegetables and efficiency",
             "Modern irrigation and citrus, with vegetables in Doornveld and every orchard of the "
             "middle basin replaced by citrus and pecans.",
             demoTime(2024, 3, 18, 11, 11, 11, 111));
    inherit(4, 6);
    crop(6, 6, annual, 25, vegetables);
    crop(6, 3, orchard, 100, citrus);
}

// Draws scenarios with random changes for regions, mixes and methods that must already be in
// m_basin. Unlike the demo scenarios, a child gets no copies of its parent's changes, only the
// configured number of its own.
void BasinGenerator::addSyntheticScenarios() {
    SplitMix64 random = stream(scenarioTopic);
    std::vector<int> completeMixes;
    for (const Basin::AltMix& mix : m_basin.altMixes)
        if (mix.mixOk)
            completeMixes.push_back(mix.mixId);
    const QDateTime start = demoTime(2024, 2, 5, 8, 30, 0, 0);
    for (int i = 1; i <= m_size.scenarios; ++i) {
        Basin::Scenario row;
        // A parent's number is always lower than the child's, so there are no cycles and parents
        // are written first. Scenario 2 can only take 1; scenario 30 takes one of 22 to 29, which
        // may reach back past the base at 26.
        row.scenarioId = i;
        // A new base every 25 scenarios; the others inherit from a recent one.
        row.parentId = i % 25 == 1 ? 0 : random.between(std::max(1, i - 8), i - 1);
        row.scenarioName = QStringLiteral("Scenario %1").arg(i, 3, 10, QLatin1Char('0'));
        row.description = QStringLiteral("Generated scenario");
        // Scenarios lie one day, 17 minutes and 123 ms apart. The 64-bit factor is needed: from
        // scenario 25 on the product exceeds a 32-bit int.
        row.lastChanged = start.addMSecs(qint64(i) * (86400000 + 1020000 + 123));
        m_basin.scenarios.push_back(row);

        for (int k = 0; k < m_size.cropChangesPerScenario; ++k) {
            const auto& region =
                m_basin.regions[size_t(random.between(0, int(m_basin.regions.size()) - 1))];
            // The braces matter: a braced list evaluates its entries left to right, so the draws
            // keep the same order with every compiler. Percentages run from 10 to 50 in steps of
            // 5.
            m_basin.cropChanges.push_back(
                {i, region.agroEconId, random.between(1, 3), 5 * random.between(2, 10),
                 completeMixes[size_t(random.between(0, int(completeMixes.size()) - 1))]});
        }
        for (int k = 0; k < m_size.methodChangesPerScenario; ++k) {
            const auto& region =
                m_basin.regions[size_t(random.between(0, int(m_basin.regions.size()) - 1))];
            // The method to be replaced is drawn from those the region really uses, so every
            // region needs at least one method mix row.
            std::vector<int> used;
            for (const Basin::MethodMix& mix : m_basin.methodMixes)
                if (mix.agroEconId == region.agroEconId)
                    used.push_back(mix.methodId);
            const int from = used[size_t(random.between(0, int(used.size()) - 1))];
            // Draws from one method fewer and steps over the old one, so the two never match. With
            // 5 methods and from = 3, draws 1 and 2 stay while 3 and 4 become 4 and 5. This takes
            // method numbers to run from 1 without gaps.
            int to = random.between(1, m_size.methods - 1);
            if (to >= from)
                ++to;
            m_basin.methodChanges.push_back(
                {i, region.agroEconId, from, 5 * random.between(2, 12), to});
        }
    }
}

// Sets hasChildren by searching the whole list for each scenario, so it has to run after the last
// scenario is added. A parent number of 0 matches nothing, as scenario numbers start at 1.
void BasinGenerator::markParents() {
    for (Basin::Scenario& scenario : m_basin.scenarios)
        scenario.hasChildren = std::any_of(
            m_basin.scenarios.begin(), m_basin.scenarios.end(),
            [&](const Basin::Scenario& other) { return other.parentId == scenario.scenarioId; });
}

} // namespace fl

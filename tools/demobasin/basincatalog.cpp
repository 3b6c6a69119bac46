/*
 * Supplies the fixed lists from which a demo basin can be put together: crops with monthly
 * factors, irrigation methods, regions, parts of zone names and yearly profiles. Each list is a
 * function-local static, built on the first call and then shared by reference, so it is ready even
 * for a caller that runs during static initialisation, and callers cannot change it. Only crops()
 * computes its result, by merging three tables into one.
 */
#include "demobasin/basincatalog.h"

namespace fl {

// The names stand in the order in which crops() takes its groups: annual, fodder, orchard.
const std::vector<QString>& BasinCatalog::enterprises() {
    static const std::vector<QString> names = {"Annual/Cash", "Fodder", "Orchard"};
    return names;
}

// Returns the crops of the three groups in turn, not group by group, so even a short run from the
// front holds crops of each kind. Adding or moving a crop in one table shifts the positions of
// crops from the others too.
const std::vector<BasinCatalog::CropTemplate>& BasinCatalog::crops() {
    // Factors relate the crop's water need to A-pan evaporation; 0 outside the
    // growing season. Summer crops grow from October to April, winter cereals
    // from May to October; perennials all year, slower in winter.
    static const std::vector<CropTemplate> annual = {
        {"Maize", annualCash, {.80, .75, .55, .30, 0, 0, 0, 0, 0, .25, .40, .65}},
        {"Wheat", annualCash, {0, 0, 0, 0, .30, .45, .65, .80, .80, .50, .20, 0}},
        {"Soya beans", annualCash, {.85, .80, .60, .30, 0, 0, 0, 0, 0, 0, .30, .55}},
        {"Potatoes", annualCash, {.75, .60, 0, 0, 0, 0, 0, .30, .50, .70, .80, .80}},
        {"Cotton", annualCash, {.85, .85, .70, .45, .20, 0, 0, 0, 0, .25, .35, .60}},
        {"Groundnuts", annualCash, {.80, .75, .55, .30, 0, 0, 0, 0, 0, .20, .35, .60}},
        {"Sorghum", annualCash, {.75, .70, .50, .25, 0, 0, 0, 0, 0, .20, .35, .60}},
        {"Barley", annualCash, {0, 0, 0, 0, .30, .45, .65, .80, .75, .40, 0, 0}},
        {"Sunflower", annualCash, {.80, .65, .40, 0, 0, 0, 0, 0, 0, 0, .30, .55}},
        {"Tomatoes", annualCash, {.80, .75, .60, .35, 0, 0, 0, 0, .30, .50, .65, .75}},
        {"Onions", annualCash, {0, 0, 0, .30, .45, .55, .60, .70, .75, .60, .30, 0}},
        {"Cabbage", annualCash, {.60, .55, .50, .45, .40, .40, .40, .45, .50, .55, .60, .60}},
        {"Dry beans", annualCash, {.75, .60, .30, 0, 0, 0, 0, 0, 0, 0, 0, .40}},
        {"Pumpkins", annualCash, {.70, .60, .35, 0, 0, 0, 0, 0, 0, .25, .40, .60}},
        {"Green peas", annualCash, {0, 0, 0, .30, .45, .60, .70, .60, .30, 0, 0, 0}},
    };
    // This group mixes both kinds of growth: lucerne and the pastures have a factor in every
    // month, while teff, for one, has zeros from April to October.
    static const std::vector<CropTemplate> fodderCrops = {
        {"Lucerne", fodder, {.85, .85, .80, .70, .55, .40, .40, .50, .65, .75, .85, .85}},
        {"Maize silage", fodder, {.80, .70, .40, 0, 0, 0, 0, 0, 0, .25, .40, .65}},
        {"Oats (fodder)", fodder, {0, 0, 0, .35, .50, .60, .65, .60, .40, 0, 0, 0}},
        {"Ryegrass pasture", fodder, {.55, .50, .60, .65, .65, .60, .60, .65, .70, .70, .60, .55}},
        {"Kikuyu pasture", fodder, {.70, .70, .65, .55, .40, .30, .30, .35, .50, .60, .70, .70}},
        {"Teff", fodder, {.75, .60, .30, 0, 0, 0, 0, 0, 0, 0, .30, .60}},
        {"Fodder sorghum", fodder, {.75, .75, .60, .30, 0, 0, 0, 0, 0, .20, .40, .65}},
    };
    static const std::vector<CropTemplate> orchardCrops = {
        {"Citrus", orchard, {.55, .55, .55, .50, .45, .45, .45, .45, .50, .55, .55, .55}},
        {"Table grapes", orchard, {.60, .55, .40, .25, .15, .10, .10, .15, .30, .45, .55, .60}},
        {"Pecan nuts", orchard, {.80, .80, .70, .50, .30, .15, .15, .20, .40, .60, .75, .80}},
        {"Wine grapes", orchard, {.50, .45, .30, .20, .10, .10, .10, .10, .20, .35, .45, .50}},
        {"Olives", orchard, {.50, .50, .45, .40, .35, .30, .30, .35, .40, .45, .50, .50}},
        {"Apricots", orchard, {.60, .55, .40, .25, .15, .10, .10, .20, .40, .55, .60, .60}},
        {"Peaches", orchard, {.65, .60, .45, .30, .15, .10, .10, .20, .40, .55, .65, .65}},
        {"Pistachios", orchard, {.60, .60, .50, .30, .10, .05, .05, .10, .30, .50, .60, .60}},
    };
    // The tables above are initialised before this one, which reads them. They are static, so the
    // lambda uses them without a capture.
    static const std::vector<CropTemplate> all = [] {
        std::vector<CropTemplate> crops;
        // Pointers, so that the tables are not copied just to be walked through; their order here
        // sets the order within each round.
        const std::vector<const std::vector<CropTemplate>*> groups = {&annual, &fodderCrops,
                                                                      &orchardCrops};
        // Round i takes the i-th crop of each group that still has one: Maize, Lucerne, Citrus,
        // then Wheat, Maize silage, Table grapes. With 15, 7 and 8 crops, rounds 0 to 6 add three
        // each, round 7 adds Barley and Pistachios, and the last seven add annual crops only, 30
        // in all. The loop ends because every round before that adds at least one.
        for (size_t i = 0; crops.size() < annual.size() + fodderCrops.size() + orchardCrops.size();
             ++i)
            for (const auto* group : groups)
                if (i < group->size())
                    crops.push_back((*group)[i]);
        return crops;
    }();
    return all;
}

const std::vector<BasinCatalog::MethodTemplate>& BasinCatalog::methods() {
    static const std::vector<MethodTemplate> methods = {
        {"Flood (furrow and basin)", 60, 35},
        {"Sprinkler (dragline)", 75, 25},
        {"Centre pivot", 85, 20},
        {"Micro-sprinkler", 90, 10},
        {"Drip", 95, 10},
        {"Big gun", 65, 5},
        {"Linear move", 85, 5},
        {"Subsurface drip", 95, 5},
    };
    return methods;
}

// The second text is no key: four of the nine regions share the Halvorn River. One of the sources
// is an aquifer, so wording built on it cannot assume a river.
const std::vector<BasinCatalog::RegionTemplate>& BasinCatalog::demoRegions() {
    static const std::vector<RegionTemplate> regions = {
        {"Lower Halvorn", "Halvorn River"},         {"Sandkloof", "Sand River"},
        {"Middle Halvorn", "Halvorn River"},        {"Kesterberg Plateau", "Kester River"},
        {"Northern Pans", "Northern Pans aquifer"}, {"Doornveld", "Doorn River"},
        {"Upper Halvorn", "Halvorn River"},         {"Mirella Valley", "Mirella River"},
        {"Cross-border schemes", "Halvorn River"},
    };
    return regions;
}

// Capitalised first halves, to be joined with a suffix without a space, as in "Riet" and
// "fontein". The 20 prefixes and 10 suffixes give 200 different names; a longer list of zones
// would have to repeat some.
const std::vector<QString>& BasinCatalog::zoneNamePrefixes() {
    static const std::vector<QString> prefixes = {
        "Kalk", "Riet", "Doorn", "Klip",  "Rooi",   "Wit",  "Swart", "Groot", "Klein", "Sand",
        "Brak", "Leeu", "Haas",  "Wolwe", "Kameel", "Mooi", "Soet",  "Vaal",  "Blou",  "Bosch"};
    return prefixes;
}

const std::vector<QString>& BasinCatalog::zoneNameSuffixes() {
    static const std::vector<QString> suffixes = {"fontein", "vlei", "kop",   "pan",    "kloof",
                                                  "drift",   "rand", "poort", "laagte", "hoek"};
    return suffixes;
}

// Each text ends in "the", so the name of a water source can follow after a space: "Weir scheme on
// the" and "Doorn River".
const std::vector<QString>& BasinCatalog::schemeKinds() {
    static const std::vector<QString> kinds = {"Canal scheme on the", "Irrigation board on the",
                                               "Private pumping from the", "Weir scheme on the"};
    return kinds;
}

// Shares of a year, January first, highest in the southern summer. They add up to 1, and a changed
// month must be balanced by another to keep a yearly total whole: 2000 mm splits into 250 in
// January and 80 in June.
const std::array<double, 12>& BasinCatalog::evaporationProfile() {
    static const std::array<double, 12> profile = {.125, .100, .090, .065, .050, .040,
                                                   .045, .060, .080, .100, .115, .130};
    return profile;
}

// Also adds up to 1 from January to December, but far more uneven: May to September together hold
// only .06, so of 500 mm a year 110 fall in January and 1.5 in July.
const std::array<double, 12>& BasinCatalog::rainfallProfile() {
    static const std::array<double, 12> profile = {.220, .190, .155, .060, .020, .010,
                                                   .003, .007, .020, .060, .110, .145};
    return profile;
}

} // namespace fl

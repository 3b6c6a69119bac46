/*
 * Builds a complete basin from a layout, a size and a seed. demo() and synthetic() choose these
 * three, and build() then runs one step per group of tables, each appending rows to m_basin. Later
 * steps read the rows of earlier ones and match them by position: zone row i belongs to layout
 * cell i, and a cell's region number is an index into the region rows. Steps that draw numbers
 * open a stream of their own topic, so extra draws in one step do not shift the values of another.
 */
#include "demobasin/basingenerator.h"

#include "core/error.h"
#include "data/resultcolumns.h"
#include "demobasin/basincatalog.h"
#include "demobasin/basingenerationdraws.h"
#include "demobasin/demobasin.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fl {

namespace {

using namespace generation;

// The demo basin's hand-picked cases.
constexpr size_t demoZeroAreaZone = 2;
// demo() adds the length of this list to the number of areas and addAreas() makes one area per
// name, so an added name also adds an area and moves the borders between the catchments.
const QStringList demoCatchments = {"Lower Halvorn WMA", "Middle Halvorn WMA", "Kester WMA",
                                    "Halvorn Headwaters WMA"};

} // namespace

BasinGenerator::BasinGenerator(const BasinLayout& layout, const BasinSize& size, quint64 seed,
                               bool demo)
    : m_layout(layout)
    , m_size(size)
    , m_seed(seed)
    , m_demo(demo)
    , m_grid(layout.grid(seed)) {}

Basin BasinGenerator::demo() {
    const BasinLayout layout = BasinLayout::demo();
    BasinSize size;
    size.zones = int(layout.cells().size());
    size.regions = layout.regionCount();
    size.crops = int(BasinCatalog::crops().size());
    size.methods = 5;
    // One area for each zone, each region and each catchment, which is just the split addAreas()
    // arrives at for the demo basin.
    size.areas = size.zones + size.regions + int(demoCatchments.size());
    size.scenarios = 6;
    size.specialCases = true;
    return BasinGenerator(layout, size, BasinLayout::demoSeed, true).build();
}

Basin BasinGenerator::synthetic(const BasinSize& size, quint64 seed) {
    // The special zones are the transfer zone and the one without irrigated area; the special
    // region is the cross-border one. With special cases, 4 regions therefore need at least 6
    // zones.
    const int specialZones = size.specialCases ? 2 : 0;
    const int specialRegions = size.specialCases ? 1 : 0;
    if (size.regions < 1 + specialRegions || size.zones < size.regions + specialZones)
        throw Error(QStringLiteral("A basin of %1 zones and %2 regions cannot be built: every "
                                   "region needs a zone of its own.")
                        .arg(size.zones)
                        .arg(size.regions));
    // The catalogue's crops take turns between the enterprises, so three crops cover all three.
    // Two methods are the least addMethodMixes() can work with: the first one, which every region
    // gets, and one other.
    if (size.crops < 3 || size.methods < 2 || size.scenarios < 1)
        throw Error(QStringLiteral("A basin needs at least 3 crops, 2 methods and 1 scenario."));
    // Two areas beyond the regions leave room for one catchment and one area of a single zone.
    if (size.areas < size.regions + 2)
        throw Error(QStringLiteral("A basin of %1 regions needs at least %2 areas.")
                        .arg(size.regions)
                        .arg(size.regions + 2));
    if (size.cropChangesPerScenario < 0 || size.methodChangesPerScenario < 0)
        throw Error(QStringLiteral("The number of changes per scenario cannot be negative."));
    const BasinLayout layout = BasinLayout::synthetic(size.zones, size.regions);
    return BasinGenerator(layout, size, seed, false).build();
}

// Depends only on the seed and the topic, so a step should open its stream once and keep drawing
// from it; a second call would start the same stream again.
SplitMix64 BasinGenerator::stream(quint64 topic) const {
    return SplitMix64::stream(m_seed, topic);
}

// True for region indices 3, 10, 17 and so on. addCropMixes() and addCropEconomics() both ask
// here, so a region without orchard crops has no orchard margin either.
bool BasinGenerator::growsNoOrchards(size_t regionIndex) const {
    return regionIndex % 7 == 3;
}

// True for indices 4, 11, 18 and so on, so no region is both fallow and without orchards.
bool BasinGenerator::liesPartlyFallow(size_t regionIndex) const {
    return regionIndex % 7 == 4;
}

// The order matters: zones look up region rows, the climate reads the zones' IDs and countries,
// factors and mixes go through the crops, and areas and maps copy the names of zones and regions.
// Moving a step ahead of what it reads would leave it with empty tables.
Basin BasinGenerator::build() {
    addRegions();
    addZones();
    addClimate();
    addCrops();
    addCropFactors();
    addCropMixes();
    addCropEconomics();
    addMethods();
    addMethodMixes();
    addAreas();
    addResultTypes();
    addMaps();
    addAltMixes();
    if (m_demo)
        addDemoScenarios();
    else
        addSyntheticScenarios();
    markParents();
    // The basin is moved out, since returning a member would copy it. A generator is thus good for
    // one build.
    return std::move(m_basin);
}

void BasinGenerator::addRegions() {
    const int count = m_layout.regionCount();
    for (int i = 0; i < count; ++i) {
        // With special cases the last region gets ID 999 instead of the next number: nine regions
        // have IDs 1 to 8 and 999. Elsewhere an ID must not be turned into a row index by
        // subtracting 1.
        const bool special = m_size.specialCases && i == count - 1;
        Basin::Region region;
        region.agroEconId = special ? specialId : i + 1;
        if (m_demo)
            region.description = BasinCatalog::demoRegions()[size_t(i)].name;
        else if (special)
            region.description = QStringLiteral("Cross-border schemes");
        else
            region.description = QStringLiteral("Region %1").arg(i + 1, 3, 10, QLatin1Char('0'));
        m_basin.regions.push_back(region);
    }
}

// Rough boxes in degrees, with south negative, tested in order: a point at 18, -23 also fits the
// second box but is taken by the first. A point at 28, -29.5 falls in the Lesotho box.
// addClimate() compares this name to find the highlands, so the spelling must match there.
QString BasinGenerator::zoneCountry(const GeoPoint& centre) const {
    if (centre.y > -24.2)
        return QStringLiteral("Botswana");
    if (centre.x < 19.5 && centre.y > -29.5)
        return QStringLiteral("Namibia");
    if (centre.x > 27.0 && centre.x < 29.5 && centre.y < -28.5 && centre.y > -31.0)
        return QStringLiteral("Lesotho");
    return QStringLiteral("South Africa");
}

QString BasinGenerator::uniqueZoneName(SplitMix64& random) {
    const auto& prefixes = BasinCatalog::zoneNamePrefixes();
    const auto& suffixes = BasinCatalog::zoneNameSuffixes();
    // Draws again until the name is new, so the number of draws varies. The loop ends only while
    // unused combinations remain: the zones named here must not outnumber the different names the
    // prefixes and suffixes can form.
    while (true) {
        const QString name = prefixes[size_t(random.between(0, int(prefixes.size()) - 1))] +
                             suffixes[size_t(random.between(0, int(suffixes.size()) - 1))];
        if (std::find(m_usedNames.begin(), m_usedNames.end(), name) == m_usedNames.end()) {
            m_usedNames.push_back(name);
            return name;
        }
    }
}

void BasinGenerator::addZones() {
    SplitMix64 random = stream(zoneTopic);
    const auto& cells = m_layout.cells();
    const size_t count = cells.size();
    const bool special = m_size.specialCases;
    // The value count stands for "no such zone", because i never reaches it. In a synthetic basin
    // of 30 zones with special cases, index 29 is the transfer zone and index 10 the one without
    // irrigated area.
    const size_t transferZone = special ? count - 1 : count;
    const size_t zeroAreaZone = !special ? count : m_demo ? demoZeroAreaZone : count / 3;
    // Zones below 999 are calculated; in a basin of more than 998 of them the
    // numbers start below 1 so that all of them stay below 999.
    const int calculated = int(count) - (special ? 1 : 0);
    // For 1200 zones with special cases, 1199 are calculated and firstId is 999 - 1199 = -200, so
    // the IDs run from -200 to 998.
    const int firstId = std::min(1, specialId - calculated);

    for (size_t i = 0; i < count; ++i) {
        const BasinLayout::Cell& cell = cells[i];
        const Basin::Region& region = m_basin.regions[size_t(cell.region)];
        Basin::Zone zone;
        zone.zoneId = i == transferZone ? specialId : firstId + int(i);
        zone.agroEconId = region.agroEconId;
        zone.country = zoneCountry(m_grid.centre({cell.column, cell.row}));

        // Squaring the draw favours small zones: areas span 300 to 12000, but half of the draws
        // give less than 300 + 11700 * 0.25 = 3225.
        const double u = random.unit();
        zone.screenedArea = roundTo(300 + 11700 * u * u, 10);
        zone.rsArea = roundTo(zone.screenedArea * random.between(1.0, 1.2), 10);
        // Area times a yearly amount per unit of area, in millions: 3000 * 8000 / 1e6 gives 24.
        zone.demand = roundTo(zone.screenedArea * random.between(6500.0, 11000.0) / 1e6, 100);

        // Drawn even when the source is an aquifer and the kind goes unused, so that the wording
        // of the source does not shift the draws of later zones.
        const QString kind = BasinCatalog::schemeKinds()[size_t(
            random.between(0, int(BasinCatalog::schemeKinds().size()) - 1))];
        const QString source = m_demo ? BasinCatalog::demoRegions()[size_t(cell.region)].waterSource
                                      : QStringLiteral("Halvorn River");
        zone.description = source.endsWith(QLatin1String("aquifer"))
                               ? QStringLiteral("Boreholes in the ") + source
                               : kind + QLatin1Char(' ') + source;
        if (m_demo)
            zone.zoneName = uniqueZoneName(random);
        else
            zone.zoneName = QStringLiteral("Zone %1").arg(i + 1, 4, 10, QLatin1Char('0'));

        // The special zones are overwritten only after all their draws are made, so the zones
        // after them keep the same values. The transfer zone keeps its drawn areas and demand;
        // only its texts change.
        if (i == transferZone) {
            zone.zoneName =
                m_demo ? QStringLiteral("Highlands Transfer") : QStringLiteral("Planned scheme");
            zone.description =
                QStringLiteral("Planned transfer scheme; area as designed, not yet irrigated");
        } else if (i == zeroAreaZone) {
            // The fields are still seen from the air, but nothing is irrigated.
            zone.screenedArea = 0;
            // Five percent of the area just drawn, not of the screened area, which is already zero
            // here.
            zone.rsArea = roundTo(zone.rsArea * 0.05, 10);
            zone.demand = 0;
            zone.description =
                QStringLiteral("Scheme abandoned after the 2019 drought; no irrigation left");
        }
        m_basin.zones.push_back(zone);
    }
}

void BasinGenerator::addClimate() {
    SplitMix64 random = stream(climateTopic);
    const CellGrid::Box& box = m_layout.box();
    const auto& evaporationProfile = BasinCatalog::evaporationProfile();
    const auto& rainfallProfile = BasinCatalog::rainfallProfile();
    for (size_t i = 0; i < m_basin.zones.size(); ++i) {
        // Zone row i and cell i belong together because addZones() adds exactly one row per cell,
        // in cell order.
        const BasinLayout::Cell& cell = m_layout.cells()[i];
        const GeoPoint centre = m_grid.centre({cell.column, cell.row});
        // Hot and dry in the north-west, wetter towards the eastern highlands.
        const double east = (centre.x - box.west) / (box.east - box.west);
        const double south = (box.north - centre.y) / (box.north - box.south);
        const bool highlands = m_basin.zones[i].country == QLatin1String("Lesotho");
        // Outside the highlands this gives 3100 in the north-western corner and 1600 in the
        // south-eastern.
        const double panYear = 3100 - 1300 * east - 200 * south - (highlands ? 250 : 0);
        // The cube keeps the west and the middle dry: 110 at the western edge, 285 halfway and
        // 1510 at the eastern, before the highland factor.
        const double rainYear = (110 + 1400 * east * east * east) * (highlands ? 1.4 : 1.0);

        Basin::Climate evaporation{m_basin.zones[i].zoneId, {}, 0};
        Basin::Climate precipitation{m_basin.zones[i].zoneId, {}, 0};
        for (size_t m = 0; m < 12; ++m) {
            evaporation.months[m] =
                roundWhole(panYear * evaporationProfile[m] * random.between(0.96, 1.04));
            precipitation.months[m] =
                roundWhole(rainYear * rainfallProfile[m] * random.between(0.92, 1.08));
            // The annual figure is the sum of the rounded months, so the row adds up exactly; it
            // can differ from panYear or rainYear.
            evaporation.annual += evaporation.months[m];
            precipitation.annual += precipitation.months[m];
        }
        m_basin.evaporation.push_back(evaporation);
        m_basin.precipitation.push_back(precipitation);
    }
}

// Crop IDs run from 1 without gaps, so a crop's ID less 1 is its row index, which addCropFactors()
// relies on.
void BasinGenerator::addCrops() {
    for (size_t e = 0; e < BasinCatalog::enterprises().size(); ++e)
        m_basin.enterprises.push_back({int(e) + 1, BasinCatalog::enterprises()[e]});
    const auto& templates = BasinCatalog::crops();
    for (int i = 0; i < m_size.crops; ++i) {
        const auto& crop = templates[size_t(i) % templates.size()];
        // Beyond the catalogue the templates repeat under new names. With 10 templates, i = 12
        // reuses template 2 in generation 1 and is called "cultivar 2".
        const int generation = i / int(templates.size());
        const QString name =
            generation == 0 ? crop.name
                            : QStringLiteral("%1 (cultivar %2)").arg(crop.name).arg(generation + 1);
        m_basin.crops.push_back({i + 1, name, crop.enterprise});
    }
}

void BasinGenerator::addCropFactors() {
    SplitMix64 random = stream(cropFactorTopic);
    const auto& templates = BasinCatalog::crops();
    for (const Basin::Region& region : m_basin.regions) {
        // One factor shifts all crops of the region together, and each month then varies by up to
        // 3 % more. Before rounding, a value stays between about 0.89 and 1.11 times the
        // catalogue's.
        const double regional = random.between(0.92, 1.08);
        for (const Basin::Crop& crop : m_basin.crops) {
            // The same modulo as in addCrops(), so a further cultivar starts from the factors of
            // the crop it is named after.
            const auto& factors = templates[size_t(crop.cropId - 1) % templates.size()].factors;
            Basin::CropFactor row;
            row.agroEconId = region.agroEconId;
            row.cropId = crop.cropId;
            for (size_t m = 0; m < 12; ++m)
                row.months[m] = roundTo(factors[m] * regional * random.between(0.97, 1.03), 100);
            row.lfPerc = roundTo(random.between(5.0, 15.0), 10);
            row.pia = random.between(60, 100);
            m_basin.cropFactors.push_back(row);
        }
    }
}

void BasinGenerator::addCropMixes() {
    SplitMix64 random = stream(cropMixTopic);
    for (size_t r = 0; r < m_basin.regions.size(); ++r) {
        const int region = m_basin.regions[r].agroEconId;
        // At least three annual crops, two fodder crops and an orchard crop
        // (none where the region grows no orchards), then a few more of any.
        std::vector<std::vector<size_t>> byEnterprise(3);
        for (size_t c = 0; c < m_basin.crops.size(); ++c)
            byEnterprise[size_t(m_basin.crops[c].cropEnterprise - 1)].push_back(c);
        const bool orchards = !growsNoOrchards(r);
        const std::array<size_t, 3> minimum = {3, 2, orchards ? 1u : 0u};
        std::vector<bool> chosen(m_basin.crops.size(), false);
        // The minimum is capped by what exists: with only three crops each enterprise has one, and
        // a region without orchards ends up with two crops.
        for (size_t e = 0; e < 3; ++e) {
            const auto& crops = byEnterprise[e];
            // The picks are positions within this enterprise's list, so they go through crops[k]
            // to become crop rows.
            for (size_t k : pickUniform(crops.size(), std::min(minimum[e], crops.size()), random))
                chosen[crops[k]] = true;
        }
        std::vector<size_t> rest;
        for (size_t c = 0; c < m_basin.crops.size(); ++c)
            if (!chosen[c] &&
                (orchards || m_basin.crops[c].cropEnterprise != BasinCatalog::orchard))
                rest.push_back(c);
        const size_t wanted = size_t(random.between(8, 13));
        const size_t have = size_t(std::count(chosen.begin(), chosen.end(), true));
        if (wanted > have)
            for (size_t k : pickUniform(rest.size(), std::min(wanted - have, rest.size()), random))
                chosen[rest[k]] = true;

        std::vector<size_t> crops;
        std::vector<double> weights;
        // Going through the crops by index keeps crops, weights and the later tenths in step and
        // puts the mix in ascending order of crop ID.
        for (size_t c = 0; c < chosen.size(); ++c) {
            if (!chosen[c])
                continue;
            crops.push_back(c);
            switch (m_basin.crops[c].cropEnterprise) {
            case BasinCatalog::annualCash:
                weights.push_back(random.between(1.0, 4.0));
                break;
            case BasinCatalog::fodder:
                weights.push_back(random.between(1.0, 3.0));
                break;
            default:
                weights.push_back(random.between(0.5, 2.5));
                break;
            }
        }
        // Shares in tenths of a percent; a partly fallow region totals 95 %.
        const bool fallow = liesPartlyFallow(r);
        // Whole tenths make the total exact, which shares rounded one by one would not; 123 tenths
        // are stored as 12.3 %.
        const std::vector<int> tenths = apportion(weights, fallow ? 950 : 1000);
        for (size_t k = 0; k < crops.size(); ++k) {
            Basin::CropMix row{region, m_basin.crops[crops[k]].cropId, tenths[k] / 10.0, {}};
            if (fallow && k == 0)
                row.comment = QStringLiteral("5 % of the region lies fallow");
            m_basin.cropMixes.push_back(row);
        }
    }
}

void BasinGenerator::addCropEconomics() {
    SplitMix64 random = stream(economicsTopic);
    for (size_t r = 0; r < m_basin.regions.size(); ++r) {
        const int region = m_basin.regions[r].agroEconId;
        // Rand per hectare, to ten cents as farm budgets give them.
        m_basin.cropEconomics.push_back(
            {region, BasinCatalog::annualCash, roundTo(random.between(9000.0, 16000.0), 10)});
        m_basin.cropEconomics.push_back(
            {region, BasinCatalog::fodder, roundTo(random.between(6000.0, 11000.0), 10)});
        // Drawn before the check, so a region without orchards uses as many draws as any other and
        // the regions after it keep their values.
        const double orchard = roundTo(random.between(28000.0, 55000.0), 10);
        if (!growsNoOrchards(r))
            m_basin.cropEconomics.push_back({region, BasinCatalog::orchard, orchard});
    }
}

void BasinGenerator::addMethods() {
    const auto& templates = BasinCatalog::methods();
    for (int i = 0; i < m_size.methods; ++i) {
        // Methods past the catalogue get a made-up efficiency from 70 to 95 %: i = 10 gives 70 +
        // 70 % 26 = 88. The step of 7 shares no factor with 26, so 26 such methods in a row all
        // differ.
        if (size_t(i) < templates.size())
            m_basin.methods.push_back(
                {i + 1, templates[size_t(i)].name, templates[size_t(i)].efficiency});
        else
            m_basin.methods.push_back(
                {i + 1, QStringLiteral("Method %1").arg(i + 1), 70 + (i * 7) % 26});
    }
}

void BasinGenerator::addMethodMixes() {
    SplitMix64 random = stream(methodMixTopic);
    std::vector<double> typical;
    // Typical weights by method row; a method past the catalogue counts with 5.
    for (const Basin::Method& method : m_basin.methods) {
        const size_t i = size_t(method.methodId - 1);
        typical.push_back(i < BasinCatalog::methods().size() ? BasinCatalog::methods()[i].share
                                                             : 5.0);
    }
    for (const Basin::Region& region : m_basin.regions) {
        // Flood irrigation is found everywhere; two to four other methods.
        const int most = std::min(4, m_size.methods - 1);
        const size_t others = size_t(random.between(std::min(2, most), most));
        std::vector<double> candidates = typical;
        // The first method is added by hand below, so a zero weight keeps it from being drawn as
        // well. Its real weight stays in typical and still sets its share.
        candidates[0] = 0;
        std::vector<size_t> methods = pickWeighted(candidates, others, random);
        methods.insert(methods.begin(), 0);
        std::vector<double> weights;
        for (size_t m : methods)
            weights.push_back(typical[m] * random.between(0.3, 1.7));
        // Shares in half percents, totalling 100 %.
        const std::vector<int> halves = apportion(weights, 200);
        for (size_t k = 0; k < methods.size(); ++k)
            m_basin.methodMixes.push_back(
                {region.agroEconId, m_basin.methods[methods[k]].methodId, halves[k] / 2.0});
    }
}

void BasinGenerator::addAreas() {
    m_basin.areaTypes = {{1, QStringLiteral("Irrigation zones")},
                         {2, QStringLiteral("Agro-economic regions")},
                         {3, QStringLiteral("Water management areas")}};
    const size_t zones = m_basin.zones.size();
    const int regions = int(m_basin.regions.size());
    const int rest = m_size.areas - regions;
    // With 130 areas and 10 regions, rest is 120, giving 6 catchments and 114 single-zone areas.
    // If there are only 100 zones, the zone areas are cut to 100 and the 14 left over become
    // catchments, 20 in all.
    int catchments = m_demo ? int(demoCatchments.size()) : std::max(1, rest / 20);
    int zoneAreas = rest - catchments;
    if (zoneAreas > int(zones)) {
        zoneAreas = int(zones);
        catchments = rest - zoneAreas;
    }
    // No more catchments than zones, so that none is empty; a very large requested number of areas
    // is then not reached.
    catchments = std::min(catchments, int(zones));

    // Area IDs run on through all three types. Each zone belongs to its region's area and to one
    // catchment, and the first zoneAreas zones also have an area of their own.
    int nextId = 1;
    for (int i = 0; i < zoneAreas; ++i) {
        const int areaId = nextId++;
        m_basin.areas.push_back({areaId, 1, m_basin.zones[size_t(i)].zoneName, true});
        m_basin.zoneAreas.push_back({areaId, m_basin.zones[size_t(i)].zoneId});
    }
    for (size_t r = 0; r < m_basin.regions.size(); ++r) {
        const int areaId = nextId++;
        m_basin.areas.push_back({areaId, 2, m_basin.regions[r].description, true});
        for (size_t z = 0; z < zones; ++z)
            if (size_t(m_layout.cells()[z].region) == r)
                m_basin.zoneAreas.push_back({areaId, m_basin.zones[z].zoneId});
    }
    // Catchments run north to south across the regions: consecutive zones
    // in column order, west to east.
    std::vector<size_t> byColumn(zones);
    std::iota(byColumn.begin(), byColumn.end(), 0);
    std::stable_sort(byColumn.begin(), byColumn.end(), [&](size_t a, size_t b) {
        const auto& ca = m_layout.cells()[a];
        const auto& cb = m_layout.cells()[b];
        return std::pair(ca.column, ca.row) < std::pair(cb.column, cb.row);
    });
    std::vector<int> catchmentOf(zones);
    // Cuts the sorted zones into runs whose lengths differ by at most one: 10 zones in 4
    // catchments give 3, 2, 3 and 2. The 64-bit product cannot overflow at these counts.
    for (size_t k = 0; k < zones; ++k)
        catchmentOf[byColumn[k]] = int(qint64(k) * catchments / qint64(zones));
    for (int c = 0; c < catchments; ++c) {
        const int areaId = nextId++;
        const QString name =
            m_demo ? demoCatchments[c]
                   : QStringLiteral("Catchment %1").arg(c + 1, 3, 10, QLatin1Char('0'));
        m_basin.areas.push_back({areaId, 3, name, true});
        for (size_t z = 0; z < zones; ++z)
            if (catchmentOf[z] == c)
                m_basin.zoneAreas.push_back({areaId, m_basin.zones[z].zoneId});
    }
}

void BasinGenerator::addResultTypes() {
    // The field names are taken from the result column definitions rather than typed here, so a
    // renamed column stays matched.
    m_basin.resultTypes = {
        {1, QStringLiteral("Annual demand [million m3]"),
         resultValueColumn(ResultValue::annual).name},
        {2, QStringLiteral("Unit demand [m3/ha]"), resultValueColumn(ResultValue::unitDemand).name},
        {3, QStringLiteral("Gross margin [R1000]"),
         resultValueColumn(ResultValue::grossMarginRk).name},
        {4, QStringLiteral("Gross margin [R/1000m3]"),
         resultValueColumn(ResultValue::grossMarginDm3).name},
    };
}

// The map keys are the zone names and region descriptions themselves, so both tables must be
// finished before this step.
void BasinGenerator::addMaps() {
    for (const Basin::Zone& zone : m_basin.zones)
        m_basin.mapZones.push_back({zone.zoneName, zone.zoneId});
    for (const Basin::Region& region : m_basin.regions)
        m_basin.mapRegions.push_back({region.description, region.agroEconId});
    // The shapes come from the same grid whose cell centres decided each zone's country and
    // climate, so map and data agree.
    m_basin.geometry = m_layout.geometry(m_grid);
}

// Built on the first call and kept until the program ends; later calls return the same object. The
// language guarantees a single initialisation even if several threads arrive at once.
const Basin& demoBasin() {
    static const Basin basin = BasinGenerator::demo();
    return basin;
}

} // namespace fl

#pragma once

#include "demobasin/basin.h"
#include "demobasin/basinlayout.h"
#include "demobasin/basinsize.h"
#include "demobasin/splitmix64.h"

#include <QtGlobal>

namespace fl {

/// Builds basins as plain rows, deterministically: the same call gives the
/// same rows, bit for bit, on every machine (own pseudo-random sequence, no
/// library distributions, no transcendental functions).
class BasinGenerator {
public:
    /// The demo basin "Halvorn": 50 zones in nine regions with named crops,
    /// methods, areas, alternative crop mixes and a small tree of scenarios
    /// (docs/demo-basin.md).
    static Basin demo();

    /// A basin of any size for tests and benchmarks, built by the same rules
    /// with generated names and scenarios. Throws Error for counts that do not
    /// make a basin (fewer zones than regions, fewer than three crops, ...).
    static Basin synthetic(const BasinSize& size, quint64 seed = BasinLayout::demoSeed);

private:
    BasinGenerator(const BasinLayout& layout, const BasinSize& size, quint64 seed, bool demo);

    Basin build();
    void addRegions();
    void addZones();
    void addClimate();
    void addCrops();
    void addCropFactors();
    void addCropMixes();
    void addCropEconomics();
    void addMethods();
    void addMethodMixes();
    void addAreas();
    void addResultTypes();
    void addMaps();
    void addAltMixes();
    void addDemoScenarios();
    void addSyntheticScenarios();
    void markParents();

    QString zoneCountry(const GeoPoint& centre) const;
    QString uniqueZoneName(SplitMix64& random);
    SplitMix64 stream(quint64 topic) const;
    bool growsNoOrchards(size_t regionIndex) const;
    bool liesPartlyFallow(size_t regionIndex) const;

    const BasinLayout& m_layout;
    BasinSize m_size;
    quint64 m_seed;
    bool m_demo;
    CellGrid m_grid;
    Basin m_basin;
    std::vector<QString> m_usedNames;
};

} // namespace fl

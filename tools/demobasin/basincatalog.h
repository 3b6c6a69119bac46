#pragma once

#include <QString>

#include <array>
#include <vector>

namespace fl {

/// The fixed knowledge the basin generator draws on: the crop enterprises,
/// crops with their monthly A-pan crop factors, irrigation methods with their
/// application efficiencies, and the names of the demo basin.
class BasinCatalog {
public:
    struct CropTemplate {
        QString name;
        int enterprise = 0;
        std::array<double, 12> factors{}; ///< January to December
    };
    struct MethodTemplate {
        QString name;
        int efficiency = 0; ///< percent
        double share = 0;   ///< typical weight in a region's method mix
    };
    struct RegionTemplate {
        QString name;
        QString waterSource; ///< "Halvorn River", ...
    };

    static constexpr int annualCash = 1;
    static constexpr int fodder = 2;
    static constexpr int orchard = 3;

    /// "Annual/Cash", "Fodder", "Orchard", by enterprise ID 1 to 3.
    static const std::vector<QString>& enterprises();
    /// The crops, the three enterprises taking turns, so that any first few
    /// have crops of every enterprise.
    static const std::vector<CropTemplate>& crops();
    static const std::vector<MethodTemplate>& methods();
    /// The demo basin's nine regions, the cross-border one last.
    static const std::vector<RegionTemplate>& demoRegions();
    /// Parts of zone names: a prefix and a suffix make a name ("Kalkfontein").
    static const std::vector<QString>& zoneNamePrefixes();
    static const std::vector<QString>& zoneNameSuffixes();
    /// How a zone takes its water: "Canal scheme on the", ...
    static const std::vector<QString>& schemeKinds();

    /// Long-term shares of the year's A-pan evaporation and rainfall that fall
    /// in each month, January to December (a summer-rainfall basin of the
    /// southern hemisphere).
    static const std::array<double, 12>& evaporationProfile();
    static const std::array<double, 12>& rainfallProfile();
};

} // namespace fl

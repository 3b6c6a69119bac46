#pragma once

#include <QString>

namespace fl {

/// Where the pages that draw maps find their map files: the folder "Maps"
/// beside the executable, unless another is given; and which file and map
/// table serve each area type.
class MapFiles {
public:
    /// The country outlines, drawn over every map.
    static QString outlineFile() { return QStringLiteral("Countries_geo.shp"); }
    /// Area type 1 (the irrigation zones) has its own layer; every other
    /// area type is drawn on the agro-economic regions.
    static bool isZoneType(int areaType) { return areaType == 1; }
    /// "HVZones.shp" for area type 1, else "HVAgroEconRegions.shp".
    static QString areaFile(int areaType) {
        return isZoneType(areaType) ? QStringLiteral("HVZones.shp")
                                    : QStringLiteral("HVAgroEconRegions.shp");
    }
    /// The label column of the area type's map table: "HVZONE" of
    /// Map_HVZones for area type 1, else "AGROZONE" of Map_HVAgroEconRegions.
    static QString labelColumn(int areaType) {
        return isZoneType(areaType) ? QStringLiteral("HVZONE") : QStringLiteral("AGROZONE");
    }

    explicit MapFiles(QString folder = defaultFolder());

    const QString& folder() const { return m_folder; }

    /// The full path of @p name in the folder, or an empty text when there
    /// is no such file. Only the name is looked up: the reader finds the
    /// index beside it.
    QString FindMapFile(const QString& name) const;

    /// "<folder of the executable>/Maps".
    static QString defaultFolder();

private:
    QString m_folder;
};

} // namespace fl

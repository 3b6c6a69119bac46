#pragma once

#include "maps/reader/mapfiles.h"
#include "maps/view/mapextent.h"

#include <QVariant>
#include <QWidget>

class QLabel;
class QStatusBar;

namespace fl {

class DbLookupComboBox;
class ErrorReport;
class MapLayer;
class MapWidget;
class Messages;
class PictureSaver;
class TdmIrrigation;
class TtlxPanel;

/// The map page: the zones or regions of one area type over the country
/// outlines, on a latitude/longitude chart that keeps one degree of either
/// equally long on the screen and can be zoomed.
///
/// The page reloads its layers and shows the whole basin again each time it
/// is brought forward (pageBroughtForward(): the owner calls it when the
/// page's tab becomes current, or when the page is first shown alone). It
/// does not reload on other showings, so a window restored from being
/// minimised keeps its zoom. Each load gives the area shapes new
/// pseudo-random values and so new colours.
///
/// Choosing an area type moves qryMapAreas to it and reloads the area layer
/// alone; area type 1 shows the zones (labels HVZONE of Map_HVZones), any
/// other the regions (AGROZONE of Map_HVAgroEconRegions).
///
/// Missing map files are no error: without the outline file nothing is
/// loaded, without an area file the area layer stays as it was. A file the
/// reader refuses reaches the error report, and the layer keeps the shapes
/// it showed before.
class TfrmMap : public QWidget {
    Q_OBJECT

public:
    TfrmMap(TdmIrrigation& irrigation, Messages& messages, ErrorReport& errorReport,
            QWidget* parent = nullptr);
    ~TfrmMap() override;

    /// The page became the one the user sees: reload both layers and show
    /// the whole basin in the area type last chosen.
    void pageBroughtForward();

    /// Where the map files are looked up (MapFiles::defaultFolder() unless set).
    const QString& mapFolder() const { return m_files.folder(); }
    void setMapFolder(const QString& folder) { m_files = MapFiles(folder); }

    MapWidget& chMap() const { return *m_chMap; }
    DbLookupComboBox& cbxAT() const { return *m_cbxAT; }
    /// The area layer (zones or regions) and the outline layer (countries).
    MapLayer& areaLayer() const { return *m_series3; }
    MapLayer& outlineLayer() const { return *m_series1; }
    QString statusText() const;
    /// "Save map as picture…" and the print pictures of the chart's context menu.
    PictureSaver& pictures() const { return *m_pictures; }

    /// The view every load starts from: latitude -33 to -21, longitude 15.5 to 31.
    static constexpr double fullLatMin = -33, fullLatMax = -21;
    static constexpr double fullLonMin = 15.5, fullLonMax = 31;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormResize();
    void cbxATCloseUp();
    void cbxATActivated();
    /// Moves qryMapAreas to the chosen area type and reloads the area layer.
    void reloadChosenAreaType();
    /// After a refused file: the selector and the map areas back on the area
    /// type whose layer the map still shows.
    void backToShownAreaType();
    void chMapMouseMove(const QPoint& pixel, const QPointF& mapPoint);
    void chMapZoom();

    void LoadMapLayers();
    void KeepMapAspect();
    /// The chart always 1.2 times as wide as high, to the nearest pixel.
    void setChartWidth();
    int chosenAreaType() const;
    QString areaFileFor(int areaType) const;
    /// Loads the area file of @p areaType into the area layer, labelled from
    /// its map table from the first row; the layer changes only on success.
    void loadAreaLayer(const QString& file, int areaType);

    TdmIrrigation& m_irrigation;
    ErrorReport& m_errorReport;
    MapFiles m_files;

    MapLayer* m_series1; // outlines, on top
    MapLayer* m_series3; // areas
    int m_outlineIndex = -1;
    int m_areaIndex = -1;

    TtlxPanel* m_panel;
    QLabel* m_strip;
    QWidget* m_bar;
    DbLookupComboBox* m_cbxAT;
    QWidget* m_chartHost;
    MapWidget* m_chMap;
    QStatusBar* m_statusBar;
    QLabel* m_status;
    PictureSaver* m_pictures = nullptr;
    /// The area type the page last showed or was asked to show.
    QVariant m_actedOnKey;
    QVariant m_shownKey; // the area type whose layer the map shows
    /// The extent the user chose (the whole basin, or a zoom): every resize
    /// fits this one again, so that the view does not drift.
    MapExtent m_chosenExtent;
};

} // namespace fl

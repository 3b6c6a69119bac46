#pragma once

#include "maps/reader/mapfiles.h"
#include "maps/view/choroplethscale.h"
#include "results/mapareajoin.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace fl {

class DataSource;
class DbLookupComboBox;
class ErrorReport;
class MapLayer;
class MapWidget;
class Messages;
class PictureSaver;
class TdmIrrigation;
class TdmScenarios;

/// The "Results map" tab of the results page: one stored result value of one
/// scenario (or the difference between the two compared scenarios) drawn on
/// the areas of one area type as a choropleth over the country outlines.
///
/// Area type 1 is drawn on the zone layer, every other area type on the
/// region layer (MapFiles). Records meet areas by the rule of MapAreaJoin:
/// the map table's label equal to Areas.AreaName. Each area that has a value
/// takes the colour of its class (ChoroplethScale: five classes by quantiles
/// or equal intervals, the choice "Classes:"; a sequential ramp for a
/// scenario, a diverging one centred on 0 for a difference); a shape without
/// an area or without a value is grey. The legend beside the map gives the
/// class limits in "# ### ##0.0"; resting the mouse on an area shows its
/// name and value. Below the map the tab lists the areas that found no shape
/// and the shapes that found no area.
///
/// "Show:" chooses "Scenario" (the scenario chosen in "Scenario:") or
/// "Difference of the compared scenarios", which is offered once
/// showDifference() has named the two scenarios: A less B, as the compare
/// table writes it.
///
/// The tab reads only: the calculation module's list of scenarios with
/// current results, the area types, result types and map tables, and the
/// stored results (ScenarioComparison). Its choices move no list's current
/// row. Handlers report failures through the error report.
///
/// Controls carry their roles as object names: chResultsMap, cbxShow,
/// cbxMapAT, cbxMapRT, cbxMapS, cbxClasses, lbUnmatched, lbMapStatus,
/// actSaveMapPicture.
class TResultsMapTab : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Scenario = 0, Difference = 1 };

    /// The three lists are the page's data sources of the area types, the
    /// result types (key FieldName) and the scenarios with current results.
    TResultsMapTab(TdmIrrigation& irrigation, TdmScenarios& scenarios, DataSource& areaTypes,
                   DataSource& resultTypes, DataSource& scenariosWithResults, Messages& messages,
                   ErrorReport& errorReport, QWidget* parent = nullptr);
    ~TResultsMapTab() override;

    /// Where the map files are looked up (MapFiles::defaultFolder() unless set).
    void setMapFolder(const QString& folder);
    const QString& mapFolder() const { return m_files.folder(); }

    /// The choices from the lists' current rows (area type, result type, the
    /// first scenario with current results), as the page's refresh sets its
    /// other tabs; redraws when the tab is shown.
    void resetChoices();
    /// Draws the map for the choices made. Throws what reading fails with.
    void drawMap();
    /// Draws the stored resultColumn of one scenario (whether its results
    /// are current or not) on the areas of areaTypeId, the legend titled
    /// with both titles, whatever the selectors hold; false when a map file
    /// is missing. Throws what reading fails with.
    bool drawScenario(int scenarioId, const QString& scenarioTitle, int areaTypeId,
                      const QString& resultColumn, const QString& resultTitle);

    /// What the map shows.
    Mode mode() const;
    void setMode(Mode mode);
    ChoroplethScale::Method classMethod() const;
    void setClassMethod(ChoroplethScale::Method method);

    MapWidget& chMap() const { return *m_map; }
    MapLayer& areaLayer() const { return *m_areas; }
    MapLayer& outlineLayer() const { return *m_outlines; }
    DbLookupComboBox& cbxAT() const { return *m_cbxAT; }
    DbLookupComboBox& cbxRT() const { return *m_cbxRT; }
    DbLookupComboBox& cbxS() const { return *m_cbxS; }
    PictureSaver& pictures() const { return *m_pictures; }

    /// The scale the map is drawn with, and the join of its records.
    const ChoroplethScale& scale() const { return m_scale; }
    const MapAreaJoin& join() const { return m_join; }
    /// The value drawn on each record (empty: no area or no value).
    const QList<std::optional<double>>& recordValues() const { return m_recordValues; }
    /// The text of the list of unmatched areas and shapes.
    QString unmatchedText() const;
    /// The tip of record @p record: its name and value ("no value").
    QString tipOfRecord(qsizetype record) const;

public slots:
    /// Names the two compared scenarios (the difference is A less B) and,
    /// when the tab shows the difference, draws it.
    void showDifference(int scenarioA, int scenarioB);

private:
    void fillMap(int areaType, const QString& column, int a, int b, bool difference,
                 const QString& title);
    void loadLayers(int areaType);
    QStringList recordLabels() const;
    QString scenarioName(int scenario) const;
    void keepAspect();
    void layoutChart();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void guardedDraw();

    TdmIrrigation& m_irrigation;
    TdmScenarios& m_scenarios;
    ErrorReport& m_errorReport;
    MapFiles m_files;

    MapLayer* m_areas;
    MapLayer* m_outlines;
    int m_areaIndex = -1;
    int m_outlineIndex = -1;
    /// The area file the area layer holds, empty for none.
    QString m_loadedFile;
    bool m_outlinesLoaded = false;
    /// The user zoomed in: the view stays, else it shows the whole basin.
    bool m_zoomedIn = false;

    QComboBox* m_cbxShow;
    DbLookupComboBox* m_cbxAT;
    DbLookupComboBox* m_cbxRT;
    DbLookupComboBox* m_cbxS;
    QComboBox* m_cbxClasses;
    QWidget* m_chartHost;
    MapWidget* m_map;
    QLabel* m_status;
    QPlainTextEdit* m_unmatched;
    PictureSaver* m_pictures;

    int m_scenarioA = 0;
    int m_scenarioB = 0;
    ChoroplethScale m_scale;
    MapAreaJoin m_join;
    QStringList m_recordNames;
    QList<std::optional<double>> m_recordValues;
    QStringList m_missingFiles;
};

} // namespace fl

#pragma once

#include "mainwindow/tfracustomframe.h"

class QLabel;
class QTabWidget;
class QWidget;

namespace fl {

class DbGrid;
class DbNavigator;
class ErrorReport;
class Messages;
class RegionChooser;
class TdmIrrigation;
class TtlxPanel;

/// The irrigation data frame: the present-day reference data on five
/// read-only tabs of pcZoneData, in this order (the contents page opens them
/// by position): the irrigation zones, the monthly A-pan evaporation and
/// rainfall per zone, the crop factors of one agro-economic region (chosen in
/// cbxAZ, from the regions below 999) and the present-day crop mixes of every
/// region side by side (a cross-tab, regions 999 and above included).
///
/// Every navigator moves the grid above it: on the zones and crop-mix tabs
/// too, where the bars would otherwise move tables that nothing on the tab
/// shows.
class TfraZoneData : public TfraCustomFrame {
    Q_OBJECT

public:
    TfraZoneData(TdmIrrigation& irrigation, Messages& messages, ErrorReport& errorReport,
                 QWidget* parent = nullptr);

    /// Shows "Irrigation Zones", sets cbxAZ to the current region of
    /// tblAgroGroups, loads its crop factors and gives the cross-tab's
    /// columns their widths and number format. Throws the engine's DbError
    /// when the crop factors cannot be read.
    void InitFrame() override;

    /// The list of cbxAZ closed (with or without another region chosen), or
    /// another region was chosen with the keyboard: loads the crop factors of
    /// the region cbxAZ shows. Failures go to the error report.
    void cbxAZCloseUp();

    QTabWidget* pcZoneData() const { return m_pcZoneData; }
    TtlxPanel* panZoneData() const { return m_panel; }
    RegionChooser* cbxAZ() const { return m_cbxAZ; }

    enum Tab { Zones, Evaporation, Rainfall, CropFactors, CropMixes, TabCount };
    DbGrid* grid(Tab tab) const { return m_grids[tab]; }
    DbNavigator* navigator(Tab tab) const { return m_navigators[tab]; }

private:
    QWidget* makeTab(Tab tab, const QString& name, const QString& caption, QWidget* strip);
    QWidget* makeRegionStrip();
    void loadCropFactors(int agroEconId);
    void designCrossTabColumns();

    TdmIrrigation& m_irrigation;
    Messages& m_messages;
    ErrorReport& m_errorReport;
    TtlxPanel* m_panel;
    QTabWidget* m_pcZoneData;
    RegionChooser* m_cbxAZ = nullptr;
    DbGrid* m_grids[TabCount] = {};
    DbNavigator* m_navigators[TabCount] = {};
};

} // namespace fl

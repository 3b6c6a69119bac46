#pragma once

#include "data/datasource.h"
#include "data/queryview.h"
#include "data/statement.h"
#include "data/tableview.h"

#include <QObject>
#include <QString>

namespace fl {

class Connection;
class Messages;

/// The reference-data module: the one place where the windows get their
/// tables and lists. It owns the present-day reference data shown on the
/// irrigation data pages, the scenario table behind the scenario tree, the
/// alternative crop mixes, the scenario change tables, the area-type and
/// result-type lists, the two queries that read a scenario's change rows, the
/// two commands that delete them, and the copying of change rows from one
/// scenario to another. Every view runs on con1.
///
/// Creating the module is its start: the views open in this order, and the
/// area-type and result-type views move to their preselected rows:
///
/// 1. tblZones, tblCropTypes, tblCropMixes, tblCropEnterprises;
/// 2. tblAgroGroups, restricted to "AgroEconID < 999";
/// 3. tblScenarios, then tblMixes (whose stored changes find their row by
///    MixID alone);
/// 4. tblMixDetails (the crops of tblMixes' current mix, with the lookup
///    field CropName), tblCropChanges, tblMethodChanges;
/// 5. tblAreaTypes, qryMapAreas and qryResultAreas, each moved to AreaTypeID 2;
/// 6. tblResultTypes, moved to ResultTypeID 3 (a view without such a row
///    stays on its first row);
/// 7. tblMapAEZones, tblMapIZones, qryZoneEvap, qryZoneRain, qryXCropM, qryZones.
///
/// A view that fails to open (a missing table or column) ends the start
/// there: the database's message is shown in an error box, the views opened
/// before it stay open and the later ones closed, and the module remains.
///
/// tblMethods opens when it is first asked for; qryCropFactors_AZ,
/// qryMixes_OK, qrySCropC_SID and qrySMethodC_SID are opened by their users
/// with their parameters (close, set, open).
class TdmIrrigation : public QObject {
    Q_OBJECT

public:
    TdmIrrigation(Connection& con1, Messages& messages, QObject* parent = nullptr);
    ~TdmIrrigation() override;

    Connection& connection() const { return m_connection; }

    /// Whether the module start opened every view.
    bool startCompleted() const { return m_startCompleted; }

    // ---- whole tables
    TableView& tblZones() { return *m_tblZones; }
    TableView& tblCropTypes() { return *m_tblCropTypes; }
    TableView& tblCropMixes() { return *m_tblCropMixes; }
    TableView& tblCropEnterprises() { return *m_tblCropEnterprises; }
    TableView& tblAgroGroups() { return *m_tblAgroGroups; }
    TableView& tblScenarios() { return *m_tblScenarios; }
    TableView& tblMixes() { return *m_tblMixes; }
    TableView& tblMixDetails() { return *m_tblMixDetails; }
    TableView& tblCropChanges() { return *m_tblCropChanges; }
    TableView& tblMethodChanges() { return *m_tblMethodChanges; }
    /// Opens the table at the first call (throws DbError when it cannot).
    TableView& tblMethods();
    TableView& tblAreaTypes() { return *m_tblAreaTypes; }
    TableView& tblResultTypes() { return *m_tblResultTypes; }
    TableView& tblMapAEZones() { return *m_tblMapAEZones; }
    TableView& tblMapIZones() { return *m_tblMapIZones; }

    // ---- queries
    QueryView& qryZones() { return *m_qryZones; }
    QueryView& qryZoneEvap() { return *m_qryZoneEvap; }
    QueryView& qryZoneRain() { return *m_qryZoneRain; }
    QueryView& qryCropFactors_AZ() { return *m_qryCropFactors_AZ; }
    QueryView& qryXCropM() { return *m_qryXCropM; }
    QueryView& qryMixes_OK() { return *m_qryMixes_OK; }
    QueryView& qryMapAreas() { return *m_qryMapAreas; }
    QueryView& qryResultAreas() { return *m_qryResultAreas; }
    QueryView& qrySCropC_SID() { return *m_qrySCropC_SID; }
    QueryView& qrySMethodC_SID() { return *m_qrySMethodC_SID; }

    // ---- commands (parameter ScenarioID)
    Statement& cmdDelCropC() { return m_cmdDelCropC; }
    Statement& cmdDelMethodC() { return m_cmdDelMethodC; }

    // ---- data sources the pages bind to
    DataSource& dsZones() { return *m_dsZones; }
    DataSource& dsCropTypes() { return *m_dsCropTypes; }
    DataSource& dsCropMixes() { return *m_dsCropMixes; }
    DataSource& dsAgroGroups() { return *m_dsAgroGroups; }
    DataSource& dsScenarios() { return *m_dsScenarios; }
    DataSource& dsMixes() { return *m_dsMixes; }
    DataSource& dsMixDetails() { return *m_dsMixDetails; }
    DataSource& dsResultTypes() { return *m_dsResultTypes; }
    DataSource& dsMapAreas() { return *m_dsMapAreas; }
    DataSource& dsResultAreas() { return *m_dsResultAreas; }
    DataSource& dsZoneList() { return *m_dsZoneList; }
    DataSource& dsZoneEvap() { return *m_dsZoneEvap; }
    DataSource& dsZoneRain() { return *m_dsZoneRain; }
    DataSource& dsCropFactors() { return *m_dsCropFactors; }
    DataSource& dsXCropM() { return *m_dsXCropM; }
    DataSource& dsCropEnterprises() { return *m_dsCropEnterprises; }
    /// Bound to tblMethods, which opens on first use (tblMethods()).
    DataSource& dsMethods() { return *m_dsMethods; }
    DataSource& dsMixesOK() { return *m_dsMixesOK; }

    /// Reads every table and list again after the basin was replaced under
    /// them (an import): each closed and opened as at the start, so each list
    /// is where the start puts it (the area types on type 2, the result types
    /// on type 3); a failure is shown as at the start (startCompleted()).
    void reloadBasin();

    /// Copies every change row of scenario fromScenarioId to toScenarioId:
    /// the crop changes, then the method changes whose new method exists,
    /// each in stored order and stored at once. There is no transaction: a
    /// failing write stops the copy and leaves the rows already stored.
    /// Scenarios is not touched; marking the target changed is the caller's.
    void CopyScenarioChanges(int fromScenarioId, int toScenarioId);

private:
    void start();
    void openAt(DataSet& view, const QString& keyField, int key);

    Connection& m_connection;
    Messages& m_messages;
    bool m_startCompleted = false;

    TableView* m_tblZones;
    TableView* m_tblCropTypes;
    TableView* m_tblCropMixes;
    TableView* m_tblCropEnterprises;
    TableView* m_tblAgroGroups;
    TableView* m_tblScenarios;
    TableView* m_tblMixes;
    TableView* m_tblMixDetails;
    TableView* m_tblCropChanges;
    TableView* m_tblMethodChanges;
    TableView* m_tblMethods;
    TableView* m_tblAreaTypes;
    TableView* m_tblResultTypes;
    TableView* m_tblMapAEZones;
    TableView* m_tblMapIZones;

    QueryView* m_qryZones;
    QueryView* m_qryZoneEvap;
    QueryView* m_qryZoneRain;
    QueryView* m_qryCropFactors_AZ;
    QueryView* m_qryXCropM;
    QueryView* m_qryMixes_OK;
    QueryView* m_qryMapAreas;
    QueryView* m_qryResultAreas;
    QueryView* m_qrySCropC_SID;
    QueryView* m_qrySMethodC_SID;

    Statement m_cmdDelCropC;
    Statement m_cmdDelMethodC;

    DataSource* m_dsZones;
    DataSource* m_dsCropTypes;
    DataSource* m_dsCropMixes;
    DataSource* m_dsAgroGroups;
    DataSource* m_dsScenarios;
    DataSource* m_dsMixes;
    DataSource* m_dsMixDetails;
    DataSource* m_dsResultTypes;
    DataSource* m_dsMapAreas;
    DataSource* m_dsResultAreas;
    DataSource* m_dsZoneList;
    DataSource* m_dsZoneEvap;
    DataSource* m_dsZoneRain;
    DataSource* m_dsCropFactors;
    DataSource* m_dsXCropM;
    DataSource* m_dsCropEnterprises;
    DataSource* m_dsMethods;
    DataSource* m_dsMixesOK;
};

} // namespace fl

#pragma once

// The program's own SQL texts, in its (Access) dialect, exactly as its
// modules run them; the engine layer translates them for the backend
// (docs/engine.md). Names are the names of the queries and commands that run
// them. Two modules each have a query named qryZones: they are
// sql::irrigation::qryZones and sql::scenarios::qryZones. The two results
// queries that name the result columns, qryResults_AT and
// qryResultsDetail_S_AT, are kept with the columns' description
// (data/resultcolumns.h).

#include "core/error.h"
#include "data/datatexts.h"
#include "data/resultcolumns.h"

#include <QString>
#include <QStringList>

namespace fl::sql {

// ---- Login (the login window's query) ----------------------------------

/// Whether an administrator exists, before the default administrator is created.
inline const QString loginAdministrators =
    QStringLiteral(R"sql(SELECT * FROM Users WHERE UserRoleCode = 'ADMIN')sql");

/// No rows: opened to append the new login record.
inline const QString loginNewLogin = QStringLiteral(
    R"sql(SELECT LoginID, UserID, TimeStart, Version FROM Logins WHERE TimeStart > GetDate())sql");

/// Closes the open login record.
inline const QString loginLogout =
    QStringLiteral(R"sql(UPDATE Logins SET TimeEnd = GetDate() WHERE (LoginID = :LoginID))sql");

// ---- Reference-data module (TdmIrrigation) -------------------------------

namespace irrigation {

/// The zone list of the zone page, by region name and zone name.
inline const QString qryZones = QStringLiteral(R"sql(SELECT
  AgroEconGroups.Description AS AgroEconRegion,
  Zones.ZoneName, Zones.Country, Zones.Description,
  Zones.ScreenedArea AS Irrig_ha
FROM
  AgroEconGroups INNER JOIN Zones
  ON AgroEconGroups.AgroEconID = Zones.AgroEconID
ORDER BY
  AgroEconGroups.Description, Zones.ZoneName;)sql");

} // namespace irrigation

/// Every zone with its monthly A-pan evaporation.
inline const QString qryZoneEvap = QStringLiteral(R"sql(SELECT
  Zones.ZoneID, Zones.ZoneName, Zones.Country, Zones.Description,
  MEvaporation.ZoneID,
  MEvaporation.Jan, MEvaporation.Feb, MEvaporation.Mar,
  MEvaporation.Apr, MEvaporation.May, MEvaporation.Jun,
  MEvaporation.Jul, MEvaporation.Aug, MEvaporation.Sep,
  MEvaporation.Oct, MEvaporation.Nov, MEvaporation.Dec,
  MEvaporation.Annual
FROM Zones INNER JOIN
  MEvaporation ON Zones.ZoneID = MEvaporation.ZoneID;)sql");

/// qryZoneEvap on MPrecipitation: every zone with its monthly rainfall.
inline const QString qryZoneRain = QStringLiteral(R"sql(SELECT
  Zones.ZoneID, Zones.ZoneName, Zones.Country, Zones.Description,
  MPrecipitation.ZoneID,
  MPrecipitation.Jan, MPrecipitation.Feb, MPrecipitation.Mar,
  MPrecipitation.Apr, MPrecipitation.May, MPrecipitation.Jun,
  MPrecipitation.Jul, MPrecipitation.Aug, MPrecipitation.Sep,
  MPrecipitation.Oct, MPrecipitation.Nov, MPrecipitation.Dec,
  MPrecipitation.Annual
FROM Zones INNER JOIN
  MPrecipitation ON Zones.ZoneID = MPrecipitation.ZoneID;)sql");

/// The crop factors of one region (:AgroEconID), by crop name.
inline const QString qryCropFactors_AZ = QStringLiteral(R"sql(SELECT
  CropFactors.AgroEconID, CropFactors.CropID,
  CropTypes.CropID, CropTypes.CropName AS CropName,
  CropFactors.Jan, CropFactors.Feb, CropFactors.Mar, CropFactors.Apr,
  CropFactors.May, CropFactors.Jun, CropFactors.Jul, CropFactors.Aug,
  CropFactors.Sep, CropFactors.Oct, CropFactors.Nov, CropFactors.Dec,
  CropFactors.LFPerc, CropFactors.PIA
FROM CropFactors INNER JOIN
  CropTypes ON CropFactors.CropID = CropTypes.CropID
WHERE
  CropFactors.AgroEconID = :AgroEconID
ORDER BY
  CropTypes.CropName)sql");

/// Present-day crop mixes: one row per crop name, one column per region name.
inline const QString qryXCropM = QStringLiteral(R"sql(TRANSFORM
  Sum(CropMixes.CropPercentage) AS Percentage
SELECT
  CropTypes.CropName
FROM
  AgroEconGroups INNER JOIN (CropTypes INNER JOIN CropMixes
  ON CropTypes.CropID = CropMixes.CropID)
  ON AgroEconGroups.AgroEconID = CropMixes.AgroEconID
GROUP BY
  CropTypes.CropName
PIVOT
  AgroEconGroups.Description;)sql");

/// The alternative crop mixes with a given :MixOK, by description.
inline const QString qryMixes_OK = QStringLiteral(R"sql(SELECT
  MixID, Description, MixOK
FROM AltCropMixes
WHERE
  MixOK = :MixOK
ORDER BY
  Description)sql");

/// The area types behind the map page's chooser.
inline const QString qryMapAreas = QStringLiteral(R"sql(SELECT
  AreaTypes.AreaTypeID, AreaTypes.AreaType
FROM
  AreaTypes;)sql");

/// The area types behind the results pages' choosers (the same text as qryMapAreas).
inline const QString qryResultAreas = QStringLiteral(R"sql(SELECT
  AreaTypes.AreaTypeID, AreaTypes.AreaType
FROM
  AreaTypes;)sql");

/// The crop changes of one scenario (:ScenarioID), in stored order.
inline const QString qrySCropC_SID = QStringLiteral(R"sql(SELECT
  AgroEconID, ScenarioID, MixID, ReplacePercentage, ReplaceEnterprise
FROM ScenarioCropChanges
WHERE
  ScenarioID = :ScenarioID)sql");

/// The method changes of one scenario (:ScenarioID) whose new method exists, with its efficiency.
inline const QString qrySMethodC_SID = QStringLiteral(R"sql(SELECT
  ScenarioMethodChanges.AgroEconID,
  ScenarioMethodChanges.ScenarioID,
  ScenarioMethodChanges.OldMethodID,
  ScenarioMethodChanges.ReplacePercentage,
  ScenarioMethodChanges.NewMethodID,
  IrrigationMethods.Efficiency AS NewEfficiency
FROM
  ScenarioMethodChanges INNER JOIN IrrigationMethods
  ON ScenarioMethodChanges.NewMethodID = IrrigationMethods.MethodID
WHERE
  (((ScenarioMethodChanges.ScenarioID) = :ScenarioID));)sql");

/// Deletes the crop changes of one scenario (:ScenarioID).
inline const QString cmdDelCropC = QStringLiteral(R"sql(DELETE FROM ScenarioCropChanges
WHERE
  ScenarioID = :ScenarioID)sql");

/// Deletes the method changes of one scenario (:ScenarioID).
inline const QString cmdDelMethodC = QStringLiteral(R"sql(DELETE FROM ScenarioMethodChanges
WHERE
  ScenarioID = :ScenarioID)sql");

// ---- Calculation module (TdmScenarios) ----------------------------------

/// The out-of-date scenarios.
inline const QString qrySRecalc = QStringLiteral(R"sql(SELECT
  ScenarioID, ScenarioName, IsCalculated, CalcResults, LastCalculated, LastChanged
FROM Scenarios
WHERE
  ((IsCalculated=False) And (CalcResults=True)) Or
  ((LastChanged>LastCalculated) And (CalcResults=True));)sql");

/// The scenarios with current results, in ScenarioID order.
inline const QString qrySHasResults = QStringLiteral(R"sql(SELECT
  ScenarioID, ScenarioName, ShowResults, IsCalculated, CalcResults, LastCalculated, LastChanged
FROM Scenarios
WHERE
  ((IsCalculated=True) And
  (LastChanged<LastCalculated))
ORDER BY
  ScenarioID;)sql");

/// The scenarios that use an alternative crop mix (:MixID).
inline const QString qrySWithMixChanges = QStringLiteral(R"sql(SELECT DISTINCT
  ScenarioCropChanges.MixID, ScenarioCropChanges.ScenarioID,
  Scenarios.ScenarioID, Scenarios.LastChanged
FROM
  Scenarios INNER JOIN ScenarioCropChanges
  ON Scenarios.ScenarioID = ScenarioCropChanges.ScenarioID
WHERE
  (((ScenarioCropChanges.MixID) = :MixID));)sql");

/// cmd1: deletes a scenario's old results; the number is put into the text.
inline QString deleteScenarioResults(qint64 scenarioId) {
    return QStringLiteral("DELETE FROM ScenarioResults WHERE ScenarioID = ") +
           QString::number(scenarioId);
}

/// Every present-day crop-mix row with the enterprise of its crop.
inline const QString qryCropMixes = QStringLiteral(R"sql(SELECT
  CropMixes.AgroEconID,
  CropMixes.CropID,
  CropMixes.CropPercentage,
  CropEnterprises.EnterpriseID
FROM
  (CropEnterprises  INNER JOIN CropTypes
  ON CropEnterprises.EnterpriseID = CropTypes.CropEnterprise)
  INNER JOIN CropMixes ON CropTypes.CropID = CropMixes.CropID)sql");

/// The gross margin of one enterprise (:EnterpriseID) in one region (:AgroEconID).
inline const QString qryCropEcon_A_E = QStringLiteral(R"sql(SELECT
  CropEconomics.AgroEconID, CropEnterprises.EnterpriseID,
  CropEconomics.GrossMargin_ha
FROM
  CropEnterprises INNER JOIN CropEconomics
  ON CropEnterprises.EnterpriseID = CropEconomics.CropEnterpriseID
WHERE
  (((CropEconomics.AgroEconID) = :AgroEconID) AND
  ((CropEnterprises.EnterpriseID) = :EnterpriseID));)sql");

/// The present-day crop-mix rows of one region whose crops belong to one enterprise: qryCropMixes
/// with a WHERE clause.
inline const QString qryC2R_A_E = QStringLiteral(R"sql(SELECT
  CropMixes.AgroEconID,
  CropMixes.CropID,
  CropMixes.CropPercentage,
  CropEnterprises.EnterpriseID
FROM
  (CropEnterprises  INNER JOIN CropTypes
  ON CropEnterprises.EnterpriseID = CropTypes.CropEnterprise)
  INNER JOIN CropMixes ON CropTypes.CropID = CropMixes.CropID
WHERE
  (((CropMixes.AgroEconID) = :AgroEconID) AND
  ((CropEnterprises.EnterpriseID) = :EnterpriseID));)sql");

/// The crops of the alternative mixes named by a scenario's crop changes for one region and one
/// replaced enterprise.
inline const QString qryRCM_S_A_E = QStringLiteral(R"sql(SELECT
  ScenarioCropChanges.ScenarioID, ScenarioCropChanges.AgroEconID,
  ScenarioCropChanges.MixID, ScenarioCropChanges.ReplaceEnterprise,
  AltCropMixDetails.CropID, AltCropMixDetails.CropPercentage
FROM
  (AltCropMixes INNER JOIN AltCropMixDetails
    ON AltCropMixes.MixID = AltCropMixDetails.MixID)
  INNER JOIN ScenarioCropChanges
    ON AltCropMixes.MixID = ScenarioCropChanges.MixID
WHERE
  (((ScenarioCropChanges.ScenarioID) = :ScenarioID)
  AND ((ScenarioCropChanges.AgroEconID) = :AgroEconID)
  AND ((ScenarioCropChanges.ReplaceEnterprise) = :EnterpriseID));)sql");

/// The enterprise and gross margin of one crop (:CropID) in one region (:AgroEconID).
inline const QString qryGM_C_A = QStringLiteral(R"sql(SELECT
  CropTypes.CropID, CropEconomics.AgroEconID, CropTypes.CropName,
  CropEconomics.CropEnterpriseID, CropEconomics.GrossMargin_ha
FROM
  (CropEnterprises INNER JOIN CropTypes
  ON CropEnterprises.EnterpriseID = CropTypes.CropEnterprise)
  INNER JOIN CropEconomics
  ON CropEnterprises.EnterpriseID = CropEconomics.CropEnterpriseID
WHERE
  (((CropTypes.CropID) = :CropID) AND
  ((CropEconomics.AgroEconID) = :AgroEconID));)sql");

/// Every present-day method-mix row with its method's efficiency.
inline const QString qryMethodMixes = QStringLiteral(R"sql(SELECT
  MethodMixes.AgroEconID, MethodMixes.MethodID,
  MethodMixes.MethodPercentage,
  IrrigationMethods.Efficiency
FROM
  IrrigationMethods INNER JOIN  MethodMixes
  ON IrrigationMethods.MethodID = MethodMixes.MethodID;)sql");

namespace scenarios {

/// The zones to calculate.
inline const QString qryZones = QStringLiteral(R"sql(SELECT
  ZoneID, Country, AgroEconID, RSArea, ScreenedArea, Demand
FROM
  Zones
WHERE
  ZoneID < 999)sql");

} // namespace scenarios

/// A zone's evaporation row (:ZoneID).
inline const QString qryMEvap_Z = QStringLiteral(R"sql(SELECT
  ZoneID, Jan, Feb, Mar, Apr, May, Jun,
  Jul, Aug, Sep, Oct, Nov, Dec, Annual
FROM
  MEvaporation
WHERE
  ZoneID = :ZoneID)sql");

/// A zone's rainfall row (:ZoneID): qryMEvap_Z on MPrecipitation.
inline const QString qryMPrecip_Z = QStringLiteral(R"sql(SELECT
  ZoneID, Jan, Feb, Mar, Apr, May, Jun,
  Jul, Aug, Sep, Oct, Nov, Dec, Annual
FROM
  MPrecipitation
WHERE
  ZoneID = :ZoneID)sql");

/// A crop's factors (:CropID) in a region (:AgroEconID).
inline const QString qryCropInfo_C_A = QStringLiteral(R"sql(SELECT
  CropTypes.CropID, CropFactors.AgroEconID, CropFactors.Jan,
  CropFactors.Feb, CropFactors.Mar, CropFactors.Apr, CropFactors.May,
  CropFactors.Jun, CropFactors.Jul, CropFactors.Aug, CropFactors.Sep,
  CropFactors.Oct, CropFactors.Nov, CropFactors.Dec,
  CropFactors.LFPerc, CropFactors.PIA
FROM
  CropTypes
  INNER JOIN CropFactors
  ON CropTypes.CropID = CropFactors.CropID
WHERE
  (((CropTypes.CropID) = :CropID) AND
  ((CropFactors.AgroEconID) = :AgroEconID));)sql");

/// The zones of one area (:AreaID).
inline const QString qryAreaZones_A = QStringLiteral(R"sql(SELECT
  ZoneAreas.AreaID, Zones.ZoneID
FROM
  Zones INNER JOIN ZoneAreas ON Zones.ZoneID = ZoneAreas.ZoneID
WHERE
  (((ZoneAreas.AreaID) = :AreaID));)sql");

/// The four ScenarioResults columns a result type may name (ResultTypes.FieldName), as the
/// summary's rows have them.
inline const QStringList& resultColumns() {
    return resultColumnNamesListed();
}

/// The result column of that name in its own spelling (the case of @p name
/// does not matter), or an empty text for any other name.
inline QString resultColumnNamed(const QString& name) {
    for (const QString& column : resultColumns())
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    return {};
}

/// The result column of that name in its own spelling; Error for any other
/// name (a result column's name is put into SQL text).
inline QString checkedResultColumn(const QString& name) {
    QString column = resultColumnNamed(name);
    if (column.isEmpty())
        throw Error(datatexts::notResultColumn(
            name, resultColumns().first(3).join(QStringLiteral(", ")), resultColumns().last()));
    return column;
}

/// xtabResults: the scenario-by-area cross-tab of one result column, built as
/// one line with the column put into the text twice (:AreaTypeID stays a
/// parameter). Only the four result columns are put into SQL text: any other
/// name throws Error.
inline QString xtabResults(const QString& resultColumn) {
    const QString column = checkedResultColumn(resultColumn);
    return QStringLiteral(
               R"sql(TRANSFORM Sum(ScenarioResults.%1) AS %1 SELECT First(Scenarios.ScenarioName) AS Scenario FROM Scenarios INNER JOIN (AreaTypes INNER JOIN (Areas INNER JOIN ScenarioResults ON Areas.AreaID = ScenarioResults.AreaID) ON AreaTypes.AreaTypeID = Areas.AreaTypeID) ON Scenarios.ScenarioID = ScenarioResults.ScenarioID WHERE (((Scenarios.ShowResults)=True) AND ((Areas.ShowResults)=True) AND ((AreaTypes.AreaTypeID)= :AreaTypeID)) GROUP BY Scenarios.ScenarioID, Scenarios.ShowResults, Areas.ShowResults, AreaTypes.AreaTypeID PIVOT Areas.AreaName;)sql")
        .arg(column);
}

/// The areas of one area type (:AreaTypeID) with their show flags.
inline const QString qryAreas_T = QStringLiteral(R"sql(SELECT
  AreaID, AreaTypeID, AreaName, ShowResults
FROM
  Areas
WHERE
  (AreaTypeID = :AreaTypeID)
ORDER BY AreaName;)sql");

} // namespace fl::sql

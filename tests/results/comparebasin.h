#pragma once

#include "resultsbasin.h"

// What the compare tests add to the results basin (resultsbasin.h): lookup
// rows and change rows of Base (1) and its child Twin (3), and an area Dry
// whose Base value is 0.
//
// Against Base, Twin
//  - raises Vaal maize → Mix A from 20 to 35 (changed 20 → 35),
//  - keeps Vaal wheat → Mix B at 10 (same),
//  - adds Orange maize → Mix B at 15 (added),
//  - drops Base's Orange flood → sprinkler at 40 (removed).
// Annual by region, Twin (3) against Base (1):
//   Dry         4  |  0           difference 4, no percent (a zero base)
//   Hidden      -  |  99          empty
//   North_East  100 | 10.25       89.75, 875.6 %
//   South       200 | 1234567.44  -1234367.44, -99.98 %
//   West        -  |  30          empty
inline const char* compareBasinSql = R"sql(
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (1, 'Vaal');
INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (2, 'Orange');
INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (1, 'Maize');
INSERT INTO CropEnterprises (EnterpriseID, Description) VALUES (2, 'Wheat');
INSERT INTO AltCropMixes (MixID, Description, MixOK) VALUES (1, 'Mix A', True);
INSERT INTO AltCropMixes (MixID, Description, MixOK) VALUES (2, 'Mix B', True);
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (1, 'Flood', 60);
INSERT INTO IrrigationMethods (MethodID, MethodName, Efficiency) VALUES (2, 'Sprinkler', 75);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID) VALUES (1, 1, 1, 20, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID) VALUES (1, 1, 2, 10, 2);
INSERT INTO ScenarioMethodChanges (ScenarioID, AgroEconID, OldMethodID, ReplacePercentage, NewMethodID) VALUES (1, 2, 1, 40, 2);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID) VALUES (3, 1, 1, 35, 1);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID) VALUES (3, 1, 2, 10, 2);
INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, ReplacePercentage, MixID) VALUES (3, 2, 1, 15, 2);
INSERT INTO Areas (AreaID, AreaTypeID, AreaName, ShowResults) VALUES (7, 2, 'Dry', True);
)sql";

inline QString compareBasinResultsSql() {
    return resultRow(1, 7, 0) + resultRow(3, 7, 4);
}

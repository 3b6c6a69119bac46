#pragma once

#include <QString>

namespace fl::test {

/// The lookups and the change rows of a base scenario (1) and its child
/// (childId), for the tests of what a scenario changed against its parent.
/// Against the base, the child
///  - raises Vaal maize → Mix A from 20 to 35 (changed 20 → 35),
///  - keeps Vaal wheat → Mix B at 10 (same),
///  - adds Orange maize → Mix B at 15 (added),
///  - drops the base's Orange flood → sprinkler at 40 (removed).
/// Lookups: groups Vaal (1) and Orange (2), enterprises Maize (1) and Wheat
/// (2), mixes Mix A (1) and Mix B (2), methods Flood (1) and Sprinkler (2).
/// The scenarios and areas themselves are the test's own.
inline QString scenarioChangesSql(int childId) {
    QString sql = QStringLiteral(R"sql(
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
)sql");
    const char* childChange = "INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, "
                              "ReplaceEnterprise, ReplacePercentage, MixID) VALUES (%1, %2);\n";
    for (const char* values : {"1, 1, 35, 1", "1, 2, 10, 2", "2, 1, 15, 2"})
        sql += QString::fromLatin1(childChange).arg(childId).arg(QLatin1String(values));
    return sql;
}

} // namespace fl::test

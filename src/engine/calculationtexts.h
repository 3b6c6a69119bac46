#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::calculationtexts {

// The calculation's own texts, character for character, translatable under
// the context "Calculation" (see ModuleText); lupdate finds them by that literal
// context.

inline constexpr char context[] = "Calculation";

/// The first progress report of a run, step 0 of 10.
inline constexpr ModuleText preparing{context, QT_TRANSLATE_NOOP("Calculation", "Preparing...")};
inline constexpr ModuleText applyingCropChanges{
    context, QT_TRANSLATE_NOOP("Calculation", "Applying crop changes")};
inline constexpr ModuleText applyingMethodChanges{
    context, QT_TRANSLATE_NOOP("Calculation", "Applying irrigation method changes")};
inline constexpr ModuleText calculatingDemands{
    context, QT_TRANSLATE_NOOP("Calculation", "Calculating irrigation demands")};
inline constexpr ModuleText aggregatingAreas{context,
                                             QT_TRANSLATE_NOOP("Calculation", "Aggregating areas")};
/// Shown while a run waits for another run on the same database.
inline constexpr ModuleText waitingForAnotherRun{
    context, QT_TRANSLATE_NOOP("Calculation",
                               "Waiting for another calculation on this database to finish...")};

/// A report or export named a scenario the database does not hold.
inline QString noSuchScenario(int id) {
    return QCoreApplication::translate("Calculation", "There is no scenario %1.").arg(id);
}

/// A run's steps came for another scenario than the one it planned next.
inline QString notThePlannedScenario(int id) {
    return QCoreApplication::translate("Calculation",
                                       "Scenario %1 is not the next one this run computed.")
        .arg(id);
}

/// Shown when no scenario is out of date.
inline QString nothingToRecalculate() {
    return QCoreApplication::translate("Calculation", "All scenarios results are up to date.\n"
                                                      "No recalculations required.");
}

/// The confirmation of a run of n scenarios.
inline QString confirmRecalculation(int n) {
    return QCoreApplication::translate("Calculation", "Recalculate %1 selected\n"
                                                      "scenario(s) that are out of date?")
        .arg(n);
}

/// The warning about stale results; names are one per line, each after a
/// line break.
inline QString resultsNotUpToDate(const QString& nameLines) {
    return QCoreApplication::translate("Calculation",
                                       "Results for the following scenario(s) are not up to "
                                       "date:%1\nPlease calculate scenarios.")
        .arg(nameLines);
}

/// ScenarioCounter: " (k/n)", the end of every progress message of a scenario.
inline QString scenarioCounter(int k, int n) {
    return QCoreApplication::translate("Calculation", " (%1/%2)").arg(k).arg(n);
}

// Errors of the calculation's inputs and results.

inline QString fieldNotFound(const QString& name) {
    return QCoreApplication::translate("Calculation", "Field '%1' not found").arg(name);
}
inline constexpr ModuleText zoneQueryLacksColumns{
    context,
    QT_TRANSLATE_NOOP("Calculation", "The zone query lacks ZoneID, AgroEconID or ScreenedArea.")};
inline constexpr ModuleText areasLackAreaId{
    context, QT_TRANSLATE_NOOP("Calculation", "The Areas table lacks AreaID.")};
inline constexpr ModuleText noRunInProgress{
    context, QT_TRANSLATE_NOOP("Calculation", "No calculation run is in progress.")};
/// A result that is no number: its column, its place ("ZoneID 3") and "nan",
/// "inf" or "-inf".
inline QString nonFiniteResult(const QString& column, const QString& place, const QString& value) {
    return QCoreApplication::translate("Calculation", "The %1 result of %2 is %3.")
        .arg(column, place, value);
}
inline QString zonePlace(qint32 id) {
    return QCoreApplication::translate("Calculation", "ZoneID %1").arg(id);
}
inline QString areaPlace(qint32 id) {
    return QCoreApplication::translate("Calculation", "AreaID %1").arg(id);
}

// The run lock.
inline constexpr ModuleText anotherCalculation{
    context, QT_TRANSLATE_NOOP("Calculation", "Another calculation is running on this database.")};
/// After the lost connection's text.
inline constexpr ModuleText commitUnknown{
    context, QT_TRANSLATE_NOOP("Calculation", " The connection went during the commit: it is not "
                                              "known whether the changes were stored.")};

// A comparison's differences of inputs: the kind and the status.
inline constexpr ModuleText cropMixKind{context, QT_TRANSLATE_NOOP("Calculation", "Crop mix")};
inline constexpr ModuleText methodKind{context, QT_TRANSLATE_NOOP("Calculation", "Method")};
inline constexpr ModuleText added{context, QT_TRANSLATE_NOOP("Calculation", "added")};
inline constexpr ModuleText removed{context, QT_TRANSLATE_NOOP("Calculation", "removed")};
inline constexpr ModuleText same{context, QT_TRANSLATE_NOOP("Calculation", "same")};
/// The base's percentage, then the compared scenario's.
inline QString changed(const QString& basePercent, const QString& percent) {
    return QCoreApplication::translate("Calculation", "changed %1 → %2").arg(basePercent, percent);
}

// The detailed results' column titles (the result values' own are in their
// description, data/resultcolumns.h).
inline constexpr ModuleText areaTitle{context, QT_TRANSLATE_NOOP("Calculation", "Area")};

// A run that fails: a result that is no number, and how a failed run ends.
/// The scenario's name and ScenarioID, the result column, the place
/// (resultPlace), the value ("nan", "inf", "-inf") and the advice
/// (checkZoneData or checkAreaZones).
inline QString nonFiniteScenario(const QString& scenario, const QString& scenarioId,
                                 const QString& column, const QString& place, const QString& value,
                                 const QString& advice) {
    return QCoreApplication::translate("Calculation",
                                       "The scenario \"%1\" (ScenarioID %2) cannot be calculated: "
                                       "its %3 result in %4 is %5. %6 Nothing of the run was "
                                       "stored.")
        .arg(scenario, scenarioId, column, place, value, advice);
}
/// A gross margin per hectare that cannot be rounded to a whole rand: the
/// region's AgroEconID, the enterprise's EnterpriseID and the stored value.
inline QString grossMarginNotWhole(const QString& agroEconId, const QString& enterpriseId,
                                   const QString& value) {
    return QCoreApplication::translate("Calculation",
                                       "The gross margin of enterprise EnterpriseID %2 in region "
                                       "AgroEconID %1 (CropEconomics.GrossMargin_ha) is %3, which "
                                       "cannot be rounded to a whole rand. Nothing of the run was "
                                       "stored.")
        .arg(agroEconId, enterpriseId, value);
}
/// "zone \"Vaal\" (ZoneID 3)": @p kind is zoneWord or areaWord, @p quotedName
/// the name in quotes and a space, or empty.
inline QString resultPlace(const QString& kind, const QString& quotedName, const QString& keyName,
                           const QString& id) {
    return QCoreApplication::translate("Calculation", "%1 %2(%3 %4)")
        .arg(kind, quotedName, keyName, id);
}
inline constexpr ModuleText zoneWord{context, QT_TRANSLATE_NOOP("Calculation", "zone")};
inline constexpr ModuleText areaWord{context, QT_TRANSLATE_NOOP("Calculation", "area")};
inline constexpr ModuleText checkZoneData{
    context, QT_TRANSLATE_NOOP("Calculation",
                               "Check the zone's data (its ScreenedArea, evaporation and "
                               "rainfall, and the crop factors and gross margins of its region) "
                               "for values far too large.")};
inline constexpr ModuleText checkAreaZones{
    context, QT_TRANSLATE_NOOP("Calculation", "The sum over the area's zones is too large to "
                                              "store; check the data of its zones for values "
                                              "far too large.")};
/// After the lost connection's text, when it went while the results were committed.
inline constexpr ModuleText resultsCommitUnknown{
    context, QT_TRANSLATE_NOOP("Calculation", " The connection went during the commit: it is not "
                                              "known whether the results were stored.")};
/// After the lost connection's text otherwise.
inline constexpr ModuleText serverRollsBack{
    context,
    QT_TRANSLATE_NOOP("Calculation", " The server rolls the unfinished run back: nothing of it was "
                                     "stored.")};
/// After a failed run's error.
inline QString rollBackFailed(const QString& message) {
    return QCoreApplication::translate("Calculation", " (The roll back failed as well: %1)")
        .arg(message);
}
/// A run that failed with no message of its own.
inline constexpr ModuleText calculationFailed{
    context, QT_TRANSLATE_NOOP("Calculation", "The calculation failed.")};

} // namespace fl::calculationtexts

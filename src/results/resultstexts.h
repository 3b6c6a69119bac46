#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::resultstexts {

// The results page's own texts (the summary and detail tabs, the Compare
// tab, the Results map tab and the selection dialogs), character for
// character, translatable under the context "Results" (see ModuleText);
// lupdate finds them by that literal context.

inline constexpr char context[] = "Results";

// The page and its tabs; "Results" also names what failed in the error report.
inline constexpr ModuleText results{context, QT_TRANSLATE_NOOP("Results", "Results")};
inline constexpr ModuleText summaryResults{context,
                                           QT_TRANSLATE_NOOP("Results", "Summary results")};
inline constexpr ModuleText detailedResults{context,
                                            QT_TRANSLATE_NOOP("Results", "Detailed results")};
inline constexpr ModuleText compare{context, QT_TRANSLATE_NOOP("Results", "Compare")};
inline constexpr ModuleText resultsMap{context, QT_TRANSLATE_NOOP("Results", "Results map")};

// The actions; their texts also name what failed in the error report.
inline constexpr ModuleText selectAreas{context, QT_TRANSLATE_NOOP("Results", "Select areas")};
inline constexpr ModuleText selectScenarios{context,
                                            QT_TRANSLATE_NOOP("Results", "Select scenarios")};
inline constexpr ModuleText exportToCsv{context, QT_TRANSLATE_NOOP("Results", "Export to CSV")};
/// The export's file type, as the file dialog lists it.
inline constexpr ModuleText csvFilter{context,
                                      QT_TRANSLATE_NOOP("Results", "CSV (Comma Separated)|*.csv")};
/// The file written: its path.
inline QString dataExportedTo(const QString& file) {
    return QCoreApplication::translate("Results", "Data exported to %1").arg(file);
}

// Names of the page's parts for assistive tools.
inline constexpr ModuleText summaryChart{context, QT_TRANSLATE_NOOP("Results", "Summary chart")};
inline constexpr ModuleText summaryResultsChart{
    context, QT_TRANSLATE_NOOP("Results", "Summary results chart")};
inline constexpr ModuleText summaryResultsTable{
    context, QT_TRANSLATE_NOOP("Results", "Summary results table")};
inline constexpr ModuleText detailedResultsTable{
    context, QT_TRANSLATE_NOOP("Results", "Detailed results table")};
inline constexpr ModuleText detailedResultsNavigator{
    context, QT_TRANSLATE_NOOP("Results", "Detailed results navigator")};
inline constexpr ModuleText changesCompared{context,
                                            QT_TRANSLATE_NOOP("Results", "Changes compared")};
inline constexpr ModuleText resultsCompared{context,
                                            QT_TRANSLATE_NOOP("Results", "Results compared")};
inline constexpr ModuleText differencesChart{context,
                                             QT_TRANSLATE_NOOP("Results", "Differences chart")};
inline constexpr ModuleText unmatchedList{
    context, QT_TRANSLATE_NOOP("Results", "Areas and shapes that did not meet")};

// The selectors and their labels.
inline constexpr ModuleText areaType{context, QT_TRANSLATE_NOOP("Results", "Area type")};
inline constexpr ModuleText resultType{context, QT_TRANSLATE_NOOP("Results", "Result type")};
inline constexpr ModuleText scenario{context, QT_TRANSLATE_NOOP("Results", "Scenario")};
inline constexpr ModuleText scenarioA{context, QT_TRANSLATE_NOOP("Results", "Scenario A")};
inline constexpr ModuleText scenarioB{context, QT_TRANSLATE_NOOP("Results", "Scenario B")};
inline constexpr ModuleText areaTypeLabel{context, QT_TRANSLATE_NOOP("Results", "Area type:")};
inline constexpr ModuleText resultTypeLabel{context, QT_TRANSLATE_NOOP("Results", "Result type:")};
inline constexpr ModuleText scenarioLabel{context, QT_TRANSLATE_NOOP("Results", "Scenario:")};
inline constexpr ModuleText scenarioALabel{context, QT_TRANSLATE_NOOP("Results", "Scenario A:")};
inline constexpr ModuleText scenarioBLabel{context, QT_TRANSLATE_NOOP("Results", "Scenario B:")};
inline constexpr ModuleText showLabel{context, QT_TRANSLATE_NOOP("Results", "Show:")};
inline constexpr ModuleText classesLabel{context, QT_TRANSLATE_NOOP("Results", "Classes:")};

// The summary's and the detail's column titles (the result values' own are
// in their description, data/resultcolumns.h).
inline constexpr ModuleText area{context, QT_TRANSLATE_NOOP("Results", "Area")};

/// A result type whose column is none of the result values: the column and
/// the result values (joined by ", ").
inline QString noChart(const QString& column, const QString& values) {
    return QCoreApplication::translate("Results", "No chart for this result type: its column "
                                                  "\"%1\" is none of the result values (%2).")
        .arg(column, values);
}
/// The chart's rows lack a column: its name.
inline QString chartRowsLackColumn(const QString& name) {
    return QCoreApplication::translate("Results", "The chart's rows have no column \"%1\".")
        .arg(name);
}

// The Compare tab.
/// The legend's last entry when it has no room for every series.
inline QString andMore(int count) {
    return QCoreApplication::translate("Results", "and %1 more").arg(count);
}
inline constexpr ModuleText compareHint{
    context, QT_TRANSLATE_NOOP("Results", "Difference: A - B, in percent of B. Click a column "
                                          "title to sort; the chart and the export follow.")};
/// The column and the result values (joined by ", ").
inline QString noComparison(const QString& column, const QString& values) {
    return QCoreApplication::translate("Results", "No comparison for this result type: its column "
                                                  "\"%1\" is none of the result values (%2).")
        .arg(column, values);
}
/// The chart's title: the result type.
inline QString differenceTitle(const QString& resultType) {
    return QCoreApplication::translate("Results", "%1: difference").arg(resultType);
}
inline constexpr ModuleText difference{context, QT_TRANSLATE_NOOP("Results", "Difference")};
inline constexpr ModuleText differencePercent{context,
                                              QT_TRANSLATE_NOOP("Results", "Difference [%]")};
inline constexpr ModuleText change{context, QT_TRANSLATE_NOOP("Results", "Change")};
inline constexpr ModuleText region{context, QT_TRANSLATE_NOOP("Results", "Region")};
inline constexpr ModuleText enterpriseOrOldMethod{
    context, QT_TRANSLATE_NOOP("Results", "Enterprise / old method")};
inline constexpr ModuleText mixOrNewMethod{context,
                                           QT_TRANSLATE_NOOP("Results", "Mix / new method")};
/// The compared scenarios' columns without a scenario chosen.
inline constexpr ModuleText a{context, QT_TRANSLATE_NOOP("Results", "A")};
inline constexpr ModuleText b{context, QT_TRANSLATE_NOOP("Results", "B")};
inline constexpr ModuleText status{context, QT_TRANSLATE_NOOP("Results", "Status")};
/// A compared scenario's column of changes: the scenario's name, or A or B.
inline QString percentColumn(const QString& scenario) {
    return QCoreApplication::translate("Results", "%1 [%]").arg(scenario);
}
/// The differences' series: the two compared scenarios' names.
inline QString differenceSeries(const QString& a, const QString& b) {
    return QCoreApplication::translate("Results", "%1 - %2").arg(a, b);
}

// The Results map tab.
inline constexpr ModuleText showScenario{context, QT_TRANSLATE_NOOP("Results", "Scenario")};
inline constexpr ModuleText showDifference{
    context, QT_TRANSLATE_NOOP("Results", "Difference of the compared scenarios")};
inline constexpr ModuleText quantiles{context, QT_TRANSLATE_NOOP("Results", "Quantiles")};
inline constexpr ModuleText equalIntervals{context,
                                           QT_TRANSLATE_NOOP("Results", "Equal intervals")};
/// A scenario not in the list of scenarios with results: its number.
inline QString scenarioNumber(int scenario) {
    return QCoreApplication::translate("Results", "scenario %1").arg(scenario);
}
// The map's title lines below the result type.
inline constexpr ModuleText noStoredValue{context,
                                          QT_TRANSLATE_NOOP("Results", "(no stored result value)")};
inline QString lessOf(const QString& a, const QString& b) {
    return QCoreApplication::translate("Results", "%1 less %2").arg(a, b);
}
inline constexpr ModuleText noComparedScenarios{
    context, QT_TRANSLATE_NOOP("Results", "(no compared scenarios)")};
inline constexpr ModuleText noScenarioWithResults{
    context, QT_TRANSLATE_NOOP("Results", "(no scenario with results)")};
// The list of what did not meet.
inline QString mapFilesNotFound(const QString& folder, const QString& files) {
    return QCoreApplication::translate("Results", "Map files not found in %1: %2")
        .arg(folder, files);
}
inline constexpr ModuleText none{context, QT_TRANSLATE_NOOP("Results", "none")};
inline constexpr ModuleText areasWithoutShape{
    context, QT_TRANSLATE_NOOP("Results", "Areas without a shape")};
inline constexpr ModuleText shapesWithoutArea{
    context, QT_TRANSLATE_NOOP("Results", "Shapes without an area")};
/// A line of the list: what it lists, how many, and their names (or "none").
inline QString unmatchedLine(const QString& what, qsizetype count, const QString& names) {
    return QCoreApplication::translate("Results", "%1 (%2): %3")
        .arg(what, QString::number(count), names);
}
/// A shape without a name: its record number from 1.
inline QString recordNumber(qsizetype record) {
    return QCoreApplication::translate("Results", "record %1").arg(record);
}
// A shape's tip: its name.
inline QString noArea(const QString& shape) {
    return QCoreApplication::translate("Results", "%1: no area").arg(shape);
}
inline QString noValue(const QString& shape) {
    return QCoreApplication::translate("Results", "%1: no value").arg(shape);
}
inline QString shapeValue(const QString& shape, const QString& value) {
    return QCoreApplication::translate("Results", "%1: %2").arg(shape, value);
}

// The selection dialogs.
inline constexpr ModuleText selectAreasTitle{context, QT_TRANSLATE_NOOP("Results", "Select Areas")};
inline constexpr ModuleText selectScenariosTitle{context,
                                                 QT_TRANSLATE_NOOP("Results", "Select Scenarios")};
inline constexpr ModuleText selectAll{context, QT_TRANSLATE_NOOP("Results", "Select All")};
inline constexpr ModuleText selectNone{context, QT_TRANSLATE_NOOP("Results", "Select None")};
inline constexpr ModuleText showResults{context, QT_TRANSLATE_NOOP("Results", "Show results")};
inline constexpr ModuleText ok{context, QT_TRANSLATE_NOOP("Results", "OK")};

} // namespace fl::resultstexts

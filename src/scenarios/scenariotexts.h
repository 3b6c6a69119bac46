#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::scenariotexts {

// The scenario page's and the scenario editor's own texts, character for
// character, translatable under the context "Scenarios" (see ModuleText);
// lupdate finds them by that literal context.

inline constexpr char context[] = "Scenarios";

// The page's actions; their texts also name what failed in the error report.
inline constexpr ModuleText inheritScenario{context,
                                            QT_TRANSLATE_NOOP("Scenarios", "Inherit scenario")};
inline constexpr ModuleText editScenario{context, QT_TRANSLATE_NOOP("Scenarios", "Edit scenario")};
inline constexpr ModuleText deleteScenario{context,
                                           QT_TRANSLATE_NOOP("Scenarios", "Delete scenario")};
inline constexpr ModuleText calculateScenarios{
    context, QT_TRANSLATE_NOOP("Scenarios", "Calculate scenarios")};

// "Recalculate after each change" beside "Calculate scenarios", and the
// status line under the actions that says how its last run went.
inline constexpr ModuleText recalculateAfterEachChange{
    context, QT_TRANSLATE_NOOP("Scenarios", "Recalculate after each change")};
/// The status line's name for assistive tools.
inline constexpr ModuleText liveStatus{context,
                                       QT_TRANSLATE_NOOP("Scenarios", "Recalculation status")};
inline constexpr ModuleText liveRecalculating{
    context, QT_TRANSLATE_NOOP("Scenarios", "Recalculating the scenarios out of date...")};
inline QString liveRecalculated(int scenarios, const QString& time) {
    return QCoreApplication::translate("Scenarios", "%1 scenario(s) recalculated at %2.")
        .arg(scenarios)
        .arg(time);
}
/// A live run that did not store its results: why, and what stays.
inline QString liveNotRecalculated(const QString& why) {
    return QCoreApplication::translate("Scenarios",
                                       "Not recalculated: %1 The scenarios stay out of date "
                                       "until the next calculation.")
        .arg(why);
}

/// The scenario tree's name for assistive tools.
inline constexpr ModuleText scenarios{context, QT_TRANSLATE_NOOP("Scenarios", "Scenarios")};

// The details box beside the tree.
inline constexpr ModuleText scenarioDetails{context,
                                            QT_TRANSLATE_NOOP("Scenarios", "  Scenario details  ")};
inline constexpr ModuleText descriptionLabel{context,
                                             QT_TRANSLATE_NOOP("Scenarios", "Description:")};
inline constexpr ModuleText lastChangedLabel{context,
                                             QT_TRANSLATE_NOOP("Scenarios", "Last changed:")};
inline constexpr ModuleText lastCalculatedLabel{context,
                                                QT_TRANSLATE_NOOP("Scenarios", "Last calculated:")};
inline constexpr ModuleText includeInCalculations{
    context, QT_TRANSLATE_NOOP("Scenarios", "Include in calculations? ")};
inline constexpr ModuleText showResults{context, QT_TRANSLATE_NOOP("Scenarios", "Show results?")};

/// What failed, for the general error report, outside the actions.
inline constexpr ModuleText pageContext{context, QT_TRANSLATE_NOOP("Scenarios", "Scenario list")};

// The actions' questions and refusals.
inline constexpr ModuleText noScenario{context,
                                       QT_TRANSLATE_NOOP("Scenarios", "There is no scenario.")};
inline constexpr ModuleText createBase{
    context, QT_TRANSLATE_NOOP("Scenarios", "OK to create a base scenario?")};
/// The scenario to inherit from: its name.
inline QString inheritFrom(const QString& scenario) {
    return QCoreApplication::translate("Scenarios", "OK to inherit from %1?").arg(scenario);
}
inline constexpr ModuleText baseCannotEdit{
    context, QT_TRANSLATE_NOOP("Scenarios", "Base scenario. Cannot edit.")};
inline constexpr ModuleText inheritedCannotEdit{
    context, QT_TRANSLATE_NOOP("Scenarios", "Scenario has inherited scenario(s).  Cannot edit.")};
inline constexpr ModuleText baseCannotDelete{
    context, QT_TRANSLATE_NOOP("Scenarios", "Base scenario. Cannot delete.")};
inline constexpr ModuleText inheritedCannotDelete{
    context, QT_TRANSLATE_NOOP("Scenarios", "Scenario has inherited scenario(s).  Cannot delete.")};
/// The scenario to delete: its name.
inline QString deleteScenarioQuestion(const QString& scenario) {
    return QCoreApplication::translate("Scenarios",
                                       "OK to delete scenario %1 and all associated data?")
        .arg(scenario);
}

/// A new scenario's name before its number (the number follows directly).
inline constexpr ModuleText newScenarioName{context,
                                            QT_TRANSLATE_NOOP("Scenarios", "New Scenario ")};

// The scenario editor.
inline constexpr ModuleText editorTitle{context, QT_TRANSLATE_NOOP("Scenarios", "Scenario Editor")};
inline constexpr ModuleText methodChanges{
    context, QT_TRANSLATE_NOOP("Scenarios", "  Irrigation method changes  ")};
inline constexpr ModuleText cropMixChanges{context,
                                           QT_TRANSLATE_NOOP("Scenarios", "  Crop mix changes  ")};
inline constexpr ModuleText regionColumn{context, QT_TRANSLATE_NOOP("Scenarios", "Region")};
inline constexpr ModuleText oldMethodColumn{context, QT_TRANSLATE_NOOP("Scenarios", "Old Method")};
inline constexpr ModuleText replaceColumn{context, QT_TRANSLATE_NOOP("Scenarios", "Replace %")};
inline constexpr ModuleText newMethodColumn{context, QT_TRANSLATE_NOOP("Scenarios", "New Method")};
inline constexpr ModuleText enterpriseColumn{context, QT_TRANSLATE_NOOP("Scenarios", "Enterprise")};
inline constexpr ModuleText mixColumn{context, QT_TRANSLATE_NOOP("Scenarios", "Mix")};
inline constexpr ModuleText ok{context, QT_TRANSLATE_NOOP("Scenarios", "OK")};
inline constexpr ModuleText cancel{context, QT_TRANSLATE_NOOP("Scenarios", "Cancel")};
inline constexpr ModuleText close{context, QT_TRANSLATE_NOOP("Scenarios", "Close")};
/// The editor's caption: the scenario's name.
inline QString scenarioCaption(const QString& scenario) {
    return QCoreApplication::translate("Scenarios", "Scenario: %1").arg(scenario);
}

/// A typed text that is no whole number, for the column's title.
inline QString notAWholeNumber(const QString& typed, const QString& title) {
    return QCoreApplication::translate("Scenarios",
                                       "'%1' is not a valid value: %2 takes a whole number.")
        .arg(typed, title);
}

/// A whole number beyond what its column holds; the limit in words.
inline QString wholeNumberTooLarge(const QString& typed, const QString& title,
                                   const QString& limit) {
    return QCoreApplication::translate("Scenarios",
                                       "'%1' is too large: %2 takes a whole number of at most %3.")
        .arg(typed, title, limit);
}

inline constexpr ModuleText smallLimit{context,
                                       QT_TRANSLATE_NOOP("Scenarios", "about thirty-two thousand")};
inline constexpr ModuleText integerLimit{
    context, QT_TRANSLATE_NOOP("Scenarios", "about two thousand million")};
inline constexpr ModuleText largeLimit{
    context, QT_TRANSLATE_NOOP("Scenarios", "about nine million million million")};

// Two planners on one scenario.
inline QString changedElsewhere(const QString& scenario, const QString& when) {
    return QCoreApplication::translate(
               "Scenarios",
               "The changes of scenario \"%1\" were stored by someone else after you opened "
               "them%2.\n\nYes: save yours over them.\nNo: show the stored changes, with your "
               "own rows that they lack after them, and decide then.")
        .arg(scenario, when);
}
inline constexpr ModuleText reloadedBeside{
    context, QT_TRANSLATE_NOOP("Scenarios",
                               "The stored changes are shown now, each list followed by your own "
                               "rows that it lacks. Remove what should not stay and press OK to "
                               "store the lists as shown, or Cancel to keep the stored ones.")};
inline QString changedDuringSave(const QString& scenario, const QString& when) {
    return QCoreApplication::translate(
               "Scenarios",
               "The changes of scenario \"%1\" were stored by someone else while you saved "
               "them%2: nothing of yours was stored. Open the editor again to see them.")
        .arg(scenario, when);
}

} // namespace fl::scenariotexts

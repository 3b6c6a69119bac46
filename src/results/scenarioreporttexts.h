/*
 * Holds the wording of the scenario report and of the choices made for it. Fixed texts are
 * ModuleText constants that keep the context and the source string, and are translated when their
 * text is asked for. Texts with values in them are functions that translate first and then fill in
 * the placeholders, so a translation may put the values in another order. The functions expect
 * names ready for printing; they escape nothing themselves.
 */
#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::scenarioreporttexts {

// The scenario report's own texts, translatable under the context "Report"
// (see ModuleText); lupdate finds them by that literal context.

inline constexpr char context[] = "Report";

inline constexpr ModuleText saveReport{context, QT_TRANSLATE_NOOP("Report", "Save report as PDF…")};
// Description and file pattern are separated by a bar, not in Qt's own form with the pattern in
// brackets. A translation has to keep the bar and the pattern.
inline constexpr ModuleText pdfFilter{context, QT_TRANSLATE_NOOP("Report", "PDF document|*.pdf")};
inline constexpr ModuleText defaultTitle{context,
                                         QT_TRANSLATE_NOOP("Report", "Irrigation scenarios")};
inline constexpr ModuleText reportTitle{context, QT_TRANSLATE_NOOP("Report", "Report title:")};
inline constexpr ModuleText chooseScenarios{context,
                                            QT_TRANSLATE_NOOP("Report", "Scenarios in the report")};
inline constexpr ModuleText inReport{context, QT_TRANSLATE_NOOP("Report", "In the report")};
inline constexpr ModuleText noScenarioChosen{
    context, QT_TRANSLATE_NOOP("Report", "Choose at least one scenario for the report.")};
// The count goes to translate(), which replaces %n and picks the plural form; the file name
// follows through arg(). Untranslated, 3 pages give "(3 page(s))".
inline QString reportWritten(const QString& file, int pages) {
    return QCoreApplication::translate("Report", "Report written to %1 (%n page(s)).", nullptr,
                                       pages)
        .arg(file);
}
inline QString writingPage(int page, int pages) {
    // Chained arg() calls are harmless with numbers, which cannot contain a placeholder: 2 and 9
    // give "Writing page 2 of 9".
    return QCoreApplication::translate("Report", "Writing page %1 of %2").arg(page).arg(pages);
}
inline QString composing(const QString& scenario) {
    return QCoreApplication::translate("Report", "Reading %1").arg(scenario);
}

// The title page.
inline constexpr ModuleText basin{context, QT_TRANSLATE_NOOP("Report", "Basin")};
inline constexpr ModuleText date{context, QT_TRANSLATE_NOOP("Report", "Date")};
inline constexpr ModuleText preparedBy{context, QT_TRANSLATE_NOOP("Report", "Prepared by")};
inline constexpr ModuleText resultShown{context, QT_TRANSLATE_NOOP("Report", "Result")};
inline constexpr ModuleText areaType{context, QT_TRANSLATE_NOOP("Report", "Area type")};
inline constexpr ModuleText scenarios{context, QT_TRANSLATE_NOOP("Report", "Scenarios")};
// names is one string, the scenario names already joined by commas. The mark quoted in this text
// must read the same as the one outOfDate() adds, in each translation too.
inline QString outOfDateNote(const QString& names) {
    return QCoreApplication::translate(
               "Report",
               "Out of date: the figures of %1 were stored before the scenario's last change "
               "(or it was never calculated). They are printed as stored and marked "
               "\"out of date\" wherever they appear; recalculate for current figures.")
        .arg(names);
}
/// After a scenario's name wherever its figures are out of date.
inline QString outOfDate(const QString& name) {
    return QCoreApplication::translate("Report", "%1 (out of date)").arg(name);
}

// A scenario's part.
inline constexpr ModuleText description{context, QT_TRANSLATE_NOOP("Report", "Description")};
inline constexpr ModuleText lineage{context, QT_TRANSLATE_NOOP("Report", "Inherited from")};
inline constexpr ModuleText lastChanged{context, QT_TRANSLATE_NOOP("Report", "Last changed")};
inline constexpr ModuleText lastCalculated{context, QT_TRANSLATE_NOOP("Report", "Last calculated")};
// Printed in place of a date when the scenario has no valid time for its last change or
// calculation.
inline constexpr ModuleText never{context, QT_TRANSLATE_NOOP("Report", "never")};
inline constexpr ModuleText cropMixChanges{context,
                                           QT_TRANSLATE_NOOP("Report", "Crop mix changes")};
inline constexpr ModuleText methodChanges{context, QT_TRANSLATE_NOOP("Report", "Method changes")};
// Stands where a table of crop mix or method changes would have no rows.
inline constexpr ModuleText noChanges{context, QT_TRANSLATE_NOOP("Report", "None.")};
inline constexpr ModuleText region{context, QT_TRANSLATE_NOOP("Report", "Region")};
// Enterprise and mix head the replaced and replacing columns for crop mix changes; the old and new
// method take their places for method changes.
inline constexpr ModuleText enterprise{context, QT_TRANSLATE_NOOP("Report", "Enterprise")};
inline constexpr ModuleText replacePercent{context, QT_TRANSLATE_NOOP("Report", "Replace %")};
inline constexpr ModuleText mix{context, QT_TRANSLATE_NOOP("Report", "Mix")};
inline constexpr ModuleText oldMethod{context, QT_TRANSLATE_NOOP("Report", "Old method")};
inline constexpr ModuleText newMethod{context, QT_TRANSLATE_NOOP("Report", "New method")};
// Heads the column that holds one of the next two texts: "own" for a change made in the scenario,
// "inherited" for one its parent has the same.
inline constexpr ModuleText source{context, QT_TRANSLATE_NOOP("Report", "Source")};
inline constexpr ModuleText own{context, QT_TRANSLATE_NOOP("Report", "own")};
inline constexpr ModuleText inherited{context, QT_TRANSLATE_NOOP("Report", "inherited")};

// The results' parts.
inline QString summaryHeading(const QString& result, const QString& areaType) {
    // Both values go into one arg() call. Chained calls would search the result's name as well,
    // and a "%2" in it would be replaced by the area type.
    return QCoreApplication::translate("Report", "Summary: %1 by %2").arg(result, areaType);
}
inline QString detailHeading(const QString& scenario, const QString& areaType) {
    return QCoreApplication::translate("Report", "Detailed results: %1 by %2")
        .arg(scenario, areaType);
}
inline QString differenceHeading(const QString& scenario, const QString& parent) {
    // The order of the arguments gives the sign of the figures: the scenario comes first, and the
    // parent is what is subtracted.
    return QCoreApplication::translate("Report", "Difference from the parent: %1 less %2")
        .arg(scenario, parent);
}
inline QString mapHeading(const QString& scenario) {
    return QCoreApplication::translate("Report", "Results map: %1").arg(scenario);
}
// Serves the summary when no shown area has a value, and also each scenario's detail table when
// its query returns no rows.
inline constexpr ModuleText noResults{
    context, QT_TRANSLATE_NOOP("Report", "No stored results for the areas shown.")};

} // namespace fl::scenarioreporttexts

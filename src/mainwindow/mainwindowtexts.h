/*
 * Holds the wording of the main window as compile-time pairs of a context and an English source
 * text, plus a few functions for texts with a name filled in. The source text doubles as the key
 * to its translation, so changing one character, even a space or an "&", gives a key that
 * translations made for the old text no longer match. The context constant and the literal
 * "MainWindow" in the macros have to stay equal for the same reason. The functions translate at
 * each call and return a finished string, which does not follow a later change of language.
 */
#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::mainwindowtexts {

// The main window's own texts (its captions, tabs, buttons and status tips,
// the contents page of the Home tab and the irrigation data frame),
// character for character, translatable under the context "MainWindow" (see
// ModuleText); lupdate finds them by that literal context.

inline constexpr char context[] = "MainWindow";

// The main window.
inline constexpr ModuleText title{context, QT_TRANSLATE_NOOP("MainWindow", "Halvorn Irrigation")};
/// The strip at the top of the window.
inline constexpr ModuleText bandTitle{context, QT_TRANSLATE_NOOP("MainWindow", "   Furrowline")};
// No two captions in this header mark the same letter. To keep it so, a new one has to avoid X, O,
// S, M, I, Y, L, C, R, H, B and A; a translation sets its own markers and needs the same check.
inline constexpr ModuleText exitAction{context, QT_TRANSLATE_NOOP("MainWindow", "E&xit")};
// The marker makes "E&xit" a different source text, so this plain form needs a translation of its
// own.
inline constexpr ModuleText exitTip{context, QT_TRANSLATE_NOOP("MainWindow", "Exit")};
inline constexpr ModuleText exitStatusTip{context,
                                          QT_TRANSLATE_NOOP("MainWindow", "Quits the application")};
inline constexpr ModuleText home{context, QT_TRANSLATE_NOOP("MainWindow", "Home")};

// The tabs; "&" marks the accelerator.
inline constexpr ModuleText mainTabs{context, QT_TRANSLATE_NOOP("MainWindow", "Main tabs")};
// H is marked in "&Help" and S in "&Scenarios", so Home marks its O and System its Y.
inline constexpr ModuleText homeTab{context, QT_TRANSLATE_NOOP("MainWindow", "H&ome")};
inline constexpr ModuleText scenariosTab{context, QT_TRANSLATE_NOOP("MainWindow", "&Scenarios")};
inline constexpr ModuleText mapsTab{context, QT_TRANSLATE_NOOP("MainWindow", "&Maps")};
inline constexpr ModuleText irrigationDataTab{context,
                                              QT_TRANSLATE_NOOP("MainWindow", "&Irrigation Data")};
inline constexpr ModuleText systemTab{context, QT_TRANSLATE_NOOP("MainWindow", "S&ystem")};
inline constexpr ModuleText scenarioTabs{context, QT_TRANSLATE_NOOP("MainWindow", "Scenario tabs")};
// The sub-pages mark L and C, not the S of their shared first word, which "&Scenarios" already
// has.
inline constexpr ModuleText scenarioListTab{context,
                                            QT_TRANSLATE_NOOP("MainWindow", "Scenario &list")};
inline constexpr ModuleText scenarioCropMixesTab{
    context, QT_TRANSLATE_NOOP("MainWindow", "Scenario &crop mixes")};
inline constexpr ModuleText resultsTab{context, QT_TRANSLATE_NOOP("MainWindow", "&Results")};

// The System tab's strip under the users page, and the About box's
// database line.
inline constexpr ModuleText help{context, QT_TRANSLATE_NOOP("MainWindow", "&Help")};
inline constexpr ModuleText about{context,
                                  QT_TRANSLATE_NOOP("MainWindow", "A&bout Halvorn Irrigation")};
// The lookup has to come before arg(): the key is the text with "%1" still in it, and a text with
// the file name filled in would match no entry. A translation must keep the "%1", or the name has
// nowhere to go.
inline QString sqliteDatabase(const QString& file) {
    return QCoreApplication::translate("MainWindow", "SQLite file %1").arg(file);
}
// Both names go in through one arg() call, which replaces the markers in a single pass. With
// chained calls a database named "a%2" would have the server's name put into its own. The numbered
// markers also let a translation name the server first.
inline QString serverDatabase(const QString& database, const QString& server) {
    return QCoreApplication::translate("MainWindow", "PostgreSQL database %1 on %2")
        .arg(database, server);
}

/// What failed, for the error report, when a page could not be brought
/// forward.
inline constexpr ModuleText maps{context, QT_TRANSLATE_NOOP("MainWindow", "Maps")};
inline constexpr ModuleText results{context, QT_TRANSLATE_NOOP("MainWindow", "Results")};

// The contents page; "Contents" also names what failed in the error report.
inline constexpr ModuleText contentsBox{context, QT_TRANSLATE_NOOP("MainWindow", " Contents ")};
// The same word without the spaces around it, hence a second entry for translators beside "
// Contents ".
inline constexpr ModuleText contents{context, QT_TRANSLATE_NOOP("MainWindow", "Contents")};
/// The navy introduction above the links.
inline constexpr ModuleText introduction{
    context, QT_TRANSLATE_NOOP("MainWindow",
                               "Use the links below to navigate to different sections of the \n"
                               "scenario tool, or click on the tabs along the top edge of the "
                               "form. ")};

// The links and their help texts. A help text is drawn a line for each
// line break, every line as written, spaces included: nothing is re-wrapped.
inline constexpr ModuleText scenariosLink{context, QT_TRANSLATE_NOOP("MainWindow", "Scenarios")};
// Six rows once split at the line breaks. The lone "\n" gives an empty row, which HelpText counts
// in its height like the others and shows as a gap. A translation has to bring its own breaks,
// since nothing wraps for it, and its longest line sets the width of the whole text.
inline constexpr ModuleText scenariosHelp{
    context,
    QT_TRANSLATE_NOOP("MainWindow",
                      "The scenarios tab is used to define future scenarios in terms of \n"
                      "changes to \"present day\" crop mixes and irrigation methods.  \n"
                      "Scenarios can be inherited from previously defined scenarios, i.e. an \n"
                      "entire scenario can be copied and then modified as a new scenario.\n"
                      "\n"
                      "The following sub-pages are available under the Scenarios tab:")};
inline constexpr ModuleText scenarioListLink{context,
                                             QT_TRANSLATE_NOOP("MainWindow", "Scenario list")};
// Rows that continue a "*" item begin with four spaces, which are their only indent, so a
// translation that moves a break has to move the spaces with it. The button names in quotes are
// plain words of this text and do not follow the captions of the buttons.
inline constexpr ModuleText scenarioListHelp{
    context, QT_TRANSLATE_NOOP("MainWindow",
                               "Add (inherit), edit, delete or calculate scenarios.\n"
                               "*  Edit scenarios by specifying predefined crop mixes\n"
                               "    to replace a specified percentage of crop enterprise\n"
                               "    within an Agro-Economic region (see Maps)\n"
                               "*  Inherit scenarios by selecting a base (parent) \n"
                               "    scenario and clicking on the \"Inherit scenario\" button.\n"
                               "*  Calculate scenarios by clicking on the \"Calculate\n"
                               "    Scenarios\" button.  (The tool automatically determines\n"
                               "    which scenarios are out of date and must be \n"
                               "    re-calculated)")};
inline constexpr ModuleText scenarioCropMixesLink{
    context, QT_TRANSLATE_NOOP("MainWindow", "Scenario crop mixes")};
inline constexpr ModuleText scenarioCropMixesHelp{
    context, QT_TRANSLATE_NOOP("MainWindow",
                               "Specify predefined crop mixes to replace a specified percentage \n"
                               "of crop enterprise within an Agro-Economic region. Crop \n"
                               " enterprises are Annual/Cash, Fodder or Orchard crops")};
inline constexpr ModuleText scenarioResultsLink{
    context, QT_TRANSLATE_NOOP("MainWindow", "Scenario results")};
inline constexpr ModuleText scenarioResultsHelp{
    context, QT_TRANSLATE_NOOP("MainWindow",
                               "Summary (annual) and detail (monthly) scenario results are \n"
                               "displayed in graph and table form.  Results can be exported \n"
                               "to comma delimited text files (CSV). If results are out of date \n"
                               "(or not yet calculated), a warning message will be \n"
                               "displayed.")};
// The same text and context as maps above, so both share one translation and cannot be worded
// differently without a change to one of the source texts.
inline constexpr ModuleText mapsLink{context, QT_TRANSLATE_NOOP("MainWindow", "Maps")};
// Without a line break this stays a single row, however long a translation makes it.
inline constexpr ModuleText mapsHelp{
    context,
    QT_TRANSLATE_NOOP("MainWindow", "View maps of Irrigation Zones and Agro-Economic Regions")};
inline constexpr ModuleText irrigationDataLink{context,
                                               QT_TRANSLATE_NOOP("MainWindow", "Irrigation data")};
inline constexpr ModuleText irrigationDataHelp{
    context, QT_TRANSLATE_NOOP("MainWindow",
                               "A series of pages showing present day irrigation data.  The data\n"
                               "form the basis for current day irrigation water demands and crop\n"
                               "economic returns.  The data can be viewed, but not edited.")};
inline constexpr ModuleText evaporationLink{context,
                                            QT_TRANSLATE_NOOP("MainWindow", "A-Pan evaporation")};
inline constexpr ModuleText evaporationHelp{
    context, QT_TRANSLATE_NOOP("MainWindow", "Monthly A-Pan evaporation per irrigation zone.\n"
                                             "Used to calculate crop water demands")};
inline constexpr ModuleText rainfallLink{context, QT_TRANSLATE_NOOP("MainWindow", "Rainfall")};
inline constexpr ModuleText rainfallHelp{
    context, QT_TRANSLATE_NOOP("MainWindow", "Monthly rainfall per irrigation zone.\n"
                                             "Used to calculate crop water demands")};
inline constexpr ModuleText cropFactorsLink{context,
                                            QT_TRANSLATE_NOOP("MainWindow", "Crop factors")};
inline constexpr ModuleText cropFactorsHelp{
    context,
    QT_TRANSLATE_NOOP("MainWindow", "Factors to relate A-Pan evaporation to crop water demands")};
// Source texts are compared with case: "Crop mixes" here and "Crop Mixes" on the data frame's tab
// are two entries, as are "Irrigation zones" and "Irrigation Zones". "Crop factors" is spelt alike
// in both places and is one entry.
inline constexpr ModuleText cropMixesLink{context, QT_TRANSLATE_NOOP("MainWindow", "Crop mixes")};
inline constexpr ModuleText cropMixesHelp{
    context, QT_TRANSLATE_NOOP("MainWindow", "Crop mix percentages per Agro-Economic Zone")};
inline constexpr ModuleText irrigationZonesLink{
    context, QT_TRANSLATE_NOOP("MainWindow", "Irrigation zones")};
inline constexpr ModuleText irrigationZonesHelp{
    context,
    QT_TRANSLATE_NOOP("MainWindow",
                      "List of irrigation zones with current areas (ha) under irrigation.")};

/// The irrigation data frame's tabs could not be found: the frame's name.
inline QString notATabControl(const QString& frame) {
    // The compiler joins the adjacent literals into one source text, so they can be split
    // elsewhere without touching the key as long as the joined characters stay the same. Only "%1"
    // is replaced; pcZoneData is part of the wording.
    return QCoreApplication::translate("MainWindow",
                                       "Invalid class typecast: pcZoneData of %1 is not a tab "
                                       "control")
        .arg(frame);
}
/// The frame's place in the page list, when there is no frame.
inline constexpr ModuleText pageOne{context, QT_TRANSLATE_NOOP("MainWindow", "page 1")};

// The irrigation data frame.
inline constexpr ModuleText zoneDataBox{context, QT_TRANSLATE_NOOP("MainWindow", "  Zone Data  ")};
// Apart from zoneDataBox because the two spaces on each side there belong to that key.
inline constexpr ModuleText zoneData{context, QT_TRANSLATE_NOOP("MainWindow", "Zone Data")};
inline constexpr ModuleText irrigationZonesTab{context,
                                               QT_TRANSLATE_NOOP("MainWindow", "Irrigation Zones")};
inline constexpr ModuleText evaporationTab{
    context, QT_TRANSLATE_NOOP("MainWindow", "Monthly A-Pan Evaporation (mm)")};
inline constexpr ModuleText rainfallTab{context,
                                        QT_TRANSLATE_NOOP("MainWindow", "Monthly Rainfall (mm)")};
/// The crop factors' tab; it also names what failed in the error report.
inline constexpr ModuleText cropFactorsTab{context,
                                           QT_TRANSLATE_NOOP("MainWindow", "Crop factors")};
inline constexpr ModuleText cropMixesTab{context, QT_TRANSLATE_NOOP("MainWindow", "Crop Mixes")};
/// A tab's navigator for assistive tools: the tab's caption.
inline QString navigatorOf(const QString& caption) {
    // The caption goes in as it is given: "Crop Mixes" becomes "Crop Mixes navigator". The data
    // frame's tab captions here have no "&"; one added to them would turn up in this name as well.
    return QCoreApplication::translate("MainWindow", "%1 navigator").arg(caption);
}
inline constexpr ModuleText cropColumn{context, QT_TRANSLATE_NOOP("MainWindow", "Crop")};
inline constexpr ModuleText regionLabel{context,
                                        QT_TRANSLATE_NOOP("MainWindow", "&Agro-economic region")};
// The wording of regionLabel without its marker; a translator meets the two as separate entries
// and has to keep them in step.
inline constexpr ModuleText region{context,
                                   QT_TRANSLATE_NOOP("MainWindow", "Agro-economic region")};

} // namespace fl::mainwindowtexts

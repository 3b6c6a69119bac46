#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::calctexts {

// furrowline-calc's own messages on the terminal, character for character,
// translatable under the context "CalcTool" (see ModuleText); lupdate finds
// them by that literal context. The program's name before a message on
// standard error is no text: it stays as it is.

inline constexpr char context[] = "CalcTool";

/// What stands before every message on standard error.
inline QString prefix() {
    return QStringLiteral("furrowline-calc: ");
}

inline constexpr ModuleText usage{
    context,
    QT_TRANSLATE_NOOP(
        "CalcTool",
        "Usage: furrowline-calc CONFILE [--yes]   recalculate the out-of-date scenarios\n"
        "       furrowline-calc CONFILE --list    list which scenarios are out of date\n"
        "       furrowline-calc CONFILE --export-summary FIELDNAME AREATYPEID FILE\n"
        "       furrowline-calc CONFILE --export-detail SCENARIOID AREATYPEID FILE\n"
        "       furrowline-calc CONFILE --compare SCENARIOID_A SCENARIOID_B FIELDNAME AREATYPEID "
        "FILE\n"
        "                                         write the results page's CSV export\n"
        "       furrowline-calc CONFILE --report FILE [--scenarios ID,ID,...] [--field FIELDNAME]\n"
        "                               [--area-type ID] [--title TEXT]\n"
        "                                         write the scenario report as PDF\n"
        "       --wait SECONDS                    how long a run waits for another run on the\n"
        "                                         same database (30 unless given)")};

// Wrong calls, each followed by the usage.
inline constexpr ModuleText oneExportAtATime{context,
                                             QT_TRANSLATE_NOOP("CalcTool", "one export at a time")};
inline QString optionTakesValue(const QString& option) {
    return QCoreApplication::translate("CalcTool", "%1 takes a value").arg(option);
}
inline constexpr ModuleText reportOptionsWithoutReport{
    context, QT_TRANSLATE_NOOP("CalcTool", "--scenarios, --field, --area-type and --title "
                                           "belong to --report FILE")};
inline constexpr ModuleText waitTakesSeconds{
    context, QT_TRANSLATE_NOOP("CalcTool", "--wait takes a whole number of seconds")};
inline QString unknownOption(const QString& option) {
    return QCoreApplication::translate("CalcTool", "unknown option %1").arg(option);
}
inline constexpr ModuleText oneConnectionFileOnly{
    context, QT_TRANSLATE_NOOP("CalcTool", "one connection file only")};
inline constexpr ModuleText noConnectionFile{
    context, QT_TRANSLATE_NOOP("CalcTool", "no connection file given")};
inline constexpr ModuleText listWithYes{
    context, QT_TRANSLATE_NOOP("CalcTool", "--list calculates nothing; leave out --yes")};
inline constexpr ModuleText exportWithYesOrList{
    context, QT_TRANSLATE_NOOP(
                 "CalcTool", "an export calculates and lists nothing; leave out --yes and --list")};

// The exports' values.
inline constexpr ModuleText compareTakesFive{
    context, QT_TRANSLATE_NOOP("CalcTool", "--compare takes five values")};
/// An export option with the wrong number of values: the option.
inline QString takesThreeValues(const QString& option) {
    return QCoreApplication::translate("CalcTool", "%1 takes three values").arg(option);
}
/// A value that should be a whole number: its name (SCENARIOID, …) and the
/// value given.
inline QString notAWholeNumber(const QString& name, const QString& value) {
    return QCoreApplication::translate("CalcTool", "%1 \"%2\" is not a whole number")
        .arg(name, value);
}
/// A FIELDNAME that is no result column: the value given and the columns.
inline QString notAResultColumn(const QString& value, const QString& columns) {
    return QCoreApplication::translate("CalcTool",
                                       "\"%1\" is not a result column; FIELDNAME is one of %2")
        .arg(value, columns);
}
inline constexpr ModuleText noReportWriter{
    context, QT_TRANSLATE_NOOP("CalcTool", "this program writes no report: furrowline-calc-report "
                                           "does, the report's program beside it")};
inline QString reportProgramMissing(const QString& program, const QString& reason) {
    return QCoreApplication::translate("CalcTool", "the report's program %1 cannot be started: %2")
        .arg(program, reason);
}
inline constexpr ModuleText noFileGiven{context,
                                        QT_TRANSLATE_NOOP("CalcTool", "no file to write given")};
inline QString noAreaType(int areaType) {
    return QCoreApplication::translate("CalcTool", "there is no area type %1").arg(areaType);
}
inline QString noCurrentResults(int scenario) {
    return QCoreApplication::translate("CalcTool",
                                       "scenario %1 has no current results (it is unknown, out of "
                                       "date or never calculated)")
        .arg(scenario);
}
inline QString exported(qsizetype rows, const QString& file) {
    return QCoreApplication::translate("CalcTool", "Exported %1 row(s) to %2")
        .arg(QString::number(rows), file);
}

// The scenario lists: their heading before the count.
inline constexpr ModuleText outOfDate{context, QT_TRANSLATE_NOOP("CalcTool", "Out of date")};
inline constexpr ModuleText currentResults{context,
                                           QT_TRANSLATE_NOOP("CalcTool", "Current results")};
/// A list's heading: its name and how many scenarios it has.
inline QString listHeading(const QString& list, qsizetype count) {
    return QCoreApplication::translate("CalcTool", "%1 (%2):").arg(list, QString::number(count));
}

/// Before the list again, when another run changed it while this one waited.
inline constexpr ModuleText changedWhileWaiting{
    context,
    QT_TRANSLATE_NOOP("CalcTool", "Another calculation changed which scenarios are out of date.")};

// A run.
inline QString recalculated(int scenarios, qint64 rows, double seconds) {
    return QCoreApplication::translate(
               "CalcTool", "Recalculated %1 scenario(s): %2 result rows stored in %3 s.")
        .arg(QString::number(scenarios), QString::number(rows), QString::number(seconds, 'f', 2));
}
inline QString readOnlyDatabase(const QString& path) {
    return QCoreApplication::translate("CalcTool",
                                       "the database file \"%1\" is read-only; nothing was "
                                       "calculated. Make it writable to recalculate its scenarios.")
        .arg(path);
}
inline constexpr ModuleText rolledBack{
    context,
    QT_TRANSLATE_NOOP("CalcTool", "the recalculation was rolled back, nothing was stored: ")};
inline constexpr ModuleText listsNotReread{
    context, QT_TRANSLATE_NOOP("CalcTool", "the results are stored, but the scenario lists could "
                                           "not be read again afterwards: ")};

// A commit whose end the connection did not report.
inline constexpr ModuleText connectingAgain{
    context, QT_TRANSLATE_NOOP("CalcTool", "connecting again to see what the database holds...")};
inline QString commitWentThrough(qsizetype scenarios) {
    return QCoreApplication::translate("CalcTool", "The commit went through: all %1 scenario(s) of "
                                                   "the run have current results.")
        .arg(scenarios);
}
inline QString commitDidNotGoThrough(qsizetype scenarios) {
    return QCoreApplication::translate("CalcTool",
                                       "the commit did not go through: none of the %1 "
                                       "scenario(s) of the run has current results; nothing was "
                                       "stored.")
        .arg(scenarios);
}
inline QString commitPartly(qsizetype stored, qsizetype scenarios) {
    return QCoreApplication::translate("CalcTool", "%1 of the %2 scenario(s) of the run have "
                                                   "current results; run furrowline-calc again.")
        .arg(QString::number(stored), QString::number(scenarios));
}
inline constexpr ModuleText storedNotKnown{
    context, QT_TRANSLATE_NOOP("CalcTool", "could not connect again; whether the results were "
                                           "stored is not known: ")};

// Questions on the terminal. The answers read are "y" and "yes", whatever
// the prompt says.
inline constexpr ModuleText answeredYes{context, QT_TRANSLATE_NOOP("CalcTool", " yes (--yes)")};
inline constexpr ModuleText yesNoPrompt{context, QT_TRANSLATE_NOOP("CalcTool", " [y/N] ")};
inline constexpr ModuleText noTerminal{
    context, QT_TRANSLATE_NOOP("CalcTool", "there is no terminal to answer on; run with --yes to "
                                           "recalculate without asking.")};

} // namespace fl::calctexts

/*
 * Holds the wording of the basin box, its message boxes and its problem list. Fixed texts are
 * ModuleText constants that pair the context with a source string marked by QT_TRANSLATE_NOOP;
 * texts that carry values are functions that translate when called and then fill the numbered
 * places. The context is written out as a literal in each macro and translate call, because
 * lupdate reads the source text and cannot follow the constant.
 */
#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::basinpagetexts {

// The texts of the basin box on the System tab, under the context "BasinPage".

inline constexpr char context[] = "BasinPage";

inline constexpr ModuleText basin{context, QT_TRANSLATE_NOOP("BasinPage", "Basin")};
inline constexpr ModuleText exportBasin{context, QT_TRANSLATE_NOOP("BasinPage", "Export basin…")};
inline constexpr ModuleText importBasin{context, QT_TRANSLATE_NOOP("BasinPage", "Import basin…")};
// This text and withoutBasin are the two states of the box's label.
// TfrmBasin::pageBroughtForward() picks one by whether the database is empty, together with the
// button that is enabled.
inline constexpr ModuleText withBasin{
    context,
    QT_TRANSLATE_NOOP("BasinPage", "Export the basin as a folder of CSV files, one per table, to "
                                   "check it, edit it in a spreadsheet or pass it on. A basin is "
                                   "imported into a database that holds none yet.")};
inline constexpr ModuleText withoutBasin{
    context, QT_TRANSLATE_NOOP("BasinPage",
                               "The database holds no basin yet. Import one from a folder of CSV "
                               "files, one per table (\"Bringing your own basin\" in the user "
                               "guide tells how to make one).")};
inline constexpr ModuleText exportTitle{context,
                                        QT_TRANSLATE_NOOP("BasinPage", "Export basin to folder")};
inline constexpr ModuleText importTitle{context,
                                        QT_TRANSLATE_NOOP("BasinPage", "Import basin from folder")};
// Each chained arg() fills the lowest-numbered place still left, so the calls must stay in the
// order %1 to %4, while a translation may move the places about. 1200 rows, 14 tables and 3 map
// files end as "1200 rows in 14 tables, 3 map files."
inline QString exported(const QString& folder, qint64 rows, int tables, int mapFiles) {
    return QCoreApplication::translate(
               "BasinPage", "The basin was exported to %1: %2 rows in %3 tables, %4 map files.")
        .arg(folder)
        .arg(rows)
        .arg(tables)
        .arg(mapFiles);
}
// Only for an import that was stored. The caller may add mapsNotCopied() on a line of its own
// below it.
inline QString imported(const QString& folder, qint64 rows, int tables, int mapFiles) {
    return QCoreApplication::translate("BasinPage",
                                       "The basin of %1 was imported: %2 rows in %3 tables, %4 "
                                       "map files. Its scenarios are out of date: calculate "
                                       "them with \"Calculate scenarios\".")
        .arg(folder)
        .arg(rows)
        .arg(tables)
        .arg(mapFiles);
}
// For a database without a file of its own, where the import had no folder to copy maps to. The
// argument is the installation's map folder, not the folder the basin was imported from.
inline QString mapsNotCopied(const QString& installed) {
    return QCoreApplication::translate("BasinPage",
                                       "Its map files were checked, not copied: with a "
                                       "PostgreSQL database the program reads the map files in "
                                       "%1.")
        .arg(installed);
}
// Shown to whoever is at the program, hence the mention of an administrator. The quoted caption
// repeats importBasin, so the two must change together, in translations as well.
inline constexpr ModuleText noBasinYet{
    context, QT_TRANSLATE_NOOP("BasinPage",
                               "This database holds no basin yet, so the pages are empty. An "
                               "administrator imports one with \"Import basin…\" on the System "
                               "tab; \"Bringing your own basin\" in the user guide tells how.")};

// The problem list.
inline constexpr ModuleText problemsTitle{context,
                                          QT_TRANSLATE_NOOP("BasinPage", "Basin problems")};
// States that nothing was stored, so it fits only an outcome whose stored flag is false.
inline QString refused(const QString& folder, qint64 errors) {
    return QCoreApplication::translate("BasinPage",
                                       "The basin of %1 was not imported: %2 errors. Nothing was "
                                       "stored.")
        .arg(folder)
        .arg(errors);
}
inline QString importedWithWarnings(const QString& folder, qint64 warnings) {
    return QCoreApplication::translate("BasinPage",
                                       "The basin of %1 was imported with %2 warnings.")
        .arg(folder)
        .arg(warnings);
}
// The number is the caller's count, not one taken from the lines that follow the heading.
inline QString errorsHeading(qint64 errors) {
    return QCoreApplication::translate("BasinPage", "%1 errors:").arg(errors);
}
inline QString warningsHeading(qint64 warnings) {
    return QCoreApplication::translate("BasinPage", "%1 warnings:").arg(warnings);
}
inline constexpr ModuleText copyList{context, QT_TRANSLATE_NOOP("BasinPage", "Copy list")};
inline constexpr ModuleText close{context, QT_TRANSLATE_NOOP("BasinPage", "Close")};
// The two contexts name the running operation to ErrorReport::guard(); they are not captions of
// the box.
inline constexpr ModuleText exportContext{context,
                                          QT_TRANSLATE_NOOP("BasinPage", "Exporting the basin")};
inline constexpr ModuleText importContext{context,
                                          QT_TRANSLATE_NOOP("BasinPage", "Importing the basin")};

} // namespace fl::basinpagetexts

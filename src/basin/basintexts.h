/*
 * Builds the wording of the basin code's problem lines, errors and progress notes. Each function
 * looks up its text through one helper at the time of the call and fills in the names and numbers,
 * so a message stored in a problem keeps the language it was made in. The functions hold no state,
 * and values go into numbered placeholders by position, so the order of arguments matters.
 */
#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::basintexts {

// The basin folder's messages, character for character, translatable under
// the context "Basin" (see ModuleText).

inline constexpr char context[] = "Basin";

// The source text is also the lookup key: after a change to it the old translation is no longer
// found, and the English text is shown until the catalogue follows.
inline QString tr(const char* source) {
    return QCoreApplication::translate("Basin", source);
}

// Parts of a problem line.
inline QString columnPrefix(const QString& column) {
    // Ends in a colon and a space because BasinProblem::text() puts the message directly behind
    // it.
    return tr("column %1: ").arg(column);
}
// Begins with a space since it is appended straight to the message.
inline QString valueSuffix(const QString& value) {
    return tr(" (value \"%1\")").arg(value);
}
// Takes the bare message of an earlier problem, without file or line, and gives for instance "…
// and 30 more problems like "negative"".
inline QString moreOfKind(qint64 rest, const QString& like) {
    return tr("… and %1 more problems like \"%2\"").arg(rest).arg(like);
}

// Values.
inline QString notWholeNumber() {
    return tr("not a whole number");
}
inline QString notFinite() {
    return tr("not a finite number");
}
// A comma often means a decimal comma, as in "3,5", so that case names the expected decimal point.
inline QString notANumber(bool hasComma) {
    return hasComma ? tr("not a number (the decimal point is \".\", whatever the locale)")
                    : tr("not a number");
}
inline QString outOfRange(qlonglong low, qlonglong high) {
    return tr("a whole number outside %1 to %2").arg(low).arg(high);
}
inline QString notABoolean() {
    return tr("not 0, 1, true or false");
}
// Names only the full form, though parseDateTime() also takes it without milliseconds or seconds,
// or with a "T".
inline QString notADateTime() {
    return tr("not a date-time of the form yyyy-MM-dd HH:mm:ss.zzz");
}
// The length is in characters as characterCount() counts them, so it can be less than the string's
// size.
inline QString tooLong(qsizetype length, int maximum) {
    return tr("%1 characters, longer than the column's %2").arg(length).arg(maximum);
}

// The file format.
inline QString notUtf8() {
    return tr("not UTF-8 text");
}
inline QString unterminatedQuote() {
    return tr("a quoted field that is never closed");
}
inline QString recordTooLong(qsizetype maximum) {
    return tr("a line longer than %1 bytes").arg(maximum);
}
inline QString quoteInUnquotedField() {
    return tr("a quote inside a field that does not start with one");
}
inline QString textAfterQuote() {
    return tr("text after the closing quote of a field");
}
inline QString noFolder() {
    return tr("no such folder");
}
inline QString notAFolder() {
    return tr("not a folder");
}
inline QString missingFile() {
    return tr("missing: every reference table's file is required (a header line alone is an "
              "empty table)");
}
inline QString notRegularFile() {
    return tr("not a regular file");
}
inline QString cannotRead(const QString& reason) {
    return tr("cannot be read: %1").arg(reason);
}
inline QString emptyFile() {
    return tr("empty: the header line of the column names is missing");
}
inline QString missingColumn() {
    return tr("missing from the header");
}
inline QString duplicateColumn(int firstField) {
    return tr("named twice in the header (first as field %1)").arg(firstField);
}
inline QString unknownColumn() {
    return tr("not a column of the table; ignored");
}
// fieldCount(5, 6) gives "5 fields where the header has 6"; the line's own count comes first.
inline QString fieldCount(qsizetype fields, qsizetype columns) {
    return tr("%1 fields where the header has %2").arg(fields).arg(columns);
}

// Keys and references.
inline QString keyMissing() {
    return tr("the key is empty");
}
inline QString keyDuplicate(qint64 firstLine) {
    return tr("the key is there already, on line %1").arg(firstLine);
}
/// columns: the four result value columns, ", "-separated.
inline QString fieldName(const QString& columns) {
    return tr("not one of %1").arg(columns);
}
// The file name is part of the text here, so it must follow a change of basintables::fileName().
inline QString parentMissing() {
    return tr("the parent is neither 0 nor a scenario of Scenarios.csv");
}
inline QString parentCycle() {
    return tr("the scenario is its own ancestor");
}
inline QString reference(const QString& file) {
    return tr("refers to no row of %1").arg(file);
}
inline QString areaNotPositive() {
    return tr("the irrigated area is zero or negative");
}
inline QString negative() {
    return tr("negative");
}
inline QString percentage() {
    return tr("a percentage outside 0 to 100");
}
// Both values go into one arg() call, which fills them in a single pass: a "%2" inside the region
// name stays as it is.
inline QString mixTotal(const QString& region, const QString& total) {
    return tr("the mix of region %1 adds up to %2 percent, not 100").arg(region, total);
}
inline QString duplicateRow(const QString& columns, qint64 firstLine) {
    return tr("the same %1 as line %2: the calculation reads only the first")
        .arg(columns)
        .arg(firstLine);
}
inline QString zoneWithoutArea() {
    return tr("the zone is in no reporting area of ZoneAreas.csv");
}
inline QString zoneWithoutClimate(const QString& file) {
    return tr("the zone has no row in %1").arg(file);
}
// Rows and records have the same type, so swapping them still compiles; mapRecords(11,
// "Maps/HVZones.shp", 12) gives "11 rows, but Maps/HVZones.shp has 12 records".
inline QString mapRecords(qint64 rows, const QString& shapefile, qint64 records) {
    return tr("%1 rows, but %2 has %3 records").arg(rows).arg(shapefile).arg(records);
}
// The file is that of the table being named; the label table's own file stands at the start of the
// problem line.
inline QString mapLabel(const QString& file) {
    return tr("the label names no row of %1").arg(file);
}
inline QString mapUnreadable(const QString& shapefile) {
    return tr("%1 is no shapefile index this program reads").arg(shapefile);
}
inline QString keptChange(const QString& what, const QString& file) {
    return tr("a kept scenario change names %1, which the new %2 has not").arg(what, file);
}
// Quotes a command-line option, so the text must change with it.
inline QString existingBasin(const QString& tables) {
    return tr("the database holds a basin already (%1); import it with --replace to replace it")
        .arg(tables);
}

// Export and template.
inline QString folderNotEmpty(const QString& folder) {
    return tr("%1 exists and is not empty").arg(folder);
}
inline QString notAFolderPath(const QString& folder) {
    return tr("%1 exists and is not a folder").arg(folder);
}
inline QString cannotWrite(const QString& path, const QString& reason) {
    return tr("cannot write %1: %2").arg(path, reason);
}
inline QString cannotCreateFolder(const QString& folder) {
    return tr("cannot create the folder %1").arg(folder);
}
// BasinTemplate::write() also uses this when the empty target cannot be removed before the rename.
inline QString cannotRename(const QString& from, const QString& to) {
    return tr("cannot rename %1 to %2").arg(from, to);
}
inline QString mapFilesMissing(const QString& folder) {
    return tr("the map files are not in %1").arg(folder);
}
inline QString cannotCopy(const QString& from, const QString& to) {
    return tr("cannot copy %1 to %2").arg(from, to);
}

// Progress.
inline QString checking(const QString& file) {
    return tr("Checking %1").arg(file);
}
inline QString storing(const QString& table) {
    return tr("Storing %1").arg(table);
}
inline QString exporting(const QString& table) {
    return tr("Exporting %1").arg(table);
}

} // namespace fl::basintexts

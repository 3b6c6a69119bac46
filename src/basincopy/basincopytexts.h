/*
 * Builds the texts that the basin copy shows: progress, refused values, faults of the target,
 * failed steps, map files and the final check. Messages with arguments are functions that
 * translate when called, while fixed ones are ModuleText constants. Some texts are only phrases
 * meant to stand inside another: the reasons for a refused value complete the sentence of refused.
 * Wording and placeholders therefore have to change together with the callers that fill them.
 */
#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::basincopytexts {

// The basin copy's own messages, translatable under the context "BasinCopy"
// (see ModuleText).

inline constexpr char context[] = "BasinCopy";

// Progress, one table at a time.
inline QString reading(const QString& table) {
    // Context and text are written out as literals in each call, because Qt's lupdate collects
    // them from the source and cannot follow a variable.
    return QCoreApplication::translate("BasinCopy", "Reading %1").arg(table);
}
inline QString writing(const QString& table, qint64 rows, qint64 total) {
    // All values go into one arg call, which fills the places in a single pass; in a chain of
    // calls, a "%2" inside a table name would be taken for a place. That form takes strings only,
    // hence QString::number.
    return QCoreApplication::translate("BasinCopy", "Copying %1: %2 of %3 rows")
        .arg(table, QString::number(rows), QString::number(total));
}
inline QString checking(const QString& table) {
    return QCoreApplication::translate("BasinCopy", "Checking %1").arg(table);
}

/// A value the target cannot hold: the table, the row (counted from 1 in
/// stored order), the column, the target engine and why.
inline QString refused(const QString& table, qint64 row, const QString& column,
                       const QString& engine, const QString& why) {
    // The reason finishes the sentence, so it starts in lower case and has no full stop: Zones, 3,
    // Name, SQLite and negativeZero give "Table Zones, row 3, column Name: SQLite cannot hold
    // -0.0." Reasons may quote stored data, and the single pass leaves a "%1" in it alone.
    return QCoreApplication::translate("BasinCopy", "Table %1, row %2, column %3: %4 cannot "
                                                    "hold %5.")
        .arg(table, QString::number(row), column, engine, why);
}
// QT_TRANSLATE_NOOP only marks the text for collection and leaves it untranslated, which is what
// lets the constant be constexpr. The context is kept beside it for the later lookup.
inline constexpr ModuleText nan{context, QT_TRANSLATE_NOOP("BasinCopy", "a NaN (not a number)")};
inline constexpr ModuleText negativeZero{context, QT_TRANSLATE_NOOP("BasinCopy", "-0.0")};
inline constexpr ModuleText nulCharacter{
    context, QT_TRANSLATE_NOOP("BasinCopy", "a text with a NUL character in it")};
inline constexpr ModuleText invalidUtf8{
    context, QT_TRANSLATE_NOOP("BasinCopy", "a text that is not valid UTF-8")};
inline constexpr ModuleText binaryData{
    context, QT_TRANSLATE_NOOP("BasinCopy", "binary data (a blob) in this column")};
// A text of 60 characters for a column of 50 gives "a text of 60 characters in a column of 50
// characters".
inline QString tooLong(qsizetype characters, int length) {
    return QCoreApplication::translate("BasinCopy",
                                       "a text of %1 characters in a column of %2 characters")
        .arg(QString::number(characters), QString::number(length));
}
// An example is 40000, past the 32767 at which a PostgreSQL smallint ends.
inline QString outOfRange(qint64 value) {
    return QCoreApplication::translate("BasinCopy", "the whole number %1 in this column")
        .arg(value);
}
// A double has 53 significant bits, so 9007199254740993 (2^53 + 1) is the first positive whole
// number it would have to round. The closing "exactly" belongs to the "cannot hold" of refused.
inline QString inexactNumber(qint64 value) {
    return QCoreApplication::translate("BasinCopy",
                                       "the whole number %1 as a floating-point number exactly")
        .arg(value);
}
// The number comes as text, so the caller decides how many digits the user sees.
inline QString notWholeNumber(const QString& value) {
    return QCoreApplication::translate("BasinCopy", "the number %1 in a column of whole numbers")
        .arg(value);
}
// The quotes keep an empty text, or one of spaces only, visible in the message.
inline QString textForNumber(const QString& text) {
    return QCoreApplication::translate("BasinCopy", "the text \"%1\" in a column of numbers")
        .arg(text);
}
inline QString notBoolean(const QString& value) {
    return QCoreApplication::translate("BasinCopy",
                                       "%1 in a column of booleans (only 0 and 1 are booleans)")
        .arg(value);
}
inline QString notDateTime(const QString& value) {
    return QCoreApplication::translate("BasinCopy", "\"%1\" in a column of date-times (yyyy-MM-dd "
                                                    "HH:mm:ss.zzz)")
        .arg(value);
}
inline QString numberForText(const QString& value) {
    return QCoreApplication::translate("BasinCopy", "the number %1 in a column of texts")
        .arg(value);
}

// The target.
inline QString notEmpty(const QString& target, const QString& tables) {
    // The target's name follows "The", so it must come without an article. The tables arrive as
    // one joined list with their row counts, as in "Zones 12, Users 3".
    return QCoreApplication::translate("BasinCopy",
                                       "The %1 is not empty (%2); give --replace to replace "
                                       "what it holds.")
        .arg(target, tables);
}
inline QString lacksTables(const QString& target, const QString& tables) {
    return QCoreApplication::translate("BasinCopy",
                                       "The %1 lacks tables of the schema (%2); make them with "
                                       "furrowline-db init first.")
        .arg(target, tables);
}
// Takes the same name as notEmpty and lacksTables, which has to read well after "the same" too.
inline QString sameDatabase(const QString& database) {
    return QCoreApplication::translate("BasinCopy", "The source and the target are the same %1.")
        .arg(database);
}
// The sentence names the column first, but the arguments stay in the order table, column, type:
// the numbers of the places decide, not their position. Translators may reorder them in the same
// way.
inline QString unreadableColumnType(const QString& table, const QString& column, unsigned type) {
    return QCoreApplication::translate("BasinCopy", "Column %2 of table %1 has a PostgreSQL "
                                                    "type (%3) that the copy does not read.")
        .arg(table, column, QString::number(type));
}
inline QString unreadableTimestamp(const QString& table, const QString& column) {
    return QCoreApplication::translate("BasinCopy", "Column %2 of table %1 holds a date-time "
                                                    "outside the years 1 to 9999.")
        .arg(table, column);
}
inline QString malformedCopyData(const QString& table) {
    return QCoreApplication::translate("BasinCopy",
                                       "The server sent the rows of table %1 in a form the "
                                       "copy does not read.")
        .arg(table);
}
// The found count is the third argument though it stands first: Zones, 6 and 5 give "Table Zones
// has 5 of the 6 columns the copy reads."
inline QString columnCount(const QString& table, int expected, int found) {
    return QCoreApplication::translate("BasinCopy",
                                       "Table %1 has %3 of the %2 columns the copy reads.")
        .arg(table, QString::number(expected), QString::number(found));
}

// A step that failed: the step, then the engine's text.
inline QString readFailed(const QString& table, const QString& engineText) {
    // The engine's text comes last and no full stop follows it, as it brings its own ending. It
    // may itself start with the note that the connection was lost.
    return QCoreApplication::translate("BasinCopy", "Reading table %1 from the source failed: %2")
        .arg(table, engineText);
}
inline QString writeFailed(const QString& table, const QString& engineText) {
    return QCoreApplication::translate("BasinCopy", "Writing table %1 to the target failed: %2")
        .arg(table, engineText);
}
inline QString commitFailed(const QString& engineText) {
    return QCoreApplication::translate("BasinCopy", "Committing the copy failed: %1")
        .arg(engineText);
}

// The map files beside a SQLite database.
inline QString mapFileDiffers(const QString& file) {
    return QCoreApplication::translate("BasinCopy",
                                       "The map file \"%1\" is there already and differs from "
                                       "the source's; give --replace to replace it.")
        .arg(file);
}
// A full stop follows the reason here and in cannotCopyMapFile, so the reason should come without
// one.
inline QString cannotStageMaps(const QString& folder, const QString& reason) {
    return QCoreApplication::translate("BasinCopy",
                                       "Cannot make a folder for the map files in \"%1\": %2.")
        .arg(folder, reason);
}
inline QString cannotCopyMapFile(const QString& file, const QString& reason) {
    return QCoreApplication::translate("BasinCopy", "Cannot copy the map file \"%1\": %2.")
        .arg(file, reason);
}
inline QString cannotMakeMapFolder(const QString& folder) {
    return QCoreApplication::translate("BasinCopy",
                                       "Cannot make the folder \"%1\" for the map files.")
        .arg(folder);
}
inline QString cannotMoveMapFile(const QString& file) {
    return QCoreApplication::translate("BasinCopy",
                                       "Cannot move the map file into place as \"%1\".")
        .arg(file);
}

// A constant and not a function, as it has no arguments; postgresHandle passes it straight to
// Error.
inline constexpr ModuleText noPostgresHandle{
    context, QT_TRANSLATE_NOOP("BasinCopy", "The PostgreSQL driver gives no connection handle.")};

// The check after the copy.
inline QString differs(const QString& table, qint64 sourceRows, const QString& sourceSum,
                       qint64 targetRows, const QString& targetSum) {
    // Source values come before those of the copy. The claim that it was rolled back holds because
    // the exception from verify passes through the rollback in run before a caller can show it.
    return QCoreApplication::translate("BasinCopy",
                                       "The copy of table %1 differs from the source (source %2 "
                                       "rows, checksum %3; copy %4 rows, checksum %5); it was "
                                       "rolled back.")
        .arg(table, QString::number(sourceRows), sourceSum, QString::number(targetRows), targetSum);
}
// True only once BasinCopy::run has returned, since verify and the commit have then both
// succeeded. The checksum is the one over all tables, already turned into text.
inline QString verified(qsizetype tables, qint64 rows, const QString& checksum) {
    return QCoreApplication::translate("BasinCopy",
                                       "Verified: %1 tables, %2 rows; every table has the same "
                                       "row count and checksum in the source and the copy "
                                       "(together %3).")
        .arg(QString::number(tables), QString::number(rows), checksum);
}

} // namespace fl::basincopytexts

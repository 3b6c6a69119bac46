/*
 * Builds the wording of a command-line tool's terminal messages, translated when they are asked
 * for. Messages with values are functions that look up the text first and fill in the values
 * afterwards; fixed ones are ModuleText constants holding the source text. Some results are parts
 * of others: the descriptions from sqliteFile and postgresqlDatabase are written to stand after
 * "the" in a longer sentence, and checkNewDatabase nests fragments such as checkpointIncomplete in
 * newDatabaseUnsound. Nothing here prints or keeps state, so the caller chooses the stream and
 * adds the line break.
 */
#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::dbtooltexts {

// furrowline-db's own messages on the terminal, character for character,
// translatable under the context "DbTool" (see ModuleText); lupdate finds
// them by that literal context. The program's name before a message on
// standard error is no text: it stays as it is (DbTool).

inline constexpr char context[] = "DbTool";

/// The usage: the program's name.
inline QString usage(const QString& program) {
    // One arg call is enough: it replaces every %1 in the text, so all five command lines get the
    // program's name. The line breaks and the aligning spaces are part of the text that is looked
    // up, so changing either here loses an existing translation until it is made again.
    return QCoreApplication::translate(
               "DbTool",
               "Usage: %1 init CONFILE [--replace]\n"
               "       %1 demo CONFILE [--replace] [--size small|medium|large]\n"
               "       %1 check CONFILE\n"
               "       %1 passwd CONFILE USERNAME\n"
               "       %1 copy FROM_CONFILE TO_CONFILE [--replace]\n"
               "  init   create the empty tables of the schema in the database CONFILE names\n"
               "  demo   create the tables and fill them with the demo basin\n"
               "  --size     instead of the demo basin a generated one of the benchmarks' sizes:\n"
               "             small 50 zones, 6 scenarios; medium 500 zones, 50 scenarios; large\n"
               "             5000 zones, 200 scenarios (the same rows every time)\n"
               "  check  check that the database has every table and column of the schema\n"
               "  passwd set the password of the user USERNAME (asked twice on a terminal,\n"
               "         else one line of standard input)\n"
               "  copy   copy the whole basin of the database FROM_CONFILE names into the empty\n"
               "         database TO_CONFILE names (made by init), and check the copy\n"
               "  --replace  replace an existing SQLite file, or drop the schema's tables of a\n"
               "             PostgreSQL database, once the new database is ready; with copy:\n"
               "             replace what the target holds, in the same transaction\n")
        .arg(program);
}

// Wrong calls, each followed by the usage.
inline constexpr ModuleText sizeNeedsValue{
    context, QT_TRANSLATE_NOOP("DbTool", "--size needs small, medium or large")};
// The option goes in after the lookup, because translate searches by the exact source text and a
// string already holding the user's input would match no entry. For --fast the result is "unknown
// option --fast".
inline QString unknownOption(const QString& option) {
    return QCoreApplication::translate("DbTool", "unknown option %1").arg(option);
}
// QT_TRANSLATE_NOOP yields its literal unchanged and just marks it for lupdate, which is why the
// value can be constexpr. The context beside it must stay equal to the literal "DbTool", under
// which lupdate files the text.
inline constexpr ModuleText noCommand{context, QT_TRANSLATE_NOOP("DbTool", "no command given")};
inline constexpr ModuleText passwdArguments{
    context, QT_TRANSLATE_NOOP("DbTool", "passwd takes one connection file and one user name")};
inline constexpr ModuleText passwdNoReplace{
    context, QT_TRANSLATE_NOOP("DbTool", "passwd takes no --replace")};
inline constexpr ModuleText oneCommandOneFile{
    context, QT_TRANSLATE_NOOP("DbTool", "give one command and one connection file")};
inline QString unknownCommand(const QString& command) {
    return QCoreApplication::translate("DbTool", "unknown command %1").arg(command);
}
inline constexpr ModuleText checkNoReplace{context,
                                           QT_TRANSLATE_NOOP("DbTool", "check takes no --replace")};
inline constexpr ModuleText onlyDemoTakesSize{
    context, QT_TRANSLATE_NOOP("DbTool", "only demo takes --size")};
// The sizes named here also stand in sizeNeedsValue and usage, so a new size has to be added in
// all three.
inline QString unknownSize(const QString& size) {
    return QCoreApplication::translate("DbTool", "unknown size %1: give small, medium or large")
        .arg(size);
}

// The database a connection file names; a description stands after "the".
inline QString noDataSource(const QString& connectionFile) {
    return QCoreApplication::translate("DbTool", "The connection file \"%1\" names no Data Source "
                                                 "(the SQLite database file).")
        .arg(connectionFile);
}
// Has no article and no full stop, since it is put into other sentences: for basin.db, complete
// gives "The SQLite file basin.db has every table and column of the schema."
inline QString sqliteFile(const QString& file) {
    return QCoreApplication::translate("DbTool", "SQLite file %1").arg(file);
}
// Both values go into one arg call, which fills %1 and %2 in a single pass. With two chained
// calls, a database name that itself contains "%2" would have the host written into it.
inline QString postgresqlDatabase(const QString& database, const QString& host) {
    return QCoreApplication::translate("DbTool", "PostgreSQL database %1 on %2")
        .arg(database, host);
}
// Worded to fit as the host in postgresqlDatabase: "PostgreSQL database basin on the local
// server".
inline constexpr ModuleText localServer{context, QT_TRANSLATE_NOOP("DbTool", "the local server")};

// init and demo.
inline QString fileExists(const QString& file) {
    return QCoreApplication::translate("DbTool", "the database file \"%1\" exists already; give "
                                                 "--replace to replace it.")
        .arg(file);
}
inline QString hasSchemaTables(const QString& target, const QString& tables) {
    return QCoreApplication::translate("DbTool", "the %1 has tables of the schema already (%2); "
                                                 "give --replace to replace them.")
        .arg(target, tables);
}
// The count is made into text first so that it can share the single-pass arg call with the target.
// No count goes to translate, so the one wording "connection(s)" serves 1 and 3 alike.
inline QString inUseByOthers(const QString& target, qint64 others) {
    return QCoreApplication::translate("DbTool",
                                       "The %1 is in use by %2 other connection(s) (the program, "
                                       "furrowline-calc or another tool); its tables are not "
                                       "replaced. Close them and try again.")
        .arg(target, QString::number(others));
}
inline QString createdEmpty(const QString& target) {
    return QCoreApplication::translate("DbTool",
                                       "Created the empty tables of the schema in the %1.")
        .arg(target);
}
/// A basin written: the database, then its zones, regions, crops, areas and
/// scenarios.
inline QString createdBasin(bool demo, const QString& target, qsizetype zones, qsizetype regions,
                            qsizetype crops, qsizetype areas, qsizetype scenarios) {
    // translate gets a variable here, which lupdate cannot read, so both literals are marked to be
    // collected. The two texts number their places alike, %1 for the database and %2 to %6 for the
    // counts, because one arg call serves both.
    const char* text = demo ? QT_TRANSLATE_NOOP("DbTool", "Created the demo basin in the %1: %2 "
                                                          "zones, %3 regions, %4 crops, %5 "
                                                          "areas, %6 scenarios.")
                            : QT_TRANSLATE_NOOP("DbTool", "Created the synthetic basin in the "
                                                          "%1: %2 zones, %3 regions, %4 crops, "
                                                          "%5 areas, %6 scenarios.");
    return QCoreApplication::translate("DbTool", text)
        .arg(target, QString::number(zones), QString::number(regions), QString::number(crops),
             QString::number(areas), QString::number(scenarios));
}

// What replacing a SQLite file must respect.
inline QString cannotRemove(const QString& file, const QString& reason) {
    return QCoreApplication::translate("DbTool", "Cannot remove \"%1\": %2").arg(file, reason);
}
// Says that nothing was changed, so it holds true just when it is raised before the first step
// that alters the disk. The same goes for notARegularFile.
inline QString isAFolder(const QString& path) {
    return QCoreApplication::translate("DbTool",
                                       "\"%1\" is a folder, not a database file; nothing was "
                                       "changed.")
        .arg(path);
}
inline QString notARegularFile(const QString& path) {
    return QCoreApplication::translate("DbTool",
                                       "\"%1\" is not a regular file; nothing was changed.")
        .arg(path);
}
inline QString readOnlyFile(const QString& path) {
    return QCoreApplication::translate("DbTool",
                                       "The database file \"%1\" is read-only; it is not "
                                       "replaced. Make it writable first if it is to be replaced.")
        .arg(path);
}
// As in cannotRemove and cannotMoveIntoPlace, the reason ends the message and no full stop is
// added, so its own punctuation stands.
inline QString cannotCreateBuildingFile(const QString& folder, const QString& reason) {
    return QCoreApplication::translate("DbTool",
                                       "Cannot create a new database file in the folder \"%1\": %2")
        .arg(folder, reason);
}
inline QString cannotMoveIntoPlace(const QString& file, const QString& reason) {
    return QCoreApplication::translate("DbTool",
                                       "Cannot move the new database into place as \"%1\": %2")
        .arg(file, reason);
}
/// A new database that failed its check before it was put in place.
inline QString newDatabaseUnsound(const QString& file, const QString& reason) {
    return QCoreApplication::translate("DbTool", "The new database for \"%1\" could not be written "
                                                 "completely (%2); nothing was changed.")
        .arg(file, reason);
}
/// The checkpoint's row: busy, pages in the log, pages copied.
inline QString checkpointIncomplete(const QString& row) {
    // checkNewDatabase accepts just the row "0 0 0". A row "1 12 7" means that the checkpoint was
    // blocked with 12 pages in the log and 7 of them copied; it is shown as it came.
    return QCoreApplication::translate("DbTool",
                                       "its write-ahead log could not be copied into it: %1")
        .arg(row);
}
// The space at the end belongs to the text: checkNewDatabase puts it before the missing names
// joined by commas, so a translation without it would run into the first name.
inline constexpr ModuleText lacksSchemaParts{context, QT_TRANSLATE_NOOP("DbTool", "it lacks ")};
/// A journal beside the new database that its close could not empty.
inline QString journalLeftBeside(const QString& journal) {
    // A fragment without capital or full stop, like checkpointIncomplete, so that it can serve as
    // the reason in newDatabaseUnsound.
    return QCoreApplication::translate("DbTool", "its journal \"%1\" still holds data")
        .arg(journal);
}
inline QString fileInUse(const QString& file) {
    return QCoreApplication::translate("DbTool",
                                       "The database file \"%1\" is in use by another program "
                                       "(the program, furrowline-calc or another tool has it "
                                       "open); it is not replaced. Close it there and try again.")
        .arg(file);
}

// passwd.
inline QString noSuchUser(const QString& user) {
    return QCoreApplication::translate("DbTool", "No user is named \"%1\". Nothing was changed.")
        .arg(user);
}
inline constexpr ModuleText noPassword{
    context, QT_TRANSLATE_NOOP("DbTool", "no password given; nothing was changed.")};
/// An account's refusal of the password: the refusal.
inline QString refused(const QString& refusal) {
    // The refusal has to be a whole sentence with its own full stop, as a second sentence follows
    // it directly: "Too short." becomes "Too short. Nothing was changed."
    return QCoreApplication::translate("DbTool", "%1 Nothing was changed.").arg(refusal);
}
inline QString passwordChanged(const QString& user, const QString& target) {
    return QCoreApplication::translate("DbTool", "The password of %1 in the %2 has been changed.")
        .arg(user, target);
}
// The space at the end keeps the cursor apart from the colon. PasswordInput::read passes the user
// name through escapeControls beforehand; nothing is escaped here.
inline QString newPasswordFor(const QString& user) {
    return QCoreApplication::translate("DbTool", "New password for %1: ").arg(user);
}
inline constexpr ModuleText repeatPassword{
    context, QT_TRANSLATE_NOOP("DbTool", "Repeat the new password: ")};

// check.
inline QString missingTable(const QString& table) {
    return QCoreApplication::translate("DbTool", "Missing table: %1").arg(table);
}
inline QString missingColumn(const QString& column) {
    return QCoreApplication::translate("DbTool", "Missing column: %1").arg(column);
}
// Worded as a note with its consequence, unlike missingColumn, which reports a plain lack.
inline QString optionalColumnAbsent(const QString& column) {
    return QCoreApplication::translate("DbTool",
                                       "Optional column absent: %1 (read as empty; the maps join "
                                       "by their labels)")
        .arg(column);
}
// A count of zero is written out too: two missing tables alone give "lacks 2 table(s) and 0
// column(s)".
inline QString lacks(const QString& target, qsizetype tables, qsizetype columns) {
    return QCoreApplication::translate("DbTool",
                                       "The %1 lacks %2 table(s) and %3 column(s) of the schema.")
        .arg(target, QString::number(tables), QString::number(columns));
}
inline QString complete(const QString& target) {
    return QCoreApplication::translate("DbTool", "The %1 has every table and column of the schema.")
        .arg(target);
}
/// A table's line of the row counts: the table's name in 24 places, its
/// rows right-aligned in 8.
inline QString tableRows(const QString& table, qint64 rows) {
    // Neither call cuts anything: a longer name or number keeps its full length and shifts the
    // rest of its line. "zones" gets 19 spaces after it and 500 gets 5 before it, so with the two
    // leading spaces the numbers end in column 34.
    return QCoreApplication::translate("DbTool", "  %1%2 rows")
        .arg(table.leftJustified(24), QString::number(rows).rightJustified(8));
}
// QString::number writes plain digits whatever the locale, so 12500 rows appear as "12500",
// without a group separator.
inline QString totalRows(qsizetype tables, qint64 rows) {
    return QCoreApplication::translate("DbTool", "%1 tables, %2 rows.")
        .arg(QString::number(tables), QString::number(rows));
}

} // namespace fl::dbtooltexts

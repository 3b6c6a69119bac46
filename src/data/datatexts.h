/*
 * Supplies the data layer's messages and titles in two forms: a text without inserted values is a
 * ModuleText constant, and a text with values is an inline function that looks up the translation
 * at the call and then fills the placeholders. QT_TRANSLATE_NOOP only marks a literal, so the
 * constants hold the source text. Several texts are fragments that stand inside or after another
 * text, and their capitals, spaces and full stops follow from that. Qt finds a translation by
 * context and source text, so rewording a text here leaves it untranslated until the translation
 * files follow.
 */
#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::datatexts {

// The data layer's user-visible texts (login, connection, user accounts,
// the data sets', statements' and tables' errors, the reference data's
// column titles), character for character,
// translatable under the context "Data" (see ModuleText); lupdate finds them
// by that literal context. The system's SQL texts are in sqltexts.h.

inline constexpr char context[] = "Data";

// The login.
inline constexpr ModuleText notFound{context,
                                     QT_TRANSLATE_NOOP("Data", "Username/Password not found.")};
inline constexpr ModuleText notActive{context,
                                      QT_TRANSLATE_NOOP("Data", "Username is not active.")};
// The pieces are joined into one literal, so only the \n marks decide where the message breaks,
// not the line ends of the source. The space at the end of a piece is part of the text and
// therefore of the key to its translation.
inline constexpr ModuleText defaultAccount{
    context, QT_TRANSLATE_NOOP(
                 "Data", "You have been assigned a default account with Administrator rights.\n"
                         "This allows you to modify the Administrator details, which will be "
                         "used for future logins.\n\n"
                         "On closing this window, please go to the System/Users page and\n"
                         "modify the Adminstator details accordingly.")};

// The connection module's steps on the splash window, and its errors.
inline constexpr ModuleText getDatabaseInformation{
    context, QT_TRANSLATE_NOOP("Data", "Get database information ...")};
inline constexpr ModuleText locateConnectionFile{
    context, QT_TRANSLATE_NOOP("Data", "Locate and read connection file ...")};
// Both values go in through one arg call, which fills %1 and %2 in a single pass. A database named
// "data%2" therefore stays whole, whereas a second, chained call would put the source into it.
inline QString connectingTo(const QString& database, const QString& source) {
    return QCoreApplication::translate("Data", "Connecting to database %1 on %2 ...")
        .arg(database, source);
}
inline constexpr ModuleText connected{context, QT_TRANSLATE_NOOP("Data", "Connected")};
// The quotes belong to the translatable text, so the path is passed bare.
inline QString connectionFileNotFound(const QString& path) {
    return QCoreApplication::translate("Data", "Database connection file not found. \"%1\".")
        .arg(path);
}
/// The engine's or the file's text after it.
inline constexpr ModuleText errorConnecting{
    context, QT_TRANSLATE_NOOP("Data", "Error connecting to database: \n\n")};

// The connection file and the connection string.
inline QString cannotRead(const QString& path, const QString& reason) {
    // The reason comes last and no full stop is added, so it has to bring its own ending.
    return QCoreApplication::translate("Data", "Cannot read \"%1\": %2").arg(path, reason);
}
// For a connection string without a Provider element. A provider that is named but not known has
// providerNotSupported, which can quote it.
inline constexpr ModuleText noProvider{
    context, QT_TRANSLATE_NOOP("Data", "Database provider not supported: the connection string "
                                       "names no Provider (use Provider=SQLite or "
                                       "Provider=PostgreSQL).")};
inline QString providerNotSupported(const QString& provider) {
    return QCoreApplication::translate(
               "Data", "Database provider not supported: \"%1\" (use SQLite or PostgreSQL).")
        .arg(provider);
}
// Takes the whole element and not just a name: for "Provider SQLite" the user sees exactly those
// words quoted, followed by the form they should have.
inline QString elementWithoutEquals(const QString& element) {
    return QCoreApplication::translate("Data",
                                       "The connection string element \"%1\" has no \"=\": write "
                                       "each element as name=value.")
        .arg(element);
}
inline constexpr ModuleText noDataSource{
    context,
    QT_TRANSLATE_NOOP("Data", "The connection string names no Data Source (the database file).")};
// Names no engine; sqliteNotOpen and postgresNotOpen are the counterparts that do.
inline constexpr ModuleText notOpen{
    context, QT_TRANSLATE_NOOP("Data", "The database connection is not open.")};
// The wording allows one transaction at a time and no nesting, so it fits only where a second
// begin is refused.
inline constexpr ModuleText transactionOpen{
    context,
    QT_TRANSLATE_NOOP("Data", "A transaction is open already; commit or roll it back first.")};
// Worded for a commit; a rollback without a transaction would need a text of its own.
inline constexpr ModuleText noTransaction{
    context, QT_TRANSLATE_NOOP("Data", "There is no open transaction to commit.")};
inline QString fileExists(const QString& path) {
    return QCoreApplication::translate("Data", "The file \"%1\" exists already.").arg(path);
}
inline QString noFolder(const QString& path) {
    return QCoreApplication::translate("Data", "The folder \"%1\" does not exist.").arg(path);
}

// The user accounts' refusals; a name's label is one of the four below.
inline QString controlCharacters(const QString& label) {
    // The label lands in the middle of the sentence, which is why the labels below start in lower
    // case: firstNameLabel gives "The first name may not hold control characters." It is inserted
    // as it comes, so it has to be translated already.
    return QCoreApplication::translate("Data", "The %1 may not hold control characters.")
        .arg(label);
}
// Each arg call fills the lowest placeholder still left, so the label takes %1 and the width %2,
// and swapping the calls would swap the values. With userNameLabel and 20 the text reads "The user
// name may have at most 20 characters."
inline QString tooLong(const QString& label, int width) {
    return QCoreApplication::translate("Data", "The %1 may have at most %2 characters.")
        .arg(label)
        .arg(width);
}
inline constexpr ModuleText firstNameLabel{context, QT_TRANSLATE_NOOP("Data", "first name")};
inline constexpr ModuleText lastNameLabel{context, QT_TRANSLATE_NOOP("Data", "last name")};
// A plural among singulars: it works because the sentences that take a label use "may", which fits
// both.
inline constexpr ModuleText initialsLabel{context, QT_TRANSLATE_NOOP("Data", "initials")};
inline constexpr ModuleText userNameLabel{context, QT_TRANSLATE_NOOP("Data", "user name")};
inline constexpr ModuleText enterUserName{context,
                                          QT_TRANSLATE_NOOP("Data", "Please enter a user name.")};
// Only the two ends are ruled out; a space inside a name does not fall under this text.
inline constexpr ModuleText userNameSpaces{
    context, QT_TRANSLATE_NOOP("Data", "A user name may not begin or end with a space.")};
inline constexpr ModuleText passwordsDiffer{
    context, QT_TRANSLATE_NOOP("Data", "The two new passwords do not match.")};
// The minimum is a parameter, so the number in the message can come from the same place as the one
// in the test and the two cannot drift apart.
inline QString passwordRule(int length) {
    return QCoreApplication::translate("Data", "The new password must have at least %1 characters.")
        .arg(length);
}
inline constexpr ModuleText currentPasswordWrong{
    context, QT_TRANSLATE_NOOP("Data", "The current password is not correct.")};
inline constexpr ModuleText passwordUnchanged{
    context, QT_TRANSLATE_NOOP("Data", "The new password must differ from the current one.")};
// Names the account by its id, because an account that is no longer stored has no user name left
// to read.
inline QString accountGone(int userId) {
    return QCoreApplication::translate("Data", "The user account %1 is not stored any more.")
        .arg(userId);
}
// The opposite outcome to noSuchUser: here a name is wanted for an account and another one has it,
// there a name is looked for and nobody has it.
inline QString userNameTaken(const QString& name) {
    return QCoreApplication::translate("Data", "The user name \"%1\" is taken already.").arg(name);
}
inline QString noSuchUser(const QString& name) {
    return QCoreApplication::translate("Data", "No user is named \"%1\".").arg(name);
}
// This rule is the reason behind lastAdministrator: if only an active administrator can manage
// accounts, losing the last one would leave nobody able to appoint another.
inline constexpr ModuleText administratorsOnly{
    context, QT_TRANSLATE_NOOP("Data", "Only an active administrator can manage user accounts.")};

// The connection's and the engines' errors.
inline constexpr ModuleText engineReportedError{
    context, QT_TRANSLATE_NOOP("Data", "The database engine reported an error.")};
// A full sentence with its stop, because the engine's text and then startAgain follow it;
// startAgain brings the space that separates it from them.
inline constexpr ModuleText connectionLost{
    context, QT_TRANSLATE_NOOP("Data", "The connection to the database server was lost.")};
inline constexpr ModuleText databaseBusy{context,
                                         QT_TRANSLATE_NOOP("Data", "The database is busy.")};
/// After connectionLost and the engine's text.
inline constexpr ModuleText startAgain{
    context, QT_TRANSLATE_NOOP("Data", " Start the program again to connect to the database.")};
// Names the places where the PostgreSQL client library looks for a password by itself: ~/.pgpass,
// or the file that the environment variable PGPASSFILE points to. The connection string can
// therefore do without one.
inline constexpr ModuleText passwordInConnectionString{
    context,
    QT_TRANSLATE_NOOP("Data", "The connection string holds a password. Keep passwords out of the "
                              "connection file: PostgreSQL reads them from the user's password "
                              "file (~/.pgpass or PGPASSFILE), or the server trusts the local "
                              "user; a SQLite file takes none.")};
// Kept apart from sqliteNotOpen, so that a driver that yields no native handle can be told from a
// database that was not opened. The two PostgreSQL texts below make the same distinction.
inline constexpr ModuleText sqliteNoHandle{
    context, QT_TRANSLATE_NOOP("Data", "The SQLite driver gave no database handle.")};
inline constexpr ModuleText sqliteNotOpen{
    context, QT_TRANSLATE_NOOP("Data", "The SQLite database is not open.")};
inline constexpr ModuleText postgresNoHandle{
    context, QT_TRANSLATE_NOOP("Data", "The PostgreSQL driver gave no connection handle.")};
inline constexpr ModuleText postgresNotOpen{
    context, QT_TRANSLATE_NOOP("Data", "The PostgreSQL connection is not open.")};
// The value is 64 bits wide so that a number too large for its column can be shown in full. It
// goes in by a call of its own, being a number; column and table then fill %2 and %3 together. For
// 3000000000 the text begins "The value 3000000000 does not fit column".
inline QString copyValueOutOfRange(const QString& column, const QString& table, qint64 value) {
    return QCoreApplication::translate(
               "Data", "The value %1 does not fit column %2 of table %3 as the copy sends it.")
        .arg(value)
        .arg(column, table);
}
inline constexpr ModuleText copyTakesNumbersOnly{
    context, QT_TRANSLATE_NOOP("Data", "A copy of rows of numbers takes only rows of numbers.")};
// A phrase without capital or full stop, so it has to be set into or after another text.
inline constexpr ModuleText copyCancelled{context,
                                          QT_TRANSLATE_NOOP("Data", "the rows were given up")};
// A PostgreSQL connection works on one command at a time, so rows still arriving for one statement
// keep the next from starting.
inline constexpr ModuleText postgresStillReading{
    context,
    QT_TRANSLATE_NOOP("Data", "The PostgreSQL connection is still reading another statement's "
                              "rows.")};
inline constexpr ModuleText passwordLibraryFailed{
    context, QT_TRANSLATE_NOOP("Data", "The password library could not be initialised.")};
inline constexpr ModuleText passwordNoMemory{
    context, QT_TRANSLATE_NOOP("Data", "The password could not be hashed: not enough memory.")};

// The user accounts' refusals that name users.
inline QString usersShareName(qsizetype count, const QString& name) {
    // The number goes in first and the name last, so no further arg call scans the name for
    // placeholders. With 2 and "ann" the text begins "2 users are named "ann"".
    return QCoreApplication::translate(
               "Data", "%1 users are named \"%2\"; give each a name of its own first.")
        .arg(count)
        .arg(name);
}
/// @p why is deactivated or deprivedOfAdministratorRole.
inline QString lastAdministrator(const QString& name, const QString& why) {
    // The second value completes "cannot be", so it must be a participle: with deactivated the
    // sentence reads "ann is the last active administrator and cannot be deactivated: ...".
    return QCoreApplication::translate("Data",
                                       "%1 is the last active administrator and cannot be %2: "
                                       "without an active administrator nobody could manage the "
                                       "user accounts any more.")
        .arg(name, why);
}
inline constexpr ModuleText deactivated{context, QT_TRANSLATE_NOOP("Data", "deactivated")};
inline constexpr ModuleText deprivedOfAdministratorRole{
    context, QT_TRANSLATE_NOOP("Data", "deprived of the administrator role")};

// The data sets' errors (DataSet, MemTable, TableView, QueryView, their
// clones and their filters).
inline QString fieldNotFound(const QString& name) {
    // The data sets' errors put names in single quotes and end without a full stop, unlike the
    // sentences above; a new one among them should do the same.
    return QCoreApplication::translate("Data", "Field '%1' not found").arg(name);
}
inline constexpr ModuleText closedDataSet{
    context, QT_TRANSLATE_NOOP("Data", "Cannot perform this operation on a closed data set")};
inline constexpr ModuleText emptyDataSet{
    context, QT_TRANSLATE_NOOP("Data", "Cannot perform this operation on an empty data set")};
inline constexpr ModuleText readOnlyDataSet{
    context, QT_TRANSLATE_NOOP("Data", "Cannot modify a read-only data set")};
inline constexpr ModuleText notEditing{
    context, QT_TRANSLATE_NOOP("Data", "Data set not in edit or insert mode")};
inline constexpr ModuleText noFieldsDefined{
    context, QT_TRANSLATE_NOOP("Data", "The data set defined no fields")};
// Separates a field that exists but cannot serve as a search key from one that fieldNotFound
// reports as missing.
inline QString lookupFieldNotSearchable(const QString& name) {
    return QCoreApplication::translate("Data",
                                       "Field '%1' is a lookup field and cannot be searched")
        .arg(name);
}
/// @p operation is the data set's method, Locate or Lookup.
inline QString oneValuePerField(const QString& operation, const QString& names) {
    // The second value is the whole field list, not a single name. The operation is passed
    // untranslated, as DataSet::locate does with "Locate", because it is the name of a method.
    return QCoreApplication::translate("Data", "%1 on '%2' needs one value per field")
        .arg(operation, names);
}
// Concerns one field of a data set that may otherwise be writable; readOnlyDataSet refuses the
// data set as a whole.
inline QString fieldReadOnly(const QString& name) {
    return QCoreApplication::translate("Data", "Field '%1' cannot be modified").arg(name);
}
inline QString notValidValue(const QString& value, const QString& field) {
    return QCoreApplication::translate("Data", "'%1' is not a valid value for field '%2'")
        .arg(value, field);
}
// A lookup field's deadline is the opening of the data set, while fieldTooLate further down sets
// the creation of the table as the deadline for a field.
inline QString lookupFieldTooLate(const QString& name) {
    return QCoreApplication::translate(
               "Data", "Lookup field '%1' must be added before the data set is opened")
        .arg(name);
}
// Shows the zero-based index as DataSet::moveTo got it: moveTo(5) on five rows reports "Row 5 is
// out of range", the rows being 0 to 4.
inline QString rowOutOfRange(int row) {
    return QCoreApplication::translate("Data", "Row %1 is out of range").arg(row);
}
// DataSet::setMaster throws this both for lists of different length and for an empty master list.
// The lists are shown unsplit, so an empty one appears as ''.
inline QString masterDetailMismatch(const QString& masterFields, const QString& detailFields) {
    return QCoreApplication::translate("Data",
                                       "Master fields '%1' and detail fields '%2' do not pair up")
        .arg(masterFields, detailFields);
}
inline constexpr ModuleText noSecondCursor{
    context, QT_TRANSLATE_NOOP("Data", "This data set cannot have a second cursor")};
inline constexpr ModuleText originGone{
    context, QT_TRANSLATE_NOOP("Data", "The data set of this second cursor no longer exists")};
inline QString fieldTooLate(const QString& name) {
    return QCoreApplication::translate("Data",
                                       "Field '%1' must be added before the table is created")
        .arg(name);
}
// The accepted form, Sum(Field), is spelled out in the text, so the text has to change along with
// what the expressions accept.
inline QString unsupportedAggregate(const QString& name, const QString& expression) {
    return QCoreApplication::translate(
               "Data", "Aggregate '%1': '%2' is not a supported expression (Sum(Field))")
        .arg(name, expression);
}
inline QString aggregateNotFound(const QString& name) {
    return QCoreApplication::translate("Data", "Aggregate '%1' not found").arg(name);
}
inline QString aggregateNotNumber(const QString& name, const QString& field) {
    return QCoreApplication::translate("Data", "Aggregate '%1': field '%2' is not a number")
        .arg(name, field);
}
inline QString keyFieldNotFromTable(const QString& name, const QString& table) {
    return QCoreApplication::translate("Data", "Key field '%1' does not come from table '%2'")
        .arg(name, table);
}
inline QString tableNotInSchema(const QString& table) {
    return QCoreApplication::translate("Data", "Table '%1' is not in the database schema")
        .arg(table);
}
inline constexpr ModuleText queryColumnsChanged{
    context, QT_TRANSLATE_NOOP("Data", "The columns of the query changed since it was opened: "
                                       "close and open it")};
inline constexpr ModuleText textColumnTooLarge{
    context, QT_TRANSLATE_NOOP("Data", "Text column too large to hold in memory")};

// A filter's errors: invalidFilter with one of the reasons after it.
inline QString invalidFilter(const QString& filter, const QString& reason) {
    // One arg call for both values matters here, since a filter can hold a percent sign itself: in
    // Name = '%2' the %2 stays as typed, where a chained second call would put the reason there.
    // With missingBracket the message ends in ": missing ']'".
    return QCoreApplication::translate("Data", "Invalid filter expression '%1': %2")
        .arg(filter, reason);
}
inline QString unexpected(const QString& text) {
    return QCoreApplication::translate("Data", "unexpected '%1'").arg(text);
}
inline constexpr ModuleText unterminatedText{context,
                                             QT_TRANSLATE_NOOP("Data", "unterminated text")};
inline constexpr ModuleText missingBracket{context, QT_TRANSLATE_NOOP("Data", "missing ']'")};
inline constexpr ModuleText missingParenthesis{context, QT_TRANSLATE_NOOP("Data", "missing ')'")};
inline constexpr ModuleText comparisonNeedsField{
    context, QT_TRANSLATE_NOOP("Data", "a comparison needs a field name")};
inline constexpr ModuleText operatorExpected{
    context, QT_TRANSLATE_NOOP("Data", "comparison operator expected")};
// Takes the text and not a number, because what failed to convert has no numeric form to show.
inline QString noNumber(const QString& text) {
    return QCoreApplication::translate("Data", "'%1' is no number").arg(text);
}
// At the end of the filter nothing is left to quote, so this is a constant; anywhere else
// valueExpectedAt can quote the place.
inline constexpr ModuleText valueExpectedAtEnd{
    context, QT_TRANSLATE_NOOP("Data", "value expected at the end")};
inline QString valueExpectedAt(const QString& text) {
    return QCoreApplication::translate("Data", "value expected at '%1'").arg(text);
}

// The field types' names (fieldTypeName) in the errors below, and the kind
// of a value that has none.
inline constexpr ModuleText integerType{context, QT_TRANSLATE_NOOP("Data", "integer")};
// The type names stand inside running sentences, such as "is not a valid small integer value", and
// are in lower case for that reason.
inline constexpr ModuleText smallIntegerType{context, QT_TRANSLATE_NOOP("Data", "small integer")};
inline constexpr ModuleText int64Type{context, QT_TRANSLATE_NOOP("Data", "64-bit integer")};
inline constexpr ModuleText floatType{context, QT_TRANSLATE_NOOP("Data", "float")};
inline constexpr ModuleText booleanType{context, QT_TRANSLATE_NOOP("Data", "boolean")};
inline constexpr ModuleText dateTimeType{context, QT_TRANSLATE_NOOP("Data", "date-time")};
inline constexpr ModuleText textType{context, QT_TRANSLATE_NOOP("Data", "text")};
inline constexpr ModuleText memoType{context, QT_TRANSLATE_NOOP("Data", "memo")};
// Fills the kind of value in a sentence such as columnTakesType's: "Column 'Zone' of table 'Areas'
// takes text values, not null."
inline constexpr ModuleText nullKind{context, QT_TRANSLATE_NOOP("Data", "null")};

// A field's values; @p typeName is fieldTypeName's.
inline QString notValidTypedValue(const QString& value, const QString& typeName,
                                  const QString& field) {
    // The value is quoted because it may be any text; an empty one shows as ''. notValidValue is
    // the shorter form that leaves out the type.
    return QCoreApplication::translate("Data", "'%1' is not a valid %2 value for field '%3'")
        .arg(value, typeName, field);
}
// The limits are shown as the lowest and highest value still allowed. With 40000, "Count", -32768
// and 32767 the text ends in "The allowed range is -32768 to 32767".
inline QString outOfRange(qlonglong value, const QString& field, qlonglong low, qlonglong high) {
    return QCoreApplication::translate("Data", "%1 is not a valid value for field '%2'. The "
                                               "allowed range is %3 to %4")
        .arg(value)
        .arg(field)
        .arg(low)
        .arg(high);
}

// Reading results (RowSet, Cursor, the prepared queries, the cross-tabs).
/// @p target is one of the five below.
inline QString cannotReadValue(const QString& value, const QString& target) {
    // The target brings its own article, since "a number" needs one and "true or false" does not:
    // "The value "x1" cannot be read as a whole number."
    return QCoreApplication::translate("Data", "The value \"%1\" cannot be read as %2.")
        .arg(value, target);
}
inline constexpr ModuleText aWholeNumber{context, QT_TRANSLATE_NOOP("Data", "a whole number")};
// Separate from aWholeNumber because a value can be whole and still not fit: 3000000000 is a whole
// number but lies above 2147483647, the largest signed 32-bit one.
inline constexpr ModuleText a32BitWholeNumber{context,
                                              QT_TRANSLATE_NOOP("Data", "a 32-bit whole number")};
inline constexpr ModuleText aNumber{context, QT_TRANSLATE_NOOP("Data", "a number")};
inline constexpr ModuleText trueOrFalse{context, QT_TRANSLATE_NOOP("Data", "true or false")};
inline constexpr ModuleText aDateAndTime{context, QT_TRANSLATE_NOOP("Data", "a date and time")};
inline QString noColumnNamed(const QString& name) {
    return QCoreApplication::translate("Data", "The result has no column \"%1\".").arg(name);
}
// The number is shown as passed, so it counts columns the way the calling code does.
inline QString noColumnNumbered(int column) {
    return QCoreApplication::translate("Data", "The result has no column %1.").arg(column);
}
inline QString noCurrentRow(const QString& name) {
    return QCoreApplication::translate("Data", "There is no current row to read \"%1\" from.")
        .arg(name);
}
// One text for two causes, no current row and a column number that the row does not have.
inline QString cursorHasNoColumn(int column) {
    return QCoreApplication::translate("Data", "The cursor has no current row with a column %1.")
        .arg(column);
}
// Says more than cannotReadValue by naming the column, for places where the column is known.
inline QString columnCannotBeRead(const QString& column, const QString& value,
                                  const QString& typeName) {
    return QCoreApplication::translate(
               "Data", "The column \"%1\" holds \"%2\", which cannot be read as %3.")
        .arg(column, value, typeName);
}
/// @p what is one of the three below.
inline QString crossTabCannotRead(const QString& what, const QString& value,
                                  const QString& typeName) {
    return QCoreApplication::translate("Data", "The cross-tab's %1 \"%2\" cannot be read as %3.")
        .arg(what, value, typeName);
}
// These follow "The cross-tab's" in the sentence above, hence no article. The cell's own label is
// plain "value" there.
inline constexpr ModuleText groupValue{context, QT_TRANSLATE_NOOP("Data", "group value")};
inline constexpr ModuleText pivotValue{context, QT_TRANSLATE_NOOP("Data", "pivot value")};
inline constexpr ModuleText cellValue{context, QT_TRANSLATE_NOOP("Data", "value")};
inline constexpr ModuleText crossTabMustReturnRows{
    context, QT_TRANSLATE_NOOP("Data", "A cross-tab query must return rows.")};

// Statements and the translation of their SQL.
inline QString noParameter(const QString& name) {
    // The colon is part of the text, so the name is passed without it: "id" is shown as ":id".
    return QCoreApplication::translate("Data", "The statement has no parameter \":%1\".").arg(name);
}
inline QString parameterWithoutValue(const QString& name) {
    return QCoreApplication::translate("Data", "The parameter \":%1\" has no value.").arg(name);
}
// The value is not quoted by the text, so any quotes have to come with it: with id, integer, text
// and 'abc' it reads "The parameter ":id" takes integer values; the text value 'abc' cannot be
// bound to it."
inline QString parameterTakesType(const QString& name, const QString& typeName, const QString& kind,
                                  const QString& value) {
    return QCoreApplication::translate("Data", "The parameter \":%1\" takes %2 values; the %3 "
                                               "value %4 cannot be bound to it.")
        .arg(name, typeName, kind, value);
}
// Refuses a type as such, whatever the value; parameterTakesType is about one value of the wrong
// kind.
inline QString parameterCannotTakeType(const QString& name, const QString& typeName) {
    return QCoreApplication::translate("Data",
                                       "The parameter \":%1\" cannot take a value of type %2.")
        .arg(name, typeName);
}
// Not to be confused with crossTabMustReturnRows: this one is for a cross-tab that was run as a
// command and should be opened, the other for a query that gave no rows to build from.
inline constexpr ModuleText crossTabReturnsRows{
    context, QT_TRANSLATE_NOOP("Data", "A cross-tab query returns rows: open it instead.")};
inline constexpr ModuleText onlyInsertReturnsKey{
    context, QT_TRANSLATE_NOOP("Data", "Only an INSERT statement returns the key of a new row.")};
inline QString notAColumnName(const QString& name) {
    return QCoreApplication::translate("Data", "\"%1\" is not a column name.").arg(name);
}
// For a new row whose key did not come back at all; newKeyNotWhole is for a key that came back but
// is not a whole number.
inline QString noValueForNewKey(const QString& column) {
    return QCoreApplication::translate("Data",
                                       "The database returned no value for \"%1\" of the new row.")
        .arg(column);
}
inline QString newKeyNotWhole(const QString& column) {
    return QCoreApplication::translate("Data",
                                       "The database gave \"%1\" of the new row no whole number.")
        .arg(column);
}
// TRANSFORM and PIVOT are not part of the SQL of SQLite or PostgreSQL, so a cross-tab has to be
// translated for them. This text and the next two state the limits of what is accepted.
inline constexpr ModuleText crossTabForm{
    context, QT_TRANSLATE_NOOP("Data", "A cross-tab query needs the form TRANSFORM aggregate "
                                       "SELECT ... FROM ... GROUP BY ... PIVOT column.")};
inline constexpr ModuleText crossTabPivotList{
    context, QT_TRANSLATE_NOOP("Data", "A cross-tab query with a fixed list of pivot values "
                                       "(PIVOT ... IN) is not supported.")};
inline constexpr ModuleText crossTabOrderBy{
    context, QT_TRANSLATE_NOOP("Data", "A cross-tab query comes ordered by its GROUP BY columns; "
                                       "ORDER BY is not supported there.")};
// Covers a query without a WHERE clause as well as one with several, since neither has one clause
// that could be dropped.
inline constexpr ModuleText perRowQueryWithoutWhere{
    context, QT_TRANSLATE_NOOP("Data", "A per-row query of the calculation has no single WHERE "
                                       "clause to drop.")};

// Writing tables (TableWriter, TableAppender).
inline QString noKeyToFindRows(const QString& table) {
    return QCoreApplication::translate("Data", "Table '%1' has no key to find its rows by")
        .arg(table);
}
// SQL takes no parameter in place of a table or column name, so such a name has to be written into
// the statement itself; this refuses one that is not plain.
inline QString notPlainName(const QString& name) {
    return QCoreApplication::translate("Data", "'%1' is not a plain table or column name")
        .arg(name);
}
// Says "may" because an update that finds no row cannot tell whether the row was changed or
// deleted in the meantime.
inline constexpr ModuleText rowNotLocated{
    context, QT_TRANSLATE_NOOP("Data", "Row cannot be located for updating. Some values may have "
                                       "been changed since it was last read.")};
inline QString appendNeedsColumn(const QString& table) {
    return QCoreApplication::translate("Data",
                                       "Rows appended to table '%1' need at least one column.")
        .arg(table);
}
// The count found comes before the count expected; both are numbers of one type, so swapping them
// would compile and turn the message round. With 3 and 4 it reads "has 3 values, not 4."
inline QString rowValueCount(const QString& table, qsizetype given, qsizetype columns) {
    return QCoreApplication::translate("Data", "A row of table '%1' has %2 values, not %3.")
        .arg(table)
        .arg(given)
        .arg(columns);
}
inline QString columnTakesType(const QString& column, const QString& table, const QString& typeName,
                               const QString& kind) {
    return QCoreApplication::translate("Data", "Column '%1' of table '%2' takes %3 values, not %4.")
        .arg(column, table, typeName, kind);
}
// Speaks of the table as a whole and names no column; columnTakesType is the text that points to
// one.
inline QString columnsNotNumbers(const QString& table) {
    return QCoreApplication::translate("Data", "Table '%1' has columns that do not take numbers.")
        .arg(table);
}

// The reference data's column titles.
inline constexpr ModuleText agroEconRegion{context, QT_TRANSLATE_NOOP("Data", "Agro-Econ Region")};
inline constexpr ModuleText zone{context, QT_TRANSLATE_NOOP("Data", "Zone")};
// Titles stand alone as headings, so they are capitalised, and a unit belongs in square brackets
// after the name.
inline constexpr ModuleText irrigationHa{context, QT_TRANSLATE_NOOP("Data", "Irrigation [ha]")};

/// A result type that names no result column: the name, the first three
/// result columns (joined by ", ") and the last.
inline QString notResultColumn(const QString& name, const QString& columns, const QString& last) {
    // The last name is passed apart so that the "and" before it stays in the translatable text:
    // "a, b, c" and "d" give "names one of a, b, c and d."
    return QCoreApplication::translate("Data", "\"%1\" is not a result column; a result type "
                                               "names one of %2 and %3.")
        .arg(name, columns, last);
}

// The result values' column titles in the detailed results (ResultColumn).
inline constexpr ModuleText unitDemandTitle{context,
                                            QT_TRANSLATE_NOOP("Data", "Unit demand [m3/ha]")};
// The two gross margins differ only in the unit in brackets, which is what tells their columns
// apart.
inline constexpr ModuleText grossMarginRkTitle{context,
                                               QT_TRANSLATE_NOOP("Data", "Gross margin [R1000]")};
inline constexpr ModuleText grossMarginDm3Title{
    context, QT_TRANSLATE_NOOP("Data", "Gross margin [R/1000m3]")};
// When a row that two users edit was stored by the other one.
/// When and by whom (as far as the login records tell) the stored changes
/// were last changed: " on 2027-01-03 10:15:02, while Ann Smith (ann) was
/// logged in"; empty parts are left out.
inline QString storedWhen(const QString& when, const QStringList& who) {
    // Each part begins with its own space or comma, so the result can be put straight after other
    // text, and an empty result adds nothing. Without a time the text starts at the comma.
    QString text;
    if (!when.isEmpty())
        text += QCoreApplication::translate("Data", " on %1").arg(when);
    // The names and the verb fill %1 together: one entry gives ", while ann was logged in", two
    // give ", while ann, bob were logged in". The verbs carry their leading space because join
    // puts nothing after the last name.
    if (!who.isEmpty())
        text += QCoreApplication::translate("Data", ", while %1 logged in")
                    .arg(who.join(QStringLiteral(", ")) +
                         (who.size() == 1 ? QCoreApplication::translate("Data", " was")
                                          : QCoreApplication::translate("Data", " were")));
    return text;
}

} // namespace fl::datatexts

#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::datatexts {

// The data layer's user-visible texts (login, connection, user accounts,
// the reference data's column titles), character for character,
// translatable under the context "Data" (see ModuleText); lupdate finds them
// by that literal context. The system's SQL texts are in sqltexts.h.

inline constexpr char context[] = "Data";

// The login.
inline constexpr ModuleText notFound{context,
                                     QT_TRANSLATE_NOOP("Data", "Username/Password not found.")};
inline constexpr ModuleText notActive{context,
                                      QT_TRANSLATE_NOOP("Data", "Username is not active.")};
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
inline QString connectingTo(const QString& database, const QString& source) {
    return QCoreApplication::translate("Data", "Connecting to database %1 on %2 ...")
        .arg(database, source);
}
inline constexpr ModuleText connected{context, QT_TRANSLATE_NOOP("Data", "Connected")};
inline QString connectionFileNotFound(const QString& path) {
    return QCoreApplication::translate("Data", "Database connection file not found. \"%1\".")
        .arg(path);
}
/// The engine's or the file's text after it.
inline constexpr ModuleText errorConnecting{
    context, QT_TRANSLATE_NOOP("Data", "Error connecting to database: \n\n")};

// The connection file and the connection string.
inline QString cannotRead(const QString& path, const QString& reason) {
    return QCoreApplication::translate("Data", "Cannot read \"%1\": %2").arg(path, reason);
}
inline constexpr ModuleText noProvider{
    context, QT_TRANSLATE_NOOP("Data", "Database provider not supported: the connection string "
                                       "names no Provider (use Provider=SQLite or "
                                       "Provider=PostgreSQL).")};
inline QString providerNotSupported(const QString& provider) {
    return QCoreApplication::translate(
               "Data", "Database provider not supported: \"%1\" (use SQLite or PostgreSQL).")
        .arg(provider);
}
inline QString elementWithoutEquals(const QString& element) {
    return QCoreApplication::translate("Data",
                                       "The connection string element \"%1\" has no \"=\": write "
                                       "each element as name=value.")
        .arg(element);
}
inline constexpr ModuleText noDataSource{
    context,
    QT_TRANSLATE_NOOP("Data", "The connection string names no Data Source (the database file).")};
inline constexpr ModuleText notOpen{
    context, QT_TRANSLATE_NOOP("Data", "The database connection is not open.")};
inline constexpr ModuleText transactionOpen{
    context,
    QT_TRANSLATE_NOOP("Data", "A transaction is open already; commit or roll it back first.")};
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
    return QCoreApplication::translate("Data", "The %1 may not hold control characters.")
        .arg(label);
}
inline QString tooLong(const QString& label, int width) {
    return QCoreApplication::translate("Data", "The %1 may have at most %2 characters.")
        .arg(label)
        .arg(width);
}
inline constexpr ModuleText firstNameLabel{context, QT_TRANSLATE_NOOP("Data", "first name")};
inline constexpr ModuleText lastNameLabel{context, QT_TRANSLATE_NOOP("Data", "last name")};
inline constexpr ModuleText initialsLabel{context, QT_TRANSLATE_NOOP("Data", "initials")};
inline constexpr ModuleText userNameLabel{context, QT_TRANSLATE_NOOP("Data", "user name")};
inline constexpr ModuleText enterUserName{context,
                                          QT_TRANSLATE_NOOP("Data", "Please enter a user name.")};
inline constexpr ModuleText userNameSpaces{
    context, QT_TRANSLATE_NOOP("Data", "A user name may not begin or end with a space.")};
inline constexpr ModuleText passwordsDiffer{
    context, QT_TRANSLATE_NOOP("Data", "The two new passwords do not match.")};
inline QString passwordRule(int length) {
    return QCoreApplication::translate("Data", "The new password must have at least %1 characters.")
        .arg(length);
}
inline constexpr ModuleText currentPasswordWrong{
    context, QT_TRANSLATE_NOOP("Data", "The current password is not correct.")};
inline constexpr ModuleText passwordUnchanged{
    context, QT_TRANSLATE_NOOP("Data", "The new password must differ from the current one.")};
inline QString accountGone(int userId) {
    return QCoreApplication::translate("Data", "The user account %1 is not stored any more.")
        .arg(userId);
}
inline QString userNameTaken(const QString& name) {
    return QCoreApplication::translate("Data", "The user name \"%1\" is taken already.").arg(name);
}
inline QString noSuchUser(const QString& name) {
    return QCoreApplication::translate("Data", "No user is named \"%1\".").arg(name);
}
inline constexpr ModuleText administratorsOnly{
    context, QT_TRANSLATE_NOOP("Data", "Only an active administrator can manage user accounts.")};

// The reference data's column titles.
inline constexpr ModuleText agroEconRegion{context, QT_TRANSLATE_NOOP("Data", "Agro-Econ Region")};
inline constexpr ModuleText zone{context, QT_TRANSLATE_NOOP("Data", "Zone")};
inline constexpr ModuleText irrigationHa{context, QT_TRANSLATE_NOOP("Data", "Irrigation [ha]")};

} // namespace fl::datatexts

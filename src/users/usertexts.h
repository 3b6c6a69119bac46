/*
 * Gives the users page its texts as compile-time constants, and as two functions where a number or
 * a user name has to be put in. QT_TRANSLATE_NOOP leaves its text as it is and only marks it for
 * lupdate, so a constant holds the English source together with its context, and the translation
 * is looked up later under those two. The English wording is therefore part of the key: a reworded
 * entry shows untranslated until the translation files follow. The literal in each macro has to
 * stay equal to the context constant, or lupdate files the text where the lookup does not search.
 */
#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::usertexts {

// The users page's own texts, character for character, translatable under
// the context "Users" (see ModuleText); lupdate finds them by that literal
// context. "&" marks a label's shortcut letter.

inline constexpr char context[] = "Users";

inline constexpr ModuleText pageContext{context, QT_TRANSLATE_NOOP("Users", "Users")};
// Differs from changePasswordLabel by the "&" alone, yet the two are separate keys, since Qt
// compares the whole source text. Each needs its own translation.
inline constexpr ModuleText changePassword{context, QT_TRANSLATE_NOOP("Users", "Change password")};
inline constexpr ModuleText currentPassword{context,
                                            QT_TRANSLATE_NOOP("Users", "Current password")};
inline constexpr ModuleText newPassword{context, QT_TRANSLATE_NOOP("Users", "New password")};
inline constexpr ModuleText repeatNewPassword{context,
                                              QT_TRANSLATE_NOOP("Users", "Repeat new password")};
// The shortcut letters taken by the labels here are C, N, R, P, F, L, T, V and A, each once. A new
// label needs another letter, because Qt treats one used twice in the same window as ambiguous.
// Translations choose their own letters and need the same care.
inline constexpr ModuleText currentPasswordLabel{context,
                                                 QT_TRANSLATE_NOOP("Users", "&Current password")};
inline constexpr ModuleText newPasswordLabel{context, QT_TRANSLATE_NOOP("Users", "&New password")};
inline constexpr ModuleText repeatNewPasswordLabel{
    context, QT_TRANSLATE_NOOP("Users", "&Repeat new password")};
// Translates first and inserts the number afterwards, so the lookup key keeps its %1 and a
// translator can place it freely: 8 gives "At least 8 characters, not the current password." The
// minimum comes from the caller and is not checked here.
inline QString passwordRule(int value) {
    return QCoreApplication::translate("Users", "At least %1 characters, not the current password.")
        .arg(value);
}
inline constexpr ModuleText changePasswordLabel{context,
                                                QT_TRANSLATE_NOOP("Users", "Change &password")};
inline constexpr ModuleText myDetails{context, QT_TRANSLATE_NOOP("Users", "My details")};
inline constexpr ModuleText firstName{context, QT_TRANSLATE_NOOP("Users", "First name")};
inline constexpr ModuleText lastName{context, QT_TRANSLATE_NOOP("Users", "Last name")};
inline constexpr ModuleText initials{context, QT_TRANSLATE_NOOP("Users", "Initials")};
inline constexpr ModuleText firstNameLabel{context, QT_TRANSLATE_NOOP("Users", "&First name")};
inline constexpr ModuleText lastNameLabel{context, QT_TRANSLATE_NOOP("Users", "&Last name")};
inline constexpr ModuleText initialsLabel{context, QT_TRANSLATE_NOOP("Users", "Ini&tials")};
inline constexpr ModuleText saveDetailsLabel{context, QT_TRANSLATE_NOOP("Users", "Sa&ve details")};
inline constexpr ModuleText myLastLogins{context, QT_TRANSLATE_NOOP("Users", "My last logins")};
inline constexpr ModuleText start{context, QT_TRANSLATE_NOOP("Users", "Start")};
inline constexpr ModuleText end{context, QT_TRANSLATE_NOOP("Users", "End")};
inline constexpr ModuleText version{context, QT_TRANSLATE_NOOP("Users", "Version")};
inline constexpr ModuleText userAccounts{context, QT_TRANSLATE_NOOP("Users", "User accounts")};
inline constexpr ModuleText userName{context, QT_TRANSLATE_NOOP("Users", "User name")};
inline constexpr ModuleText name{context, QT_TRANSLATE_NOOP("Users", "Name")};
inline constexpr ModuleText role{context, QT_TRANSLATE_NOOP("Users", "Role")};
inline constexpr ModuleText active{context, QT_TRANSLATE_NOOP("Users", "Active")};
inline constexpr ModuleText lastLogin{context, QT_TRANSLATE_NOOP("Users", "Last login")};
// Names the action, whereas active above names the state. Its opposite is activate, further down;
// reword the two together.
inline constexpr ModuleText deactivate{context, QT_TRANSLATE_NOOP("Users", "Deactivate")};
// Its opposite is removeAdministratorRole; a change to one wording usually needs the other changed
// too.
inline constexpr ModuleText makeAdministrator{context,
                                              QT_TRANSLATE_NOOP("Users", "Make administrator")};
// Says whose password is meant, because the page has three pairs of new-password fields: the
// user's own, the selected user's and the new user's.
inline constexpr ModuleText newPasswordOfTheSelectedUser{
    context, QT_TRANSLATE_NOOP("Users", "New password of the selected user")};
inline constexpr ModuleText repeatTheNewPasswordOfTheSelectedUser{
    context, QT_TRANSLATE_NOOP("Users", "Repeat the new password of the selected user")};
inline constexpr ModuleText repeat{context, QT_TRANSLATE_NOOP("Users", "Repeat")};
inline constexpr ModuleText resetPassword{context, QT_TRANSLATE_NOOP("Users", "Reset password")};
inline constexpr ModuleText newUser{context, QT_TRANSLATE_NOOP("Users", "New user")};
// This and the following texts name the new user explicitly, as firstName, lastName and initials
// alone would read the same as the user's own details.
inline constexpr ModuleText newUsersUserName{context,
                                             QT_TRANSLATE_NOOP("Users", "New user's user name")};
inline constexpr ModuleText newUsersFirstName{context,
                                              QT_TRANSLATE_NOOP("Users", "New user's first name")};
inline constexpr ModuleText newUsersLastName{context,
                                             QT_TRANSLATE_NOOP("Users", "New user's last name")};
inline constexpr ModuleText newUsersInitials{context,
                                             QT_TRANSLATE_NOOP("Users", "New user's initials")};
inline constexpr ModuleText newUsersInitialPassword{
    context, QT_TRANSLATE_NOOP("Users", "New user's initial password")};
inline constexpr ModuleText repeatTheInitialPassword{
    context, QT_TRANSLATE_NOOP("Users", "Repeat the initial password")};
inline constexpr ModuleText administrator{context, QT_TRANSLATE_NOOP("Users", "Administrator")};
inline constexpr ModuleText newUserIsAnAdministrator{
    context, QT_TRANSLATE_NOOP("Users", "New user is an administrator")};
inline constexpr ModuleText password{context, QT_TRANSLATE_NOOP("Users", "Password")};
inline constexpr ModuleText repeatPassword{context, QT_TRANSLATE_NOOP("Users", "Repeat password")};
inline constexpr ModuleText addUserLabel{context, QT_TRANSLATE_NOOP("Users", "&Add user")};
inline constexpr ModuleText user{context, QT_TRANSLATE_NOOP("Users", "User")};
inline constexpr ModuleText yes{context, QT_TRANSLATE_NOOP("Users", "Yes")};
inline constexpr ModuleText no{context, QT_TRANSLATE_NOOP("Users", "No")};
inline constexpr ModuleText activate{context, QT_TRANSLATE_NOOP("Users", "Activate")};
inline constexpr ModuleText removeAdministratorRole{
    context, QT_TRANSLATE_NOOP("Users", "Remove administrator role")};
inline constexpr ModuleText yourPasswordHasBeenChanged{
    context, QT_TRANSLATE_NOOP("Users", "Your password has been changed.")};
// The twin of saveDetailsLabel without the shortcut mark, for places where the "&" would appear as
// a character. addUser and addUserLabel differ in the same way.
inline constexpr ModuleText saveDetails{context, QT_TRANSLATE_NOOP("Users", "Save details")};
inline constexpr ModuleText addUser{context, QT_TRANSLATE_NOOP("Users", "Add user")};
// Worded without a direction, so that it fits activating and deactivating alike; setAdministrator
// does the same for giving and removing the role.
inline constexpr ModuleText setUserActive{context, QT_TRANSLATE_NOOP("Users", "Set user active")};
inline constexpr ModuleText setAdministrator{context,
                                             QT_TRANSLATE_NOOP("Users", "Set administrator")};
// The name is inserted after the lookup, so one translation serves all users: "anna" gives "The
// password of anna has been reset." With a single arg() call, a "%1" inside the name is not
// replaced again.
inline QString passwordReset(const QString& value) {
    return QCoreApplication::translate("Users", "The password of %1 has been reset.").arg(value);
}

} // namespace fl::usertexts

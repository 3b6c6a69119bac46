#pragma once

#include <QString>

namespace fl {

/// The logged-in user of the session (Session.User). The login fills it from
/// the user's row; ClearUser empties it again.
struct TUser {
    qint32 UserID = 0; ///< the Users row; 0 when none
    QString Lastname;
    QString Firstname;
    QString Initials;
    QString Username;
    QString FullName;   ///< first name, a space, last name
    bool Valid = false; ///< the record holds a logged-in user
    qint32 LoginID = 0; ///< the Logins row of this session; 0 when none
    QString RoleID;     ///< the user's UserRoleID as text

    /// UserID and LoginID 0, Valid false, every text empty (FullName too, so
    /// that a cleared record never shows the previous user's name).
    void ClearUser();
};

} // namespace fl

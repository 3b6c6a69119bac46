/*
 * Empties a user record field by field; a new field needs its own line here.
 */
#include "core/tuser.h"

namespace fl {

void TUser::ClearUser() {
    UserID = 0;
    LoginID = 0;
    Valid = false;
    Lastname.clear();
    Firstname.clear();
    Initials.clear();
    Username.clear();
    FullName.clear();
    RoleID.clear();
}

} // namespace fl

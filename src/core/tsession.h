#pragma once

#include "core/tuser.h"

#include <QString>

namespace fl {

/// The state of this run of the program: the logged-in user and how far
/// start-up got. The connection module sets the flags and the two texts, the
/// login the user; SessionValid decides whether the program goes on.
class TSession {
public:
    /// A new session is reset (see ResetSession).
    TSession();

    /// ClearUser on User, the four flags false, DatabaseName and DataSource
    /// "None".
    void ResetSession();

    TUser User;
    bool DatabaseInUse = false;
    bool Connected = false;
    bool LoggedIn = false;
    bool SessionValid = false;
    /// The database name of the connection string, spaces as "_"; "None"
    /// until set.
    QString DatabaseName;
    /// The data source of the connection string, spaces as "_"; "None" until
    /// set. The results pages start their export dialogs in its folder.
    QString DataSource;
};

/// The process-wide session.
extern TSession Session;

} // namespace fl

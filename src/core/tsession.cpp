/*
 * Defines the process-wide session and its reset, which the constructor shares so that new and
 * reset sessions match.
 */
#include "core/tsession.h"

namespace fl {

TSession Session;

TSession::TSession() {
    ResetSession();
}

void TSession::ResetSession() {
    User.ClearUser();
    DatabaseInUse = false;
    Connected = false;
    LoggedIn = false;
    SessionValid = false;
    DatabaseName = QStringLiteral("None");
    DataSource = QStringLiteral("None");
}

} // namespace fl

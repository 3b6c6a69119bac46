/*
 * Defines the process-wide login settings and compares entered credentials with them, ignoring
 * letter case but not surrounding spaces.
 */
#include "core/tdebug.h"

namespace fl {

TDebug Debug;

bool TDebug::matchesDefaultAdmin(const QString& userName, const QString& password) const {
    return !DefaultAdminUserName.isEmpty() &&
           userName.compare(DefaultAdminUserName, Qt::CaseInsensitive) == 0 &&
           password.compare(DefaultAdminPassword, Qt::CaseInsensitive) == 0;
}

} // namespace fl

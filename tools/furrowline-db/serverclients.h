#pragma once

namespace fl {

class Connection;
class DatabaseTarget;

/// A PostgreSQL database's tables are not replaced under a program that
/// works on them: throws Error naming @p target and the number of other
/// clients when any other client is connected to the database @p connection
/// is open on (init --replace, copy --replace).
void refuseWhileInUse(Connection& connection, const DatabaseTarget& target);

} // namespace fl

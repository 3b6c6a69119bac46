/*
 * Asks pg_stat_activity for the other client sessions on the connection's current database and
 * throws when it finds one or more.
 */
#include "furrowline-db/serverclients.h"

#include "core/error.h"
#include "data/connection.h"
#include "data/engineerror.h"
#include "furrowline-db/databasetarget.h"
#include "furrowline-db/dbtooltexts.h"

#include <QSqlError>
#include <QSqlQuery>

namespace fl {

void refuseWhileInUse(Connection& connection, const DatabaseTarget& target) {
    QSqlQuery query(connection.database());
    // The pid test keeps this session from counting itself; the backend_type test leaves out
    // server processes such as autovacuum workers.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                   "current_database() AND pid <> pg_backend_pid() AND "
                                   "backend_type = 'client backend'")) ||
        !query.next())
        throw engineError(query.lastError());
    const qint64 others = query.value(0).toLongLong();
    if (others > 0)
        throw Error(dbtooltexts::inUseByOthers(target.description(), others));
}

} // namespace fl

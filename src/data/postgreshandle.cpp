/*
 * Unwraps the libpq connection that Qt's driver hands out in a QVariant; the driver still owns it,
 * so callers must not close it.
 */
#include "data/postgreshandle.h"
#include "data/datatexts.h"

#include "core/error.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

namespace fl {

PGconn* postgresHandle(const QSqlDatabase& database) {
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        throw DbError(datatexts::postgresNoHandle);
    // The variant's data is the address of the stored pointer, hence the extra dereference.
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    if (!connection)
        throw DbError(datatexts::postgresNotOpen);
    return connection;
}

} // namespace fl

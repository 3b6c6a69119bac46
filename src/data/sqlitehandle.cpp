/*
 * Reaches through Qt's driver to the raw sqlite3 pointer. The variant's type name is checked
 * before the cast, because constData() is untyped and another driver's handle would be misread.
 */
#include "data/sqlitehandle.h"
#include "data/datatexts.h"

#include "core/error.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace fl {

sqlite3* sqliteHandle(const QSqlDatabase& database) {
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(datatexts::sqliteNoHandle);
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    if (!db)
        throw DbError(datatexts::sqliteNotOpen);
    return db;
}

} // namespace fl

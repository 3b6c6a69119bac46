#include "furrowline-db/newdatabasecheck.h"

#include "core/error.h"
#include "data/connection.h"
#include "furrowline-db/dbtooltexts.h"
#include "furrowline-db/schemacheck.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace fl {

namespace {

/// The rows of one pragma (not the program's SQL: no translation), each row's
/// values joined by a space; throws the engine's text as the reason.
QStringList pragmaRows(Connection& connection, const QString& sql, const QString& target) {
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        throw Error(dbtooltexts::newDatabaseUnsound(target, query.lastError().text()));
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int c = 0; c < query.record().count(); ++c)
            values << query.value(c).toString();
        rows << values.join(QLatin1Char(' '));
    }
    if (query.lastError().isValid())
        throw Error(dbtooltexts::newDatabaseUnsound(target, query.lastError().text()));
    return rows;
}

} // namespace

void checkNewDatabase(Connection& connection, const QString& shownTarget) {
    // busy, pages in the log, pages copied: "0 0 0" once the log is emptied.
    const QStringList checkpoint =
        pragmaRows(connection, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), shownTarget);
    if (checkpoint != QStringList{QStringLiteral("0 0 0")})
        throw Error(dbtooltexts::newDatabaseUnsound(
            shownTarget, dbtooltexts::checkpointIncomplete(checkpoint.join(QLatin1Char(';')))));
    const QStringList integrity =
        pragmaRows(connection, QStringLiteral("PRAGMA integrity_check"), shownTarget);
    if (integrity != QStringList{QStringLiteral("ok")})
        throw Error(
            dbtooltexts::newDatabaseUnsound(shownTarget, integrity.join(QStringLiteral("; "))));
    const SchemaCheck schema = SchemaCheck::run(connection);
    if (!schema.passed())
        throw Error(dbtooltexts::newDatabaseUnsound(
            shownTarget, (schema.missingTables() + schema.missingColumns())
                             .join(QStringLiteral(", "))
                             .prepend(dbtooltexts::lacksSchemaParts.text())));
}

} // namespace fl

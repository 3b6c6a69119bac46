/*
 * Installs a trigger that makes the database raise an error when a row is written with a given
 * column value, so that a test can provoke a failing write. A failed installation throws with the
 * SQL attached.
 */
#include "support/refusingtrigger.h"

#include "core/error.h"

#include <QSqlError>
#include <QSqlQuery>

namespace fl::test {

namespace {

// Written as the engine's own SQL: trigger bodies hold ";" and dollar quotes,
// which the program's dialect and the script splitter are not made for.
void runRaw(Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        throw Error(QStringLiteral("%1\n%2").arg(query.lastError().text(), sql));
}

} // namespace

void installRefusingTrigger(Connection& connection, const QString& table, const QString& column,
                            const QString& value, const QString& message) {
    // Built from the table alone, so a second call for the same table fails on a name already
    // taken.
    const QString name = QStringLiteral("fl_refuse_%1").arg(table.toLower());
    if (connection.backend() == Backend::SQLite) {
        // An SQLite trigger serves one event, so table Zones gets fl_refuse_zones_INSERT and
        // fl_refuse_zones_UPDATE.
        for (const char* when : {"INSERT", "UPDATE"})
            runRaw(connection,
                   QStringLiteral("CREATE TRIGGER %1_%2 BEFORE %2 ON %3 WHEN NEW.%4 = '%5' "
                                  "BEGIN SELECT RAISE(ABORT, '%6'); END")
                       .arg(name, QLatin1String(when), table, column, value, message));
        return;
    }
    // The function must exist before the trigger names it. RETURN NEW lets the other rows through;
    // a BEFORE trigger returning null would silently skip them.
    runRaw(connection, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                      "IF NEW.%2 = '%3' THEN RAISE EXCEPTION '%4'; END IF; "
                                      "RETURN NEW; END $$ LANGUAGE plpgsql")
                           .arg(name, column.toLower(), value, message));
    runRaw(connection, QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT OR UPDATE ON %2 "
                                      "FOR EACH ROW EXECUTE FUNCTION %1()")
                           .arg(name, table.toLower()));
}

} // namespace fl::test

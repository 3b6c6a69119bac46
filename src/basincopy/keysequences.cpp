#include "basincopy/keysequences.h"

#include "data/connection.h"
#include "data/engineerror.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace fl {

namespace {

/// The table's auto-number column; -1 for none (its index among the
/// columns, which is its index in the copied rows: such a table has a key of
/// its own, so no stored-order key comes first).
int autoNumberColumn(const TableDef& table) {
    for (int c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].autoNumber)
            return c;
    return -1;
}

/// The largest whole number in column @p column; 0 when there is none.
qint64 largest(const CopiedTable& table, int column) {
    qint64 found = 0;
    for (qint64 r = 0; r < table.rowCount(); ++r)
        if (table.kind(r, column) == CellKind::Integer)
            found = std::max(found, table.integer(r, column));
    return found;
}

QSqlQuery run(Connection& connection, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(connection.database());
    // A statement without parameters runs as it is: PostgreSQL prepares no ALTER.
    if (values.isEmpty() ? !query.exec(sql) : !query.prepare(sql))
        throw connection.failure(query.lastError());
    if (values.isEmpty())
        return query;
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw connection.failure(query.lastError());
    return query;
}

} // namespace

KeySequences KeySequences::read(Connection& source) {
    KeySequences sequences;
    const bool sqlite = source.backend() == Backend::SQLite;
    for (const TableDef& table : Schema::furrowline().tables()) {
        const int column = autoNumberColumn(table);
        if (column < 0)
            continue;
        if (sqlite) {
            QSqlQuery query =
                run(source, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                    {table.name});
            if (query.next() && !query.value(0).isNull())
                sequences.m_handedOut[table.name] = query.value(0).toLongLong();
            continue;
        }
        // The identity's sequence by the name the catalog gives it (quoted where
        // needed); a sequence restarted and not used since stands before its value.
        QSqlQuery name = run(source, QStringLiteral("SELECT pg_get_serial_sequence(?, ?)"),
                             {table.name.toLower(), table.columns[column].name.toLower()});
        if (!name.next() || name.value(0).isNull())
            continue;
        QSqlQuery query = run(
            source,
            QStringLiteral("SELECT last_value, is_called FROM %1").arg(name.value(0).toString()));
        if (query.next())
            sequences.m_handedOut[table.name] =
                query.value(0).toLongLong() - (query.value(1).toBool() ? 0 : 1);
    }
    return sequences;
}

void KeySequences::note(const CopiedTable& rows) {
    // A table with an auto-number has a key of its own: no order key comes first.
    const int column = autoNumberColumn(rows.definition());
    if (column >= 0) {
        qint64& found = m_largestKey[rows.name()];
        found = std::max(found, largest(rows, column));
    } else if (rows.hasOrderColumn()) {
        qint64& found = m_largestOrder[rows.name()];
        found = std::max(found, largest(rows, 0));
    }
}

void KeySequences::apply(Connection& target) const {
    for (const TableDef& table : Schema::furrowline().tables()) {
        const int column = autoNumberColumn(table);
        if (target.backend() == Backend::SQLite) {
            if (column < 0)
                continue; // rowids go on from the largest by themselves
            const qint64 position = std::max(handedOut(table.name), m_largestKey.value(table.name));
            QSqlQuery update = run(target,
                                   QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE "
                                                  "name = ?"),
                                   {position, table.name});
            if (update.numRowsAffected() == 0 && position > 0)
                run(target, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                    {table.name, position});
            continue;
        }
        // PostgreSQL: an identity column restarts after the position.
        QString identity;
        qint64 position = 0;
        if (column >= 0) {
            identity = table.columns[column].name;
            position = std::max(handedOut(table.name), m_largestKey.value(table.name));
        } else if (!table.hasOwnKey()) {
            identity = Schema::storedOrderColumn;
            position = m_largestOrder.value(table.name);
        } else {
            continue;
        }
        // Whole numbers written into the statement itself: ALTER takes no parameters.
        run(target, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 RESTART WITH %3")
                        .arg(table.name, identity, QString::number(position + 1)));
    }
}

} // namespace fl

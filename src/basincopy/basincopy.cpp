#include "basincopy/basincopy.h"

#include "basincopy/basincopytexts.h"
#include "basincopy/copiedtable.h"
#include "basincopy/keysequences.h"
#include "basincopy/postgresqltables.h"
#include "basincopy/sqlitetables.h"
#include "basincopy/tablechecksum.h"
#include "basincopy/targetfit.h"
#include "core/error.h"
#include "core/progress.h"
#include "data/connection.h"
#include "data/engineerror.h"
#include "data/schema.h"
#include "data/sqlitehandle.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <vector>

namespace fl {

namespace {

using PgColumns = QList<postgresqltables::Column>;

/// From this many rows on, a PostgreSQL table's indexes are made after its
/// rows are in (measured: 400 000 result rows in 0.56 s instead of 0.80 s).
constexpr qint64 rebuildIndexesFrom = 20000;

/// Rows the check after the copy reads back at a time.
constexpr qint64 chunkRows = 4096;

PGconn* postgresHandle(const Connection& connection) {
    const QVariant handle = connection.database().driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        throw Error(basincopytexts::noPostgresHandle);
    return *static_cast<PGconn* const*>(handle.constData());
}

/// The columns of a table as the schema makes them on PostgreSQL.
PgColumns schemaColumns(const TableDef& table) {
    using Type = postgresqltables::Column::Type;
    PgColumns columns;
    if (!table.hasOwnKey())
        columns << postgresqltables::Column{Type::Integer, 0};
    for (const ColumnDef& column : table.columns) {
        switch (column.type) {
        case FieldType::Integer:
            columns << postgresqltables::Column{Type::Integer, 0};
            break;
        case FieldType::SmallInt:
            columns << postgresqltables::Column{Type::SmallInt, 0};
            break;
        case FieldType::Int64:
            columns << postgresqltables::Column{Type::BigInt, 0};
            break;
        case FieldType::Float:
            columns << postgresqltables::Column{Type::Real, 0};
            break;
        case FieldType::Boolean:
            columns << postgresqltables::Column{Type::Boolean, 0};
            break;
        case FieldType::DateTime:
            columns << postgresqltables::Column{Type::Timestamp, 0};
            break;
        case FieldType::Text:
            columns << postgresqltables::Column{Type::Text, column.length};
            break;
        case FieldType::Memo:
            columns << postgresqltables::Column{Type::Text, 0};
            break;
        }
    }
    return columns;
}

QSqlQuery runQuery(Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        throw connection.failure(query.lastError());
    return query;
}

bool hasTable(Connection& connection, const QString& table) {
    QSqlQuery query(connection.database());
    const bool prepared =
        connection.backend() == Backend::SQLite
            ? query.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                           "'table' AND name = ? COLLATE NOCASE"))
            : query.prepare(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                           "WHERE table_schema = current_schema() AND "
                                           "table_name = ?"));
    if (!prepared)
        throw connection.failure(query.lastError());
    query.addBindValue(connection.backend() == Backend::SQLite ? table : table.toLower());
    if (!query.exec() || !query.next())
        throw connection.failure(query.lastError());
    return query.value(0).toLongLong() > 0;
}

qint64 rowsOf(Connection& connection, const QString& table) {
    QSqlQuery query = runQuery(connection, QStringLiteral("SELECT count(*) FROM %1").arg(table));
    return query.next() ? query.value(0).toLongLong() : 0;
}

/// The engine's text of a failure, saying first when the server has gone
/// (libpq may not have noticed yet when the text came).
QString engineText(const Connection& connection, const std::exception& e) {
    return connection.isLost() ? lostConnectionText(messageOf(e)) : messageOf(e);
}

/// Rolls back what the target's transaction did, keeping the first failure.
void rollBack(Connection& connection) {
    try {
        connection.rollback();
    } catch (...) {
        // The failure that got here is the one to report.
    }
}

class Copy {
public:
    Copy(Connection& source, Connection& target, Progress* progress, QString targetName)
        : m_source(source)
        , m_target(target)
        , m_progress(progress)
        , m_targetName(std::move(targetName)) {}

    BasinCopyReport run(bool replace) {
        const QList<TableDef>& tables = Schema::furrowline().tables();
        readSource(tables);
        checkSourceSums();
        if (m_target.backend() == Backend::SQLite)
            m_target.beginImmediateTransaction();
        else
            m_target.beginTransaction();
        try {
            std::vector<PgColumns> columns = prepareTarget(tables, replace);
            writeTarget(columns);
            m_sequences.apply(m_target, m_copied);
            verify();
            try {
                m_target.commit();
            } catch (const std::exception& e) {
                throw Error(basincopytexts::commitFailed(engineText(m_target, e)));
            }
        } catch (...) {
            rollBack(m_target);
            throw;
        }
        return m_report;
    }

private:
    void report(const QString& message, qint64 step, qint64 steps) {
        if (m_progress)
            m_progress->updateProgress(message, int(step), int(steps));
    }

    CopiedTable readTable(Connection& connection, const TableDef& table) {
        if (connection.backend() == Backend::SQLite)
            return sqlitetables::read(sqliteHandle(connection.database()), table);
        return postgresqltables::read(postgresHandle(connection), table);
    }

    /// Every table inside one read transaction: one snapshot of the source.
    void readSource(const QList<TableDef>& tables) {
        m_source.beginTransaction();
        try {
            if (m_source.backend() == Backend::PostgreSQL)
                runQuery(m_source, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE "
                                                  "READ, READ ONLY"));
            for (int i = 0; i < tables.size(); ++i) {
                report(basincopytexts::reading(tables[i].name), i, tables.size());
                try {
                    m_copied.push_back(readTable(m_source, tables[i]));
                } catch (const std::exception& e) {
                    throw Error(
                        basincopytexts::readFailed(tables[i].name, engineText(m_source, e)));
                }
            }
            m_sequences = KeySequences::read(m_source);
        } catch (...) {
            rollBack(m_source);
            throw;
        }
        // Nothing was changed: the end of the snapshot.
        m_source.rollback();
        report(basincopytexts::reading(tables.last().name), tables.size(), tables.size());
    }

    void checkSourceSums() {
        m_report = {};
        for (const CopiedTable& table : m_copied) {
            const quint64 checksum = TableChecksum::of(table);
            m_report.tables.append({table.name(), table.rowCount(), checksum});
            m_report.rows += table.rowCount();
        }
    }

    /// The target's tables ready for the rows, every value checked against
    /// them before anything is written; the columns of each on PostgreSQL.
    std::vector<PgColumns> prepareTarget(const QList<TableDef>& tables, bool replace) {
        const bool postgres = m_target.backend() == Backend::PostgreSQL;
        std::vector<PgColumns> columns;
        if (!replace) {
            QStringList missing, holding;
            for (const TableDef& table : tables) {
                if (!hasTable(m_target, table.name)) {
                    missing << table.name;
                    continue;
                }
                const qint64 rows = rowsOf(m_target, table.name);
                if (rows > 0)
                    holding << QStringLiteral("%1 %2").arg(table.name).arg(rows);
            }
            if (!missing.isEmpty())
                throw Error(basincopytexts::lacksTables(m_targetName, missing.join(u", ")));
            if (!holding.isEmpty())
                throw Error(basincopytexts::notEmpty(m_targetName, holding.join(u", ")));
        }
        for (std::size_t i = 0; i < m_copied.size(); ++i) {
            if (!postgres) {
                TargetFit::checkForSQLite(m_copied[i]);
                continue;
            }
            columns.push_back(
                replace ? schemaColumns(tables[int(i)])
                        : postgresqltables::columns(postgresHandle(m_target), tables[int(i)]));
            TargetFit::checkForPostgreSQL(m_copied[i], columns.back());
        }
        if (replace) {
            // The tables are made anew, as init makes them, in this transaction.
            for (const TableDef& table : tables)
                runQuery(m_target, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table.name));
            for (const QString& statement :
                 Schema::furrowline().createStatements(m_target.backend()))
                runQuery(m_target, statement);
        }
        return columns;
    }

    void writeTarget(const std::vector<PgColumns>& columns) {
        for (std::size_t i = 0; i < m_copied.size(); ++i) {
            const CopiedTable& table = m_copied[i];
            const qint64 rows = table.rowCount();
            const auto progress = [&](qint64 written) {
                report(basincopytexts::writing(table.name(), written, rows), written, rows);
            };
            progress(0);
            try {
                if (m_target.backend() == Backend::SQLite)
                    sqlitetables::write(sqliteHandle(m_target.database()), table, progress);
                else if (rows >= rebuildIndexesFrom)
                    postgresqltables::writeRebuildingIndexes(postgresHandle(m_target), table,
                                                             columns[i], progress);
                else
                    postgresqltables::write(postgresHandle(m_target), table, columns[i], progress);
            } catch (const std::exception& e) {
                throw Error(basincopytexts::writeFailed(table.name(), engineText(m_target, e)));
            }
        }
    }

    /// Every table read back inside the target's transaction and compared
    /// with what was read from the source.
    void verify() {
        quint64 together = 0xCBF29CE484222325ULL;
        for (int i = 0; i < m_report.tables.size(); ++i) {
            const BasinCopyReport::Table& expected = m_report.tables[i];
            report(basincopytexts::checking(expected.name), i, m_report.tables.size());
            // In chunks: the copy is never held whole beside the source's rows.
            const TableDef& table = m_copied[std::size_t(i)].definition();
            TableChecksum sum;
            qint64 rows = 0;
            const auto add = [&](const CopiedTable& chunk) {
                sum.add(chunk);
                rows += chunk.rowCount();
            };
            if (m_target.backend() == Backend::SQLite)
                sqlitetables::readInChunks(sqliteHandle(m_target.database()), table, chunkRows,
                                           add);
            else
                postgresqltables::readInChunks(postgresHandle(m_target), table, chunkRows, add);
            const quint64 checksum = sum.value();
            if (rows != expected.rows || checksum != expected.checksum)
                throw Error(basincopytexts::differs(expected.name, expected.rows,
                                                    TableChecksum::text(expected.checksum), rows,
                                                    TableChecksum::text(checksum)));
            together = (together ^ checksum) * 0x100000001B3ULL;
        }
        m_report.checksum = together;
        report(basincopytexts::checking(m_report.tables.last().name), m_report.tables.size(),
               m_report.tables.size());
    }

    Connection& m_source;
    Connection& m_target;
    Progress* m_progress;
    QString m_targetName;
    std::vector<CopiedTable> m_copied;
    KeySequences m_sequences;
    BasinCopyReport m_report;
};

} // namespace

BasinCopy::BasinCopy(Connection& source, Connection& target)
    : m_source(source)
    , m_target(target) {}

BasinCopyReport BasinCopy::run() {
    if (m_source.backend() == m_target.backend() &&
        ((m_source.backend() == Backend::SQLite &&
          m_source.databaseFile() == m_target.databaseFile()) ||
         (m_source.backend() == Backend::PostgreSQL &&
          m_source.connectionString() == m_target.connectionString())))
        throw Error(basincopytexts::sameDatabase(m_targetName));
    return Copy(m_source, m_target, m_progress, m_targetName).run(m_replace);
}

} // namespace fl

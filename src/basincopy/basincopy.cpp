/*
 * Moves all tables of the schema from one database to another under two transactions, a read on
 * the source and a write on the target. BasinCopy::run refuses a target that is the source, then
 * gives the work to a Copy object made for that one run. Its order is fixed: snapshot, target
 * tables, rows, end of the snapshot, key sequences, read-back, commit. Rows come from a
 * SourceReader, which checks them on its own thread, and writeChunks passes them to the writer of
 * the target's engine. The reader's sums become the report, which verify then holds against the
 * target.
 */
#include "basincopy/basincopy.h"

#include "basincopy/basincopytexts.h"
#include "basincopy/copiedtable.h"
#include "basincopy/keysequences.h"
#include "basincopy/postgresqltables.h"
#include "basincopy/sourcereader.h"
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

#include <optional>
#include <vector>

namespace fl {

namespace {

using PgColumns = QList<postgresqltables::Column>;

/// From this many rows on, a PostgreSQL table's indexes are made after its
/// rows are in (measured: 400 000 result rows in 0.56 s instead of 0.80 s).
constexpr qint64 rebuildIndexesFrom = 20000;

// Qt hands the driver's connection over in an untyped QVariant, so the type name is compared
// before the cast; both the typedef's and the struct's name are accepted. The variant holds the
// pointer itself, hence the extra dereference. The connection stays the driver's own and must not
// be closed by callers.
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
    // A table without a key of its own gets one more Integer column in front of the schema's: 5
    // schema columns give 6 entries. Positions in this list are therefore shifted by one against
    // table.columns for such tables.
    if (!table.hasOwnKey())
        columns << postgresqltables::Column{Type::Integer, 0};
    for (const ColumnDef& column : table.columns) {
        // There is no default case: a new FieldType without a case here would add no column, and
        // the columns after it would all move up by one.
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
            // The same type as a Text column, told apart only by the length 0 in place of
            // column.length.
            columns << postgresqltables::Column{Type::Text, 0};
            break;
        }
    }
    return columns;
}

// The statement runs as it stands, with no bound values, so callers build it from schema names and
// fixed text only. The query is returned still active, so that rowsOf can step to its row.
QSqlQuery runQuery(Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        throw connection.failure(query.lastError());
    return query;
}

// The name is bound as a value and compared without regard to case on both engines, each in its
// own way: SQLite by collation, PostgreSQL by lower case, to which it folds names created without
// quotes. A table made as Zones is listed there as zones.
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
    // count(*) gives one row even when nothing matches, so a missing row is a failure and not a
    // "no".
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

/// Rows the source is read in, and chunks at most waiting to be written.
constexpr qint64 chunkRows = 8192;
// With 8192 rows to a chunk, 8 waiting chunks come to at most 65 536 rows held for a slow target.
constexpr int chunkWindow = 8;

// Holds the connections by reference, and keys and report of a single run by value. A second run
// needs a new object.
class Copy {
public:
    Copy(Connection& source, Connection& target, Progress* progress, QString targetName)
        : m_source(source)
        , m_target(target)
        , m_progress(progress)
        , m_targetName(std::move(targetName)) {}

    // The two try blocks match the two transactions: the inner one rolls back the target, the
    // outer one the source. If the target's transaction cannot begin, only the source has anything
    // to undo. Both go through rollBack, which swallows its own failure, so the first exception is
    // what the caller gets.
    BasinCopyReport run(bool replace) {
        const QList<TableDef>& tables = Schema::furrowline().tables();
        beginSnapshot();
        try {
            // An immediate transaction takes SQLite's write lock at once. A plain one would begin
            // with the reads of prepareTarget and could be refused the lock later, at the first
            // write.
            if (m_target.backend() == Backend::SQLite)
                m_target.beginImmediateTransaction();
            else
                m_target.beginTransaction();
            try {
                const std::vector<PgColumns> columns = prepareTarget(tables, replace);
                copyRows(tables, columns);
                // Nothing was changed: the end of the snapshot.
                m_source.rollback();
                // Cleared only once the rollback has returned, so that the outer handler still
                // ends the source's transaction if it threw. From here on a failure concerns the
                // target alone.
                m_snapshot = false;
                // Must follow copyRows, as only then has each written chunk been noted for its
                // keys.
                m_sequences.apply(m_target);
                verify();
                try {
                    // Wrapped on its own so that the message names the commit as the step that
                    // failed; the new Error still passes through the handler below, which rolls
                    // back.
                    m_target.commit();
                } catch (const std::exception& e) {
                    throw Error(basincopytexts::commitFailed(engineText(m_target, e)));
                }
            } catch (...) {
                rollBack(m_target);
                throw;
            }
        } catch (...) {
            if (m_snapshot)
                rollBack(m_source);
            throw;
        }
        return m_report;
    }

private:
    // The unit of step changes with the message: tables while reading and checking, rows while
    // writing.
    void report(const QString& message, qint64 step, qint64 steps) {
        if (m_progress)
            m_progress->updateProgress(message, int(step), int(steps));
    }

    /// One read transaction of the source for the whole copy: one snapshot.
    void beginSnapshot() {
        // PostgreSQL accepts a change of isolation level only before the transaction's first
        // query, so SET TRANSACTION has to precede KeySequences::read. At its default level each
        // statement would see its own snapshot, and tables read one after another could disagree.
        m_source.beginTransaction();
        m_snapshot = true;
        try {
            if (m_source.backend() == Backend::PostgreSQL)
                runQuery(m_source, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE "
                                                  "READ, READ ONLY"));
            // The first read takes the snapshot the tables are read in.
            m_sequences = KeySequences::read(m_source);
        } catch (...) {
            // Cleans up here because run calls this before entering its own try block.
            rollBack(m_source);
            m_snapshot = false;
            throw;
        }
    }

    /// The target's tables ready for the rows; the columns of each on PostgreSQL.
    std::vector<PgColumns> prepareTarget(const QList<TableDef>& tables, bool replace) {
        const bool postgres = m_target.backend() == Backend::PostgreSQL;
        std::vector<PgColumns> columns;
        // All tables are looked at before anything is thrown, so the message lists every missing
        // or filled one. Missing tables are reported first.
        if (!replace) {
            QStringList missing, holding;
            for (const TableDef& table : tables) {
                if (!hasTable(m_target, table.name)) {
                    missing << table.name;
                    // Counting the rows of a missing table would fail, and on PostgreSQL a failed
                    // statement spoils the whole transaction.
                    continue;
                }
                const qint64 rows = rowsOf(m_target, table.name);
                // A table Zones with 12 rows gives the entry "Zones 12".
                if (rows > 0)
                    holding << QStringLiteral("%1 %2").arg(table.name).arg(rows);
            }
            if (!missing.isEmpty())
                throw Error(basincopytexts::lacksTables(m_targetName, missing.join(u", ")));
            if (!holding.isEmpty())
                throw Error(basincopytexts::notEmpty(m_targetName, holding.join(u", ")));
        }
        // One entry per table, at the table's own index, which copyRows and writeChunks rely on;
        // on SQLite the list stays empty. With replace the columns come from the schema, because
        // the new tables do not exist yet and the old ones may look different.
        if (postgres)
            for (const TableDef& table : tables)
                columns.push_back(replace
                                      ? schemaColumns(table)
                                      : postgresqltables::columns(postgresHandle(m_target), table));
        // IF EXISTS lets replace work on a database that has none of the tables. Both engines undo
        // DROP and CREATE with the transaction, so a later failure brings the old tables and their
        // rows back.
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

    /// Every table read from the source on the reader's thread, each chunk
    /// checked there against what the target can hold, and written here in
    /// the target's transaction while the next chunks are read: a refused
    /// value stops the copy before it is written, and the rows before it
    /// are rolled back with the rest.
    void copyRows(const QList<TableDef>& tables, const std::vector<PgColumns>& columns) {
        // Just one of the two pointers is set, by the source's engine. The reader's thread uses
        // that connection until it ends, so nothing on this thread may query the source meanwhile;
        // writeChunks touches only the target.
        SourceReader::Handle handle;
        if (m_source.backend() == Backend::SQLite)
            handle.sqlite = sqliteHandle(m_source.database());
        else
            handle.postgres = postgresHandle(m_source);
        // The PostgreSQL check keeps a reference to columns, which the reader's thread and
        // writeChunks read at the same time. That holds because the list is owned by run, outlives
        // the reader and does not change after prepareTarget.
        SourceReader::Check check;
        if (m_target.backend() == Backend::SQLite)
            check = [](int, const CopiedTable& rows, qint64 firstRow) {
                TargetFit::checkForSQLite(rows, firstRow);
            };
        else
            check = [&columns](int table, const CopiedTable& rows, qint64 firstRow) {
                TargetFit::checkForPostgreSQL(rows, columns[std::size_t(table)], firstRow);
            };
        // A failure here ends the reader (its destructor stops and joins it)
        // before the source's transaction ends.
        SourceReader reader(handle, tables, check, chunkRows, chunkWindow);
        writeChunks(reader, columns);
        // The reader's failure comes back as a value, so it has to be asked for before the sums
        // are taken; otherwise a copy cut short would go on as if complete.
        if (const std::optional<SourceReader::Failure> failure = reader.finish()) {
            // A failure outside reading, such as a refused value, goes on unchanged. One from
            // reading gets the table's name and the engine's text added.
            if (!failure->reading)
                std::rethrow_exception(failure->error);
            try {
                std::rethrow_exception(failure->error);
            } catch (const std::exception& e) {
                throw Error(basincopytexts::readFailed(tables[failure->table].name,
                                                       engineText(m_source, e)));
            }
        }
        // Tables of 3, 0 and 5 rows give a total of 8. The combined checksum stays 0 until verify
        // sets it.
        m_report = {};
        for (const BasinCopyReport::Table& table : reader.sums()) {
            m_report.tables.append(table);
            m_report.rows += table.rows;
        }
    }

    // With full chunks, a table of 20 000 rows comes with firstRow 0, 8192 and 16 384, the last
    // holding 3616 rows, and written goes 8192, 16 384, 20 000. It just reaches
    // rebuildIndexesFrom; 19 999 rows would not.
    void writeChunks(SourceReader& reader, const std::vector<PgColumns>& columns) {
        std::optional<postgresqltables::TableWriter> server;
        while (std::optional<SourceChunk> chunk = reader.next()) {
            const CopiedTable& rows = chunk->rows;
            const QString& name = rows.name();
            const qint64 written = chunk->firstRow + rows.rowCount();
            if (chunk->firstRow == 0)
                report(basincopytexts::reading(name), chunk->table,
                       Schema::furrowline().tables().size());
            if (chunk->firstRow == 0 && chunk->tableRows > 0)
                report(basincopytexts::writing(name, 0, chunk->tableRows), 0, chunk->tableRows);
            m_sequences.note(rows);
            try {
                if (m_target.backend() == Backend::SQLite) {
                    sqlitetables::write(sqliteHandle(m_target.database()), rows);
                } else if (chunk->tableRows > 0) {
                    // One writer serves all chunks of a table, made at the first and ended at the
                    // last, so chunks of two tables must not be mixed. An empty table makes no
                    // writer. If a write throws, the writer is destroyed on leaving this method,
                    // before run rolls the target back.
                    if (chunk->firstRow == 0)
                        server.emplace(postgresHandle(m_target), rows.definition(),
                                       columns[std::size_t(chunk->table)],
                                       chunk->tableRows >= rebuildIndexesFrom);
                    server->add(rows);
                    if (chunk->last) {
                        // Called inside the try, so that a failure in ending the table is reported
                        // as a failed write of that table.
                        server->finish();
                        server.reset();
                    }
                }
            } catch (const std::exception& e) {
                throw Error(basincopytexts::writeFailed(name, engineText(m_target, e)));
            }
            if (rows.rowCount() > 0)
                report(basincopytexts::writing(name, written, chunk->tableRows), written,
                       chunk->tableRows);
        }
    }

    /// Every table read back inside the target's transaction and compared
    /// with what was read from the source.
    void verify() {
        // Each table's sum is mixed in by exclusive or and then a multiplication that wraps at 64
        // bits, so the result depends on the order of the tables as well as on their sums.
        quint64 together = 0xCBF29CE484222325ULL;
        // The same index serves the report and the schema's tables, so the reader's sums must be
        // in schema order.
        for (int i = 0; i < m_report.tables.size(); ++i) {
            const BasinCopyReport::Table& expected = m_report.tables[i];
            report(basincopytexts::checking(expected.name), i, m_report.tables.size());
            // In chunks: the copy is never held whole beside the source's rows.
            const TableDef& table = Schema::furrowline().tables()[i];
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
            // The count is compared beside the checksum, so 11 rows read back for 12 fail whatever
            // the sums are. The exception makes run roll back.
            if (rows != expected.rows || checksum != expected.checksum)
                throw Error(basincopytexts::differs(expected.name, expected.rows,
                                                    TableChecksum::text(expected.checksum), rows,
                                                    TableChecksum::text(checksum)));
            together = (together ^ checksum) * 0x100000001B3ULL;
        }
        m_report.checksum = together;
        // Inside the loop the step stops one short (29 of 30); this brings it to the full count.
        // The report must hold at least one table for last().
        report(basincopytexts::checking(m_report.tables.last().name), m_report.tables.size(),
               m_report.tables.size());
    }

    Connection& m_source;
    Connection& m_target;
    Progress* m_progress;
    QString m_targetName;
    bool m_snapshot = false; ///< the source's read transaction is open
    // Read with the snapshot, added to by each chunk, applied to the target once the rows are in.
    KeySequences m_sequences;
    BasinCopyReport m_report;
};

} // namespace

BasinCopy::BasinCopy(Connection& source, Connection& target)
    : m_source(source)
    , m_target(target) {}

// Refused before any transaction begins: with replace set, the tables would be dropped from the
// very database they are read from. Different engines cannot be the same database, so they skip
// the comparison.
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

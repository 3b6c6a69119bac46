// A whole basin copied between the two engines, measured in one run on the
// synthetic basin L calculated first (its 400 000 result rows and the rest
// of its tables):
//
//   - BasinCopy from the SQLite file into an empty PostgreSQL database
//     (reading, checking, writing, reading back and comparing, committing),
//     beside the COPY floor: the same rows of every table, already in memory
//     as plain values, sent with one COPY … FROM STDIN (FORMAT binary) a
//     table on the driver's connection, in one transaction, timed with its
//     commit;
//   - BasinCopy from that PostgreSQL database into an empty SQLite file,
//     beside the insert floor: the same rows, already in memory, inserted
//     through one single-row INSERT a table prepared on the SQLite handle and
//     stepped once a row, in one transaction, timed with its commit;
//
// and the ratios against their target (1.5). Every path starts from empty
// tables made as init makes them. The tables each path stored must hold the
// same rows (row counts and checksums of every table), or the run stops;
// --plant-difference=to-postgres, to-sqlite, postgres-floor or sqlite-floor
// changes one stored value of that path, to show that.
//   bench_basincopy [REPEATS] [--small]
//     (default 5 repeats, the paths interleaved; medians count; --small: the
//     demo-sized basin, for a quick check). Needs FL_PG_SOCKET_DIR, the
//     socket folder of a PostgreSQL server (scripts/pg-test-server.sh start DIR).
#include "benchcheck.h"
#include "quietprogress.h"
#include "sqlitebasin.h"
#include "timing.h"

#include "basincopy/basincopy.h"
#include "basincopy/postgresqltables.h"
#include "basincopy/sqlitetables.h"
#include "basincopy/tablechecksum.h"
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/schema.h"
#include "demobasin/basingenerator.h"
#include "engine/tdmscenarios.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fl::bench::median;

// A failed check ends the process with exit code 1, so callers carry on without handling errors
// themselves. The code after a check may rely on the condition.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_basincopy: %s\n", what);
        std::exit(1);
    }
}

// Qt hands out the native handle as a QVariant that contains the pointer, so constData() gives the
// address of that pointer and the cast needs one more level. Both type names are accepted because
// PGconn is a typedef of struct pg_conn. The handle still belongs to the driver: use it while the
// connection is open and don't finish it here.
PGconn* pgHandle(fl::Connection& connection) {
    const QVariant handle = connection.database().driver()->handle();
    check(handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 ||
                               qstrcmp(handle.typeName(), "pg_conn*") == 0),
          "no PostgreSQL handle");
    return *static_cast<PGconn* const*>(handle.constData());
}

// Works as pgHandle does for the other driver: the type name is checked first, since the cast
// itself would accept a handle of any type. The driver keeps ownership of the handle.
sqlite3* sqliteHandle(fl::Connection& connection) {
    const QVariant handle = connection.database().driver()->handle();
    check(handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0, "no SQLite handle");
    return *static_cast<sqlite3* const*>(handle.constData());
}

// For statements whose result is not needed. A failure prints the driver's message with the SQL
// and ends the run, so a half-made schema is never measured.
void run(fl::Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    if (!query.exec(sql)) {
        std::fprintf(stderr, "bench_basincopy: %s\nin: %s\n", qPrintable(query.lastError().text()),
                     qPrintable(sql));
        std::exit(1);
    }
}

/// The tables made anew and empty, as init makes them.
void emptyTables(fl::Connection& connection) {
    // IF EXISTS lets this work on the freshly created server database, which has no tables before
    // the first repeat. All drops come before the first create.
    for (const fl::TableDef& table : fl::Schema::furrowline().tables())
        run(connection, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table.name));
    for (const QString& sql : fl::Schema::furrowline().createStatements(connection.backend()))
        run(connection, sql);
}

/// One value of a table's rows in memory, for the floors.
struct Cell {
    // Says which field below holds the value. A cell that loadPlain leaves untouched stays Null.
    enum Kind : quint8 { Null, Integer, Real, Text } kind = Null;
    // Also filled for a Text cell of a DateTime column, with the timestamp in microseconds. The
    // COPY floor sends this number, while the insert floor binds the text.
    qint64 integer = 0;
    double real = 0;
    QByteArray text;
};

/// A table's rows as plain values; the result rows, nine tenths of the
/// whole, in a plain array of their own.
struct PlainTable {
    // Not owned. loadPlain points it at the schema's definition of the table it reads.
    const fl::TableDef* table = nullptr;
    // In the schema's order, which is also the order of the cells in a row and of the column lists
    // in both floors' statements.
    QStringList columns;
    std::vector<Cell> cells; // row-major
    // Rows held in cells, so cells.size() is rows times columns.size(). It stays 0 for a table
    // without rows.
    qint64 rows = 0;
};

// Fixed layout of a ScenarioResults row: two ids, then twelve months, the annual figure and three
// more values, which makes sixteen. The column lists in both floors and the schema's column order
// must match it, because loadPlain fills it by position.
struct ResultRow {
    qint32 scenario, area;
    double values[16];
};

struct PlainBasin {
    std::vector<PlainTable> tables; // every table but ScenarioResults
    std::vector<ResultRow> results;
};

/// Every table of the SQLite file as plain values (not timed).
PlainBasin loadPlain(fl::Connection& connection) {
    PlainBasin basin;
    sqlite3* db = sqliteHandle(connection);
    for (const fl::TableDef& table : fl::Schema::furrowline().tables()) {
        QStringList columns;
        for (const fl::ColumnDef& column : table.columns)
            columns << column.name;
        // Rows are read in stored order and later inserted in that order. The checksums in
        // contents are taken in stored order, so a floor that stored the same rows in another
        // order could not be relied on to match.
        const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                   .arg(columns.join(", "), table.name)
                                   .toUtf8();
        sqlite3_stmt* select = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), -1, &select, nullptr) == SQLITE_OK,
              "cannot read a table");
        const bool results = table.name == QLatin1String("ScenarioResults");
        // Made for ScenarioResults too, but there it stays empty and is not added to the basin.
        PlainTable plain{&table, columns, {}, 0};
        while (sqlite3_step(select) == SQLITE_ROW) {
            if (results) {
                // Columns 0 and 1 are the ids and 2 to 17 the sixteen values. No kind is kept for
                // them, so the results are taken to hold no NULL: SQLite would return 0.0 for one.
                ResultRow row{};
                row.scenario = sqlite3_column_int(select, 0);
                row.area = sqlite3_column_int(select, 1);
                for (int i = 0; i < 16; ++i)
                    row.values[i] = sqlite3_column_double(select, 2 + i);
                basin.results.push_back(row);
                continue;
            }
            for (int c = 0; c < columns.size(); ++c) {
                Cell cell;
                // The storage class of this single value decides the kind, not the declared type
                // of its column, so a NULL in an integer column becomes a Null cell.
                switch (sqlite3_column_type(select, c)) {
                case SQLITE_INTEGER:
                    cell.kind = Cell::Integer;
                    cell.integer = sqlite3_column_int64(select, c);
                    break;
                case SQLITE_FLOAT:
                    cell.kind = Cell::Real;
                    cell.real = sqlite3_column_double(select, c);
                    break;
                case SQLITE_TEXT:
                    cell.kind = Cell::Text;
                    // The bytes are copied because SQLite's pointer is only good until the next
                    // step or the finalize. The length is in bytes, so text beyond ASCII is kept
                    // whole.
                    cell.text =
                        QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                                   sqlite3_column_bytes(select, c));
                    if (table.columns[c].type == fl::FieldType::DateTime) {
                        // PostgreSQL's timestamp: microseconds since 2000-01-01.
                        const QDateTime at =
                            QDateTime::fromString(QString::fromUtf8(cell.text),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
                        check(at.isValid(), "a date-time outside the storage convention");
                        // Whole days since the epoch in milliseconds, plus the time of day, times
                        // 1000. For 2000-01-02 00:00:01.500 that is (1 * 86 400 000 + 1 500) *
                        // 1000 = 86 401 500 000. Dates before 2000 come out negative, which the
                        // timestamp format allows.
                        cell.integer =
                            ((at.date().toJulianDay() - QDate(2000, 1, 1).toJulianDay()) *
                                 86'400'000LL +
                             at.time().msecsSinceStartOfDay()) *
                            1000;
                    }
                    break;
                // NULL ends here and leaves the cell as it was made.
                default:
                    break;
                }
                plain.cells.push_back(std::move(cell));
            }
            ++plain.rows;
        }
        sqlite3_finalize(select);
        if (!results)
            basin.tables.push_back(std::move(plain));
    }
    return basin;
}

// The binary COPY format wants network byte order. The size of T decides how many bytes are
// written, which is why callers cast explicitly: qint16(18) appends 00 12, while qint32(18) would
// append 00 00 00 12 and shift everything after it.
template <typename T>
void appendBigEndian(std::string& buffer, T value) {
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    buffer.append(bytes, sizeof(T));
}

/// One COPY … FROM STDIN (FORMAT binary) of @p rows rows, each written by @p row.
void copyRows(PGconn* pg, const QString& table, const QStringList& columns, std::size_t rows,
              const std::function<void(std::string&, std::size_t)>& row) {
    // Naming the columns lets the server fill a column left out of the list, such as the identity
    // of a table without a key of its own.
    const QByteArray sql = QStringLiteral("COPY %1 (%2) FROM STDIN (FORMAT binary)")
                               .arg(table, columns.join(", "))
                               .toUtf8();
    // After this reply the session is in copy mode and expects only copy data until PQputCopyEnd.
    PGresult* started = PQexec(pg, sql.constData());
    check(PQresultStatus(started) == PGRES_COPY_IN, "cannot start the floor's COPY");
    PQclear(started);
    std::string buffer;
    // Room for 131 072 bytes. A block is sent once it reaches 126 976, so the last 4 096 bytes
    // leave space for the row that crosses the mark. A longer row is still correct; the string
    // just grows.
    buffer.reserve(1 << 17);
    // The format's fixed signature. The length is given because the last of its 11 bytes is a
    // zero, at which a plain C string append would stop.
    buffer.append("PGCOPY\n\377\r\n\0", 11);
    // The flags field, with no flag set.
    appendBigEndian(buffer, qint32(0));
    // The length of the header extension: none follows, so the first row starts right after it.
    appendBigEndian(buffer, qint32(0));
    for (std::size_t r = 0; r < rows; ++r) {
        row(buffer, r);
        // Tested after a whole row is written, so a block ends on a row boundary. A result row
        // takes 2 + 2 * 8 + 16 * 12 = 210 bytes, so about 605 of them go into one block.
        if (buffer.size() >= (1 << 17) - 4096) {
            check(PQputCopyData(pg, buffer.data(), int(buffer.size())) == 1,
                  "the floor's COPY failed");
            buffer.clear();
        }
    }
    // The end marker: -1 stands where the next row's field count would be. It is sent for an empty
    // table as well, whose whole stream is then the header and this marker.
    appendBigEndian(buffer, qint16(-1));
    check(PQputCopyData(pg, buffer.data(), int(buffer.size())) == 1, "the floor's COPY failed");
    // A null message ends the copy normally; a text here would make the server fail it.
    check(PQputCopyEnd(pg, nullptr) == 1, "the floor's COPY failed");
    bool ok = true;
    // The server's verdict on the rows arrives here, since PQputCopyData only reports whether data
    // could be handed over. Reading goes on until null even after an error, as the command is
    // finished only then.
    while (PGresult* result = PQgetResult(pg)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s\n", PQresultErrorMessage(result));
            ok = false;
        }
        PQclear(result);
    }
    check(ok, "the floor's COPY failed");
}

/// The COPY floor: every table's rows from plain values, in one transaction.
double copyFloor(fl::Connection& connection, const PlainBasin& basin) {
    PGconn* pg = pgHandle(connection);
    // The server's column types, as the floor must send them (not timed).
    std::vector<QList<fl::postgresqltables::Column>> types;
    for (const PlainTable& table : basin.tables) {
        // Kept in the same order as basin.tables, so one index serves both in the timed part
        // below.
        types.push_back(fl::postgresqltables::columns(pg, *table.table));
    }
    return fl::bench::millisecondsOf([&] {
        // The transaction is opened through the Connection and the rows go through its raw handle.
        // Both are the same server session, so the COPY commands belong to this transaction.
        connection.beginTransaction();
        for (std::size_t t = 0; t < basin.tables.size(); ++t) {
            const PlainTable& table = basin.tables[t];
            const QList<fl::postgresqltables::Column>& columns = types[t];
            const int width = int(table.columns.size());
            // A table without a key of its own takes its stored order from its identity.
            const int offset = table.table->hasOwnKey() ? 0 : 1;
            copyRows(
                pg, table.table->name, table.columns, std::size_t(table.rows),
                [&](std::string& buffer, std::size_t r) {
                    // A row starts with its field count; each field is then a 4-byte length
                    // followed by that many bytes.
                    appendBigEndian(buffer, qint16(width));
                    for (int c = 0; c < width; ++c) {
                        // With 3 columns, row 2 and column 1 lie at 2 * 3 + 1 = 7.
                        const Cell& cell = table.cells[r * std::size_t(width) + std::size_t(c)];
                        using Type = fl::postgresqltables::Column::Type;
                        // For a table without a key of its own the server's list has one more
                        // column in front, so plain column 0 pairs with entry 1.
                        const Type type = columns[c + offset].type;
                        // Length -1 with no bytes after it means NULL. This is tested before the
                        // type because it is the same for every column type.
                        if (cell.kind == Cell::Null) {
                            appendBigEndian(buffer, qint32(-1));
                        } else if (type == Type::Integer) {
                            // The length must be the exact width of the server's type, so the
                            // 64-bit cell is narrowed to 4 bytes here and to 2 for a SmallInt. The
                            // value has to fit.
                            appendBigEndian(buffer, qint32(4));
                            appendBigEndian(buffer, qint32(cell.integer));
                        } else if (type == Type::SmallInt) {
                            appendBigEndian(buffer, qint32(2));
                            appendBigEndian(buffer, qint16(cell.integer));
                        } else if (type == Type::Real) {
                            appendBigEndian(buffer, qint32(8));
                            // The double's bits are taken as an integer so that the byte swap
                            // works on them unchanged and the stored value arrives bit for bit.
                            appendBigEndian(buffer, std::bit_cast<quint64>(cell.real));
                        } else if (type == Type::Boolean) {
                            appendBigEndian(buffer, qint32(1));
                            // One byte, with any non-zero integer sent as 1.
                            buffer += char(cell.integer ? 1 : 0);
                        } else if (type == Type::Timestamp) {
                            appendBigEndian(buffer, qint32(8));
                            // The microseconds loadPlain worked out from the text; the text itself
                            // is not parsed within the timing.
                            appendBigEndian(buffer, qint64(cell.integer));
                        } else {
                            // Every other type goes as the bytes of the text. The length counts
                            // bytes, not characters.
                            appendBigEndian(buffer, qint32(cell.text.size()));
                            buffer.append(cell.text.constData(), std::size_t(cell.text.size()));
                        }
                    }
                });
        }
        copyRows(pg, QStringLiteral("ScenarioResults"),
                 {"ScenarioID", "AreaID", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug",
                  "Sep", "Oct", "Nov", "Dec", "Annual", "UnitDem_m3ha", "GrossMargin_Rk",
                  "GrossMargin_dm3"},
                 basin.results.size(), [&](std::string& buffer, std::size_t r) {
                     const ResultRow& row = basin.results[r];
                     // Two ids and sixteen values. It must agree with the column list above and
                     // with the two loops below, or the server rejects the row.
                     appendBigEndian(buffer, qint16(18));
                     for (qint32 whole : {row.scenario, row.area}) {
                         appendBigEndian(buffer, qint32(4));
                         appendBigEndian(buffer, whole);
                     }
                     for (double value : row.values) {
                         appendBigEndian(buffer, qint32(8));
                         appendBigEndian(buffer, std::bit_cast<quint64>(value));
                     }
                 });
        // Inside the timed block, so the floor pays for making its rows durable as the copy does.
        connection.commit();
    });
}

/// The insert floor: every table's rows from plain values, one step of a
/// single-row INSERT a row, in one transaction.
double insertFloor(fl::Connection& connection, const PlainBasin& basin) {
    sqlite3* db = sqliteHandle(connection);
    // Builds one placeholder per column, such as VALUES (?, ?, ?) for three. The caller owns the
    // returned statement and must finalize it.
    const auto prepare = [&](const QString& table, const QStringList& columns) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(", "), marks.join(", "))
                                   .toUtf8();
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr) == SQLITE_OK,
              "cannot prepare the floor's INSERT");
        return insert;
    };
    return fl::bench::millisecondsOf([&] {
        // Without an open transaction SQLite would commit after each INSERT, and the floor would
        // mostly measure commits.
        connection.beginTransaction();
        for (const PlainTable& table : basin.tables) {
            sqlite3_stmt* insert = prepare(table.table->name, table.columns);
            const int width = int(table.columns.size());
            for (qint64 r = 0; r < table.rows; ++r) {
                for (int c = 0; c < width; ++c) {
                    const Cell& cell =
                        table.cells[std::size_t(r) * std::size_t(width) + std::size_t(c)];
                    // Parameters count from 1, columns from 0. SQLITE_STATIC spares a copy of the
                    // text, which is allowed because the basin outlives the statement. A date-time
                    // is a Text cell and goes in as the text it was read as.
                    if (cell.kind == Cell::Integer)
                        sqlite3_bind_int64(insert, c + 1, cell.integer);
                    else if (cell.kind == Cell::Real)
                        sqlite3_bind_double(insert, c + 1, cell.real);
                    else if (cell.kind == Cell::Text)
                        sqlite3_bind_text(insert, c + 1, cell.text.constData(),
                                          int(cell.text.size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_null(insert, c + 1);
                }
                check(sqlite3_step(insert) == SQLITE_DONE, "the floor's INSERT failed");
                // A stepped statement must be reset before it takes new values. The old bindings
                // survive the reset, but each row binds every parameter again, NULLs included, so
                // nothing carries over.
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        sqlite3_stmt* insert = prepare(QStringLiteral("ScenarioResults"),
                                       {"ScenarioID", "AreaID", "Jan", "Feb", "Mar", "Apr", "May",
                                        "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Annual",
                                        "UnitDem_m3ha", "GrossMargin_Rk", "GrossMargin_dm3"});
        // The ids take parameters 1 and 2, the values 3 to 18, in the order of the column list
        // above.
        for (const ResultRow& row : basin.results) {
            sqlite3_bind_int64(insert, 1, row.scenario);
            sqlite3_bind_int64(insert, 2, row.area);
            for (int i = 0; i < 16; ++i)
                sqlite3_bind_double(insert, 3 + i, row.values[i]);
            check(sqlite3_step(insert) == SQLITE_DONE, "the floor's INSERT failed");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        connection.commit();
    });
}

/// Row count and checksum of every table, in stored order, as the copy compares them.
QList<QPair<qint64, quint64>> contents(fl::Connection& connection) {
    QList<QPair<qint64, quint64>> sums;
    for (const fl::TableDef& table : fl::Schema::furrowline().tables()) {
        // Each engine has its own reader, but both give a CopiedTable, so one checksum function
        // serves both and the sums can be compared across engines.
        const fl::CopiedTable rows = connection.backend() == fl::Backend::SQLite
                                         ? fl::sqlitetables::read(sqliteHandle(connection), table)
                                         : fl::postgresqltables::read(pgHandle(connection), table);
        sums.append({rows.rowCount(), fl::TableChecksum::of(rows)});
    }
    return sums;
}

/// Stores a changed value: one month of the first result row.
void plantDifference(fl::Connection& connection) {
    // SQLite's stored order is the rowid, PostgreSQL's the RowOrder column, so each finds its
    // first row differently. The row count stays the same, so only the checksum can reveal the
    // change.
    run(connection, connection.backend() == fl::Backend::SQLite
                        ? QStringLiteral("UPDATE ScenarioResults SET Jan = Jan + 1 WHERE rowid = "
                                         "(SELECT min(rowid) FROM ScenarioResults)")
                        : QStringLiteral("UPDATE ScenarioResults SET Jan = Jan + 1 WHERE RowOrder "
                                         "= (SELECT min(RowOrder) FROM ScenarioResults)"));
}

// Reads the tables back from the database and compares them with the source's sums, paired by
// position in the schema's table list. Either a different count or a different checksum is
// reported; when only a value differs, the two counts in the message are equal.
void compare(const QList<QPair<qint64, quint64>>& expected, fl::Connection& connection,
             const char* what) {
    const QList<QPair<qint64, quint64>> found = contents(connection);
    const QList<fl::TableDef>& tables = fl::Schema::furrowline().tables();
    for (int t = 0; t < tables.size(); ++t)
        if (found[t] != expected[t])
            fl::bench::pathsDiffer("bench_basincopy",
                                   QStringLiteral("%1 stored table %2 differently (%3 rows, "
                                                  "expected %4)")
                                       .arg(what, tables[t].name)
                                       .arg(found[t].first)
                                       .arg(expected[t].first));
}

} // namespace

// The source basin is written, calculated and loaded once, and its sums become the reference. Each
// repeat then runs floor and copy to PostgreSQL, followed by floor and copy to SQLite, so a slow
// spell of the machine falls on all four paths rather than on one.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const fl::bench::Plant plant(argc, argv);
    int repeats = 5;
    bool small = false;
    // An argument other than --small is read as the repeat count, and at least one repeat is run:
    // 0, or a word that atoi turns into 0, gives 1.
    for (int a = 1; a < argc; ++a) {
        if (std::string(argv[a]) == "--small")
            small = true;
        else
            repeats = std::max(1, std::atoi(argv[a]));
    }
    const QString socketFolder = qEnvironmentVariable("FL_PG_SOCKET_DIR");
    check(!socketFolder.isEmpty(), "set FL_PG_SOCKET_DIR to a PostgreSQL server's socket folder");

    // Holds both SQLite files and is removed with them at the end. It is declared before the
    // connections, so they are destroyed first.
    QTemporaryDir folder;
    check(folder.isValid(), "no temporary folder");
    const QString source = folder.filePath(QStringLiteral("basin.db"));
    std::printf("Basin %s: writing and calculating ...\n", small ? "demo-sized" : "L");
    fl::bench::writeSQLiteBasin(
        source, fl::BasinGenerator::synthetic(small ? fl::BasinSize() : fl::BasinSize::large()));
    fl::Connection sqliteSource;
    fl::bench::openSQLiteFile(sqliteSource, source);
    {
        fl::ScriptedMessages messages;
        fl::bench::QuietProgressFactory progress;
        fl::TdmScenarios module(sqliteSource, messages, progress);
        // Fills the result rows, so it must come before loadPlain and contents; otherwise the
        // floors and the expected sums would lack them.
        module.CalculateScenarios();
        check(module.lastRun().committed, "the calculation failed");
    }
    const PlainBasin plain = loadPlain(sqliteSource);
    // Taken from the source file itself, not from the plain values, so a mistake in loadPlain
    // shows up as a difference in the floors.
    const QList<QPair<qint64, quint64>> expected = contents(sqliteSource);
    qint64 rows = 0;
    for (const auto& table : expected)
        rows += table.first;
    std::printf("%lld rows in %lld tables, %zu of them results\n", (long long)rows,
                (long long)expected.size(), plain.results.size());

    {
        // Connected to the postgres database because a database cannot be dropped or created from
        // within itself. The block ends the handle and the query before removeDatabase, which Qt
        // requires to be called with no user of the connection left.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "bench-admin");
        admin.setHostName(socketFolder);
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(QStringLiteral("postgres"));
        check(admin.open(), "cannot reach the PostgreSQL server");
        QSqlQuery query(admin);
        // Clears what an earlier run left. Its result is not tested, because a database that could
        // not be dropped makes the CREATE below fail.
        query.exec(QStringLiteral("DROP DATABASE IF EXISTS flbench_basincopy"));
        // template0 is needed to choose a locale that may differ from the server's default. The C
        // locale sorts text by its bytes.
        check(query.exec(QStringLiteral("CREATE DATABASE flbench_basincopy TEMPLATE template0 "
                                        "LC_COLLATE 'C' LC_CTYPE 'C'")),
              "cannot create the benchmark's database");
        admin.close();
    }
    QSqlDatabase::removeDatabase("bench-admin");
    fl::Connection server;
    server.setConnectionString(QStringLiteral("Provider=PostgreSQL;Data Source=%1;Initial "
                                              "Catalog=flbench_basincopy;User ID=postgres")
                                   .arg(socketFolder));
    server.open();
    const QString fileCopy = folder.filePath(QStringLiteral("copy.db"));
    fl::Connection::createSQLiteFile(fileCopy);
    fl::Connection sqliteTarget;
    fl::bench::openSQLiteFile(sqliteTarget, fileCopy);

    std::vector<double> toServer, copyFloorMs, toFile, insertFloorMs;
    for (int r = 0; r < repeats; ++r) {
        // Contents are compared after the last repeat only, and outside the timed blocks, so the
        // checks add nothing to the figures.
        const bool last = r + 1 == repeats;
        std::printf("run %d of %d ...\n", r + 1, repeats);
        std::fflush(stdout);
        emptyTables(server);
        copyFloorMs.push_back(copyFloor(server, plain));
        if (last) {
            if (plant.in("postgres-floor"))
                plantDifference(server);
            compare(expected, server, "the COPY floor");
        }
        // The floor's rows must go first, since the copy is measured into empty tables as well.
        emptyTables(server);
        toServer.push_back(
            fl::bench::millisecondsOf([&] { fl::BasinCopy(sqliteSource, server).run(); }));
        if (last) {
            if (plant.in("to-postgres", true))
                plantDifference(server);
            compare(expected, server, "the copy to PostgreSQL");
        }

        // Only the SQLite target is emptied from here on. The server keeps the rows BasinCopy just
        // stored, as they are the source of the copy back below.
        emptyTables(sqliteTarget);
        insertFloorMs.push_back(insertFloor(sqliteTarget, plain));
        if (last) {
            if (plant.in("sqlite-floor"))
                plantDifference(sqliteTarget);
            compare(expected, sqliteTarget, "the insert floor");
        }
        emptyTables(sqliteTarget);
        // Reads what the first copy wrote, so on the last repeat the comparison below covers the
        // whole way there and back.
        toFile.push_back(
            fl::bench::millisecondsOf([&] { fl::BasinCopy(server, sqliteTarget).run(); }));
        if (last) {
            if (plant.in("to-sqlite"))
                plantDifference(sqliteTarget);
            compare(expected, sqliteTarget, "the copy to SQLite");
        }
    }

    // Formats a path's times without decimals, for example 812 ms (790 to 845).
    const auto spread = [](const std::vector<double>& ms) {
        const fl::bench::Spread s = fl::bench::spreadOf(ms);
        return QStringLiteral("%1 ms (%2 to %3)")
            .arg(s.median, 0, 'f', 0)
            .arg(s.low, 0, 'f', 0)
            .arg(s.high, 0, 'f', 0);
    };
    std::printf("\nmedian of %d runs (min to max)\n", repeats);
    std::printf("SQLite -> PostgreSQL, BasinCopy:        %s\n", qPrintable(spread(toServer)));
    std::printf("PostgreSQL binary COPY floor:           %s\n", qPrintable(spread(copyFloorMs)));
    // The ratio of the two medians: 1500 ms against 1000 ms prints 1.50. The target is only shown
    // beside it, and a higher ratio does not change the exit code.
    std::printf("copy / COPY floor:    %5.2f x (target <= 1.5)\n",
                median(toServer) / median(copyFloorMs));
    std::printf("PostgreSQL -> SQLite, BasinCopy:        %s\n", qPrintable(spread(toFile)));
    std::printf("sqlite3 insert floor (a step a row):    %s\n", qPrintable(spread(insertFloorMs)));
    std::printf("copy / insert floor:  %5.2f x (target <= 1.5)\n",
                median(toFile) / median(insertFloorMs));
    return 0;
}

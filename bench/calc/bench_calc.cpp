// The calculation, measured in one run on synthetic basins:
//
//   - the literal query-per-row reference on the medium basin M,
//   - the default calculation on M and on the large basin L,
//   - a lower bound on L: the same arithmetic on data already in memory, and
//     the result rows inserted through one single-row INSERT prepared on the
//     SQLite handle, in one transaction,
//   - the insert floor on L: nothing but the default's result rows, already
//     in memory, inserted through one single-row INSERT prepared on the
//     SQLite handle and stepped once a row, in one transaction, timed with
//     its commit; on PostgreSQL the same rows sent with one binary COPY,
//   - the multi-row floor on L: the same rows, 64 to a multi-row INSERT, as
//     the default stores them (what is left above it is the calculation),
//   - the peak memory of the process while the default calculation runs L,
//   - the default calculation on L on PostgreSQL, when FL_PG_SOCKET_DIR names
//     a server's socket folder (scripts/pg-test-server.sh start DIR),
//
// and the ratios against their targets. Every run starts from a fresh copy
// of the basin with every scenario out of date. The stored ScenarioResults
// must be the same, value for value and bit for bit: the default's against
// the reference's on M, the lower bound's and PostgreSQL's against the
// default's on L, the floors' against the default's; otherwise the run
// stops. --plant-difference=reference, bound, floor, multi-row-floor,
// postgres or postgres-floor changes one stored value of that path, to show
// that.
//   bench_calc [REPEATS] [--no-reference] [--small | --size=4L]
//     (default 5 repeats, the paths on L interleaved; medians count; the
//     reference runs once, or not at all; --small: the demo-sized basin for
//     both, for a quick check; --size=4L: L four times over, 20 000 zones
//     in 400 regions and 8 000 areas, for L's figures; --floor-only: L's
//     default and insert floor only, e.g. under callgrind with
//     --toggle-collect='fl::TdmScenarios::CalculateScenarios()'
//     --toggle-collect='*insertFloor*')
#include "benchcheck.h"
#include "quietprogress.h"
#include "reference/referencecalculation.h"
#include "sqlitebasin.h"
#include "storedresults.h"
#include "timing.h"

#include "core/progress.h"
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/queryview.h"
#include "data/schema.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "data/tdmirrigation.h"
#include "demobasin/basingenerator.h"
#include "demobasin/basinwriter.h"
#include "engine/areaaggregation.h"
#include "engine/calculationinputs.h"
#include "engine/calculationreporter.h"
#include "engine/cropmixes.h"
#include "engine/methodmixes.h"
#include "engine/tdmscenarios.h"
#include "engine/zonedemands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>

#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

using fl::bench::median;

/// Peak and current resident memory of the process, in MiB.
double statusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return -1;
}

/// Starts a new peak: VmHWM is reset to the current resident size.
void resetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_calc: %s\n", what);
        std::exit(1);
    }
}

using fl::bench::writeSQLiteBasin;

/// A fresh copy of the basin file, opened.
std::unique_ptr<fl::Connection> openCopy(const QString& basin, const QString& copy) {
    QFile::remove(copy);
    check(QFile::copy(basin, copy), "cannot copy the basin file");
    auto connection = std::make_unique<fl::Connection>();
    fl::bench::openSQLiteFile(*connection, copy);
    return connection;
}

struct RunResult {
    double seconds = 0;
    qint64 rows = 0;
};

/// CalculateScenarios with the default or the reference calculation.
RunResult calculate(fl::Connection& connection, bool reference) {
    fl::ScriptedMessages messages;
    fl::bench::QuietProgressFactory progress;
    std::unique_ptr<fl::TdmIrrigation> irrigation;
    std::unique_ptr<fl::ScenarioCalculation> calculation;
    if (reference) {
        irrigation = std::make_unique<fl::TdmIrrigation>(connection, messages);
        calculation = std::make_unique<fl::ReferenceCalculation>(*irrigation);
    }
    fl::TdmScenarios module(connection, messages, progress, std::move(calculation));
    const auto start = Clock::now();
    module.CalculateScenarios();
    const auto end = Clock::now();
    check(module.lastRun().committed, "a run failed");
    return {seconds(end - start), module.lastRun().resultRows};
}

/// The SQLite handle under a connection.
sqlite3* sqliteHandle(fl::Connection& connection) {
    const QVariant handle = connection.database().driver()->handle();
    check(handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0, "no SQLite handle");
    return *static_cast<sqlite3* const*>(handle.constData());
}

/// The single-row INSERT of a result row by position, as the lower bound and
/// the insert floor step it on the SQLite handle.
const char* const resultInsertSql =
    "INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Feb, Mar, Apr, May, "
    "Jun, Jul, Aug, Sep, Oct, Nov, Dec, Annual, UnitDem_m3ha, GrossMargin_Rk, "
    "GrossMargin_dm3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

/// Binds the values of @p row to resultInsertSql.
void bindResultRow(sqlite3_stmt* insert, const fl::AreaResultRow& row) {
    sqlite3_bind_int64(insert, 1, row.scenarioId);
    sqlite3_bind_int64(insert, 2, row.areaId);
    for (int i = 0; i < 12; ++i)
        sqlite3_bind_double(insert, 3 + i, row.months[std::size_t(i)]);
    sqlite3_bind_double(insert, 15, row.annual);
    sqlite3_bind_double(insert, 16, row.unitDemM3Ha);
    sqlite3_bind_double(insert, 17, row.grossMarginRk);
    sqlite3_bind_double(insert, 18, row.grossMarginDm3);
}

/// The lower bound: inputs loaded beforehand, then in one transaction the
/// arithmetic of every scenario and, per result row, one step of a single-row
/// INSERT prepared on the SQLite handle itself (no driver in between).
RunResult lowerBound(fl::Connection& connection) {
    fl::TableView areas(connection, QStringLiteral("Areas"));
    areas.open();
    fl::QueryView zones(connection, fl::sql::scenarios::qryZones);
    const fl::CalculationInputs inputs = fl::CalculationInputs::load(connection, areas, zones);
    std::vector<int> scenarios;
    {
        const fl::RowSet rows = fl::Statement(connection, fl::sql::qrySRecalc).open();
        for (int r = 0; r < rows.recordCount(); ++r)
            scenarios.push_back(rows.value(r, 0).toInt());
    }

    const auto start = Clock::now();
    connection.beginTransaction();
    sqlite3* db = sqliteHandle(connection);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, resultInsertSql, -1, &insert, nullptr) == SQLITE_OK,
          "cannot prepare the lower bound's INSERT");
    fl::CalculationReporter reporter;
    std::vector<fl::CropMixRow> crops;
    std::vector<fl::MethodMixRow> methods;
    std::vector<fl::ZoneResultRow> zoneResults;
    std::vector<fl::AreaResultRow> results;
    qint64 rows = 0;
    for (int scenario : scenarios) {
        fl::buildCropMixes(inputs, scenario, reporter, crops);
        fl::buildMethodMixes(inputs, scenario, reporter, methods);
        fl::calculateZoneDemands(inputs, crops, methods, reporter, zoneResults);
        fl::aggregateAreaResults(inputs, scenario, zoneResults, reporter, results);
        for (const fl::AreaResultRow& row : results) {
            bindResultRow(insert, row);
            check(sqlite3_step(insert) == SQLITE_DONE, "the lower bound's INSERT failed");
            sqlite3_reset(insert);
            ++rows;
        }
    }
    sqlite3_finalize(insert);
    connection.commit();
    return {seconds(Clock::now() - start), rows};
}

/// The stored result rows of a run, in the order they were stored.
std::vector<fl::AreaResultRow> storedRows(fl::Connection& connection) {
    QString sql = QStringLiteral("SELECT ScenarioID, AreaID");
    for (const QString& month : fl::monthNames())
        sql += ", " + month;
    sql += QStringLiteral(", Annual, UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3 FROM "
                          "ScenarioResults ORDER BY rowid");
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    check(query.exec(sql), "cannot read the stored results");
    std::vector<fl::AreaResultRow> rows;
    while (query.next()) {
        fl::AreaResultRow row;
        row.scenarioId = query.value(0).toInt();
        row.areaId = query.value(1).toInt();
        for (int i = 0; i < 12; ++i)
            row.months[std::size_t(i)] = query.value(2 + i).toDouble();
        row.annual = query.value(14).toDouble();
        row.unitDemM3Ha = query.value(15).toDouble();
        row.grossMarginRk = query.value(16).toDouble();
        row.grossMarginDm3 = query.value(17).toDouble();
        rows.push_back(row);
    }
    return rows;
}

/// The insert floor on SQLite: the rows, already in memory, inserted through
/// one single-row INSERT prepared on the SQLite handle and stepped once a
/// row, in one transaction, timed with its commit. What any calculation that
/// stores these rows one by one pays at least.
// Not inlined, so that callgrind can count it alone (--toggle-collect).
[[gnu::noinline]] RunResult insertFloor(fl::Connection& connection,
                                        const std::vector<fl::AreaResultRow>& rows) {
    const auto start = Clock::now();
    connection.beginTransaction();
    sqlite3* db = sqliteHandle(connection);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, resultInsertSql, -1, &insert, nullptr) == SQLITE_OK,
          "cannot prepare the floor's INSERT");
    for (const fl::AreaResultRow& row : rows) {
        bindResultRow(insert, row);
        check(sqlite3_step(insert) == SQLITE_DONE, "the floor's INSERT failed");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    connection.commit();
    return {seconds(Clock::now() - start), qint64(rows.size())};
}

/// The same floor with 64 rows bound to one multi-row INSERT (the rest in
/// one statement of its own), as the default calculation stores them: what
/// storing these rows costs at least that way, so that what the default adds
/// to it is the calculation's own.
[[gnu::noinline]] RunResult multiRowFloor(fl::Connection& connection,
                                          const std::vector<fl::AreaResultRow>& rows) {
    constexpr int perStatement = 64;
    const auto start = Clock::now();
    connection.beginTransaction();
    sqlite3* db = sqliteHandle(connection);
    const auto prepare = [&](std::size_t count) {
        std::string sql =
            "INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Feb, Mar, Apr, May, "
            "Jun, Jul, Aug, Sep, Oct, Nov, Dec, Annual, UnitDem_m3ha, GrossMargin_Rk, "
            "GrossMargin_dm3) VALUES ";
        for (std::size_t r = 0; r < count; ++r)
            sql += r == 0 ? "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"
                          : ",(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, nullptr) ==
                  SQLITE_OK,
              "cannot prepare the multi-row floor's INSERT");
        return statement;
    };
    sqlite3_stmt* full = prepare(perStatement);
    for (std::size_t first = 0; first < rows.size(); first += perStatement) {
        const std::size_t count = std::min<std::size_t>(perStatement, rows.size() - first);
        sqlite3_stmt* insert = count == perStatement ? full : prepare(count);
        int p = 1;
        for (std::size_t r = first; r < first + count; ++r) {
            const fl::AreaResultRow& row = rows[r];
            sqlite3_bind_int64(insert, p++, row.scenarioId);
            sqlite3_bind_int64(insert, p++, row.areaId);
            for (double month : row.months)
                sqlite3_bind_double(insert, p++, month);
            sqlite3_bind_double(insert, p++, row.annual);
            sqlite3_bind_double(insert, p++, row.unitDemM3Ha);
            sqlite3_bind_double(insert, p++, row.grossMarginRk);
            sqlite3_bind_double(insert, p++, row.grossMarginDm3);
        }
        check(sqlite3_step(insert) == SQLITE_DONE, "the multi-row floor's INSERT failed");
        sqlite3_reset(insert);
        if (insert != full)
            sqlite3_finalize(insert);
    }
    sqlite3_finalize(full);
    connection.commit();
    return {seconds(Clock::now() - start), qint64(rows.size())};
}

template <typename T>
void appendBigEndian(std::string& buffer, T value) {
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    buffer.append(bytes, sizeof(T));
}

/// The insert floor on PostgreSQL: the rows, already in memory, sent with one
/// COPY … FROM STDIN in the binary format (whole numbers as integer, doubles
/// as their own bits) on the driver's connection, in one transaction, timed
/// with its commit.
RunResult copyFloor(fl::Connection& connection, const std::vector<fl::AreaResultRow>& rows) {
    const QVariant handle = connection.database().driver()->handle();
    check(handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 ||
                               qstrcmp(handle.typeName(), "pg_conn*") == 0),
          "no PostgreSQL handle");
    PGconn* pg = *static_cast<PGconn* const*>(handle.constData());
    const auto start = Clock::now();
    connection.beginTransaction();
    PGresult* started = PQexec(
        pg, "COPY ScenarioResults (ScenarioID, AreaID, Jan, Feb, Mar, Apr, May, Jun, Jul, Aug, "
            "Sep, Oct, Nov, Dec, Annual, UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3) FROM "
            "STDIN (FORMAT binary)");
    check(PQresultStatus(started) == PGRES_COPY_IN, "cannot start the floor's COPY");
    PQclear(started);
    std::string buffer;
    buffer.reserve(1 << 16);
    buffer.append("PGCOPY\n\377\r\n\0", 11);
    appendBigEndian(buffer, qint32(0));
    appendBigEndian(buffer, qint32(0));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const fl::AreaResultRow& row = rows[r];
        appendBigEndian(buffer, qint16(18));
        for (qint32 whole : {qint32(row.scenarioId), qint32(row.areaId)}) {
            appendBigEndian(buffer, qint32(4));
            appendBigEndian(buffer, whole);
        }
        const auto real = [&](double value) {
            appendBigEndian(buffer, qint32(8));
            appendBigEndian(buffer, std::bit_cast<quint64>(value));
        };
        for (double month : row.months)
            real(month);
        for (double value : {row.annual, row.unitDemM3Ha, row.grossMarginRk, row.grossMarginDm3})
            real(value);
        if (r + 1 == rows.size())
            appendBigEndian(buffer, qint16(-1));
        if (buffer.size() >= (1 << 16) - 1024 || r + 1 == rows.size()) {
            check(PQputCopyData(pg, buffer.data(), int(buffer.size())) == 1,
                  "the floor's COPY failed");
            buffer.clear();
        }
    }
    check(PQputCopyEnd(pg, nullptr) == 1, "the floor's COPY failed");
    bool ok = true;
    while (PGresult* result = PQgetResult(pg)) {
        ok = ok && PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    check(ok, "the floor's COPY failed");
    connection.commit();
    return {seconds(Clock::now() - start), qint64(rows.size())};
}

/// A fresh database "flbench_calc" on the server in socketFolder, with the
/// schema and the basin.
std::unique_ptr<fl::Connection> postgresBasin(const QString& socketFolder, const fl::Basin& basin) {
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "bench-admin");
        admin.setHostName(socketFolder);
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(QStringLiteral("postgres"));
        check(admin.open(), "cannot reach the PostgreSQL server");
        QSqlQuery query(admin);
        query.exec(QStringLiteral("DROP DATABASE IF EXISTS flbench_calc"));
        check(query.exec(QStringLiteral("CREATE DATABASE flbench_calc TEMPLATE template0 "
                                        "LC_COLLATE 'C' LC_CTYPE 'C'")),
              "cannot create the benchmark's database");
        admin.close();
    }
    QSqlDatabase::removeDatabase("bench-admin");
    auto connection = std::make_unique<fl::Connection>();
    connection->setConnectionString(
        QStringLiteral("Provider=PostgreSQL;Data Source=%1;Initial Catalog=flbench_calc;User "
                       "ID=postgres")
            .arg(socketFolder));
    connection->open();
    connection->beginTransaction();
    for (const QString& sql : fl::Schema::furrowline().createStatements(fl::Backend::PostgreSQL))
        connection->execute(sql);
    connection->commit();
    fl::BasinWriter(*connection).write(basin);
    return connection;
}

/// Marks every scenario out of date and drops its results (for a repeat):
/// TRUNCATE, so that every run starts on an empty table as SQLite's runs do
/// on a fresh copy (the dead rows of a DELETE made every later run's DELETE
/// of a scenario's results walk them, 5 ms a scenario on L).
void forget(fl::Connection& connection) {
    connection.execute(QStringLiteral("TRUNCATE ScenarioResults"));
    connection.execute(QStringLiteral("UPDATE Scenarios SET IsCalculated = False"));
}

/// The stored result rows of two runs, compared value for value, bit for
/// bit, in ScenarioID and AreaID order; stops the benchmark at the first
/// difference.
void compareResults(fl::Connection& expected, const char* expectedName, fl::Connection& actual,
                    const char* actualName) {
    fl::bench::compareStoredResults("bench_calc", expected, expectedName, actual, actualName);
}

/// Changes one stored value of a run, for the test that the comparison sees it.
void plantDifference(fl::Connection& connection) {
    fl::bench::plantResultDifference(connection);
}

void printRow(const char* what, double value, const char* unit) {
    std::printf("| %-58s | %10.3f %-3s |\n", what, value, unit);
}

/// A ratio of paired runs as "median (min to max)".
QString ratios(const std::vector<double>& numerators, const std::vector<double>& denominators) {
    std::vector<double> values;
    for (std::size_t i = 0; i < numerators.size() && i < denominators.size(); ++i)
        values.push_back(numerators[i] / denominators[i]);
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1 x (paired runs %2 to %3)")
        .arg(median(values), 0, 'f', 3)
        .arg(*low, 0, 'f', 3)
        .arg(*high, 0, 'f', 3);
}

/// A run's figures as "median (min to max)".
QString spread(const std::vector<double>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1 s (%2 to %3)")
        .arg(median(values), 0, 'f', 3)
        .arg(*low, 0, 'f', 3)
        .arg(*high, 0, 'f', 3);
}

} // namespace

int main(int argc, char** argv) {
    const fl::bench::Plant plant(argc, argv);
    QCoreApplication app(argc, argv);
    int repeats = 5;
    bool withReference = true;
    bool small = false;
    bool fourL = false;
    bool floorOnly = false;
    for (int a = 1; a < argc; ++a) {
        if (std::string(argv[a]) == "--no-reference")
            withReference = false;
        else if (std::string(argv[a]) == "--small")
            small = true;
        else if (std::string(argv[a]) == "--size=4L")
            fourL = true;
        else if (std::string(argv[a]) == "--floor-only")
            floorOnly = true;
        else
            repeats = std::max(1, std::atoi(argv[a]));
    }
    fl::BasinSize sizeL = small ? fl::BasinSize() : fl::BasinSize::large();
    if (fourL && !small) {
        sizeL.zones *= 4;
        sizeL.regions *= 4;
        sizeL.areas *= 4;
    }
    const fl::BasinSize sizeM = small ? fl::BasinSize() : fl::BasinSize::medium();
    const char* nameL = fourL && !small ? "4L" : "L";
    QTemporaryDir folder;
    check(folder.isValid(), "no temporary folder");
    const QString medium = folder.filePath(QStringLiteral("medium.db"));
    const QString large = folder.filePath(QStringLiteral("large.db"));
    // Each path's copy stays until its results are compared.
    const QString referenceCopyM = folder.filePath(QStringLiteral("reference-M.db"));
    const QString defaultCopyM = folder.filePath(QStringLiteral("default-M.db"));
    const QString defaultCopyL = folder.filePath(QStringLiteral("default-L.db"));
    const QString floorCopyL = folder.filePath(QStringLiteral("floor-L.db"));
    const QString boundCopyL = folder.filePath(QStringLiteral("bound-L.db"));

    withReference = withReference && !floorOnly;
    std::printf("Writing the basins ...\n");
    writeSQLiteBasin(medium, fl::BasinGenerator::synthetic(sizeM));
    writeSQLiteBasin(large, fl::BasinGenerator::synthetic(sizeL));

    RunResult referenceM;
    std::unique_ptr<fl::Connection> reference;
    if (withReference) {
        std::printf("Reference on M ...\n");
        reference = openCopy(medium, referenceCopyM);
        referenceM = calculate(*reference, true);
    }
    std::vector<double> defaultM;
    std::vector<double> defaultL;
    std::vector<double> floorL;
    std::vector<double> multiFloorL;
    std::vector<double> boundL;
    std::vector<fl::AreaResultRow> rowsOfL;
    qint64 rowsM = 0;
    qint64 rowsL = 0;
    double peakL = 0;
    double residentBeforeL = 0;
    const QString lName = QString::fromLatin1(nameL);
    const QByteArray defaultName = ("the default on " + lName).toUtf8();
    for (int r = 0; r < repeats; ++r) {
        std::printf("Default on M; default, insert floor and lower bound on %s (%d of %d) ...\n",
                    nameL, r + 1, repeats);
        if (!floorOnly) {
            auto connection = openCopy(medium, defaultCopyM);
            const RunResult run = calculate(*connection, false);
            defaultM.push_back(run.seconds);
            rowsM = run.rows;
            if (reference) {
                if (plant.in("reference"))
                    plantDifference(*reference);
                compareResults(*connection, "the default on M", *reference, "the reference on M");
            }
        }
        {
            std::unique_ptr<fl::Connection> defaultRun = openCopy(large, defaultCopyL);
            // Memory of the first run, before the floors' copy of the rows exists.
            if (r == 0) {
                resetPeakMemory();
                residentBeforeL = statusMiB("VmRSS:");
            }
            const RunResult run = calculate(*defaultRun, false);
            if (r == 0)
                peakL = statusMiB("VmHWM:");
            defaultL.push_back(run.seconds);
            rowsL = run.rows;
            // The floor stores the first run's rows; every later run must
            // store the same.
            if (rowsOfL.empty())
                rowsOfL = storedRows(*defaultRun);

            {
                auto connection = openCopy(large, floorCopyL);
                const RunResult floor = insertFloor(*connection, rowsOfL);
                floorL.push_back(floor.seconds);
                if (plant.in("floor"))
                    plantDifference(*connection);
                compareResults(*defaultRun, defaultName.constData(), *connection,
                               ("the insert floor on " + lName).toUtf8().constData());
            }
            {
                auto connection = openCopy(large, floorCopyL);
                const RunResult floor = multiRowFloor(*connection, rowsOfL);
                multiFloorL.push_back(floor.seconds);
                if (plant.in("multi-row-floor"))
                    plantDifference(*connection);
                compareResults(*defaultRun, defaultName.constData(), *connection,
                               ("the multi-row floor on " + lName).toUtf8().constData());
            }

            if (floorOnly)
                continue;
            auto connection = openCopy(large, boundCopyL);
            const RunResult bound = lowerBound(*connection);
            boundL.push_back(bound.seconds);
            if (plant.in("bound"))
                plantDifference(*connection);
            compareResults(*defaultRun, defaultName.constData(), *connection,
                           ("the lower bound on " + lName).toUtf8().constData());
        }
    }
    reference.reset();

    std::vector<double> postgresL;
    std::vector<double> postgresFloorL;
    const QString socketFolder = qEnvironmentVariable("FL_PG_SOCKET_DIR");
    if (!socketFolder.isEmpty()) {
        std::printf("Default and COPY floor on %s on PostgreSQL ...\n", nameL);
        auto connection = postgresBasin(socketFolder, fl::BasinGenerator::synthetic(sizeL));
        fl::Connection sqlite;
        fl::bench::openSQLiteFile(sqlite, defaultCopyL);
        for (int r = 0; r < repeats; ++r) {
            forget(*connection);
            postgresFloorL.push_back(copyFloor(*connection, rowsOfL).seconds);
            if (r + 1 == repeats) {
                if (plant.in("postgres-floor"))
                    plantDifference(*connection);
                compareResults(
                    sqlite, defaultName.constData(), *connection,
                    ("the COPY floor on " + lName + " on PostgreSQL").toUtf8().constData());
            }
            forget(*connection);
            postgresL.push_back(calculate(*connection, false).seconds);
        }
        if (plant.in("postgres"))
            plantDifference(*connection);
        compareResults(sqlite, (defaultName + " on SQLite").constData(), *connection,
                       (defaultName + " on PostgreSQL").constData());
    }

    if (floorOnly) {
        defaultM.push_back(0);
        boundL.push_back(0);
    }
    const double dm = median(defaultM);
    const double dl = median(defaultL);
    const double fm = median(floorL);
    const double bl = median(boundL);
    const auto label = [&](const char* text) {
        return QString::fromLatin1(text).arg(lName).toUtf8();
    };
    std::printf("\n| %-58s | %14s |\n", "figure", "value");
    std::printf("|%s|%s|\n", std::string(60, '-').c_str(), std::string(16, '-').c_str());
    if (withReference)
        printRow("M: reference (query per row), 1 run", referenceM.seconds, "s");
    if (!floorOnly)
        printRow("M: default", dm, "s");
    printRow(label("%1: default, SQLite").constData(), dl, "s");
    printRow(label("%1: insert floor (one sqlite3 INSERT step a row)").constData(), fm, "s");
    printRow(label("%1: multi-row floor (64 rows a sqlite3 INSERT step)").constData(),
             median(multiFloorL), "s");
    if (!floorOnly)
        printRow(label("%1: lower bound (in memory + one sqlite3 INSERT step a row)").constData(),
                 bl, "s");
    if (!postgresL.empty()) {
        printRow(label("%1: default, PostgreSQL").constData(), median(postgresL), "s");
        printRow(label("%1: COPY floor, PostgreSQL").constData(), median(postgresFloorL), "s");
    }
    printRow(label("%1: resident memory before the run").constData(), residentBeforeL, "MiB");
    printRow(label("%1: peak resident memory during the run").constData(), peakL, "MiB");
    std::printf("\nM: %lld result rows, %s: %lld result rows; every path stored the same values, "
                "bit for bit\n",
                static_cast<long long>(rowsM), nameL, static_cast<long long>(rowsL));
    if (withReference)
        std::printf("reference / default on M: %8.1f x (target >= 100)\n", referenceM.seconds / dm);
    std::printf("%s runs (median, min to max): default %s, insert floor %s, lower bound %s\n",
                nameL, qPrintable(spread(defaultL)), qPrintable(spread(floorL)),
                qPrintable(spread(boundL)));
    std::printf("default / insert floor on %s: %s (target <= 1.1)\n", nameL,
                qPrintable(ratios(defaultL, floorL)));
    std::printf("multi-row floor on %s: %s; default / multi-row floor: %s\n", nameL,
                qPrintable(spread(multiFloorL)), qPrintable(ratios(defaultL, multiFloorL)));
    if (!floorOnly)
        std::printf("default / lower bound on %s: %s (target <= 3)\n", nameL,
                    qPrintable(ratios(defaultL, boundL)));
    std::printf("peak memory on %s: %.0f MiB (target < 300)\n", nameL, peakL);
    if (!postgresL.empty()) {
        std::printf("PostgreSQL runs on %s (median, min to max): default %s, COPY floor %s\n",
                    nameL, qPrintable(spread(postgresL)), qPrintable(spread(postgresFloorL)));
        std::printf("PostgreSQL default / COPY floor on %s: %s\n", nameL,
                    qPrintable(ratios(postgresL, postgresFloorL)));
        std::printf("PostgreSQL / SQLite on %s: %7.2f x (target <= 3)\n", nameL,
                    median(postgresL) / dl);
    } else {
        std::printf("PostgreSQL: not measured (set FL_PG_SOCKET_DIR)\n");
    }
    return 0;
}

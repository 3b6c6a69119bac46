// The calculation, measured in one run on synthetic basins:
//
//   - the literal query-per-row reference on the medium basin M,
//   - the default calculation on M and on the large basin L,
//   - a lower bound on L: the same arithmetic on data already in memory, and
//     the result rows inserted through one single-row INSERT prepared on the
//     SQLite handle, in one transaction,
//   - the peak memory of the process while the default calculation runs L,
//   - the default calculation on L on PostgreSQL, when FL_PG_SOCKET_DIR names
//     a server's socket folder (scripts/pg-test-server.sh start DIR),
//
// and the ratios against their targets. Every run starts from a fresh copy
// of the basin with every scenario out of date. The stored ScenarioResults
// must be the same, value for value and bit for bit: the default's against
// the reference's on M, the lower bound's and PostgreSQL's against the
// default's on L; otherwise the run stops. --plant-difference=reference,
// bound or postgres changes one stored value of that path, to show that.
//   bench_calc [REPEATS] [--no-reference] [--small]
//     (default 5 repeats; medians count; the reference runs once, or not at
//     all; --small: the demo-sized basin for both, for a quick check)
#include "benchcheck.h"
#include "reference/referencecalculation.h"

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

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class QuietProgress : public fl::Progress {
public:
    void updateProgress(const QString&, int, int) override {}
    void setAllowClose(bool) override {}
};

class QuietProgressFactory : public fl::ProgressFactory {
public:
    std::unique_ptr<fl::Progress> createProgress() override {
        return std::make_unique<QuietProgress>();
    }
};

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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

/// A SQLite file with the schema and a basin, closed again.
void writeSQLiteBasin(const QString& path, const fl::Basin& basin) {
    fl::Connection::createSQLiteFile(path);
    fl::Connection connection;
    connection.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path);
    connection.open();
    connection.beginTransaction();
    for (const QString& sql : fl::Schema::furrowline().createStatements(fl::Backend::SQLite))
        connection.execute(sql);
    connection.commit();
    fl::BasinWriter(connection).write(basin);
}

/// A fresh copy of the basin file, opened.
std::unique_ptr<fl::Connection> openCopy(const QString& basin, const QString& copy) {
    QFile::remove(copy);
    check(QFile::copy(basin, copy), "cannot copy the basin file");
    auto connection = std::make_unique<fl::Connection>();
    connection->setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + copy);
    connection->open();
    return connection;
}

struct RunResult {
    double seconds = 0;
    qint64 rows = 0;
};

/// CalculateScenarios with the default or the reference calculation.
RunResult calculate(fl::Connection& connection, bool reference) {
    fl::ScriptedMessages messages;
    QuietProgressFactory progress;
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
    const char* sql =
        "INSERT INTO ScenarioResults (ScenarioID, AreaID, Jan, Feb, Mar, Apr, May, "
        "Jun, Jul, Aug, Sep, Oct, Nov, Dec, Annual, UnitDem_m3ha, GrossMargin_Rk, "
        "GrossMargin_dm3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) == SQLITE_OK,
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
            sqlite3_bind_int64(insert, 1, row.scenarioId);
            sqlite3_bind_int64(insert, 2, row.areaId);
            for (int i = 0; i < 12; ++i)
                sqlite3_bind_double(insert, 3 + i, row.months[std::size_t(i)]);
            sqlite3_bind_double(insert, 15, row.annual);
            sqlite3_bind_double(insert, 16, row.unitDemM3Ha);
            sqlite3_bind_double(insert, 17, row.grossMarginRk);
            sqlite3_bind_double(insert, 18, row.grossMarginDm3);
            check(sqlite3_step(insert) == SQLITE_DONE, "the lower bound's INSERT failed");
            sqlite3_reset(insert);
            ++rows;
        }
    }
    sqlite3_finalize(insert);
    connection.commit();
    return {seconds(Clock::now() - start), rows};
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

/// Marks every scenario out of date and drops its results (for a repeat).
void forget(fl::Connection& connection) {
    connection.execute(QStringLiteral("DELETE FROM ScenarioResults"));
    connection.execute(QStringLiteral("UPDATE Scenarios SET IsCalculated = False"));
}

/// The stored result rows of two runs, compared value for value, bit for
/// bit, in ScenarioID and AreaID order; stops the benchmark at the first
/// difference.
void compareResults(fl::Connection& expected, const char* expectedName, fl::Connection& actual,
                    const char* actualName) {
    QString columns = QStringLiteral("ScenarioID, AreaID");
    for (const QString& month : fl::monthNames())
        columns += ", " + month;
    columns += QStringLiteral(", Annual, UnitDem_m3ha, GrossMargin_Rk, GrossMargin_dm3");
    const QString sql =
        QStringLiteral("SELECT %1 FROM ScenarioResults ORDER BY ScenarioID, AreaID").arg(columns);
    const QStringList names = columns.split(QStringLiteral(", "));
    QSqlQuery left(expected.database());
    QSqlQuery right(actual.database());
    left.setForwardOnly(true);
    right.setForwardOnly(true);
    check(left.exec(sql) && right.exec(sql), "cannot read the stored results");
    const auto differ = [&](const QString& what) {
        fl::bench::pathsDiffer(
            "bench_calc", QStringLiteral("%1 against %2: %3").arg(actualName, expectedName, what));
    };
    qint64 row = 0;
    for (;; ++row) {
        const bool more = left.next();
        if (more != right.next())
            differ(QStringLiteral("%1 stored %2 rows than %3")
                       .arg(actualName, more ? "fewer" : "more", expectedName));
        if (!more)
            break;
        const QString key = QStringLiteral("ScenarioID %1, AreaID %2")
                                .arg(left.value(0).toString(), left.value(1).toString());
        for (int c = 0; c < names.size(); ++c) {
            const QVariant a = left.value(c);
            const QVariant b = right.value(c);
            const bool same = c < 2 ? a.toLongLong() == b.toLongLong() && a.isNull() == b.isNull()
                              : (a.isNull() || b.isNull())
                                  ? a.isNull() == b.isNull()
                                  : fl::bench::sameBits(a.toDouble(), b.toDouble());
            if (!same)
                differ(
                    QStringLiteral("row %1 (%2), %3: %4 against %5")
                        .arg(row + 1)
                        .arg(c < 2 ? QStringLiteral("in order") : key, names[c],
                             b.isNull() ? QStringLiteral("NULL") : fl::bench::exact(b.toDouble()),
                             a.isNull() ? QStringLiteral("NULL") : fl::bench::exact(a.toDouble())));
        }
    }
}

/// Changes one stored value of a run, for the test that the comparison sees it.
void plantDifference(fl::Connection& connection) {
    connection.execute(QStringLiteral(
        "UPDATE ScenarioResults SET Jan = Jan + 1e-9 WHERE ScenarioID = (SELECT MIN(ScenarioID) "
        "FROM ScenarioResults) AND AreaID = (SELECT MIN(AreaID) FROM ScenarioResults WHERE "
        "ScenarioID = (SELECT MIN(ScenarioID) FROM ScenarioResults))"));
}

void printRow(const char* what, double value, const char* unit) {
    std::printf("| %-58s | %10.3f %-3s |\n", what, value, unit);
}

} // namespace

int main(int argc, char** argv) {
    const fl::bench::Plant plant(argc, argv);
    QCoreApplication app(argc, argv);
    int repeats = 5;
    bool withReference = true;
    bool small = false;
    for (int a = 1; a < argc; ++a) {
        if (std::string(argv[a]) == "--no-reference")
            withReference = false;
        else if (std::string(argv[a]) == "--small")
            small = true;
        else
            repeats = std::max(1, std::atoi(argv[a]));
    }
    const fl::BasinSize sizeM = small ? fl::BasinSize() : fl::BasinSize::medium();
    const fl::BasinSize sizeL = small ? fl::BasinSize() : fl::BasinSize::large();
    QTemporaryDir folder;
    check(folder.isValid(), "no temporary folder");
    const QString medium = folder.filePath(QStringLiteral("medium.db"));
    const QString large = folder.filePath(QStringLiteral("large.db"));
    // Each path's copy stays until its results are compared.
    const QString referenceCopyM = folder.filePath(QStringLiteral("reference-M.db"));
    const QString defaultCopyM = folder.filePath(QStringLiteral("default-M.db"));
    const QString defaultCopyL = folder.filePath(QStringLiteral("default-L.db"));
    const QString boundCopyL = folder.filePath(QStringLiteral("bound-L.db"));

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
    std::vector<double> boundL;
    qint64 rowsM = 0;
    qint64 rowsL = 0;
    double peakL = 0;
    double residentBeforeL = 0;
    for (int r = 0; r < repeats; ++r) {
        std::printf("Default on M, default on L, lower bound on L (%d of %d) ...\n", r + 1,
                    repeats);
        {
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
            resetPeakMemory();
            residentBeforeL = statusMiB("VmRSS:");
            const RunResult run = calculate(*defaultRun, false);
            peakL = std::max(peakL, statusMiB("VmHWM:"));
            defaultL.push_back(run.seconds);
            rowsL = run.rows;

            auto connection = openCopy(large, boundCopyL);
            const RunResult bound = lowerBound(*connection);
            boundL.push_back(bound.seconds);
            if (plant.in("bound"))
                plantDifference(*connection);
            compareResults(*defaultRun, "the default on L", *connection, "the lower bound on L");
        }
    }
    reference.reset();

    std::vector<double> postgresL;
    const QString socketFolder = qEnvironmentVariable("FL_PG_SOCKET_DIR");
    if (!socketFolder.isEmpty()) {
        std::printf("Default on L on PostgreSQL ...\n");
        auto connection = postgresBasin(socketFolder, fl::BasinGenerator::synthetic(sizeL));
        for (int r = 0; r < repeats; ++r) {
            if (r > 0)
                forget(*connection);
            const RunResult run = calculate(*connection, false);
            postgresL.push_back(run.seconds);
        }
        if (plant.in("postgres"))
            plantDifference(*connection);
        fl::Connection sqlite;
        sqlite.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + defaultCopyL);
        sqlite.open();
        compareResults(sqlite, "the default on L on SQLite", *connection,
                       "the default on L on PostgreSQL");
    }

    const double dm = median(defaultM);
    const double dl = median(defaultL);
    const double bl = median(boundL);
    std::printf("\n| %-58s | %14s |\n", "figure", "value");
    std::printf("|%s|%s|\n", std::string(60, '-').c_str(), std::string(16, '-').c_str());
    if (withReference)
        printRow("M: reference (query per row), 1 run", referenceM.seconds, "s");
    printRow("M: default", dm, "s");
    printRow("L: default, SQLite", dl, "s");
    printRow("L: lower bound (in memory + one sqlite3 INSERT step a row)", bl, "s");
    if (!postgresL.empty())
        printRow("L: default, PostgreSQL", median(postgresL), "s");
    printRow("L: resident memory before the run", residentBeforeL, "MiB");
    printRow("L: peak resident memory during the run", peakL, "MiB");
    std::printf("\nM: %lld result rows, L: %lld result rows; every path stored the same values, "
                "bit for bit\n",
                static_cast<long long>(rowsM), static_cast<long long>(rowsL));
    if (withReference)
        std::printf("reference / default on M: %8.1f x (target >= 100)\n", referenceM.seconds / dm);
    std::printf("default / lower bound on L: %6.2f x (target <= 3)\n", dl / bl);
    std::printf("peak memory on L: %.0f MiB (target < 300)\n", peakL);
    if (!postgresL.empty())
        std::printf("PostgreSQL / SQLite on L: %7.2f x (target <= 3)\n", median(postgresL) / dl);
    else
        std::printf("PostgreSQL: not measured (set FL_PG_SOCKET_DIR)\n");
    return 0;
}

// Runs the calculation's kind of query - a crop's factors in a region, one
// row by two integer parameters - many times through Statement::open(),
// beside the same query through a bare prepared forward-only QSqlQuery (the
// lower bound), and times the translation of a text once and from the cache.
//   bench_engine [RUNS] [CONNECTION-STRING]
// Without a connection string a temporary SQLite file is used; for
// PostgreSQL give e.g. "Provider=PostgreSQL;Data Source=/tmp/pg;Initial
// Catalog=bench;User ID=postgres" naming an empty database with the schema.
// Both paths must read the same values, bit for bit, or the run fails
// (--plant-difference changes one value the bare query read, to show that).
#include "benchcheck.h"
#include "timing.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/sqldialect.h"
#include "data/sqltexts.h"
#include "data/statement.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int regions = 20;
constexpr int crops = 40;

void fill(fl::Connection& connection, bool createSchema) {
    if (createSchema)
        for (const QString& sql : fl::Schema::furrowline().createStatements(connection.backend()))
            connection.execute(sql);
    connection.beginTransaction();
    fl::Statement crop(connection, "INSERT INTO CropTypes (CropID, CropName, CropEnterprise) "
                                   "VALUES (:CropID, :CropName, 1)");
    for (int c = 1; c <= crops; ++c) {
        crop.bind("CropID", c);
        crop.bind("CropName", QStringLiteral("Crop %1").arg(c));
        crop.execute();
    }
    QString columns, values;
    for (const QString& month : fl::monthNames()) {
        columns += ", " + month;
        values += ", :" + month;
    }
    fl::Statement factors(connection, "INSERT INTO CropFactors (AgroEconID, CropID" + columns +
                                          ", LFPerc, PIA) VALUES (:AgroEconID, :CropID" + values +
                                          ", 10, 20)");
    for (int r = 1; r <= regions; ++r)
        for (int c = 1; c <= crops; ++c) {
            factors.bind("AgroEconID", r);
            factors.bind("CropID", c);
            for (int m = 0; m < 12; ++m)
                factors.bind(fl::monthNames().at(m), 0.3 + 0.01 * ((r + c + m) % 50));
            factors.execute();
        }
    connection.commit();
}

/// Every figure is the median of five runs.
double medianMs(const std::function<void()>& run) {
    return fl::bench::medianMillisecondsOf(5, run);
}

// What a path does with the values it reads: the timed runs only add them
// up (so that no read is left out), the comparison keeps them all.
struct Summed {
    double total = 0;
    void add(double value) { total += value; }
};
struct Kept {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
};

template <class Sink>
void throughStatement(fl::Statement& statement, int runs, Sink& sink) {
    for (int i = 0; i < runs; ++i) {
        statement.bind("CropID", 1 + i % crops);
        statement.bind("AgroEconID", 1 + (i / crops) % regions);
        const fl::RowSet rows = statement.open();
        for (const QString& month : fl::monthNames())
            sink.add(rows.field(month).toDouble());
    }
}

template <class Sink>
void throughBareQuery(QSqlQuery& bare, int runs, Sink& sink) {
    for (int i = 0; i < runs; ++i) {
        bare.bindValue(0, 1 + i % crops);
        bare.bindValue(1, 1 + (i / crops) % regions);
        bare.exec();
        while (bare.next())
            for (int m = 0; m < 12; ++m)
                sink.add(bare.value(2 + m).toDouble());
        bare.finish();
    }
}

void compare(const std::vector<double>& engine, const std::vector<double>& bare) {
    if (engine.size() != bare.size())
        fl::bench::pathsDiffer("bench_engine",
                               QStringLiteral("Statement::open read %1 values, the bare query %2")
                                   .arg(engine.size())
                                   .arg(bare.size()));
    for (std::size_t i = 0; i < engine.size(); ++i)
        if (!fl::bench::sameBits(engine[i], bare[i]))
            fl::bench::pathsDiffer(
                "bench_engine", QStringLiteral("value %1 (run %2, month %3): %4 against %5")
                                    .arg(i)
                                    .arg(i / 12)
                                    .arg(i % 12 + 1)
                                    .arg(fl::bench::exact(engine[i]), fl::bench::exact(bare[i])));
}

} // namespace

int main(int argc, char** argv) {
    const fl::bench::Plant plant(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    QTemporaryDir folder;
    fl::Connection connection;
    bool createSchema = true;
    if (argc > 2) {
        connection.setConnectionString(QString::fromLocal8Bit(argv[2]));
    } else {
        const QString file = folder.filePath("bench.sqlite");
        fl::Connection::createSQLiteFile(file);
        connection.setConnectionString("Provider=SQLite;Data Source=" + file);
    }
    connection.open();
    fill(connection, createSchema);

    double checksum = 0;
    fl::Statement statement(connection, fl::sql::qryCropInfo_C_A);
    const double engine = medianMs([&] {
        Summed sum;
        throughStatement(statement, runs, sum);
        checksum += sum.total;
    });

    // The lower bound: the translated text, prepared once, values bound by position.
    const auto translated = connection.dialect().translate(fl::sql::qryCropInfo_C_A);
    QSqlQuery bare(connection.database());
    bare.setForwardOnly(true);
    if (!bare.prepare(translated->main.sql)) {
        fprintf(stderr, "%s\n", qPrintable(bare.lastError().text()));
        return 1;
    }
    const double lower = medianMs([&] {
        Summed sum;
        throughBareQuery(bare, runs, sum);
        checksum += sum.total;
    });

    // Both paths once more, keeping every value read, compared bit for bit.
    Kept engineValues, bareValues;
    throughStatement(statement, runs, engineValues);
    throughBareQuery(bare, runs, bareValues);
    if (plant.in("values", true) && !bareValues.values.empty())
        bareValues.values[bareValues.values.size() / 2] += 1e-9;
    compare(engineValues.values, bareValues.values);

    const double translate = medianMs([&] {
        for (int i = 0; i < 1000; ++i)
            fl::SqlDialect(connection.backend()).translate(fl::sql::qryResults_AT);
    });
    const fl::SqlDialect cached(connection.backend());
    cached.translate(fl::sql::qryResults_AT);
    const double lookup = medianMs([&] {
        for (int i = 0; i < 1000; ++i)
            cached.translate(fl::sql::qryResults_AT);
    });

    printf("%s, %d runs of qryCropInfo_C_A (one row each)\n",
           connection.backend() == fl::Backend::SQLite ? "SQLite" : "PostgreSQL", runs);
    printf("  Statement::open      %8.1f ms  %6.2f us/run\n", engine, 1000 * engine / runs);
    printf("  bare QSqlQuery       %8.1f ms  %6.2f us/run\n", lower, 1000 * lower / runs);
    printf("  translation          %8.2f us/text (cached: %.3f us)\n", translate, lookup);
    printf("  both read the same %zu values (checksum %.3f)\n", engineValues.values.size(),
           checksum);
    return 0;
}

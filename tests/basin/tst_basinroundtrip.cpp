// A basin exported and imported again is the same basin: the same rows in
// every table, in the same stored order, value for value (SQLite: storage
// classes too), on either backend and from one to the other; and both
// calculate to the same results, bit for bit.
#include "basin/basinexport.h"
#include "basin/basinimport.h"
#include "basin/basintables.h"
#include "basintestfolder.h"
#include "calculationrig.h"
#include "data/statement.h"
#include "data/storedvalue.h"
#include "randombasin.h"
#include "support/storedrows.h"
#include "support/testdatabase.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

using namespace fl;
using namespace fl::test;

namespace {

/// Every basin table's rows in stored order, as exact text of the logical values.
QStringList basinText(Connection& connection) {
    // Each value is written with its kind in front, so values that print alike but differ in kind
    // do not compare equal, and null has a mark that sets it apart from empty text. Reading
    // through Statement and Cursor gives logical values, which lets SQLite and PostgreSQL be
    // compared.
    QStringList lines;
    for (const TableDef* table : basintables::all()) {
        QStringList columns;
        for (const ColumnDef& column : table->columns)
            columns << column.name;
        Statement select(connection, QStringLiteral("SELECT %1 FROM %2")
                                         .arg(columns.join(QStringLiteral(", ")), table->name));
        Cursor cursor = select.openCursor();
        while (cursor.next()) {
            QStringList fields{table->name};
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant value = cursor.value(c);
                fields << (value.isNull() ? QStringLiteral("<null>")
                                          : storedvalue::kindName(value) + QLatin1Char(':') +
                                                storedvalue::text(value));
            }
            lines << fields.join(QLatin1Char('|'));
        }
    }
    return lines;
}

/// SQLite's storage class of every stored value, in stored order.
QStringList storageClasses(Connection& connection) {
    // Uses typeof() and rowid, so it works on SQLite alone. It catches what a comparison of values
    // can miss: 1 stored as an integer and 1.0 stored as a real are equal in SQLite but differ in
    // storage class.
    QStringList lines;
    for (const TableDef* table : basintables::all()) {
        QStringList columns;
        for (const ColumnDef& column : table->columns)
            columns << QStringLiteral("typeof(%1)").arg(column.name);
        QSqlQuery query(connection.database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                   .arg(columns.join(QStringLiteral(", ")), table->name)));
        while (query.next()) {
            QStringList fields{table->name};
            for (int c = 0; c < columns.size(); ++c)
                fields << query.value(c).toString();
            lines << fields.join(QLatin1Char('|'));
        }
    }
    return lines;
}

enum class Source { Demo, Random };

// The random basin comes from a fixed seed, so a failing case can be repeated. Its extra SQL runs
// after the basin is written, on top of the rows already stored.
void fill(TestDatabase& db, Source source) {
    if (source == Source::Demo) {
        writeDemoBasin(db.connection());
        return;
    }
    const RandomBasin random = RandomBasin::make(20270103);
    BasinWriter(db.connection()).write(random.basin);
    db.run(random.extraSql);
}

using RoundTripCase = std::tuple<Backend, Backend, Source>;

class BasinRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Exports one database to a folder, imports the folder into a second one, and then compares the
// two in three ways: by rows, by calculated results, and by the keys given to new rows.
TEST_P(BasinRoundTrip, GivesTheSameRowsAndTheSameResultsBitForBit) {
    const auto [from, to, source] = GetParam();
    TestDatabase original(from);
    fill(original, source);
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("basin"));
    BasinExport(original.connection()).write(folder);

    TestDatabase copy(to);
    const BasinImport::Outcome outcome =
        BasinImport(copy.connection()).run(folder, BasinImport::Options());
    ASSERT_TRUE(outcome.stored) << outcome.problems.errorLines().join('\n').toStdString();

    // Imported scenarios are out of date; the source's are too, being uncalculated.
    EXPECT_EQ(basinText(copy.connection()), basinText(original.connection()));
    // PostgreSQL has no storage classes to compare, so both sides must be SQLite.
    if (from == Backend::SQLite && to == Backend::SQLite)
        EXPECT_EQ(storageClasses(copy.connection()), storageClasses(original.connection()));

    // Calculating stores results, so it comes after the rows have been compared.
    CalculationRig(original.connection(), CalculationPath::Default).calculate();
    CalculationRig(copy.connection(), CalculationPath::Default).calculate();
    const std::vector<AreaResultRow> expected = storedResults(original.connection());
    // Two empty result sets would count as equal, so there must be some results for the comparison
    // to mean anything.
    EXPECT_FALSE(expected.empty());
    EXPECT_TRUE(sameRows(expected, storedResults(copy.connection())));

    // New scenarios and mixes get numbers no imported row has.
    for (const auto& [table, key, values] :
         {std::tuple{"Scenarios", "ScenarioID", "(ParentID, ScenarioName) VALUES (0, 'New')"},
          std::tuple{"AltCropMixes", "MixID", "(Description) VALUES ('New Mix')"}}) {
        // Max() of an empty table is null, which becomes 0 here, so a first key of 1 passes as
        // well.
        const qint64 highest =
            storedColumn(copy.connection(), QStringLiteral("SELECT Max(%1) FROM %2")
                                                .arg(QLatin1String(key), QLatin1String(table)))
                .first()
                .toLongLong();
        Statement insert(
            copy.connection(),
            QStringLiteral("INSERT INTO %1 %2").arg(QLatin1String(table), QLatin1String(values)));
        // Imported rows bring their own keys, and in PostgreSQL such inserts do not advance a
        // sequence. The import must therefore leave key generation beyond the highest number: if
        // that is 6, the new row must get 7 or more.
        EXPECT_GT(insert.insertReturningKey(QLatin1String(key)), highest) << table;
    }
}

// Puts the source first and then the direction, as in DemoSQLiteToPostgreSQL. GoogleTest needs the
// names to be unique and free of spaces and punctuation.
std::string caseName(const ::testing::TestParamInfo<RoundTripCase>& info) {
    const auto name = [](Backend backend) {
        return backend == Backend::SQLite ? std::string("SQLite") : std::string("PostgreSQL");
    };
    return std::string(std::get<2>(info.param) == Source::Demo ? "Demo" : "Random") +
           name(std::get<0>(info.param)) + "To" + name(std::get<1>(info.param));
}

// Two origins, two targets and two sources give eight cases, among them the round trips that stay
// on one backend.
INSTANTIATE_TEST_SUITE_P(Backends, BasinRoundTrip,
                         ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                                            ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                                            ::testing::Values(Source::Demo, Source::Random)),
                         caseName);

} // namespace

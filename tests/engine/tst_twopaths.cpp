// The default calculation stores the same results as the literal
// query-per-row reference, bit for bit, with the same progress reports, on
// the demo basin, on small synthetic basins and on random basins around
// every awkward case, on both backends.
#include "calculationrig.h"
#include "randombasin.h"

#include "data/queryview.h"
#include "data/sqltexts.h"
#include "data/statement.h"
#include "data/tableappender.h"
#include "data/tableview.h"
#include "demobasin/basingenerator.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "engine/calculationreporter.h"
#include "engine/inmemorycalculation.h"
#include "engine/scenarioresultstable.h"
#include "reference/referencecalculation.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// Checks that two implementations of one calculation agree, and that the default one gives equal
// results on two database backends. TwoPaths writes a basin into its own database, then either
// runs both calculations in full, one after the other, and compares what they stored and reported,
// or steps both through the same scenarios and compares their tables after each step.
// BackendsAgree runs the default calculation on one basin in two databases and compares the stored
// rows. BasinKind selects the data and, through basinName, part of each test's name.
enum class BasinKind { Demo, Synthetic, Random1, Random2, Random3, Random4, Random5 };

// The random kinds are numbered by their distance from Random1, so they have to stay consecutive
// and in order: Random3 is 4 and Random1 is 2, which gives 4 - 2 + 1 = 3.
std::string basinName(BasinKind kind) {
    switch (kind) {
    case BasinKind::Demo:
        return "Demo";
    case BasinKind::Synthetic:
        return "Synthetic";
    default:
        return "Random" + std::to_string(int(kind) - int(BasinKind::Random1) + 1);
    }
}

/// Writes the basin of that kind into the database.
void writeBasin(TestDatabase& db, BasinKind kind) {
    if (kind == BasinKind::Demo) {
        BasinWriter(db.connection()).write(demoBasin());
        return;
    }
    if (kind == BasinKind::Synthetic) {
        // Zones numbered from below 1 once more than 998 are calculated;
        // here a few, with the special cases.
        BasinSize size{80, 7, 16, 6, 40, 9, 4, 4, true};
        BasinWriter(db.connection()).write(BasinGenerator::synthetic(size, 7));
        return;
    }
    const RandomBasin random = RandomBasin::make(quint64(int(kind) - int(BasinKind::Random1) + 1));
    BasinWriter(db.connection()).write(random.basin);
    // Runs after the basin is written, so these statements find its rows in place.
    db.run(random.extraSql);
}

using Case = std::tuple<Backend, BasinKind>;

class TwoPaths : public ::testing::TestWithParam<Case> {
protected:
    // GoogleTest makes a new fixture for each test, so neither test sees rows left by the other.
    void SetUp() override {
        m_db = std::make_unique<TestDatabase>(std::get<0>(GetParam()));
        writeBasin(*m_db, std::get<1>(GetParam()));
    }

    Connection& connection() { return m_db->connection(); }

    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(TwoPaths, StoreTheSameResultsBitForBitWithTheSameProgress) {
    // Declared outside the block, because the first rig is destroyed at its end, before the second
    // one uses the same connection.
    std::vector<AreaResultRow> reference;
    QList<ProgressReport> referenceReports;
    {
        CalculationRig rig(connection(), CalculationPath::Reference);
        rig.calculate();
        ASSERT_TRUE(rig.scenarios().lastRun().committed)
            << rig.scenarios().lastRun().error.toStdString();
        reference = storedResults(connection());
        referenceReports = rig.progress().reports();
    }
    // Two empty results would compare as equal and prove nothing.
    ASSERT_FALSE(reference.empty());
    // Both runs use one database, so the rows read after the second run must not be left over from
    // the first.
    forgetResults(connection());

    CalculationRig rig(connection(), CalculationPath::Default);
    rig.calculate();
    ASSERT_TRUE(rig.scenarios().lastRun().committed)
        << rig.scenarios().lastRun().error.toStdString();
    EXPECT_TRUE(sameRows(reference, storedResults(connection())));
    EXPECT_EQ(rig.scenarios().lastRun().resultRows, qint64(reference.size()));
    ASSERT_EQ(rig.progress().reports().size(), referenceReports.size());
    // Compared as one bool, so a failure does not print both lists; the size check before it shows
    // a differing count.
    EXPECT_TRUE(rig.progress().reports() == referenceReports);
}

// Comparing after each step shows which step and scenario first differ, which stored area results
// alone would not.
TEST_P(TwoPaths, BuildTheSameTablesAtEveryStep) {
    ScriptedMessages messages;
    TdmIrrigation irrigation(connection(), messages);
    ReferenceCalculation reference(irrigation);
    InMemoryCalculation inMemory;

    TableView areas(connection(), QStringLiteral("Areas"));
    areas.open();
    QueryView zones(connection(), sql::scenarios::qryZones);
    TableAppender results(connection(), QStringLiteral("ScenarioResults"), scenarioResultColumns());
    CalculationReporter reporter;
    const CalculationContext context{connection(), areas, zones, results, reporter};

    // Both calculations work inside this one transaction, and the rollback at the end discards
    // what they wrote.
    connection().beginTransaction();
    reference.beginRun(context);
    inMemory.beginRun(context);
    // The order of the scenarios is left to the database; it does not matter, since both
    // calculations get the same ID in each pass.
    const RowSet scenarios =
        Statement(connection(), QStringLiteral("SELECT ScenarioID FROM Scenarios")).open();
    for (int s = 0; s < scenarios.recordCount(); ++s) {
        const int id = scenarios.value(s, 0).toInt();
        SCOPED_TRACE("scenario " + std::to_string(id));
        reference.BuildScenarioCropMixes(id);
        inMemory.BuildScenarioCropMixes(id);
        EXPECT_TRUE(sameRows(reference.sCropMixes(), inMemory.sCropMixes()));
        reference.BuildScenarioMethodMixes(id);
        inMemory.BuildScenarioMethodMixes(id);
        EXPECT_TRUE(sameRows(reference.sMethodMixes(), inMemory.sMethodMixes()));
        // Takes no scenario ID: it works from the mixes built just before, so the three steps have
        // to keep this order.
        reference.CalculateZoneDemands();
        inMemory.CalculateZoneDemands();
        EXPECT_TRUE(sameRows(reference.ZoneResults(), inMemory.ZoneResults()));
    }
    reference.endRun();
    inMemory.endRun();
    connection().rollback();
}

INSTANTIATE_TEST_SUITE_P(
    Basins, TwoPaths,
    ::testing::Combine(::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                       ::testing::Values(BasinKind::Demo, BasinKind::Synthetic, BasinKind::Random1,
                                         BasinKind::Random2, BasinKind::Random3, BasinKind::Random4,
                                         BasinKind::Random5)),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must be
        // unique, as in SQLite_Random3.
        return (std::get<0>(info.param) == Backend::SQLite ? std::string("SQLite")
                                                           : std::string("PostgreSQL")) +
               "_" + basinName(std::get<1>(info.param));
    });

// Takes only the basin as its parameter, because each test needs both backends at once.
class BackendsAgree : public ::testing::TestWithParam<BasinKind> {};

TEST_P(BackendsAgree, SQLiteAndPostgreSQLStoreTheSameBits) {
    std::vector<AreaResultRow> results[2];
    for (int b = 0; b < 2; ++b) {
        TestDatabase db(b == 0 ? Backend::SQLite : Backend::PostgreSQL);
        writeBasin(db, GetParam());
        CalculationRig rig(db.connection(), CalculationPath::Default);
        rig.calculate();
        ASSERT_TRUE(rig.scenarios().lastRun().committed);
        results[b] = storedResults(db.connection());
    }
    EXPECT_TRUE(sameRows(results[0], results[1]));
}

INSTANTIATE_TEST_SUITE_P(Basins, BackendsAgree,
                         ::testing::Values(BasinKind::Demo, BasinKind::Random1, BasinKind::Random2),
                         [](const ::testing::TestParamInfo<BasinKind>& info) {
                             return basinName(info.param);
                         });

} // namespace

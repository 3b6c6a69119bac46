// A copy reads its source in one snapshot: a calculation run that commits
// while the copy reads, or that is still running when it reads, is in the
// copy wholly or not at all.
#include "copyfixtures.h"

#include "calculationrig.h"
#include "data/connection.h"
#include "demobasin/basinwriter.h"
#include "demobasin/demobasin.h"
#include "support/storedrows.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

using test::TestDatabase;

class CopySnapshot : public test::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        BasinWriter(connection()).write(demoBasin());
        second.setConnectionString(db().connectionString());
        second.open();
    }
    qint64 results(Connection& c) {
        return test::storedColumn(c, "SELECT count(*) FROM ScenarioResults").value(0).toLongLong();
    }
    qint64 calculated(Connection& c) {
        return test::storedColumn(c, "SELECT count(*) FROM Scenarios WHERE IsCalculated = True")
            .value(0)
            .toLongLong();
    }
    Connection second; ///< another program on the same source
};

TEST_P(CopySnapshot, aRunCommittedWhileTheCopyReadsIsNotInIt) {
    TestDatabase target(Backend::SQLite);
    test::ActingProgress progress;
    bool ran = false;
    progress.onReport = [&](const QString& message) {
        // The copy has read the first tables: its snapshot is taken.
        if (!ran && message == QLatin1String("Reading AgroEconGroups")) {
            ran = true;
            test::CalculationRig(second, test::CalculationPath::Default).calculate();
        }
    };
    test::copyBasin(connection(), target.connection(), false, &progress);
    ASSERT_TRUE(ran);
    ASSERT_GT(results(connection()), 0);
    EXPECT_EQ(results(target.connection()), 0);
    EXPECT_EQ(calculated(target.connection()), 0);

    // The next copy has all of it.
    test::copyBasin(connection(), target.connection(), true);
    EXPECT_EQ(results(target.connection()), results(connection()));
    EXPECT_EQ(calculated(target.connection()), calculated(connection()));
}

TEST_P(CopySnapshot, aCopyDuringARunHasNoneOfItsResults) {
    TestDatabase target(Backend::SQLite);
    test::CalculationRig rig(second, test::CalculationPath::Default);
    int copies = 0;
    rig.progress().onReport = [&](const test::ProgressReport& report) {
        // In the middle of the run, its first scenarios stored in its transaction.
        if (copies == 0 && report.stepCount > 0 && report.step * 2 >= report.stepCount) {
            ++copies;
            test::copyBasin(connection(), target.connection());
        }
    };
    rig.calculate();
    ASSERT_EQ(copies, 1);
    EXPECT_EQ(results(target.connection()), 0);

    test::copyBasin(connection(), target.connection(), true);
    ASSERT_GT(results(connection()), 0);
    EXPECT_EQ(results(target.connection()), results(connection()));
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(CopySnapshot);

} // namespace
} // namespace fl

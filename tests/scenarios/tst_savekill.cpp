// A save of the scenario editor killed with SIGKILL half-way leaves the
// database sound and the scenario's crop changes all old or all new.
#include "data/statement.h"
#include "support/testdatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

// On PostgreSQL the trigger's 0.3 ms for each row adds up to at least 1.5 s for 5000 inserts, well
// beyond the 300 ms before the kill.
constexpr int rows = 5000;

class KilledSave : public BackendTest {
protected:
    /// Every stored crop change costs the engine some work, so that the save
    /// lasts long enough to be killed in the middle.
    void slowCropInserts() {
        // SQLite has no sleep function in its SQL, so the trigger counts a generated series of
        // 3000 numbers for each row and drops the result.
        if (backend() == Backend::SQLite) {
            connection().execute(QStringLiteral(
                "CREATE TRIGGER SlowCrop BEFORE INSERT ON ScenarioCropChanges BEGIN "
                "SELECT COUNT(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                "FROM c WHERE x < 3000) SELECT x FROM c); END"));
        } else {
            // RETURN NEW matters: a BEFORE row trigger that returns NULL would make PostgreSQL
            // skip the insert.
            connection().execute(QStringLiteral(
                "CREATE FUNCTION slow_crop() RETURNS trigger LANGUAGE plpgsql AS $f$ "
                "BEGIN PERFORM pg_sleep(0.0003); RETURN NEW; END $f$"));
            connection().execute(
                QStringLiteral("CREATE TRIGGER SlowCrop BEFORE INSERT ON ScenarioCropChanges "
                               "FOR EACH ROW EXECUTE FUNCTION slow_crop()"));
        }
    }

    int count(const QString& where) {
        Statement query(connection(),
                        QStringLiteral("SELECT COUNT(*) FROM ScenarioCropChanges WHERE ") + where);
        return query.open().value(0, 0).toInt();
    }
};

// The old rows all hold 1 percent and the save process sets 2, so the percentage alone tells
// afterwards which version a row belongs to.
TEST_P(KilledSave, LeavesTheRowsAllOldOrAllNew) {
    db().run("INSERT INTO AgroEconGroups (AgroEconID, Description) VALUES (1, 'Vaal');"
             "INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, HasChildren) "
             "VALUES (1, 0, 'Base', True);"
             "INSERT INTO Scenarios (ScenarioID, ParentID, ScenarioName, HasChildren) "
             "VALUES (2, 1, 'Child', False)");
    db().run(
        QStringLiteral(
            "INSERT INTO ScenarioCropChanges (ScenarioID, AgroEconID, ReplaceEnterprise, "
            "ReplacePercentage, MixID) SELECT 2, 1, 1, 1, 1 FROM (WITH RECURSIVE c(x) AS (SELECT 1 "
            "UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x FROM c) n")
            .arg(rows));
    ASSERT_EQ(count("ScenarioID = 2"), rows);
    // Installed after the rows are filled in, so that only the save is slowed.
    slowCropInserts();

    QProcess victim;
    victim.start(QStringLiteral(FL_SAVE_VICTIM), {db().connectionString(), QStringLiteral("2")});
    ASSERT_TRUE(victim.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    QByteArray said;
    // Output may arrive in pieces, so it is gathered until the word is complete, for a minute at
    // most.
    while (!said.contains("saving") && clock.elapsed() < 60000) {
        victim.waitForReadyRead(100);
        said += victim.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("saving")) << victim.readAllStandardError().toStdString();
    QThread::msleep(300);
    // SIGKILL cannot be caught, so the process gets no chance to roll back or close its
    // connection; that is left to the database.
    victim.kill();
    ASSERT_TRUE(victim.waitForFinished());
    // Picks up what was printed just before the end: "saved" here would mean that the kill came
    // too late to test anything.
    said += victim.readAllStandardOutput();
    EXPECT_FALSE(said.contains("saved")) << "the save ended before the kill";

    if (backend() == Backend::SQLite) {
        Statement check(connection(), QStringLiteral("PRAGMA integrity_check"));
        EXPECT_EQ(check.open().value(0, 0).toString(), "ok");
    }
    const int old = count("ScenarioID = 2 AND ReplacePercentage = 1");
    const int renewed = count("ScenarioID = 2 AND ReplacePercentage = 2");
    // Comparing with the full row count also catches lost rows: 0 old with 4000 new fails, as does
    // a mixture of 2000 and 3000.
    EXPECT_TRUE((old == rows && renewed == 0) || (old == 0 && renewed == rows))
        << old << " old, " << renewed << " new";
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(KilledSave);

} // namespace

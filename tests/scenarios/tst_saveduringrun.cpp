// The scenario editor's save in another process and a calculation run in
// this one, on one database: they take turns, and the scenario ends either
// calculated with its old changes and then out of date, or calculated with
// its new ones; never marked calculated with the old changes' results after
// the new ones were saved.
#include "core/scriptedmessages.h"
#include "data/memtable.h"
#include "data/rowset.h"
#include "data/statement.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "scenarios/tdgscenarioedit.h"
#include "support/recordingprogress.h"
#include "support/testdatabase.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

using namespace fl;
using namespace fl::test;

namespace {

/// "Drip 30%": out of date, with crop changes of 50, 10 and 30 percent.
constexpr int scenarioId = 2;

class SaveDuringRun : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        db().runFile("engine/basin.sql");
    }

    void TearDown() override {
        if (m_victim.state() != QProcess::NotRunning) {
            m_victim.kill();
            m_victim.waitForFinished(30000);
        }
        BackendTest::TearDown();
    }

    /// Starts the editor's save of scenarioId (every crop change to 2 %) in
    /// a process of its own and waits until it is about to save.
    void startSave() {
        m_victim.start(QStringLiteral(FL_SAVE_VICTIM),
                       {db().connectionString(), QString::number(scenarioId)});
        ASSERT_TRUE(m_victim.waitForStarted(30000));
        QByteArray out;
        while (!out.contains("saving")) {
            ASSERT_NE(m_victim.state(), QProcess::NotRunning)
                << m_victim.readAllStandardError().toStdString();
            m_victim.waitForReadyRead(100);
            out += m_victim.readAllStandardOutput();
        }
    }

    /// Waits until the save process, while it saves, waits for the run: on
    /// PostgreSQL its session (neither the run's nor the watcher's) has begun
    /// the save's transaction, in which it asks for the lock again and again.
    void waitUntilTheSaveWaits(int runSession) {
        if (backend() != Backend::PostgreSQL) {
            // SQLite: the save waits in the file's busy handler, which shows
            // nowhere; give it a moment to get there.
            QThread::msleep(300);
            return;
        }
        Connection watcher;
        watcher.setConnectionString(db().connectionString());
        watcher.open();
        for (;;) {
            QSqlQuery query(watcher.database());
            ASSERT_TRUE(query.exec(QStringLiteral("SELECT Count(*) FROM pg_stat_activity WHERE "
                                                  "datname = current_database() AND pid NOT IN "
                                                  "(pg_backend_pid(), %1) AND state = 'idle in "
                                                  "transaction'")
                                       .arg(runSession)))
                << query.lastError().text().toStdString();
            if (query.next() && query.value(0).toInt() > 0)
                return;
            // A save that ends while the run holds the database did not wait.
            ASSERT_FALSE(m_victim.waitForFinished(50))
                << "the save did not wait for the run: "
                << m_victim.readAllStandardOutput().toStdString()
                << m_victim.readAllStandardError().toStdString();
        }
    }

    /// Runs the calculation of every out-of-date scenario in this process;
    /// atFirstScenario runs once, inside the run, at its first scenario.
    void calculate(const std::function<void()>& atFirstScenario = {}) {
        ScriptedMessages messages;
        RecordingProgressFactory progress;
        bool done = false;
        progress.onReport = [&](const ProgressReport& report) {
            if (!done && atFirstScenario &&
                report.message.endsWith("(1/" + QString::number(m_runSize) + ")")) {
                done = true;
                atFirstScenario();
            }
        };
        TdmScenarios scenarios(connection(), messages, progress);
        scenarios.qrySRecalc().close();
        scenarios.qrySRecalc().open();
        m_runSize = scenarios.qrySRecalc().recordCount();
        scenarios.CalculateScenarios();
        EXPECT_TRUE(scenarios.lastRun().committed) << scenarios.lastRun().error.toStdString();
    }

    /// Waits for the save process; true when it saved, false when it gave up
    /// with one of the messages a save may give while a run holds the database.
    bool saveOutcome() {
        EXPECT_TRUE(m_victim.waitForFinished(120000));
        const QString out = QString::fromUtf8(m_victim.readAllStandardOutput());
        const QString err = QString::fromUtf8(m_victim.readAllStandardError());
        if (m_victim.exitCode() == 0) {
            EXPECT_TRUE(out.contains("saved")) << out.toStdString();
            return true;
        }
        EXPECT_TRUE(err.startsWith("The database is busy.") ||
                    err.startsWith("Another calculation is running on this database."))
            << err.toStdString();
        return false;
    }

    QList<int> cropPercentages() {
        const RowSet rows =
            Statement(connection(), QStringLiteral("SELECT ReplacePercentage FROM "
                                                   "ScenarioCropChanges WHERE ScenarioID = %1 "
                                                   "ORDER BY ReplacePercentage")
                                        .arg(scenarioId))
                .open();
        QList<int> values;
        for (int r = 0; r < rows.recordCount(); ++r)
            values.append(rows.value(r, 0).toInt());
        return values;
    }

    /// 1 when the scenario has current results, -1 when it is out of date
    /// (the staleness rules' comparisons), 0 otherwise.
    int staleness() {
        const RowSet rows =
            Statement(connection(),
                      QStringLiteral("SELECT (IsCalculated = True AND LastChanged < "
                                     "LastCalculated), (LastChanged > LastCalculated) FROM "
                                     "Scenarios WHERE ScenarioID = %1")
                          .arg(scenarioId))
                .open();
        if (rows.value(0, 0).toBool())
            return 1;
        return rows.value(0, 1).toBool() ? -1 : 0;
    }

    QStringList results() {
        const RowSet rows =
            Statement(connection(), QStringLiteral("SELECT AreaID, Annual, GrossMargin_Rk FROM "
                                                   "ScenarioResults WHERE ScenarioID = %1 ORDER "
                                                   "BY AreaID")
                                        .arg(scenarioId))
                .open();
        QStringList values;
        for (int r = 0; r < rows.recordCount(); ++r)
            values.append(QStringLiteral("%1:%2:%3")
                              .arg(rows.value(r, 0).toString(), rows.value(r, 1).toString(),
                                   rows.value(r, 2).toString()));
        return values;
    }

    int areasWithTwoRows() {
        return Statement(connection(), "SELECT ScenarioID, AreaID FROM ScenarioResults GROUP BY "
                                       "ScenarioID, AreaID HAVING Count(*) > 1")
            .open()
            .recordCount();
    }

    /// The results the scenario's stored changes give, calculated afresh.
    QStringList freshResults() {
        connection().execute(
            QStringLiteral("UPDATE Scenarios SET IsCalculated = False WHERE ScenarioID = %1")
                .arg(scenarioId));
        calculate();
        return results();
    }

    /// The save's first insert of crop changes sleeps three seconds, inside
    /// its transaction.
    void executeSlowTrigger() {
        connection().execute(
            QStringLiteral("CREATE FUNCTION slow_save() RETURNS trigger LANGUAGE plpgsql AS $f$ "
                           "BEGIN PERFORM pg_sleep(3); RETURN NULL; END $f$"));
        connection().execute(
            QStringLiteral("CREATE TRIGGER SlowSave BEFORE INSERT ON ScenarioCropChanges "
                           "FOR EACH STATEMENT EXECUTE FUNCTION slow_save()"));
    }

    QProcess m_victim;
    int m_runSize = 0;
};

// The save comes while the run calculates: it waits for the run's commit,
// and then makes the scenario out of date again (or, when the run outlasts
// its wait, gives up and changes nothing).
TEST_P(SaveDuringRun, ASaveDuringTheRunLeavesTheScenarioOutOfDate) {
    const QList<int> before = cropPercentages();
    ASSERT_EQ(before, (QList<int>{10, 30, 50}));
    const int runSession =
        backend() == Backend::PostgreSQL
            ? Statement(connection(), "SELECT pg_backend_pid()").open().value(0, 0).toInt()
            : 0;
    calculate([&] {
        startSave();
        waitUntilTheSaveWaits(runSession);
    });
    const bool saved = saveOutcome();
    EXPECT_EQ(areasWithTwoRows(), 0);
    if (saved) {
        EXPECT_EQ(cropPercentages(), (QList<int>{2, 2, 2}));
        EXPECT_EQ(staleness(), -1) << "marked calculated with the old changes' results";
    } else {
        EXPECT_EQ(cropPercentages(), before);
        EXPECT_EQ(staleness(), 1);
    }
}

/// PostgreSQL only: its trigger can sleep (on SQLite the file's write lock
/// orders the two the same way).
class SaveDuringRunOnPostgreSQL : public SaveDuringRun {};

// The save holds its transaction (a slow trigger keeps it there) when the run
// starts: the run waits for it and calculates the new changes.
TEST_P(SaveDuringRunOnPostgreSQL, ARunDuringTheSaveCalculatesTheNewChanges) {
    executeSlowTrigger();
    startSave();
    // Until the save sleeps in its trigger, inside its transaction.
    Connection watcher;
    watcher.setConnectionString(db().connectionString());
    watcher.open();
    for (;;) {
        QSqlQuery query(watcher.database());
        ASSERT_TRUE(query.exec("SELECT Count(*) FROM pg_stat_activity WHERE datname = "
                               "current_database() AND pid <> pg_backend_pid() AND query ILIKE "
                               "'%scenariocropchanges%' AND state = 'active'"));
        if (query.next() && query.value(0).toInt() > 0)
            break;
        ASSERT_FALSE(m_victim.waitForFinished(50)) << m_victim.readAllStandardError().toStdString();
    }
    calculate();
    ASSERT_TRUE(saveOutcome());
    EXPECT_EQ(cropPercentages(), (QList<int>{2, 2, 2}));
    EXPECT_EQ(staleness(), 1);
    EXPECT_EQ(areasWithTwoRows(), 0);
    const QStringList calculated = results();
    EXPECT_FALSE(calculated.isEmpty());
    EXPECT_EQ(freshResults(), calculated);
}

// A run on a computer whose clock is ahead stamped the scenario after this
// computer's time: a save here still leaves it out of date.
TEST_P(SaveDuringRun, ASaveAfterARunStampedAheadOfThisClockLeavesTheScenarioOutOfDate) {
    calculate();
    connection().execute("UPDATE Scenarios SET LastCalculated = :Ahead WHERE ScenarioID = 2",
                         {{"Ahead", QDateTime::currentDateTime().addDays(1)}});
    ASSERT_EQ(staleness(), 1);
    ScriptedMessages messages;
    TdmIrrigation irrigation(connection(), messages);
    TdgScenarioEdit dialog(irrigation, messages);
    dialog.setScenarioID(scenarioId);
    dialog.setEditable(true);
    dialog.show();
    MemTable& crops = dialog.cdCropC();
    crops.first();
    crops.edit();
    crops.setValue(QStringLiteral("ReplacePercentage"), 2);
    crops.post();
    dialog.SaveChanges();
    EXPECT_EQ(staleness(), -1);
}

FL_INSTANTIATE_ON_BOTH_BACKENDS(SaveDuringRun);
INSTANTIATE_TEST_SUITE_P(Backends, SaveDuringRunOnPostgreSQL,
                         ::testing::Values(Backend::PostgreSQL), backendName);

} // namespace

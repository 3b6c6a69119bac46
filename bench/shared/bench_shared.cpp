// Many planners on one PostgreSQL server, each recalculating after every
// change:
//
//   - the synthetic basin M (BasinSize::medium(), as `furrowline-db demo
//     --size medium` writes it) in a fresh database on the server whose
//     socket folder FL_PG_SOCKET_DIR names (scripts/pg-test-server.sh start
//     DIR), every scenario calculated;
//   - one leaf scenario per client inherited (the scenario page's inherit)
//     from the basin's editable leaves in turn, and calculated;
//   - CLIENTS processes of this program, started together, each making
//     CHANGES changes to its own scenario: the scenario editor opened on it,
//     one crop change's percentage edited, OK, the editor's save (the code
//     the scenario page runs on OK), then at once the calculation module's
//     run with the question answered yes (as `furrowline-calc --yes`).
//
// It reports the throughput (changes stored and calculated a second, from
// the first OK to the last run's end), the median and 95th percentile from
// an OK to its scenario's results stored, and what the runs did and waited.
// At the end every scenario must be up to date, every client's last change
// stored as it made it, the stored results equal, bit for bit, those of a
// fresh recalculation of the final data by one client (in a copy of the
// database), and no save or run may have failed or given up waiting for
// the run lock; otherwise the benchmark stops ("THE COMPARED PATHS DIFFER"
// for the three comparisons). --plant-difference=up-to-date, changes or
// results spoils one of them on purpose, to show that.
// --side-by-side gives each client its own copy of the prepared database,
// so that no run or save waits for another client's: what runs of disjoint
// scenario sets side by side on one server would give.
//   bench_shared [CLIENTS [CHANGES]] [--small] [--side-by-side] [--wait=SECONDS]
//                [--time-limit=SECONDS]
//     (20 clients, 10 changes; --small: the demo-sized basin, for a quick
//     check; --wait: how long a run waits for the run lock, 30 s as in the
//     program (a save waits its own 30 s); --time-limit: how long the
//     clients may take together, 300 s, after which they are stopped and
//     the benchmark fails)
#include "benchcheck.h"
#include "quietprogress.h"
#include "storedresults.h"
#include "timing.h"

#include "core/error.h"
#include "core/scriptedmessages.h"
#include "data/connection.h"
#include "data/memtable.h"
#include "data/queryview.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/tableview.h"
#include "data/tdmirrigation.h"
#include "demobasin/basingenerator.h"
#include "demobasin/basinwriter.h"
#include "engine/calculationlock.h"
#include "engine/calculationtexts.h"
#include "engine/tdmscenarios.h"
#include "scenarios/scenariolifecycle.h"
#include "scenarios/tdgscenarioedit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const char* const benchmarkName = "bench_shared";
const QString scenarioIdName = QStringLiteral("ScenarioID");
const QString percentageName = QStringLiteral("ReplacePercentage");

[[noreturn]] void fail(const QString& what) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", benchmarkName, qPrintable(what));
    std::exit(1);
}

/// Nanoseconds of the steady clock, which all processes of the machine share.
qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

QString connectionString(const QString& socketFolder, const QString& database) {
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Initial Catalog=%2;User ID=postgres")
        .arg(socketFolder, database);
}

/// Runs statements on the server's maintenance database (creating and
/// dropping databases happens outside any of them).
void onServer(const QString& socketFolder, const QStringList& statements) {
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "bench-admin");
        admin.setHostName(socketFolder);
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(QStringLiteral("postgres"));
        if (!admin.open())
            fail(QStringLiteral("cannot reach the PostgreSQL server: ") + admin.lastError().text());
        QSqlQuery query(admin);
        for (const QString& sql : statements)
            if (!query.exec(sql))
                fail(sql + QStringLiteral(": ") + query.lastError().text());
        admin.close();
    }
    QSqlDatabase::removeDatabase("bench-admin");
}

/// The first whole number a query gives.
qint64 scalar(fl::Connection& connection, const QString& sql, const QVariantMap& bound = {}) {
    fl::Statement query(connection, sql);
    for (auto it = bound.begin(); it != bound.end(); ++it)
        query.bind(it.key(), it.value());
    const fl::RowSet rows = query.open();
    return rows.recordCount() > 0 ? rows.value(0, 0).toLongLong() : 0;
}

bool listed(fl::QueryView& list, int scenarioId) {
    for (list.first(); !list.eof(); list.next())
        if (list.field(scenarioIdName).asInteger() == scenarioId)
            return true;
    return false;
}

/// A run of the calculation module with its question answered yes; stops the
/// benchmark when it failed.
double calculateAll(fl::Connection& connection, const char* what) {
    fl::ScriptedMessages messages;
    fl::bench::QuietProgressFactory progress;
    fl::TdmScenarios module(connection, messages, progress);
    const double ms = fl::bench::millisecondsOf([&] { module.CalculateScenarios(); });
    if (module.lastRun().started && !module.lastRun().committed)
        fail(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), module.lastRun().error));
    return ms;
}

// ------------------------------------------------------------- a client

/// Progress that shows nothing and clocks how long each run waited for the
/// run lock: from the report before the lock is tried to the first report
/// after the waiting ones (or the run's end, when it gave the database back).
class LockWaitClock : public fl::ProgressFactory {
public:
    std::unique_ptr<fl::Progress> createProgress() override {
        return std::make_unique<Clocked>(*this);
    }
    /// Milliseconds waited since the last call.
    double takeWaited() { return std::exchange(m_waitedMs, 0.0); }

private:
    class Clocked : public fl::Progress {
    public:
        explicit Clocked(LockWaitClock& clock)
            : m_clock(clock) {}
        ~Clocked() override { endWait(); }
        void updateProgress(const QString& message, int, int) override {
            const bool waiting = message == fl::calculationtexts::waitingForAnotherRun.text();
            if (waiting && !m_waiting) {
                m_waiting = true;
                m_since = m_last;
            } else if (!waiting) {
                endWait();
            }
            m_last = Clock::now();
        }
        void setAllowClose(bool) override {}

    private:
        void endWait() {
            if (!m_waiting)
                return;
            m_waiting = false;
            m_clock.m_waitedMs +=
                std::chrono::duration<double, std::milli>(Clock::now() - m_since).count();
        }
        LockWaitClock& m_clock;
        bool m_waiting = false;
        Clock::time_point m_last = Clock::now();
        Clock::time_point m_since;
    };
    double m_waitedMs = 0;
};

struct ClientOptions {
    QString socketFolder, database;
    int index = 0, scenarioId = 0, changes = 0;
    std::chrono::seconds wait{30}, timeLimit{300};
};

/// The percentage change k of client c sets: spread over 1 to 95, never the
/// value already there (an edit must change what the scenario calculates).
int plannedPercentage(int client, int change, int old) {
    const int planned = (13 * client + 29 * change + 11) % 95 + 1;
    return planned != old ? planned : old % 95 + 1;
}

[[noreturn]] void clientFails(int change, const QString& what) {
    std::printf("failed %d %s\n", change, qPrintable(QString(what).replace('\n', ' ')));
    std::fflush(stdout);
    std::exit(1);
}

/// One planner: waits for "go" on its input, then saves and recalculates
/// CHANGES times, one line per change on its output.
int runClient(const ClientOptions& o) {
    int change = -1;
    try {
        fl::Connection connection;
        connection.setConnectionString(connectionString(o.socketFolder, o.database));
        connection.open();
        fl::ScriptedMessages messages;
        LockWaitClock progress;
        fl::TdmIrrigation irrigation(connection, messages);
        fl::TdmScenarios scenarios(connection, messages, progress);
        scenarios.setRunLockWait(o.wait);
        int restarts = 0;
        QObject::connect(&scenarios, &fl::TdmScenarios::outOfDateChangedWhileWaiting,
                         [&restarts] { ++restarts; });
        fl::Statement nameQuery(connection, QStringLiteral("SELECT ScenarioName FROM Scenarios "
                                                           "WHERE ScenarioID = :ScenarioID"));
        nameQuery.bind(scenarioIdName, o.scenarioId);
        const QString name = nameQuery.open().value(0, 0).toString();

        std::printf("ready\n");
        std::fflush(stdout);
        std::string go;
        if (!std::getline(std::cin, go) || go != "go")
            return 1;
        const QDeadlineTimer deadline(o.timeLimit);
        std::vector<std::vector<qint64>> finalRows;
        for (change = 0; change < o.changes; ++change) {
            if (deadline.hasExpired())
                clientFails(change, QStringLiteral("the time limit ran out"));
            qint64 ok = 0;
            {
                fl::TdgScenarioEdit editor(irrigation, messages);
                editor.setScenarioID(o.scenarioId);
                editor.setScenarioName(name);
                editor.setEditable(true);
                editor.show();
                fl::MemTable& crops = editor.cdCropC();
                if (crops.recordCount() == 0)
                    clientFails(change, QStringLiteral("the scenario has no crop change to edit"));
                crops.moveTo(change % crops.recordCount());
                const int old = crops.value(percentageName).toInt();
                crops.edit();
                crops.setValue(percentageName, plannedPercentage(o.index, change, old));
                crops.post();
                ok = nowNs();
                editor.accept();
                if (editor.result() != QDialog::Accepted)
                    clientFails(change, QStringLiteral("the editor did not close with OK"));
                editor.SaveChanges();
                finalRows.clear();
                for (crops.first(); !crops.eof(); crops.next()) {
                    std::vector<qint64> row;
                    for (const char* field :
                         {"AgroEconID", "EnterpriseID", "MixID", "ReplacePercentage"})
                        row.push_back(crops.value(QLatin1String(field)).toLongLong());
                    finalRows.push_back(row);
                }
            }
            const qint64 saved = nowNs();
            try {
                scenarios.CalculateScenarios();
            } catch (const fl::Error&) {
                // A run that gave up waiting for the lock is counted (the
                // next change's run calculates the scenario); any other
                // failure ends the client below.
                if (!scenarios.lastRun().anotherRunning)
                    throw;
            }
            const qint64 stored = nowNs();
            const fl::CalculationRunReport& run = scenarios.lastRun();
            if (run.started && !run.committed && !run.anotherRunning)
                clientFails(change, QStringLiteral("the run failed: ") + run.error);
            if (!run.anotherRunning && (listed(scenarios.qrySRecalc(), o.scenarioId) ||
                                        !listed(scenarios.qrySHasResults(), o.scenarioId)))
                clientFails(change, QStringLiteral("the scenario is out of date after its run"));
            std::printf("change %d %lld %lld %lld %.3f %d %d %d\n", change,
                        static_cast<long long>(ok), static_cast<long long>(saved),
                        static_cast<long long>(stored), progress.takeWaited(),
                        std::exchange(restarts, 0), run.committed ? run.scenarios : 0,
                        run.anotherRunning ? 1 : 0);
            std::fflush(stdout);
        }
        for (const auto& row : finalRows)
            std::printf("final %lld %lld %lld %lld\n", static_cast<long long>(row[0]),
                        static_cast<long long>(row[1]), static_cast<long long>(row[2]),
                        static_cast<long long>(row[3]));
        std::fflush(stdout);
        return 0;
    } catch (const std::exception& e) {
        clientFails(change, fl::messageOf(e));
    }
}

// ---------------------------------------------------------- the load test

struct ChangeRecord {
    qint64 okNs = 0, savedNs = 0, storedNs = 0;
    double lockWaitMs = 0;
    int restarts = 0, scenarios = 0;
    bool gaveUp = false; ///< the run gave up waiting for the lock
};

struct Client {
    int scenarioId = 0;
    QString database; ///< the database it works on
    std::unique_ptr<QProcess> process;
    std::vector<ChangeRecord> changes;
    std::vector<std::vector<qint64>> finalRows;
    QString failure;
};

struct Options {
    int clients = 20;
    int changes = 10;
    bool small = false;
    /// Each client on its own copy of the database: no run waits for another.
    bool sideBySide = false;
    std::chrono::seconds wait{30}, timeLimit{300};
    QString socketFolder;
    QString database = QStringLiteral("flbench_shared");
};

/// The nearest-rank percentile p (0 to 100) of some values.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

/// The basin in a fresh database, every scenario calculated, and a new leaf
/// scenario for each client inherited from the basin's editable leaves in
/// turn, calculated too. Returns the clients' ScenarioIDs.
std::vector<int> prepareDatabase(const Options& o) {
    const auto started = Clock::now();
    onServer(o.socketFolder,
             {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(o.database),
              QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C'")
                  .arg(o.database)});
    fl::Connection connection;
    connection.setConnectionString(connectionString(o.socketFolder, o.database));
    connection.open();
    connection.beginTransaction();
    for (const QString& sql : fl::Schema::furrowline().createStatements(fl::Backend::PostgreSQL))
        connection.execute(sql);
    fl::BasinWriter(connection)
        .write(fl::BasinGenerator::synthetic(o.small ? fl::BasinSize() : fl::BasinSize::medium()));
    connection.commit();
    const double written = std::chrono::duration<double>(Clock::now() - started).count();
    const double basinRun = calculateAll(connection, "the basin's first calculation");

    std::vector<int> parents;
    {
        const fl::RowSet leaves =
            fl::Statement(connection, QStringLiteral("SELECT ScenarioID FROM Scenarios WHERE "
                                                     "HasChildren = False AND ParentID <> 0 "
                                                     "ORDER BY ScenarioID"))
                .open();
        for (int r = 0; r < leaves.recordCount(); ++r)
            parents.push_back(leaves.value(r, 0).toInt());
    }
    if (parents.empty())
        fail(QStringLiteral("the basin has no editable scenario to inherit from"));
    std::vector<int> own;
    {
        fl::ScriptedMessages messages;
        fl::bench::QuietProgressFactory progress;
        fl::TdmIrrigation irrigation(connection, messages);
        fl::TdmScenarios scenarios(connection, messages, progress);
        fl::ScenarioLifecycle lifecycle(irrigation, scenarios);
        for (int c = 0; c < o.clients; ++c) {
            irrigation.tblScenarios().locate(scenarioIdName,
                                             {parents[std::size_t(c) % parents.size()]});
            own.push_back(lifecycle.Inherit());
        }
    }
    const double inheritedRun = calculateAll(connection, "the new scenarios' calculation");
    std::printf(
        "setup: basin %s written in %.1f s (%lld scenarios, %lld areas), every scenario "
        "calculated in %.0f ms, %d scenarios inherited from %zu editable leaves and "
        "calculated in %.0f ms\n",
        o.small ? "S" : "M", written,
        static_cast<long long>(
            scalar(connection, QStringLiteral("SELECT COUNT(*) FROM Scenarios"))) -
            o.clients,
        static_cast<long long>(scalar(connection, QStringLiteral("SELECT COUNT(*) FROM Areas"))),
        basinRun, o.clients, parents.size(), inheritedRun);
    return own;
}

void parseClientOutput(Client& client) {
    const QStringList lines =
        QString::fromLocal8Bit(client.process->readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        if (w[0] == QLatin1String("change") && w.size() == 9) {
            client.changes.push_back({w[2].toLongLong(), w[3].toLongLong(), w[4].toLongLong(),
                                      w[5].toDouble(), w[6].toInt(), w[7].toInt(),
                                      w[8] == QLatin1String("1")});
        } else if (w[0] == QLatin1String("final") && w.size() == 5) {
            client.finalRows.push_back(
                {w[1].toLongLong(), w[2].toLongLong(), w[3].toLongLong(), w[4].toLongLong()});
        } else if (w[0] == QLatin1String("failed") && w.size() > 2) {
            const int change = w[1].toInt();
            client.failure = (change < 0 ? QStringLiteral("before its first change")
                                         : QStringLiteral("change %1").arg(change + 1)) +
                             QStringLiteral(": ") + w.mid(2).join(' ');
        }
    }
}

/// Starts the clients, lets them go together and waits for them within the
/// time limit; a client that fails, or does not finish, stops the benchmark.
void runClients(const Options& o, std::vector<Client>& clients) {
    for (std::size_t c = 0; c < clients.size(); ++c) {
        Client& client = clients[c];
        client.process = std::make_unique<QProcess>();
        client.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.process->start(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--client"), o.socketFolder, client.database,
                               QString::number(c), QString::number(client.scenarioId),
                               QString::number(o.changes), QString::number(o.wait.count()),
                               QString::number(o.timeLimit.count())});
    }
    const QDeadlineTimer ready(std::chrono::seconds(120));
    for (Client& client : clients) {
        while (!client.process->canReadLine())
            if (!client.process->waitForReadyRead(int(std::max<qint64>(1, ready.remainingTime()))))
                fail(QStringLiteral("a client did not start: ") +
                     QString::fromLocal8Bit(client.process->readAllStandardOutput()));
        if (client.process->readLine().trimmed() != "ready")
            fail(QStringLiteral("a client did not start"));
    }
    // QProcess writes only when waited on: each client gets its "go" now.
    for (Client& client : clients)
        client.process->write("go\n");
    for (Client& client : clients)
        client.process->waitForBytesWritten(5000);
    const QDeadlineTimer deadline(o.timeLimit + std::chrono::seconds(10));
    bool late = false;
    for (Client& client : clients) {
        if (!client.process->waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())))) {
            late = true;
            client.process->kill();
            client.process->waitForFinished(5000);
        }
        parseClientOutput(client);
    }
    if (late)
        fail(QStringLiteral("the clients did not finish within %1 s").arg(o.timeLimit.count()));
    for (std::size_t c = 0; c < clients.size(); ++c) {
        const Client& client = clients[c];
        if (!client.failure.isEmpty())
            fail(QStringLiteral("client %1, %2").arg(c).arg(client.failure));
        if (client.process->exitStatus() != QProcess::NormalExit ||
            client.process->exitCode() != 0 || int(client.changes.size()) != o.changes)
            fail(QStringLiteral("client %1 ended after %2 of %3 changes")
                     .arg(c)
                     .arg(client.changes.size())
                     .arg(o.changes));
    }
}

/// Every scenario up to date, the clients' ones among those with results.
void checkUpToDate(fl::Connection& connection, std::span<const Client> clients,
                   const fl::bench::Plant& plant) {
    if (plant.in("up-to-date", true))
        connection.execute(QStringLiteral("UPDATE Scenarios SET IsCalculated = False WHERE "
                                          "ScenarioID = %1")
                               .arg(clients.front().scenarioId));
    fl::ScriptedMessages messages;
    fl::bench::QuietProgressFactory progress;
    fl::TdmScenarios module(connection, messages, progress);
    module.qrySRecalc().open();
    module.qrySHasResults().open();
    if (module.qrySRecalc().recordCount() > 0)
        fl::bench::pathsDiffer(benchmarkName,
                               QStringLiteral("%1 scenarios are out of date after the load, "
                                              "ScenarioID %2 first")
                                   .arg(module.qrySRecalc().recordCount())
                                   .arg(module.qrySRecalc().field(scenarioIdName).asInteger()));
    for (const Client& client : clients)
        if (!listed(module.qrySHasResults(), client.scenarioId))
            fl::bench::pathsDiffer(
                benchmarkName,
                QStringLiteral("ScenarioID %1 has no current results").arg(client.scenarioId));
}

/// Every client's last change stored as the client made it.
void checkChangesStored(fl::Connection& connection, std::span<Client> clients,
                        const fl::bench::Plant& plant) {
    if (plant.in("changes"))
        connection.execute(QStringLiteral("UPDATE ScenarioCropChanges SET ReplacePercentage = "
                                          "ReplacePercentage + 1 WHERE ScenarioID = %1")
                               .arg(clients.back().scenarioId));
    for (Client& client : clients) {
        fl::Statement query(connection,
                            QStringLiteral("SELECT AgroEconID, ReplaceEnterprise, MixID, "
                                           "ReplacePercentage FROM ScenarioCropChanges WHERE "
                                           "ScenarioID = :ScenarioID"));
        query.bind(scenarioIdName, client.scenarioId);
        const fl::RowSet rows = query.open();
        std::vector<std::vector<qint64>> stored;
        for (int r = 0; r < rows.recordCount(); ++r)
            stored.push_back({rows.value(r, 0).toLongLong(), rows.value(r, 1).toLongLong(),
                              rows.value(r, 2).toLongLong(), rows.value(r, 3).toLongLong()});
        std::sort(stored.begin(), stored.end());
        std::sort(client.finalRows.begin(), client.finalRows.end());
        if (stored != client.finalRows)
            fl::bench::pathsDiffer(benchmarkName,
                                   QStringLiteral("ScenarioID %1: the stored crop changes are "
                                                  "not the client's last save (%2 rows stored, "
                                                  "%3 saved)")
                                       .arg(client.scenarioId)
                                       .arg(stored.size())
                                       .arg(client.finalRows.size()));
    }
}

/// The stored results against those of one client recalculating every
/// scenario in a copy of the database; returns the copy's run in ms.
double checkAgainstFreshRun(const Options& o, const QString& database,
                            const fl::bench::Plant& plant) {
    const QString fresh = o.database + QStringLiteral("_fresh");
    onServer(o.socketFolder,
             {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(fresh),
              QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(fresh, database)});
    fl::Connection loaded;
    loaded.setConnectionString(connectionString(o.socketFolder, database));
    loaded.open();
    fl::Connection single;
    single.setConnectionString(connectionString(o.socketFolder, fresh));
    single.open();
    single.execute(QStringLiteral("TRUNCATE ScenarioResults"));
    single.execute(QStringLiteral("UPDATE Scenarios SET IsCalculated = False"));
    const double ms = calculateAll(single, "the fresh single-client recalculation");
    if (plant.in("results"))
        fl::bench::plantResultDifference(loaded);
    fl::bench::compareStoredResults(benchmarkName, single, "a fresh single-client recalculation",
                                    loaded, "the load test");
    loaded.close();
    single.close();
    onServer(o.socketFolder, {QStringLiteral("DROP DATABASE %1").arg(fresh)});
    return ms;
}

int runLoadTest(const Options& o, const fl::bench::Plant& plant) {
    std::printf("%s: %d clients x %d changes on basin %s, PostgreSQL in %s%s\n", benchmarkName,
                o.clients, o.changes, o.small ? "S (--small)" : "M", qPrintable(o.socketFolder),
                o.sideBySide ? ", each client on its own copy of the database (--side-by-side)"
                             : "");
    const std::vector<int> own = prepareDatabase(o);
    std::vector<Client> clients(own.size());
    for (std::size_t c = 0; c < own.size(); ++c) {
        clients[c].scenarioId = own[c];
        clients[c].database =
            o.sideBySide ? QStringLiteral("%1_c%2").arg(o.database).arg(c) : o.database;
        if (o.sideBySide)
            onServer(
                o.socketFolder,
                {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(clients[c].database),
                 QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                     .arg(clients[c].database, o.database)});
    }
    runClients(o, clients);

    std::vector<double> latency, save, run, lockWait, ownRun;
    qint64 first = 0, last = 0;
    int runs = 0, emptyRuns = 0, restarts = 0, calculated = 0, overLiveLimit = 0, gaveUp = 0;
    for (const Client& client : clients)
        for (const ChangeRecord& c : client.changes) {
            restarts += c.restarts;
            if (c.gaveUp) {
                ++gaveUp;
                continue;
            }
            latency.push_back(double(c.storedNs - c.okNs) / 1e6);
            save.push_back(double(c.savedNs - c.okNs) / 1e6);
            run.push_back(double(c.storedNs - c.savedNs) / 1e6);
            lockWait.push_back(c.lockWaitMs);
            ownRun.push_back(double(c.storedNs - c.savedNs) / 1e6 - c.lockWaitMs);
            first = first == 0 ? c.okNs : std::min(first, c.okNs);
            last = std::max(last, c.storedNs);
            (c.scenarios > 0 ? runs : emptyRuns) += 1;
            calculated += c.scenarios;
            overLiveLimit += c.lockWaitMs > 1000 ? 1 : 0;
        }
    const double seconds = double(last - first) / 1e9;
    const int total = int(latency.size());
    const double p95 = percentile(latency, 95);
    std::printf("load: %d changes in %.2f s: %.1f changes a second\n", total, seconds,
                seconds > 0 ? total / seconds : 0.0);
    std::printf("OK to results stored: median %.0f ms, p95 %.0f ms, max %.0f ms (target p95 <= "
                "2000 ms)\n",
                percentile(latency, 50), p95, percentile(latency, 100));
    std::printf("  the save: median %.0f ms, p95 %.0f ms; the run after it: median %.0f ms, p95 "
                "%.0f ms\n",
                percentile(save, 50), percentile(save, 95), percentile(run, 50),
                percentile(run, 95));
    std::printf("  waiting for the run lock: median %.0f ms, p95 %.0f ms, max %.0f ms; %d of %d "
                "runs waited over 1 s\n",
                percentile(lockWait, 50), percentile(lockWait, 95), percentile(lockWait, 100),
                overLiveLimit, total);
    double busy = 0;
    for (double ms : ownRun)
        busy += ms;
    std::printf("  the runs without their wait: median %.0f ms, p95 %.0f ms; summed, %.0f %% of "
                "the load's wall time\n",
                percentile(ownRun, 50), percentile(ownRun, 95),
                seconds > 0 ? busy / 10 / seconds : 0.0);
    std::printf("runs: %d stored results (%d scenarios, %.1f a run), %d found their scenario "
                "already calculated by another client's run, %d started over after waiting, %d "
                "gave up waiting (limit %lld s)\n",
                runs, calculated, runs ? double(calculated) / runs : 0.0, emptyRuns, restarts,
                gaveUp, static_cast<long long>(o.wait.count()));
    std::printf("target p95 <= 2 s: %s\n", p95 <= 2000 ? "met" : "NOT MET");
    if (gaveUp > 0)
        fail(QStringLiteral("%1 runs gave up waiting for the run lock").arg(gaveUp));

    // Side by side, each copy holds one client's work, checked on its own.
    qint64 resultRows = 0;
    double freshMs = 0;
    for (std::size_t c = 0; c < clients.size(); c += o.sideBySide ? 1 : clients.size()) {
        const std::span<Client> checked(clients.data() + c, o.sideBySide ? 1 : clients.size());
        const QString database = clients[c].database;
        fl::Connection connection;
        connection.setConnectionString(connectionString(o.socketFolder, database));
        connection.open();
        checkUpToDate(connection, checked, plant);
        checkChangesStored(connection, checked, plant);
        resultRows += scalar(connection, QStringLiteral("SELECT COUNT(*) FROM ScenarioResults"));
        connection.close();
        freshMs += checkAgainstFreshRun(o, database, plant);
        if (o.sideBySide)
            onServer(o.socketFolder, {QStringLiteral("DROP DATABASE %1").arg(database)});
    }
    std::printf("every scenario up to date, every client's last change stored, %lld result rows "
                "equal to a fresh single-client recalculation bit for bit (%.0f ms)\n",
                static_cast<long long>(resultRows), freshMs);
    return 0;
}

std::chrono::seconds secondsOption(const std::string& argument, const char* name) {
    const int value = std::atoi(argument.substr(std::strlen(name)).c_str());
    if (value <= 0)
        fail(QStringLiteral("%1 takes a number of seconds").arg(QLatin1String(name)));
    return std::chrono::seconds(value);
}

} // namespace

int main(int argc, char** argv) {
    const fl::bench::Plant plant(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 9 && std::string(argv[1]) == "--client") {
        ClientOptions o;
        o.socketFolder = QString::fromLocal8Bit(argv[2]);
        o.database = QString::fromLocal8Bit(argv[3]);
        o.index = std::atoi(argv[4]);
        o.scenarioId = std::atoi(argv[5]);
        o.changes = std::atoi(argv[6]);
        o.wait = std::chrono::seconds(std::atoi(argv[7]));
        o.timeLimit = std::chrono::seconds(std::atoi(argv[8]));
        return runClient(o);
    }
    Options o;
    int positional = 0;
    for (int a = 1; a < argc; ++a) {
        const std::string argument = argv[a];
        if (argument == "--small")
            o.small = true;
        else if (argument == "--side-by-side")
            o.sideBySide = true;
        else if (argument.rfind("--wait=", 0) == 0)
            o.wait = secondsOption(argument, "--wait=");
        else if (argument.rfind("--time-limit=", 0) == 0)
            o.timeLimit = secondsOption(argument, "--time-limit=");
        else if (positional < 2 && std::atoi(argv[a]) > 0)
            (positional++ == 0 ? o.clients : o.changes) = std::atoi(argv[a]);
        else
            fail(QStringLiteral("usage: bench_shared [CLIENTS [CHANGES]] [--small] "
                                "[--side-by-side] [--wait=SECONDS] [--time-limit=SECONDS]"));
    }
    o.socketFolder = qEnvironmentVariable("FL_PG_SOCKET_DIR");
    if (o.socketFolder.isEmpty())
        fail(QStringLiteral("set FL_PG_SOCKET_DIR to a PostgreSQL server's socket folder "
                            "(scripts/pg-test-server.sh start DIR)"));
    return runLoadTest(o, plant);
}

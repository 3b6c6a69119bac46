#include "engine/calculationlock.h"
#include "engine/calculationfilelock.h"
#include "engine/calculationtexts.h"

#include "data/connection.h"
#include "data/engineerror.h"
#include "data/rowset.h"
#include "data/statement.h"

#include <QDeadlineTimer>
#include <QThread>

namespace fl::calculationlock {

namespace {

constexpr int pollMs = 200;

/// Tries the advisory lock once in the open transaction.
bool tryAdvisoryLock(Connection& connection, bool shared) {
    Statement query(connection, shared ? QStringLiteral("SELECT pg_try_advisory_xact_lock_shared("
                                                        ":LockKey)")
                                       : QStringLiteral("SELECT pg_try_advisory_xact_lock("
                                                        ":LockKey)"));
    query.bind(QStringLiteral("LockKey"), advisoryKey);
    const RowSet rows = query.open();
    return rows.recordCount() > 0 && rows.value(0, 0).toBool();
}

void waitForAdvisoryLock(Connection& connection, bool shared, std::chrono::milliseconds wait,
                         const std::function<void()>& waiting) {
    const QDeadlineTimer deadline(wait);
    connection.beginTransaction();
    try {
        while (!tryAdvisoryLock(connection, shared)) {
            if (deadline.hasExpired())
                throw AnotherCalculationRunning();
            if (waiting)
                waiting();
            QThread::msleep(pollMs);
        }
    } catch (...) {
        try {
            connection.rollback();
        } catch (...) {
            // the first failure is the one to report
        }
        throw;
    }
}

/// SQLite: the calculation's own lock file first (another run holds it:
/// AnotherCalculationRunning once the wait runs out), then the file's write
/// lock, BEGIN IMMEDIATE, tried with a short busy timeout so that the waiting
/// can report in between. A writer that holds the file past the wait is no
/// calculation: its busy message is thrown as it is.
void waitForWriteLock(Connection& connection, std::chrono::milliseconds wait,
                      const std::function<void()>& waiting, CalculationFileLock& fileLock) {
    const QDeadlineTimer deadline(wait);
    const QString file = connection.databaseFile();
    while (!fileLock.tryLock(file)) {
        if (deadline.hasExpired())
            throw AnotherCalculationRunning();
        if (waiting)
            waiting();
        QThread::msleep(pollMs);
    }
    const int busyTimeout = connection.busyTimeout();
    connection.setBusyTimeout(pollMs);
    const auto restore = [&] {
        try {
            connection.setBusyTimeout(busyTimeout);
        } catch (...) {
            // the lock's outcome is the one to report
        }
    };
    for (;;) {
        try {
            connection.beginImmediateTransaction();
            restore();
            return;
        } catch (const DbError& e) {
            if (!e.message().startsWith(busyText({})) || deadline.hasExpired()) {
                restore();
                fileLock.unlock();
                throw;
            }
        }
        if (waiting)
            waiting();
    }
}

} // namespace

QString anotherCalculationText() {
    return calculationtexts::anotherCalculation;
}

void beginRun(Connection& connection, std::chrono::milliseconds wait,
              const std::function<void()>& waiting, CalculationFileLock& fileLock) {
    if (connection.backend() == Backend::PostgreSQL)
        waitForAdvisoryLock(connection, false, wait, waiting);
    else
        waitForWriteLock(connection, wait, waiting, fileLock);
}

void beginChange(Connection& connection, std::chrono::milliseconds wait) {
    if (connection.backend() == Backend::PostgreSQL)
        waitForAdvisoryLock(connection, true, wait, {});
    else
        connection.beginImmediateTransaction();
}

void commitChange(Connection& connection) {
    try {
        connection.commit();
    } catch (const DbError& e) {
        if (!connection.isLost())
            throw;
        throw DbError(lostConnectionText(e.message()) + commitUnknownText());
    }
}

QDateTime lastChangedStamp(Connection& connection, int scenarioId) {
    const QDateTime now = connection.now();
    Statement query(connection,
                    QStringLiteral("SELECT LastCalculated FROM Scenarios WHERE ScenarioID = "
                                   ":ScenarioID"));
    query.bind(QStringLiteral("ScenarioID"), scenarioId);
    const RowSet rows = query.open();
    if (rows.recordCount() == 0)
        return now;
    const QDateTime calculated = rows.value(0, 0).toDateTime();
    return calculated.isValid() && calculated >= now ? calculated.addMSecs(1) : now;
}

QString commitUnknownText() {
    return calculationtexts::commitUnknown;
}

} // namespace fl::calculationlock

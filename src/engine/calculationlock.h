#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>

namespace fl {

class CalculationFileLock;
class Connection;

/// Keeps calculation runs on one database from interleaving, and scenario
/// changes from being stored in the middle of a run: two processes that both
/// delete and rewrite a scenario's result rows would otherwise leave them
/// twice, and a change saved while a run reads its inputs could be marked
/// calculated with results of the old inputs.
///
/// Each begins the caller's transaction and holds the lock until its commit
/// or rollback. PostgreSQL: a transaction-scoped advisory lock, exclusive for
/// a run and shared for a change (changes do not wait for each other).
/// SQLite: the file's write lock (an immediate transaction), which every
/// writer shares.
namespace calculationlock {

/// The PostgreSQL advisory lock's key; advisory locks are per database, so
/// one key serves every Furrowline database on a server ("FurrowCa" in ASCII).
constexpr qint64 advisoryKey = 0x4675'7272'6f77'4361;

/// How long a run waits for another run by default.
constexpr std::chrono::milliseconds defaultWait{30000};

/// "Another calculation is running on this database."
QString anotherCalculationText();

/// The Error thrown when the wait ran out; nothing was changed.
class AnotherCalculationRunning;

/// Begins the run's transaction and takes the lock, waiting up to wait for
/// another run (or a change being stored) to finish; waiting is called about
/// five times a second meanwhile (to let a progress window run events). When
/// the wait runs out, no transaction is left open and AnotherCalculationRunning
/// is thrown; any other failure of the engine is thrown as it is.
///
/// On SQLite the run first takes fileLock (which the caller holds until the
/// run ends), then the file's write lock: a wait that runs out on fileLock is
/// AnotherCalculationRunning, one that runs out on the write lock (some other
/// writer holds the file) the engine's busy message, "The database is busy.".
void beginRun(Connection& connection, std::chrono::milliseconds wait,
              const std::function<void()>& waiting, CalculationFileLock& fileLock);

/// Begins the transaction of a change to a scenario's inputs (its changes,
/// the mixes it uses): waits up to wait for a run to finish, then throws
/// AnotherCalculationRunning. On SQLite a writer waits the busy timeout and
/// then gets the busy message, as any other write.
void beginChange(Connection& connection, std::chrono::milliseconds wait = defaultWait);

/// Commits the transaction of a change. When the server connection goes in
/// the commit, the DbError says "The connection to the database server was
/// lost.", the engine's text and that it is not known whether the change was
/// stored (the transaction is then given up at the rollback).
void commitChange(Connection& connection);

/// The LastChanged a change stores for the scenario, in the change's
/// transaction: this computer's time, or a millisecond after the scenario's
/// stored LastCalculated when that is not earlier (a run on a computer whose
/// clock is ahead, or one in the same millisecond). A saved change thus
/// always leaves the scenario out of date by the staleness rule.
QDateTime lastChangedStamp(Connection& connection, int scenarioId);

/// " The connection went during the commit: it is not known whether the
/// changes were stored."
QString commitUnknownText();

} // namespace calculationlock
} // namespace fl

#include "core/error.h"

namespace fl::calculationlock {

class AnotherCalculationRunning : public Error {
public:
    AnotherCalculationRunning()
        : Error(anotherCalculationText()) {}
};

} // namespace fl::calculationlock

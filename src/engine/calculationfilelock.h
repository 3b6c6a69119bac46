#pragma once

#include <QString>

namespace fl {

/// The lock a calculation run on a SQLite file takes beside the database
/// ("<database>-calculation.lock", an flock of that file), held until the run
/// ends. SQLite's write lock is shared by every writer, so a run that cannot
/// get it asks this lock who holds the file: another calculation, or some
/// other writer (then the database is merely busy). Only calculation runs
/// take it, and nothing else of SQLite's reads it.
///
/// The file stays beside the database (removing it would let two runs lock
/// two different files); a folder that takes no new file leaves the run
/// without it, as if no other calculation ran.
class CalculationFileLock {
public:
    CalculationFileLock() = default;
    ~CalculationFileLock();
    CalculationFileLock(const CalculationFileLock&) = delete;
    CalculationFileLock& operator=(const CalculationFileLock&) = delete;

    /// The lock file of a database file.
    static QString pathFor(const QString& databaseFile);

    /// Tries once to take the lock of databaseFile: false when another
    /// calculation holds it. True (without a lock) when there is no lock
    /// file and none can be made.
    bool tryLock(const QString& databaseFile);
    /// Lets go of the lock; nothing when none is held.
    void unlock();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace fl

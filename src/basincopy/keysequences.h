#pragma once

#include "basincopy/copiedtable.h"

#include <QMap>
#include <QString>

namespace fl {

class Connection;

/// Where the auto-numbers of a basin stand (ScenarioID, MixID, UserID,
/// LoginID), so that the copy gives out the numbers the source would give out
/// next, never one it has given out already: the largest number handed out
/// so far (SQLite's sqlite_sequence, PostgreSQL's identity sequence), at
/// least the largest key copied. On PostgreSQL the identity columns that keep
/// the stored order of the tables without a key follow the largest copied
/// order key as well.
class KeySequences {
public:
    /// The numbers handed out so far in the source, inside its read transaction.
    static KeySequences read(Connection& source);

    /// Takes note of the largest keys among copied rows (any number of
    /// chunks of each table).
    void note(const CopiedTable& rows);

    /// Sets the target's sequences after the rows are in, inside its write
    /// transaction.
    void apply(Connection& target) const;

    /// The number the source handed out last for the table's auto-number; 0 for none.
    qint64 handedOut(const QString& table) const { return m_handedOut.value(table); }

private:
    QMap<QString, qint64> m_handedOut; // by table
    // The largest copied auto-number and stored-order key, by table.
    QMap<QString, qint64> m_largestKey;
    QMap<QString, qint64> m_largestOrder;
};

} // namespace fl

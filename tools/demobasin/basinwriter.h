#pragma once

#include "demobasin/basin.h"

namespace fl {

class Connection;

/// Puts a basin into a database whose tables exist (Schema::furrowline()),
/// through prepared INSERT statements, one per table.
///
/// Scenarios and alternative crop mixes take the auto-numbers the database
/// gives them; parent scenarios and the mixes named by crop changes follow.
/// On a fresh database these are the basin's own numbers.
class BasinWriter {
public:
    explicit BasinWriter(Connection& connection);

    /// Appends every row in one transaction: its own, committed at the end
    /// and rolled back on any failure, or the caller's when one is open.
    /// Throws DbError with the engine's message.
    void write(const Basin& basin);

private:
    void writeRows(const Basin& basin);

    Connection& m_connection;
};

} // namespace fl

#pragma once

#include <QString>

namespace fl {

class Connection;

/// Checks a SQLite database just written, on its open connection, before it
/// is put where a program will use it: every page of the write-ahead log is
/// copied into the database file and the log emptied (so that nothing the
/// file needs is left in a journal beside it), the engine finds the file
/// sound (PRAGMA integrity_check) and it holds every table and column of the
/// schema. A full disk shows here, where the connection's close would hide it.
/// Throws Error naming @p shownTarget (the file the database is for) and
/// what failed.
void checkNewDatabase(Connection& connection, const QString& shownTarget);

} // namespace fl

#pragma once

#include "core/error.h"

class QSqlError;

namespace fl {

/// The DbError for a failure the Qt SQL driver reports: the engine's own text
/// (the database's message, then the driver's), or a plain notice where the
/// engine gave none.
DbError engineError(const QSqlError& error);

/// "The connection to the database server was lost." followed by the engine's
/// text (once, however often a layer passes it on).
QString lostConnectionText(const QString& engineText);
/// "The database is busy." followed by the engine's text (once).
QString busyText(const QString& engineText);
/// Whether the engine's failure is SQLite's "busy" or "locked": another
/// connection held the file past the busy timeout.
bool isSQLiteBusy(const QSqlError& error);

} // namespace fl

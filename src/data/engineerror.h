#pragma once

#include "core/error.h"

class QSqlError;

namespace fl {

/// The DbError for a failure the Qt SQL driver reports: the engine's own text
/// (the database's message, then the driver's), or a plain notice where the
/// engine gave none.
DbError engineError(const QSqlError& error);

} // namespace fl

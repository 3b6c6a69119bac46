#pragma once

#include "data/connection.h"

#include <QString>

namespace fl::test {

/// Makes the database refuse, with its own error, every stored row of table
/// whose column is set to value (on insert and update): a trigger on SQLite,
/// a trigger with a PL/pgSQL function on PostgreSQL. The engine's message
/// contains `message`.
void installRefusingTrigger(Connection& connection, const QString& table, const QString& column,
                            const QString& value, const QString& message);

} // namespace fl::test

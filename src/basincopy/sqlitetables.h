#pragma once

#include "basincopy/copiedtable.h"

#include <functional>

struct sqlite3;

namespace fl {

/// A table of the schema read from and written to SQLite on the engine's own
/// handle, each value in its storage class as it is (a text's bytes, a
/// double's bits), in stored order (rowid). Throw DbError with SQLite's
/// message.
namespace sqlitetables {

/// Every row of the table, in rowid order, with the rowid as the first
/// column of a table without a key of its own. Reads inside the caller's
/// transaction.
CopiedTable read(sqlite3* db, const TableDef& table);
/// The same rows handed over in chunks of @p chunkRows rows (the last may
/// be smaller or empty), each cleared after @p chunk has seen it (or taken
/// its rows away): the table never held whole.
void readInChunks(sqlite3* db, const TableDef& table, qint64 chunkRows,
                  const std::function<void(CopiedTable&)>& chunk);
/// How many rows the table holds.
qint64 rowCount(sqlite3* db, const TableDef& table);

/// Inserts every row in order, rowids included where the table has them as
/// a column; @p rowsWritten is told the rows written so far now and then.
void write(sqlite3* db, const CopiedTable& table,
           const std::function<void(qint64)>& rowsWritten = {});

} // namespace sqlitetables

} // namespace fl

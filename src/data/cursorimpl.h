#pragma once

#include "data/preparedquery.h"
#include "data/statement.h"

#include <memory>
#include <optional>
#include <vector>

namespace fl {

/// What a Cursor reads: a prepared query that has run, or rows read already
/// (a cross-tab, which is pivoted in memory).
struct Cursor::Impl {
    /// Reads from the query, which has just run. The first row is read at
    /// once, so that columns typed by their values have their types.
    Impl(std::shared_ptr<PreparedQuery> query, const TranslatedSql& sql, Backend backend);
    explicit Impl(RowSet rows);
    ~Impl();

    bool next();

    std::shared_ptr<PreparedQuery> query;
    ResultLayout readLayout; ///< as the query lays its columns out
    ResultLayout layout;     ///< with the types of value-typed columns settled
    std::vector<QVariant> current;
    std::vector<QVariant> ahead; ///< the row read at the start, not yet handed out
    bool hasAhead = false;
    bool atEnd = false;

    std::optional<RowSet> rows;
};

} // namespace fl

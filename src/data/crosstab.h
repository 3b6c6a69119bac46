#pragma once

#include "data/rowset.h"

namespace fl {

class PreparedQuery;
struct TranslatedSql;

/// Builds a cross-tab's result from its two queries (see TranslatedSql):
/// the SELECT list's columns, then one column per distinct pivot value,
/// named by the value's text, in ascending order; one row per group, rows
/// ordered by the GROUP BY columns ascending; a cell without a row is null.
/// Both orders are storedvalue::compare, so they are the same on every backend.
class CrossTab {
public:
    /// rows and cells are prepared with their values bound; runs both.
    static RowSet run(const TranslatedSql& sql, PreparedQuery& rows, PreparedQuery& cells);

    /// The column name of a pivot value: its text; "<>" for null.
    static QString columnName(const QVariant& pivotValue);
};

} // namespace fl

#pragma once

#include "data/backend.h"
#include "data/translatedsql.h"

#include <QHash>
#include <QString>

#include <memory>

namespace fl {

class Schema;

/// The program's SQL texts are written in the Access dialect; SqlDialect
/// turns each into what the backend runs (see docs/engine.md):
///
/// - True/False become 1/0 on SQLite, TRUE/FALSE on PostgreSQL;
/// - GetDate() becomes a hidden parameter bound to Connection::now();
/// - First(x) becomes the value of x at the group's first row in stored order;
/// - a trailing ";" is dropped; named parameters become positional;
/// - TRANSFORM ... PIVOT becomes a row query and a cell query that the
///   statement pivots itself;
/// - a query without an order of its own gets ORDER BY the stored-order keys
///   of its tables, so that rows come in the same order on both backends.
///
/// Translations are kept, so each text is translated once per connection.
class SqlDialect {
public:
    explicit SqlDialect(Backend backend);
    SqlDialect(Backend backend, const Schema& schema);

    Backend backend() const { return m_backend; }
    const Schema& schema() const { return *m_schema; }

    /// Throws Error for a cross-tab text that does not have the cross-tab form.
    std::shared_ptr<const TranslatedSql> translate(const QString& sql) const;

private:
    Backend m_backend;
    const Schema* m_schema;
    mutable QHash<QString, std::shared_ptr<const TranslatedSql>> m_cache;
};

} // namespace fl

#pragma once

#include "data/backend.h"
#include "data/sqltokenizer.h"
#include "data/translatedsql.h"

namespace fl {

class Schema;

/// Translates one statement of the program's (Access) dialect for a backend.
/// A light parse: the statement's kind, the SELECT list, the FROM tables with
/// their aliases, and the clause boundaries; everything else passes through
/// token by token. See docs/engine.md for the rules.
class SqlTranslator {
public:
    SqlTranslator(Backend backend, const Schema& schema);

    TranslatedSql translate(const QString& sql) const;

private:
    Backend m_backend;
    const Schema& m_schema;
};

} // namespace fl

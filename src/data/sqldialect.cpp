#include "data/sqldialect.h"

#include "data/schema.h"
#include "data/sqltranslator.h"

namespace fl {

SqlDialect::SqlDialect(Backend backend)
    : SqlDialect(backend, Schema::furrowline()) {}

SqlDialect::SqlDialect(Backend backend, const Schema& schema)
    : m_backend(backend)
    , m_schema(&schema) {}

std::shared_ptr<const TranslatedSql> SqlDialect::translate(const QString& sql) const {
    auto found = m_cache.constFind(sql);
    if (found != m_cache.constEnd())
        return *found;
    auto translated =
        std::make_shared<const TranslatedSql>(SqlTranslator(m_backend, *m_schema).translate(sql));
    // The program has a few hundred texts at most; the cache only guards
    // against texts built anew for every call (numbers put into the text).
    if (m_cache.size() > 2000)
        m_cache.clear();
    m_cache.insert(sql, translated);
    return translated;
}

} // namespace fl

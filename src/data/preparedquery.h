#pragma once

#include "data/backend.h"
#include "data/resultlayout.h"
#include "data/rowset.h"

#include <QSqlQuery>
#include <QString>

#include <optional>
#include <vector>

namespace fl {

class Connection;
struct TranslatedSql;

/// One backend text prepared on the connection's current session, with the
/// layout of its result columns once it has run. Kept by a Statement and
/// shared with a Cursor that is still reading it.
class PreparedQuery {
public:
    /// Prepares text; throws DbError with the engine's message. A text that
    /// the engine cannot prepare (PostgreSQL prepares only queries and row
    /// changes, not CREATE or SET) is given with prepare false and runs as it is.
    PreparedQuery(Connection& connection, const QString& text, bool prepare = true);

    /// Runs it with the values bound; throws DbError with the engine's message.
    void exec();

    /// The result columns of the last run (laid out at the first run).
    const ResultLayout& layout(const TranslatedSql& sql, Backend backend);

    /// Reads the next row's values, in the logical types, onto the end of
    /// values; false past the last row. Throws DbError for a value that cannot
    /// be read as its column's type.
    bool readRow(const ResultLayout& layout, std::vector<QVariant>& values);

    /// Every row of the last run; the query is finished afterwards.
    RowSet readAll(const TranslatedSql& sql, Backend backend);

    QSqlQuery query;
    quint64 serial = 0;
    QString text;
    bool prepared = true;

private:
    const Connection& m_connection;
    std::optional<ResultLayout> m_layout;
};

} // namespace fl

#include "core/error.h"
#include "data/bulkrows.h"
#include "data/sqlitehandle.h"

#include <QSqlDatabase>

#include <sqlite3.h>

#include <memory>

namespace fl {

namespace {

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

DbError sqliteError(sqlite3* db) {
    return DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

void insertSQLiteRows(const QSqlDatabase& database, const BulkRows& rows) {
    sqlite3* db = sqliteHandle(database);

    QStringList placeholders;
    for (int c = 1; c <= rows.columns.size(); ++c)
        placeholders.append(QLatin1Char('?') + QString::number(c));
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(rows.table, rows.columns.join(QLatin1String(", ")),
                                    placeholders.join(QLatin1String(", ")))
                               .toUtf8();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK)
        throw sqliteError(db);
    const std::unique_ptr<sqlite3_stmt, Finalize> statement(prepared);

    const int width = int(rows.columns.size());
    const std::vector<QVariant>& values = *rows.values;
    for (int r = 0; r < rows.rows; ++r) {
        for (int c = 0; c < width; ++c) {
            const QVariant& value = values[std::size_t(r) * std::size_t(width) + std::size_t(c)];
            int rc = SQLITE_OK;
            switch (value.typeId()) {
            case QMetaType::Double:
                rc = sqlite3_bind_double(prepared, c + 1, value.toDouble());
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(prepared, c + 1, value.toLongLong());
                break;
            case QMetaType::QString: {
                const QString text = value.toString();
                rc = sqlite3_bind_text16(prepared, c + 1, text.utf16(),
                                         int(text.size() * qsizetype(sizeof(char16_t))),
                                         SQLITE_TRANSIENT);
                break;
            }
            default:
                rc = value.isValid()
                         ? sqlite3_bind_text(prepared, c + 1, value.toString().toUtf8().constData(),
                                             -1, SQLITE_TRANSIENT)
                         : sqlite3_bind_null(prepared, c + 1);
                break;
            }
            if (rc != SQLITE_OK)
                throw sqliteError(db);
        }
        if (sqlite3_step(prepared) != SQLITE_DONE)
            throw sqliteError(db);
        sqlite3_reset(prepared);
    }
}

} // namespace fl

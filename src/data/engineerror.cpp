#include "data/engineerror.h"
#include "data/datatexts.h"

#include <QSqlError>

namespace fl {

namespace {

QString withLead(const QString& lead, const QString& engineText) {
    const QString text = engineText.trimmed();
    if (text.startsWith(lead))
        return text;
    return text.isEmpty() ? lead : lead + QLatin1Char(' ') + text;
}

} // namespace

DbError engineError(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return DbError(text.isEmpty() ? datatexts::engineReportedError.text() : text);
}

QString lostConnectionText(const QString& engineText) {
    return withLead(datatexts::connectionLost, engineText);
}

QString busyText(const QString& engineText) {
    return withLead(datatexts::databaseBusy, engineText);
}

bool isSQLiteBusy(const QSqlError& error) {
    // QSQLITE gives SQLite's result code as the native code; PostgreSQL's
    // are five-character SQLSTATEs, never a bare number this small.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    constexpr int sqliteBusy = 5;
    constexpr int sqliteLocked = 6;
    return ok && ((code & 0xff) == sqliteBusy || (code & 0xff) == sqliteLocked);
}

} // namespace fl

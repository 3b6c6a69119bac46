#include "data/engineerror.h"

#include <QSqlError>

namespace fl {

DbError engineError(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return DbError(text.isEmpty() ? QStringLiteral("The database engine reported an error.")
                                  : text);
}

} // namespace fl

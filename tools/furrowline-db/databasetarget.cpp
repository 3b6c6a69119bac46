#include "furrowline-db/databasetarget.h"

#include "core/error.h"
#include "core/printabletext.h"
#include "data/connectionfile.h"
#include "data/connectionstring.h"

#include <QDir>
#include <QFileInfo>

namespace fl {

DatabaseTarget DatabaseTarget::fromConnectionFile(const QString& path) {
    const ConnectionFile file = ConnectionFile::read(path);
    const ConnectionString parsed = ConnectionString::parse(file.connectionString());
    DatabaseTarget target;
    target.m_backend = parsed.backend();
    target.m_connectionString = file.connectionString();
    target.m_baseFolder = QFileInfo(path).absolutePath();
    target.m_databaseName = parsed.initialCatalog();
    target.m_host = parsed.dataSource();
    if (target.m_backend == Backend::SQLite) {
        const QString dataSource = parsed.dataSource().trimmed();
        if (dataSource.isEmpty())
            throw Error(QStringLiteral("The connection file \"%1\" names no Data Source (the "
                                       "SQLite database file).")
                            .arg(QDir::toNativeSeparators(path)));
        target.m_sqliteFile =
            QDir::cleanPath(QDir(target.m_baseFolder).absoluteFilePath(dataSource));
    }
    return target;
}

QString DatabaseTarget::description() const {
    if (m_backend == Backend::SQLite)
        return escapeControls(
            withoutPasswords(
                QStringLiteral("SQLite file %1").arg(QDir::toNativeSeparators(m_sqliteFile))),
            false);
    return escapeControls(
        withoutPasswords(QStringLiteral("PostgreSQL database %1 on %2")
                             .arg(m_databaseName,
                                  m_host.isEmpty() ? QStringLiteral("the local server") : m_host)),
        false);
}

} // namespace fl

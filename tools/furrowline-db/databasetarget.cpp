#include "furrowline-db/databasetarget.h"

#include "core/error.h"
#include "core/printabletext.h"
#include "data/connectionfile.h"
#include "data/connectionstring.h"
#include "furrowline-db/dbtooltexts.h"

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
            throw Error(dbtooltexts::noDataSource(QDir::toNativeSeparators(path)));
        target.m_sqliteFile =
            QDir::cleanPath(QDir(target.m_baseFolder).absoluteFilePath(dataSource));
    }
    return target;
}

QString DatabaseTarget::description() const {
    if (m_backend == Backend::SQLite)
        return escapeControls(
            withoutPasswords(dbtooltexts::sqliteFile(QDir::toNativeSeparators(m_sqliteFile))),
            false);
    return escapeControls(
        withoutPasswords(dbtooltexts::postgresqlDatabase(
            m_databaseName, m_host.isEmpty() ? dbtooltexts::localServer.text() : m_host)),
        false);
}

} // namespace fl

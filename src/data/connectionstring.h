#pragma once

#include "data/backend.h"

#include <QList>
#include <QPair>
#include <QString>

namespace fl {

/// The elements of a connection string, "Name=Value;Name=Value;...".
///
///   Provider=SQLite;Data Source=<file>
///   Provider=PostgreSQL;Data Source=<host>[:<port>];Initial Catalog=<db>;User ID=<user>
///
/// Empty elements name nothing. Names are compared without regard to letter
/// case; a value is everything after the element's first "=".
class ConnectionString {
public:
    /// Throws Error for a non-empty element without "=" (such as a header line
    /// in other letter case) and for a missing or unknown provider, with a text
    /// that says so.
    static ConnectionString parse(const QString& text);

    Backend backend() const { return m_backend; }
    /// The value of a name, or an empty text when the name is absent.
    QString value(const QString& name) const;
    bool contains(const QString& name) const;

    QString dataSource() const { return value(QStringLiteral("Data Source")); }
    QString initialCatalog() const { return value(QStringLiteral("Initial Catalog")); }
    QString userId() const { return value(QStringLiteral("User ID")); }

private:
    Backend m_backend = Backend::SQLite;
    QList<QPair<QString, QString>> m_elements;
};

} // namespace fl

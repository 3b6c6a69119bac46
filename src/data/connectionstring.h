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
    /// in other letter case), for a missing or unknown provider, and for a
    /// password, whatever the provider: a "Password" or "Pwd" element, or a
    /// "scheme://user:password@" address in any value. The refusal never
    /// quotes the password.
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

/// @p text with the password of every "user:password@" form replaced by
/// "***" ("postgresql://ida:secret@host" gives "postgresql://ida:***@host"),
/// for any message that may quote a connection string or an address.
QString withoutPasswords(const QString& text);

} // namespace fl

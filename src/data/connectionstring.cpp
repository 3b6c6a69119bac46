#include "data/connectionstring.h"

#include "core/error.h"
#include "core/printabletext.h"
#include "data/datatexts.h"

#include <QRegularExpression>

namespace fl {

namespace {

const QString providerName = QStringLiteral("Provider");

Backend backendOfProvider(const QString& provider) {
    const QString name = provider.trimmed();
    if (name.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return Backend::SQLite;
    if (name.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        return Backend::PostgreSQL;
    if (name.isEmpty())
        throw Error(datatexts::noProvider);
    throw Error(datatexts::providerNotSupported(excerpt(withoutPasswords(name))));
}

/// "user:password@" with a non-empty user, after a start, "/" or a space.
const QRegularExpression& userAndPassword() {
    static const QRegularExpression pattern(
        QStringLiteral("(^|[/\\s\"'=;,])([^/\\s:@\"'=;,]+):([^/\\s@\"']*)@"));
    return pattern;
}

/// "scheme://user:password@": a password inside an address.
bool holdsAddressPassword(const QString& value) {
    static const QRegularExpression pattern(QStringLiteral("://[^/@]*:[^/@]*@"));
    return value.contains(pattern);
}

void refusePasswords(const QList<QPair<QString, QString>>& elements) {
    for (const auto& [name, value] : elements) {
        const bool passwordElement =
            name.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0;
        if (passwordElement || holdsAddressPassword(value))
            throw Error(datatexts::passwordInConnectionString);
    }
}

} // namespace

QString withoutPasswords(const QString& text) {
    QString masked = text;
    masked.replace(userAndPassword(), QStringLiteral("\\1\\2:***@"));
    return masked;
}

ConnectionString ConnectionString::parse(const QString& text) {
    ConnectionString result;
    const QStringList elements = text.split(QLatin1Char(';'));
    for (const QString& element : elements) {
        if (element.trimmed().isEmpty())
            continue; // an empty element names nothing
        const qsizetype equals = element.indexOf(QLatin1Char('='));
        if (equals < 0)
            throw Error(datatexts::elementWithoutEquals(excerpt(withoutPasswords(element))));
        result.m_elements.append({element.left(equals).trimmed(), element.mid(equals + 1)});
    }
    refusePasswords(result.m_elements);
    result.m_backend = backendOfProvider(result.value(providerName));
    return result;
}

QString ConnectionString::value(const QString& name) const {
    // A name given twice: the later element wins, as it would in a list of
    // settings read from top to bottom.
    for (auto it = m_elements.crbegin(); it != m_elements.crend(); ++it)
        if (it->first.compare(name, Qt::CaseInsensitive) == 0)
            return it->second;
    return {};
}

bool ConnectionString::contains(const QString& name) const {
    for (const auto& element : m_elements)
        if (element.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace fl

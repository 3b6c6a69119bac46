/*
 * Keeps one on/off choice per user in an INI file, with load() and store() sharing the entry name
 * that key() builds from the user name.
 */
#include "scenarios/liveoptionstore.h"

#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace fl {

LiveOptionStore::LiveOptionStore(QString file, QString user)
    : m_file(std::move(file))
    , m_user(std::move(user)) {}

QString LiveOptionStore::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Furrowline/user-options.ini");
}

// Case and outer blanks do not tell users apart: " Ann/B" and "ann/b" both give
// "ann%2Fb/RecalculateAfterEachChange".
QString LiveOptionStore::key() const {
    // A user name may hold "/" or "\\", which QSettings reads as groups.
    return QString::fromLatin1(QUrl::toPercentEncoding(m_user.trimmed().toLower())) +
           QStringLiteral("/RecalculateAfterEachChange");
}

bool LiveOptionStore::load() const {
    if (m_file.isEmpty())
        return false;
    const QSettings settings(m_file, QSettings::IniFormat);
    return settings.value(key(), false).toBool();
}

void LiveOptionStore::store(bool on) const {
    // Without a file name the choice is dropped silently, and load() goes on answering false.
    if (m_file.isEmpty())
        return;
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(key(), on);
    settings.sync();
}

} // namespace fl

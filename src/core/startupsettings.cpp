/*
 * Builds the start-up settings from the defaults overlaid with what an INI file holds, and copies
 * them into the application and login records. load() starts from defaults(), has readSmallFile
 * check the file and only then lets QSettings parse it; a SettingsReader then overwrites one
 * member per usable key. Problems gather in the returned object, so a bad value costs only its own
 * setting. The records stay unchanged until applyTo() is called.
 */
#include "core/startupsettings.h"

#include "core/coretexts.h"
#include "core/smallfile.h"
#include "core/tappinfo.h"
#include "core/tdebug.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace fl {

namespace {

// Keeps references only: the QSettings and the problem list must outlive it.
class SettingsReader {
public:
    SettingsReader(QSettings& settings, QStringList& problems)
        : m_settings(settings)
        , m_problems(problems) {}

    void readText(const QString& key, QString& target) {
        if (!m_settings.contains(key))
            return;
        const QVariant value = m_settings.value(key);
        // QSettings splits an unquoted value at its commas, so Description=a,b arrives as a list
        // of two and is stored as "a, b".
        if (value.metaType().id() == QMetaType::QStringList)
            target = value.toStringList().join(QStringLiteral(", "));
        else if (value.metaType().id() == QMetaType::QString)
            target = value.toString();
        else
            reportUnusable(key);
    }

    void readSwitch(const QString& key, bool& target) {
        if (!m_settings.contains(key))
            return;
        const QVariant value = m_settings.value(key);
        // A value with a comma is a list, not a string: it leaves text empty, which matches
        // neither word list and ends in the report.
        const QString text =
            value.metaType().id() == QMetaType::QString ? value.toString() : QString();
        static const QStringList on = {QStringLiteral("true"), QStringLiteral("yes"),
                                       QStringLiteral("on"), QStringLiteral("1")};
        static const QStringList off = {QStringLiteral("false"), QStringLiteral("no"),
                                        QStringLiteral("off"), QStringLiteral("0")};
        // An unmatched word leaves target alone, so the report can name the value that stays in
        // force: AutoFillLogin=maybe is reported with true, the default. An empty value counts as
        // unmatched too.
        if (on.contains(text, Qt::CaseInsensitive))
            target = true;
        else if (off.contains(text, Qt::CaseInsensitive))
            target = false;
        else
            m_problems.append(coretexts::neitherTrueNorFalse(
                key, m_settings.fileName(), value.toString(),
                target ? QStringLiteral("true") : QStringLiteral("false")));
    }

private:
    void reportUnusable(const QString& key) {
        m_problems.append(coretexts::settingUnreadable(key, m_settings.fileName()));
    }

    QSettings& m_settings;
    QStringList& m_problems;
};

} // namespace

StartupSettings StartupSettings::defaults() {
    StartupSettings s;
    s.name = QStringLiteral("Halvorn");
    s.module = QStringLiteral("Furrowline");
    s.description =
        QStringLiteral("Irrigation-scenario planning, developed by the Furrowline project");
    s.autoFillLogin = true;
    s.autoSubmitLogin = true;
    s.defaultAdminUserName = QStringLiteral("Admin");
    s.defaultAdminPassword = QStringLiteral("Admin");
    return s;
}

// A relative path is resolved against the current directory, and a symbolic link is not followed:
// the folder is the link's own. /opt/app/bin/run gives /opt/app/bin/furrowline.ini.
QString StartupSettings::pathBeside(const QString& executablePath) {
    return QDir(QFileInfo(executablePath).absolutePath())
        .filePath(QStringLiteral("furrowline.ini"));
}

StartupSettings StartupSettings::load(const QString& path) {
    StartupSettings s = defaults();
    // A missing file is a normal start, so no problem is recorded.
    if (!QFileInfo::exists(path))
        return s;

    // QSettings reads an unreadable file as an empty one, and any file
    // whole, /dev/zero too: say why instead, and read a few lines' worth of
    // a regular file only (a NUL byte would cut a value short).
    QString problem;
    if (!readSmallFile(path, maximumSize, problem)) {
        s.m_problems.append(coretexts::settingsFileUnreadable(path, problem));
        return s;
    }

    QSettings settings(path, QSettings::IniFormat);
    SettingsReader reader(settings, s.m_problems);
    reader.readText(QStringLiteral("Application/Name"), s.name);
    reader.readText(QStringLiteral("Application/Module"), s.module);
    reader.readText(QStringLiteral("Application/Description"), s.description);
    reader.readSwitch(QStringLiteral("Login/AutoFillLogin"), s.autoFillLogin);
    reader.readSwitch(QStringLiteral("Login/AutoSubmitLogin"), s.autoSubmitLogin);
    reader.readText(QStringLiteral("Login/LoginUserName"), s.loginUserName);
    reader.readText(QStringLiteral("Login/LoginPassword"), s.loginPassword);
    reader.readText(QStringLiteral("Login/DefaultAdminUserName"), s.defaultAdminUserName);
    reader.readText(QStringLiteral("Login/DefaultAdminPassword"), s.defaultAdminPassword);
    // Settings from the lines that could be parsed are already in s and stay; this only adds one
    // entry to the problems.
    if (settings.status() == QSettings::FormatError)
        s.m_problems.append(QStringLiteral("The settings file \"%1\" has lines that are not "
                                           "valid INI; they are ignored.")
                                .arg(path));
    return s;
}

// Copies every setting whether or not the file held it, so the defaults replace the records'
// initial values even without a file.
void StartupSettings::applyTo(TAppInfo& appInfo, TDebug& debug) const {
    appInfo.Name = name;
    appInfo.Module = module;
    appInfo.Description = description;
    debug.AutoFillLogin = autoFillLogin;
    debug.AutoSubmitLogin = autoSubmitLogin;
    debug.LoginUserName = loginUserName;
    debug.LoginPassword = loginPassword;
    debug.DefaultAdminUserName = defaultAdminUserName;
    debug.DefaultAdminPassword = defaultAdminPassword;
}

} // namespace fl

#pragma once

#include <QString>
#include <QStringList>

namespace fl {

struct TAppInfo;
struct TDebug;

/// The start-up settings: the application texts and the login settings, kept
/// in the settings file "furrowline.ini" beside the executable (INI format,
/// read with QSettings):
///
///     [Application]  Name, Module, Description
///     [Login]        AutoFillLogin, AutoSubmitLogin, LoginUserName,
///                    LoginPassword, DefaultAdminUserName, DefaultAdminPassword
///
/// A setting the file does not hold, or a file that does not exist, keeps the
/// shipped default (defaults()). A value that cannot be used (a switch that is
/// not one of true/false, yes/no, on/off, 1/0 in any letter case, or a value
/// QSettings cannot decode) also keeps the default and is reported in
/// problems(). Texts are taken as written; a text that QSettings reads as a
/// list (it holds an unquoted ",") is joined back with ", ".
class StartupSettings {
public:
    /// The shipped defaults: Name "Halvorn", Module "Furrowline", the
    /// developer line, both login switches on, empty login name and password,
    /// default administrator "Admin" / "Admin".
    static StartupSettings defaults();

    /// The settings file beside the executable: its folder + "furrowline.ini".
    static QString pathBeside(const QString& executablePath);

    /// A settings file is a few lines: a larger one is none.
    static constexpr qint64 maximumSize = 64 * 1024;

    /// The settings in the file at path, over the defaults. A file that is
    /// not a regular file of at most maximumSize bytes without a NUL byte (a
    /// folder, a pipe, /dev/zero) is not read at all: the defaults hold, and
    /// problems() says why.
    static StartupSettings load(const QString& path);

    /// Name, Module and Description into appInfo; every login setting into
    /// debug. Version and Title stay as they are.
    void applyTo(TAppInfo& appInfo, TDebug& debug) const;

    /// What could not be used from the file, one line each, for the start-up
    /// to show or log; empty when all was well.
    const QStringList& problems() const { return m_problems; }

    QString name;
    QString module;
    QString description;
    bool autoFillLogin = true;
    bool autoSubmitLogin = true;
    QString loginUserName;
    QString loginPassword;
    QString defaultAdminUserName;
    QString defaultAdminPassword;

private:
    QStringList m_problems;
};

} // namespace fl

#pragma once

#include <QString>

namespace fl {

/// Where "Recalculate after each change" is kept: per user, in a settings
/// file of the user's own (never the installation's shared furrowline.ini,
/// whose settings hold for everyone), under the login user name, so that
/// two planners sharing a computer account each keep their own choice.
class LiveOptionStore {
public:
    /// file: an INI file (made when first written); user: the login name.
    LiveOptionStore(QString file, QString user);

    /// The user's own settings file: "Furrowline/user-options.ini" in the
    /// desktop's configuration folder (~/.config unless XDG_CONFIG_HOME says
    /// otherwise).
    static QString defaultFile();

    /// Off when nothing is stored for the user (or no file is named).
    bool load() const;
    void store(bool on) const;

private:
    QString key() const;

    QString m_file;
    QString m_user;
};

} // namespace fl

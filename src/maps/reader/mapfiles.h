#pragma once

#include <QString>

namespace fl {

/// Where the map page finds its map files: the folder "Maps" beside the
/// executable, unless another is given.
class MapFiles {
public:
    explicit MapFiles(QString folder = defaultFolder());

    const QString& folder() const { return m_folder; }

    /// The full path of @p name in the folder, or an empty text when there
    /// is no such file. Only the name is looked up: the reader finds the
    /// index beside it.
    QString FindMapFile(const QString& name) const;

    /// "<folder of the executable>/Maps".
    static QString defaultFolder();

private:
    QString m_folder;
};

} // namespace fl

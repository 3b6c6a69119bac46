/*
 * Works out the guide's path from the program's folder and turns heading text into link anchors.
 */
#include "sharedwindows/userguide.h"

#include <QCoreApplication>
#include <QDir>

namespace fl::userguide {

QString installedPath(const QString& programFolder) {
    const QDir bin(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                           : programFolder);
    // cleanPath() resolves the ".." in the text alone: /opt/x/bin gives
    // /opt/x/share/doc/furrowline/user-guide.md.
    return QDir::cleanPath(bin.filePath(QStringLiteral("../share/doc/furrowline/user-guide.md")));
}

QString anchorOf(const QString& heading) {
    QString anchor;
    // Hyphens are not merged: "A - B" gives "a---b".
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            anchor += c;
        else if (c == QLatin1Char(' '))
            anchor += QLatin1Char('-');
    }
    return anchor;
}

} // namespace fl::userguide

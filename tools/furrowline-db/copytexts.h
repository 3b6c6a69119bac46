#pragma once

#include <QCoreApplication>
#include <QString>

namespace fl::copytexts {

// furrowline-db copy's own messages on the terminal, translatable under the
// context "DbTool" as the tool's other texts (dbtooltexts.h).

inline QString arguments() {
    return QCoreApplication::translate("DbTool",
                                       "copy takes two connection files: the source and the "
                                       "target");
}
inline QString noTargetFile(const QString& file) {
    return QCoreApplication::translate("DbTool",
                                       "The database file \"%1\" does not exist; make it with "
                                       "furrowline-db init first.")
        .arg(file);
}
inline QString copied(const QString& source, const QString& target, qsizetype tables, qint64 rows) {
    return QCoreApplication::translate("DbTool", "Copied the basin of the %1 to the %2: %3 "
                                                 "tables, %4 rows.")
        .arg(source, target, QString::number(tables), QString::number(rows));
}
inline QString nothingCopied(const QString& target) {
    return QCoreApplication::translate("DbTool", "Nothing was copied; the %1 is as it was.")
        .arg(target);
}
inline QString mapsCopied(qsizetype files, const QString& from, const QString& to) {
    return QCoreApplication::translate("DbTool", "Copied the %1 map files of \"%2\" to \"%3\".")
        .arg(QString::number(files), from, to);
}
inline QString mapsNotMoved(const QString& reason) {
    return QCoreApplication::translate("DbTool", "The database was copied, but not its map "
                                                 "files: %1")
        .arg(reason);
}
/// A PostgreSQL database holds no map files: where they must go instead.
inline QString mapsForServer(qsizetype files, const QString& from) {
    return QCoreApplication::translate("DbTool",
                                       "The basin's %1 map files in \"%2\" are not kept in a "
                                       "PostgreSQL database: copy them into the folder \"Maps\" "
                                       "beside the program (furrowline) on every computer that "
                                       "works on this database.")
        .arg(QString::number(files), from);
}

} // namespace fl::copytexts

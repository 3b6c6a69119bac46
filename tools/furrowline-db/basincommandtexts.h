#pragma once

#include <QCoreApplication>
#include <QString>

namespace fl::basincommandtexts {

// furrowline-db's messages of the basin commands, under the context "DbTool".

inline QString usage(const QString& program) {
    return QCoreApplication::translate(
               "DbTool",
               "       %1 export CONFILE FOLDER [--maps]\n"
               "       %1 template FOLDER\n"
               "       %1 import CONFILE FOLDER [--strict] [--replace]\n"
               "  export   write the basin of the database into FOLDER, one CSV file per table\n"
               "           (docs/basin-data.md); --maps also copies its map files to FOLDER/Maps\n"
               "  template write the empty basin files with their header lines into FOLDER\n"
               "  import   check FOLDER and store its basin in a database without one;\n"
               "           --strict refuses warnings too, --replace replaces the basin there\n")
        .arg(program);
}
inline QString wrongArguments(const QString& command) {
    return QCoreApplication::translate("DbTool", "wrong arguments for %1").arg(command);
}
inline QString unknownOption(const QString& command, const QString& option) {
    return QCoreApplication::translate("DbTool", "%1 takes no option %2").arg(command, option);
}
inline QString exported(const QString& database, const QString& folder, int tables, qint64 rows,
                        int mapFiles) {
    return QCoreApplication::translate("DbTool",
                                       "Exported the basin of %1 to %2: %3 rows in %4 tables, "
                                       "%5 map files.")
        .arg(database, folder)
        .arg(rows)
        .arg(tables)
        .arg(mapFiles);
}
inline QString templated(const QString& folder, int files) {
    return QCoreApplication::translate("DbTool", "Wrote %1 empty basin files to %2.")
        .arg(files)
        .arg(folder);
}
inline QString imported(const QString& folder, const QString& database, int tables, qint64 rows,
                        int mapFiles) {
    return QCoreApplication::translate("DbTool",
                                       "Imported the basin of %1 into %2: %3 rows in %4 tables, "
                                       "%5 map files. Its scenarios are out of date: calculate "
                                       "them.")
        .arg(folder, database)
        .arg(rows)
        .arg(tables)
        .arg(mapFiles);
}
inline QString mapsNotCopied(const QString& maps, const QString& installed) {
    return QCoreApplication::translate("DbTool",
                                       "The map files of %1 were checked, not copied: on "
                                       "PostgreSQL the program reads its map files from %2.")
        .arg(maps, installed);
}
inline QString refused(qint64 errors) {
    return QCoreApplication::translate("DbTool", "%1 errors: nothing was stored.").arg(errors);
}
inline QString warningsHeading(qint64 warnings) {
    return QCoreApplication::translate("DbTool", "%1 warnings:").arg(warnings);
}
inline QString errorsHeading(qint64 errors) {
    return QCoreApplication::translate("DbTool", "%1 errors:").arg(errors);
}

} // namespace fl::basincommandtexts

#pragma once

#include "core/moduletext.h"

#include <QString>

#include <cstddef>

namespace fl::csvtexts {

// The CSV component's own texts, character for character, translatable
// under the context "CSV" (see ModuleText); lupdate finds them by that literal
// context.

inline constexpr char context[] = "CSV";

// What failed with a file; fileError() puts the file and the system's reason after it.
inline constexpr ModuleText cannotCreateFile{context,
                                             QT_TRANSLATE_NOOP("CSV", "Cannot create the file")};
inline constexpr ModuleText cannotOpenFile{context,
                                           QT_TRANSLATE_NOOP("CSV", "Cannot open the file")};
inline constexpr ModuleText cannotWriteToFile{context,
                                              QT_TRANSLATE_NOOP("CSV", "Cannot write to the file")};
inline constexpr ModuleText cannotReadFile{context,
                                           QT_TRANSLATE_NOOP("CSV", "Cannot read the file")};

/// "<what> "<file>": <reason>".
inline QString fileError(const QString& what, const QString& file, const QString& reason) {
    return QCoreApplication::translate("CSV", "%1 \"%2\": %3").arg(what, file, reason);
}

inline constexpr ModuleText noDataSet{
    context, QT_TRANSLATE_NOOP("CSV", "The CSV component has no data set")};
inline constexpr ModuleText closedDataSet{
    context, QT_TRANSLATE_NOOP("CSV", "Cannot read the file into a closed data set")};
inline constexpr ModuleText readOnlyDataSet{
    context, QT_TRANSLATE_NOOP("CSV", "Cannot read the file into a read-only data set")};

inline QString invalidText(int lineNumber) {
    return QCoreApplication::translate("CSV", "Line %1 is not valid text in the system's encoding")
        .arg(lineNumber);
}

inline QString tooFewValues(int lineNumber, std::size_t values, std::size_t valuesNeeded) {
    return QCoreApplication::translate("CSV",
                                       "Line %1 holds %2 of the %3 values the column map needs")
        .arg(lineNumber)
        .arg(values)
        .arg(valuesNeeded);
}

inline QString entryTooLong(const QString& entry, int maxLength) {
    return QCoreApplication::translate("CSV",
                                       "The column map entry \"%1\" is longer than %2 characters")
        .arg(entry)
        .arg(maxLength);
}

/// An export that failed: the file and why.
inline QString cannotWrite(const QString& file, const QString& reason) {
    return QCoreApplication::translate("CSV", "Cannot write \"%1\": %2").arg(file, reason);
}

// Why an export's file cannot be written, after cannotWrite()'s file.
inline constexpr ModuleText isAFolder{context, QT_TRANSLATE_NOOP("CSV", "it is a folder")};
inline constexpr ModuleText notAFileOrPipe{
    context, QT_TRANSLATE_NOOP("CSV", "it is neither a file nor a pipe or terminal")};
inline constexpr ModuleText readOnlyFile{context,
                                         QT_TRANSLATE_NOOP("CSV", "the file is read-only")};
inline QString noSuchFolder(const QString& folder) {
    return QCoreApplication::translate("CSV", "the folder \"%1\" does not exist").arg(folder);
}

} // namespace fl::csvtexts

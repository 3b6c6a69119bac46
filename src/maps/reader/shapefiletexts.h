/*
 * Builds the translated texts of the errors that reading and writing shapefiles can raise. Each
 * function looks up one pattern and puts its arguments, already turned into text, in the numbered
 * places; nothing is checked or thrown here. Most results are a whole message, while recordOf()
 * gives a location and the texts on counts and part starts are fitted into invalidRecord(). Where
 * a text has several places, one arg() call fills them together, so a file name that contains "%2"
 * is not itself filled in.
 */
#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::shapefiletexts {

// The shapefile reader's error texts, character for character, translatable
// under the context "ShapeFile" (see ModuleText); lupdate finds them by that literal
// context. Numbers come as their text.

inline constexpr char context[] = "ShapeFile";

// The two fixed texts; the file and the record go in the error's where().
inline QString invalidShapeType(const QString& type) {
    return QCoreApplication::translate("ShapeFile", "Invalid ShapeType %1").arg(type);
}
inline QString tooManyParts(const QString& parts) {
    return QCoreApplication::translate("ShapeFile", "Maximum number of parts exceeded: %1")
        .arg(parts);
}
/// Error::where() of those two: "record <n> of <main file>".
inline QString recordOf(const QString& record, const QString& file) {
    return QCoreApplication::translate("ShapeFile", "record %1 of %2").arg(record, file);
}

// Used for either file, so the name given tells whether the main or the index file has the wrong
// code.
inline QString invalidFile(const QString& file) {
    return QCoreApplication::translate("ShapeFile", "Invalid file: %1").arg(file);
}
// The size is the real number of bytes, since no header field can be relied on yet.
inline QString shorterThanHeader(const QString& file, const QString& size) {
    return QCoreApplication::translate(
               "ShapeFile",
               "Read error in %1: the file has %2 bytes, fewer than its 100-byte header")
        .arg(file, size);
}
// The length is the one the header states, which may differ from the real size of the file.
inline QString indexShorterThanEmpty(const QString& file, const QString& length) {
    return QCoreApplication::translate(
               "ShapeFile",
               "Invalid index file %1: its header gives a length of %2 bytes, less than an empty "
               "index")
        .arg(file, length);
}
// Here the size is the real one: the header promised more records than the bytes hold.
inline QString indexEndsBefore(const QString& file, const QString& record, const QString& size) {
    return QCoreApplication::translate(
               "ShapeFile",
               "Read error in %1: the file ends before index record %2 (the file has %3 bytes)")
        .arg(file, record, size);
}
// For a record whose first byte is already outside the file; recordPastEnd() is for one that
// starts inside but does not fit.
inline QString recordOutside(const QString& file, const QString& record, const QString& at,
                             const QString& size) {
    return QCoreApplication::translate(
               "ShapeFile",
               "Read error in %1: record %2 starts at byte %3, outside the file (the file has %4 "
               "bytes)")
        .arg(file, record, at, size);
}
// Both byte positions are inclusive: 52 bytes needed from byte 100 read as "bytes 100 to 151".
inline QString recordPastEnd(const QString& file, const QString& record, const QString& first,
                             const QString& last, const QString& size) {
    return QCoreApplication::translate(
               "ShapeFile",
               "Read error in %1: record %2 needs bytes %3 to %4, past the end of the file (the "
               "file has %5 bytes)")
        .arg(file, record, first, last, size);
}
// The points are the total with this record included, not the record's own number. The index is
// named first, as the file that lists the records.
inline QString tooManyPoints(const QString& index, const QString& record, const QString& points,
                             const QString& room, const QString& main) {
    return QCoreApplication::translate(
               "ShapeFile",
               "Invalid index file %1: record %2 takes the points read to %3, more than the %4 "
               "that %5 has room for")
        .arg(index, record, points, room, main);
}

/// "Invalid record <n> in <file>: <what>", what being one of the texts below.
inline QString invalidRecord(const QString& record, const QString& file, const QString& what) {
    // The last argument is itself a translated text, so a translation of this pattern has to read
    // well with each of them.
    return QCoreApplication::translate("ShapeFile", "Invalid record %1 in %2: %3")
        .arg(record, file, what);
}
inline QString negativeParts(const QString& parts) {
    return QCoreApplication::translate("ShapeFile", "negative NumParts %1").arg(parts);
}
inline QString negativePoints(const QString& points) {
    return QCoreApplication::translate("ShapeFile", "negative NumPoints %1").arg(points);
}
// Parts count from 1 in these texts but points from 0, as in the file.
inline QString firstPartNotAtZero(const QString& start) {
    return QCoreApplication::translate("ShapeFile", "part 1 starts at point %1, not at point 0")
        .arg(start);
}
// The loader counts parts from 0 and passes k + 1 and k, so a fault at k = 2 reads "part 3" and
// "not after part 2".
inline QString partNotAfter(const QString& part, const QString& start, const QString& before) {
    return QCoreApplication::translate("ShapeFile", "part %1 starts at point %2, not after part %3")
        .arg(part, start, before);
}
// The points run from 0 to one less than the count, so a start equal to the count is already
// beyond them.
inline QString partBeyondPoints(const QString& part, const QString& start, const QString& points) {
    return QCoreApplication::translate("ShapeFile",
                                       "part %1 starts at point %2, beyond its %3 points")
        .arg(part, start, points);
}

// Opening and reading the files.
inline QString notARegularFile(const QString& file) {
    return QCoreApplication::translate("ShapeFile", "Cannot read \"%1\": it is not a regular file")
        .arg(file);
}
inline QString cannotOpen(const QString& file, const QString& reason) {
    return QCoreApplication::translate("ShapeFile", "Cannot open file \"%1\": %2")
        .arg(file, reason);
}
inline QString readError(const QString& file, const QString& reason) {
    return QCoreApplication::translate("ShapeFile", "Read error in %1: %2").arg(file, reason);
}
inline QString cannotWrite(const QString& file, const QString& reason) {
    return QCoreApplication::translate("ShapeFile", "Cannot write file \"%1\": %2")
        .arg(file, reason);
}
// Names the main file even when the memory ran out while the index was read or the layer filled.
inline QString notEnoughMemory(const QString& file) {
    return QCoreApplication::translate("ShapeFile", "Not enough memory to read %1").arg(file);
}

} // namespace fl::shapefiletexts

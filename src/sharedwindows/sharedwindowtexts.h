#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::sharedwindowtexts {

// The shared windows' own texts, character for character, translatable
// under the context "SharedWindows" (see ModuleText); lupdate finds them by
// that literal context.

inline constexpr char context[] = "SharedWindows";

// The progress window.
inline constexpr ModuleText progressTitle{context, QT_TRANSLATE_NOOP("SharedWindows", "Progress")};
inline constexpr ModuleText progressPreparing{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Preparing .....")};

// The error report window.
inline constexpr ModuleText copyToClipboard{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Copy to clipboard")};
inline constexpr ModuleText ok{context, QT_TRANSLATE_NOOP("SharedWindows", "OK")};
inline constexpr ModuleText details{context, QT_TRANSLATE_NOOP("SharedWindows", "Details:")};
inline QString addedToLogFile(const QString& path) {
    return QCoreApplication::translate("SharedWindows", "This report was added to the log file %1")
        .arg(path);
}

// Saving a chart's or a map's picture: whole sentences for each, so that a
// translation can inflect the word.
inline constexpr ModuleText saveChartAsPictureAction{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Save chart as picture…")};
inline constexpr ModuleText saveMapAsPictureAction{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Save map as picture…")};
inline constexpr ModuleText saveChartAsPicture{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Save chart as picture")};
inline constexpr ModuleText saveMapAsPicture{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Save map as picture")};
inline constexpr ModuleText saveChartForPrint{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Save chart for print")};
inline constexpr ModuleText saveMapForPrint{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Save map for print")};
inline QString printWidthAction(int dpi) {
    return QCoreApplication::translate("SharedWindows", "%1 dpi, A4 width (PNG)…").arg(dpi);
}
inline constexpr ModuleText pngFilter{context,
                                      QT_TRANSLATE_NOOP("SharedWindows", "PNG image|*.png")};
inline constexpr ModuleText pngOrSvgFilter{
    context, QT_TRANSLATE_NOOP("SharedWindows", "PNG image|*.png|SVG drawing|*.svg")};
/// A picture that could not be written: the file and why.
inline QString cannotSaveChart(const QString& file, const QString& reason) {
    return QCoreApplication::translate("SharedWindows", "Cannot save the chart as \"%1\": %2")
        .arg(file, reason);
}
inline QString cannotSaveMap(const QString& file, const QString& reason) {
    return QCoreApplication::translate("SharedWindows", "Cannot save the map as \"%1\": %2")
        .arg(file, reason);
}
inline constexpr ModuleText pictureNotEncoded{
    context, QT_TRANSLATE_NOOP("SharedWindows", "the picture could not be encoded")};

} // namespace fl::sharedwindowtexts

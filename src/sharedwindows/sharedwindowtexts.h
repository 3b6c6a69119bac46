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
/// The caption while a run of n scenarios is at scenario k.
inline QString progressRunTitle(int k, int n) {
    return QCoreApplication::translate("SharedWindows", "Progress - scenario %1 of %2")
        .arg(k)
        .arg(n);
}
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

// The help window and the About box.
inline constexpr ModuleText helpTitle{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Halvorn Irrigation Help")};
inline constexpr ModuleText helpContents{context, QT_TRANSLATE_NOOP("SharedWindows", "Contents")};
inline constexpr ModuleText helpFind{context, QT_TRANSLATE_NOOP("SharedWindows", "Find:")};
inline constexpr ModuleText helpFindNext{context, QT_TRANSLATE_NOOP("SharedWindows", "Next")};
inline constexpr ModuleText helpFindPrevious{context,
                                             QT_TRANSLATE_NOOP("SharedWindows", "Previous")};
inline constexpr ModuleText helpNotFound{context, QT_TRANSLATE_NOOP("SharedWindows", "Not found")};
inline QString helpGuideMissing(const QString& path) {
    return QCoreApplication::translate("SharedWindows",
                                       "The user guide is not installed: %1 is missing.")
        .arg(path);
}
inline constexpr ModuleText programName{context,
                                        QT_TRANSLATE_NOOP("SharedWindows", "Halvorn Irrigation")};
inline constexpr ModuleText aboutTitle{
    context, QT_TRANSLATE_NOOP("SharedWindows", "About Halvorn Irrigation")};
inline constexpr ModuleText aboutVersion{context, QT_TRANSLATE_NOOP("SharedWindows", "Version")};
inline constexpr ModuleText aboutBuild{context, QT_TRANSLATE_NOOP("SharedWindows", "Build")};
inline constexpr ModuleText aboutQtVersion{context,
                                           QT_TRANSLATE_NOOP("SharedWindows", "Qt version")};
inline constexpr ModuleText aboutDatabase{context, QT_TRANSLATE_NOOP("SharedWindows", "Database")};
inline constexpr ModuleText aboutComponents{
    context, QT_TRANSLATE_NOOP("SharedWindows", "Components and their licences:")};
inline constexpr ModuleText aboutClose{context, QT_TRANSLATE_NOOP("SharedWindows", "Close")};
/// The Qt version the program runs with, and the one it was built with
/// when they differ.
inline QString aboutQtVersions(const QString& running, const QString& built) {
    if (running == built)
        return running;
    return QCoreApplication::translate("SharedWindows", "%1 (built with %2)").arg(running, built);
}

} // namespace fl::sharedwindowtexts

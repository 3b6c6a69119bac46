#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::pageharnesstexts {

// The page harnesses' own texts (furrowline-page-*), character for
// character, translatable under the context "PageHarness" (see ModuleText);
// lupdate finds them by that literal context.

inline constexpr char context[] = "PageHarness";

/// The usage: the program's file name.
inline QString usage(const QString& program) {
    return QCoreApplication::translate("PageHarness",
                                       "Usage: %1 CONFILE\n"
                                       "Shows one page of the program alone, on the database "
                                       "that the\n"
                                       "connection file CONFILE names.\n")
        .arg(program);
}

// The windows' captions, one for each page.
inline constexpr ModuleText scenarios{context, QT_TRANSLATE_NOOP("PageHarness", "Scenarios")};
inline constexpr ModuleText scenarioCropMixes{
    context, QT_TRANSLATE_NOOP("PageHarness", "Scenario crop mixes")};
inline constexpr ModuleText results{context, QT_TRANSLATE_NOOP("PageHarness", "Results")};
inline constexpr ModuleText maps{context, QT_TRANSLATE_NOOP("PageHarness", "Maps")};
inline constexpr ModuleText irrigationData{context,
                                           QT_TRANSLATE_NOOP("PageHarness", "Irrigation Data")};

} // namespace fl::pageharnesstexts

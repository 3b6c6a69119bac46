#pragma once

#include "core/moduletext.h"

#include <QString>

namespace fl::reporttexts {

// The report's own texts, translatable under the context "Report" (see
// ModuleText); lupdate finds them by that literal context.

inline constexpr char context[] = "Report";

inline QString pageOf(int page, int pages) {
    return QCoreApplication::translate("Report", "Page %1 of %2").arg(page).arg(pages);
}
inline constexpr ModuleText pdfNotStarted{
    context, QT_TRANSLATE_NOOP("Report", "The PDF file could not be started.")};

} // namespace fl::reporttexts

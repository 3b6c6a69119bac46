#pragma once

#include <QCoreApplication>
#include <QString>

namespace fl {

/// A fixed user-visible text of one module: its source text is the system's
/// own, character for character, and it is looked up with
/// QCoreApplication::translate under the module's context each time it is
/// used, so that a translation (a QTranslator installed by the program) can
/// replace it without touching code. Without a translation it is the source
/// text itself.
///
/// Each module keeps its texts together in one header (engine/
/// calculationtexts.h): constants of this type for plain texts, functions
/// for texts with numbers or names in them ("%1" placeholders in the source).
struct ModuleText {
    const char* context;
    const char* source;

    QString text() const { return QCoreApplication::translate(context, source); }
    operator QString() const { return text(); }
};

} // namespace fl

#pragma once

#include <QStringList>

namespace fl {

/// The windows name the fonts of their design (Tahoma, Arial, Calibri),
/// which Debian does not ship. This is the one place that maps them to the
/// metric-compatible families setup installs (Liberation Sans has Arial's
/// metrics and is the closest installed sans to Tahoma; Carlito has
/// Calibri's), so that fixed lines and labels fit as designed.
///
/// The substitutes of a family, in order of preference; empty for a family
/// that needs none.
QStringList fontSubstitutesOf(const QString& family);

/// Installs the substitutions for the whole program (QFont::insertSubstitutions);
/// called once at start-up, after the application object exists.
void installFontSubstitutes();

} // namespace fl

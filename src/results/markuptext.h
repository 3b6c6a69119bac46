#pragma once

#include <QString>

namespace fl {

// Qt shows some texts as markup: a tip whose text looks like markup, and a
// chart's title and legend always. Names come from the database and are
// shown as they were typed ("<b>Dry</b>" with its brackets, not in bold).

/// A tip's text that shows as typed: as it is, or escaped markup where Qt
/// would take it for markup.
QString tipShowingAsTyped(const QString& text);

/// A chart title's or legend label's text that shows as typed.
QString markupShowingAsTyped(const QString& text);

} // namespace fl

#pragma once

#include <QString>

namespace fl {

/// @p text with every control character written as an escape: the C0
/// controls (escape, carriage return, backspace, ...), DEL, the C1 controls
/// and the bidirectional formatting characters become "\x1b", "\x7f",
/// "\u202e" and so on, so that text from a file or a database printed on a
/// terminal or shown in a window cannot move the cursor, change colours or
/// reorder what follows. Escaping twice gives the same as once.
/// Line feeds and tabs stay when @p keepLineBreaks is set (a message of
/// several lines), and are escaped too otherwise (a name, a quoted excerpt).
QString escapeControls(const QString& text, bool keepLineBreaks = true);

/// A short quotation of foreign text for a message: escapeControls() without
/// line breaks, cut after @p maxLength characters with "…" and the length
/// of the whole ("… (2381 characters)").
QString excerpt(const QString& text, int maxLength = 60);

} // namespace fl

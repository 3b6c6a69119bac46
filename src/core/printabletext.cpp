/*
 * Makes foreign text fit for display by replacing control and bidirectional formatting characters,
 * one UTF-16 unit at a time, with visible escapes. The backslash itself is not escaped, which is
 * why a second pass changes nothing.
 */
#include "core/printabletext.h"

namespace fl {

namespace {

// Covers the directional marks, the embeddings and overrides, the isolates and the Arabic letter
// mark.
bool isBidiFormatting(char16_t c) {
    return (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

bool needsEscape(char16_t c, bool keepLineBreaks) {
    if (keepLineBreaks && (c == u'\n' || c == u'\t'))
        return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || isBidiFormatting(c);
}

QString escaped(char16_t c) {
    if (c <= 0xFF)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

} // namespace

QString escapeControls(const QString& text, bool keepLineBreaks) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (needsEscape(c, keepLineBreaks)) {
            result += escaped(c);
            continue;
        }
        result += QChar(c);
    }
    return result;
}

QString excerpt(const QString& text, int maxLength) {
    if (text.size() <= maxLength)
        return escapeControls(text, false);
    // Never cut between the two halves of a surrogate pair.
    qsizetype cut = maxLength;
    // With a limit of 60 and a high surrogate at index 59, the cut moves back to 59. The limit
    // counts characters before escaping, so the quotation can come out longer.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return escapeControls(text.left(cut), false) +
           QStringLiteral("… (%1 characters)").arg(text.size());
}

} // namespace fl

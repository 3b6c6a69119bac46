#pragma once

#include <QStringView>

#include <vector>

namespace fl {

/// Splits text into the pieces between successive occurrences of separator
/// (not empty): the first piece runs from the start, the last to the end, so
/// a text without the separator is one piece, the whole text, and an empty
/// text is one empty piece. Occurrences are found by testing every position
/// from left to right; after one is found, testing resumes behind it.
/// pieces is cleared first; the views point into text.
void splitAt(QStringView text, QStringView separator, std::vector<QStringView>& pieces);

} // namespace fl

/*
 * Cuts a text into views between separators.
 */
#include "csv/textsplit.h"

namespace fl {

void splitAt(QStringView text, QStringView separator, std::vector<QStringView>& pieces) {
    pieces.clear();
    qsizetype start = 0;
    if (!separator.isEmpty()) {
        for (qsizetype found = text.indexOf(separator); found >= 0;
             found = text.indexOf(separator, start)) {
            pieces.push_back(text.mid(start, found - start));
            start = found + separator.size();
        }
    }
    // Also runs after a trailing separator: "a," leaves start at 2 and adds an empty last piece.
    pieces.push_back(text.mid(start));
}

} // namespace fl

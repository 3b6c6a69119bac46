/*
 * Escapes texts so that Qt shows their markup characters literally.
 */
#include "results/markuptext.h"

#include <QTextDocument>

namespace fl {

QString tipShowingAsTyped(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    // The pre style keeps line breaks and repeated blanks, which markup would otherwise collapse.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

QString markupShowingAsTyped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace fl

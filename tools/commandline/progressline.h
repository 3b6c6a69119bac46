#pragma once

#include <QString>
#include <QTextStream>

namespace fl {

/// Draws the tools' progress line on a terminal again in place: a bar of
/// position percent, the percentage, then msg, the rest of the line cleared.
void drawProgressLine(QTextStream& err, int position, const QString& msg);

} // namespace fl

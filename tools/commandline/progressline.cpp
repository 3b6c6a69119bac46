/*
 * Redraws one terminal line by returning to its start and overwriting it, with no line break.
 */
#include "commandline/progressline.h"

namespace fl {

namespace {

constexpr int barWidth = 30;

} // namespace

void drawProgressLine(QTextStream& err, int position, const QString& msg) {
    // Rounds down: 99 gives 29 of 30 cells, so only 100 fills the bar.
    const int filled = position * barWidth / 100;
    err << QLatin1Char('\r') << QLatin1Char('[') << QString(filled, QLatin1Char('#'))
        << QString(barWidth - filled, QLatin1Char('.')) << QLatin1String("] ")
        << QString::number(position).rightJustified(3) << QLatin1String("%  ") << msg
        << QLatin1String("\x1b[K") << Qt::flush;
}

} // namespace fl

#include "furrowline-db/copyprogress.h"

namespace fl {

namespace {

constexpr int barWidth = 30;

} // namespace

CopyProgress::CopyProgress(QTextStream& err, bool terminal)
    : m_err(err)
    , m_terminal(terminal) {}

CopyProgress::~CopyProgress() {
    if (m_drawn)
        m_err << Qt::endl;
}

void CopyProgress::updateProgress(const QString& msg, int step, int stepCount) {
    if (!m_terminal)
        return;
    const int position = progressPosition(step, stepCount);
    // The row counts change the message all the time: draw it when the whole
    // percentage or the table changes.
    const QString table = msg.section(QLatin1Char(':'), 0, 0);
    if (table == m_message && position == m_position)
        return;
    m_message = table;
    m_position = position;
    const int filled = position * barWidth / 100;
    m_err << QLatin1Char('\r') << QLatin1Char('[') << QString(filled, QLatin1Char('#'))
          << QString(barWidth - filled, QLatin1Char('.')) << QLatin1String("] ")
          << QString::number(position).rightJustified(3) << QLatin1String("%  ") << msg
          << QLatin1String("\x1b[K") << Qt::flush;
    m_drawn = true;
}

} // namespace fl

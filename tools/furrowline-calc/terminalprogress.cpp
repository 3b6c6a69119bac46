#include "furrowline-calc/terminalprogress.h"

namespace fl {

namespace {

constexpr int barWidth = 30;

} // namespace

TerminalProgress::TerminalProgress(QTextStream& err, bool terminal)
    : m_err(err)
    , m_terminal(terminal) {}

TerminalProgress::~TerminalProgress() {
    if (m_terminal && m_drawn)
        m_err << Qt::endl;
}

void TerminalProgress::updateProgress(const QString& msg, int step, int stepCount) {
    const int position = progressPosition(step, stepCount);
    const bool newMessage = msg != m_message;
    if (!newMessage && (!m_terminal || position == m_position))
        return;
    if (newMessage)
        m_message = msg;
    m_position = position;
    if (!m_terminal) {
        m_err << msg << Qt::endl;
        return;
    }
    const int filled = position * barWidth / 100;
    m_err << QLatin1Char('\r') << QLatin1Char('[') << QString(filled, QLatin1Char('#'))
          << QString(barWidth - filled, QLatin1Char('.')) << QLatin1String("] ")
          << QString::number(position).rightJustified(3) << QLatin1String("%  ") << msg
          << QLatin1String("\x1b[K") << Qt::flush;
    m_drawn = true;
}

} // namespace fl

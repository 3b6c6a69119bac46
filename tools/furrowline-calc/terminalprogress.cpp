#include "furrowline-calc/terminalprogress.h"

#include "commandline/progressline.h"

namespace fl {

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
    drawProgressLine(m_err, position, msg);
    m_drawn = true;
}

} // namespace fl

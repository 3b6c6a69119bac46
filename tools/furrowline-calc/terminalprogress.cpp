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
    const bool newMessage = !msg.isSharedWith(m_message) && msg != m_message;
    if (!m_terminal) {
        // Each message once on a line of its own: the step does not matter.
        if (newMessage) {
            m_message = msg;
            m_err << msg << Qt::endl;
        }
        return;
    }
    const int position = progressPosition(step, stepCount);
    if (!newMessage && position == m_position)
        return;
    if (newMessage)
        m_message = msg;
    m_position = position;
    drawProgressLine(m_err, position, msg);
    m_drawn = true;
}

} // namespace fl

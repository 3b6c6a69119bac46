#include "furrowline-db/copyprogress.h"

#include "commandline/progressline.h"

namespace fl {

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
    drawProgressLine(m_err, position, msg);
    m_drawn = true;
}

} // namespace fl

/*
 * Writes each start-up step to two widgets held through QPointer, so one that has been destroyed
 * is passed over.
 */
#include "app/tsplashinfo.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace fl {

TSplashInfo::TSplashInfo(QLineEdit* statusLine, QPlainTextEdit* messageList)
    : m_statusLine(statusLine)
    , m_messageList(messageList) {}

void TSplashInfo::ShowSplashInfo(const QString& text) {
    const QString line = QLatin1Char(' ') + text;
    if (m_statusLine) {
        m_statusLine->setText(line);
        // setText leaves the cursor at the end; moving it back shows the start of a long text.
        m_statusLine->setCursorPosition(0);
        // Start-up runs without an event loop: paint now, not later.
        m_statusLine->repaint();
    }
    if (m_messageList) {
        m_messageList->appendPlainText(line);
        m_messageList->repaint();
    }
}

} // namespace fl

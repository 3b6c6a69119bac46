#pragma once

#include <QPointer>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace fl {

/// The splash window's report of start-up steps: the status line, which
/// holds the latest step, and the message list, which keeps them all.
class TSplashInfo {
public:
    TSplashInfo(QLineEdit* statusLine, QPlainTextEdit* messageList);

    /// " " + text replaces the status line and is appended to the message
    /// list as a new line; both are repainted at once.
    void ShowSplashInfo(const QString& text);

private:
    QPointer<QLineEdit> m_statusLine;
    QPointer<QPlainTextEdit> m_messageList;
};

} // namespace fl

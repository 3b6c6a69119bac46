#pragma once

#include "core/messages.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

namespace fl {

/// The message seam for tests: records every box and file dialog and answers
/// from a queue. When the queue is empty a box gets its positive answer (OK or
/// Yes) and a file dialog is cancelled.
class ScriptedMessages : public Messages {
public:
    struct Shown {
        MessageRequest request;
        Answer answer;
    };

    void queueAnswer(Answer answer) { m_answers.enqueue(answer); }
    void queueFile(const QString& path) { m_files.enqueue(path); }

    Answer ask(const MessageRequest& request) override;
    QString chooseFile(const FileRequest& request) override;

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    const QList<FileRequest>& fileRequests() const { return m_fileRequests; }
    void clear();

    /// Runs while a box is "open", before it is answered: lets a test act as
    /// the user would while a modal box waits.
    std::function<void(const MessageRequest&)> whileShown;

private:
    QQueue<Answer> m_answers;
    QQueue<QString> m_files;
    QList<Shown> m_shown;
    QList<FileRequest> m_fileRequests;
};

} // namespace fl

/*
 * Answers boxes and file dialogs from queues filled beforehand and logs the requests for a test to
 * inspect.
 */
#include "core/scriptedmessages.h"

namespace fl {

Answer ScriptedMessages::ask(const MessageRequest& request) {
    if (whileShown)
        whileShown(request);
    Answer answer = request.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    // Taken after whileShown has run, so an answer that the hook queues serves this same box.
    if (!m_answers.isEmpty())
        answer = m_answers.dequeue();
    m_shown.append({request, answer});
    return answer;
}

QString ScriptedMessages::chooseFile(const FileRequest& request) {
    m_fileRequests.append(request);
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QStringList ScriptedMessages::texts() const {
    QStringList result;
    for (const Shown& shown : m_shown)
        result.append(shown.request.text);
    return result;
}

// The whileShown hook stays set.
void ScriptedMessages::clear() {
    m_answers.clear();
    m_files.clear();
    m_shown.clear();
    m_fileRequests.clear();
}

} // namespace fl

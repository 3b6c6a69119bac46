/*
 * Answers the program's message boxes on a terminal. Errors and plain notices are printed and need
 * no reply; a question is agreed to at once when yes is assumed, declined when nobody can be
 * asked, and otherwise put to the user.
 */
#include "furrowline-calc/terminalmessages.h"

#include "furrowline-calc/calctexts.h"
#include "furrowline-calc/terminalprompt.h"

namespace fl {

namespace {

// The answer has to fit the buttons asked for: Yes for a yes/no question, Ok otherwise.
Answer agreed(Buttons buttons) {
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

Answer declined(Buttons buttons) {
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

} // namespace

TerminalMessages::TerminalMessages(QTextStream& out, QTextStream& err, TerminalPrompt& prompt,
                                   bool assumeYes)
    : m_out(out)
    , m_err(err)
    , m_prompt(prompt)
    , m_assumeYes(assumeYes) {}

Answer TerminalMessages::ask(const MessageRequest& request) {
    if (request.kind == MessageKind::Error) {
        m_err << request.text << Qt::endl;
        return Answer::Ok;
    }
    if (request.buttons == Buttons::Ok) {
        m_out << request.text << Qt::endl;
        return Answer::Ok;
    }
    if (m_assumeYes) {
        m_out << request.text << calctexts::answeredYes.text() << Qt::endl;
        return agreed(request.buttons);
    }
    if (!m_prompt.isInteractive()) {
        // Remembers that the question could not be put, which the declining answer alone does not
        // tell from a user's no.
        m_impossible = true;
        m_out << request.text << Qt::endl;
        m_err << calctexts::prefix() << calctexts::noTerminal.text() << Qt::endl;
        return declined(request.buttons);
    }
    m_out << request.text << calctexts::yesNoPrompt.text() << Qt::flush;
    const std::optional<QString> line = m_prompt.readLine();
    // End of input gives no line and so an empty answer, which declines like anything else but y
    // or yes; " YES " agrees.
    const QString answer = line ? line->trimmed().toLower() : QString();
    // Without a line no Enter ended the prompt, so the line is ended here.
    if (!line)
        m_out << Qt::endl;
    return answer == QLatin1String("y") || answer == QLatin1String("yes")
               ? agreed(request.buttons)
               : declined(request.buttons);
}

QString TerminalMessages::chooseFile(const FileRequest&) {
    return {};
}

} // namespace fl

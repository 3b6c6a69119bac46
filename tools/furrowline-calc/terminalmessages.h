#pragma once

#include "core/messages.h"

#include <QTextStream>

namespace fl {

class TerminalPrompt;

/// The message seam of furrowline-calc: notices and information on standard
/// output, errors on standard error, and a confirmation asked on the
/// terminal ("[y/N]", only "y" or "yes" agrees). With assumeYes every
/// confirmation is agreed to without asking; without it and without a
/// terminal to ask on, it is declined and confirmationImpossible() says so.
/// There are no file dialogs: they are cancelled.
class TerminalMessages : public Messages {
public:
    TerminalMessages(QTextStream& out, QTextStream& err, TerminalPrompt& prompt, bool assumeYes);

    Answer ask(const MessageRequest& request) override;
    QString chooseFile(const FileRequest& request) override;

    /// A confirmation was declined because nobody could be asked.
    bool confirmationImpossible() const { return m_impossible; }

private:
    QTextStream& m_out;
    QTextStream& m_err;
    TerminalPrompt& m_prompt;
    bool m_assumeYes;
    bool m_impossible = false;
};

} // namespace fl

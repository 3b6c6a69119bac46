#include "furrowline-calc/terminalprogressfactory.h"

#include "furrowline-calc/terminalprogress.h"

namespace fl {

TerminalProgressFactory::TerminalProgressFactory(QTextStream& err, bool terminal)
    : m_err(err)
    , m_terminal(terminal) {}

std::unique_ptr<Progress> TerminalProgressFactory::createProgress() {
    return std::make_unique<TerminalProgress>(m_err, m_terminal);
}

} // namespace fl

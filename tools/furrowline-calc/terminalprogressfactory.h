#pragma once

#include "core/progress.h"

#include <QTextStream>

namespace fl {

/// Makes the TerminalProgress of each run, on standard error.
class TerminalProgressFactory : public ProgressFactory {
public:
    TerminalProgressFactory(QTextStream& err, bool terminal);
    std::unique_ptr<Progress> createProgress() override;

private:
    QTextStream& m_err;
    bool m_terminal;
};

} // namespace fl

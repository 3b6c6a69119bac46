#pragma once

#include "core/progress.h"

#include <QString>
#include <QTextStream>

namespace fl {

/// The progress of a run on standard error. On a terminal one line is drawn
/// again in place, a bar and its percentage before the message, whenever the
/// message or the whole percentage changes; elsewhere (a pipe, a log file)
/// each new message is written once on a line of its own. Reports that
/// change nothing cost a comparison.
class TerminalProgress : public Progress {
public:
    TerminalProgress(QTextStream& err, bool terminal);
    /// Ends the drawn line.
    ~TerminalProgress() override;

    void updateProgress(const QString& msg, int step, int stepCount) override;
    void setAllowClose(bool) override {}

private:
    QTextStream& m_err;
    bool m_terminal;
    bool m_drawn = false;
    QString m_message;
    int m_position = -1;
};

} // namespace fl

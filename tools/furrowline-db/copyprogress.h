#pragma once

#include "core/progress.h"

#include <QString>
#include <QTextStream>

namespace fl {

/// The progress of furrowline-db copy: on a terminal one line drawn again in
/// place, a bar and its percentage before the table's message, as
/// furrowline-calc draws its own; elsewhere (a pipe, a log file) nothing.
class CopyProgress : public Progress {
public:
    CopyProgress(QTextStream& err, bool terminal);
    /// Ends the drawn line.
    ~CopyProgress() override;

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

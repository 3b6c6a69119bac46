#pragma once

#include <QString>
#include <QTextStream>

namespace fl {

/// furrowline-db copy FROM_CONFILE TO_CONFILE [--replace]: the basin of the
/// database one connection file names copied into the one the other names
/// (BasinCopy), with the map files beside a SQLite source copied beside a
/// SQLite target (MapFolderCopy). The progress is drawn on standard error
/// when it is a terminal (CopyProgress); the result and the verification are
/// one line each on standard output.
class CopyCommand {
public:
    CopyCommand(QTextStream& out, QTextStream& err, bool errIsTerminal);

    /// The exit code: 0 copied and verified, 1 refused or failed (standard
    /// error says why; the target is as it was).
    int run(const QString& sourceFile, const QString& targetFile, bool replace);

private:
    QTextStream& m_out;
    QTextStream& m_err;
    bool m_errIsTerminal;
};

} // namespace fl

/*
 * Finds a report option in the raw arguments and replaces the process with the program that serves
 * it. Both steps work on argv alone, so they can run before a Qt application exists.
 */
#include "furrowline-calc/reportprogram.h"

#include "furrowline-calc/calctexts.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace fl {

bool asksForReport(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false; // what follows are values, not options
        // The 9 is the length of "--report=", so "--report=a.pdf" matches and "--reports" does
        // not.
        if (std::strcmp(argv[i], "--report") == 0 || std::strncmp(argv[i], "--report=", 9) == 0)
            return true;
    }
    return false;
}

QString runReportProgram(char** argv) {
    // Beside this program's own file, wherever it was started from.
    char self[4096];
    // readlink adds no terminating zero, so the length it returns bounds the copy below.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return calctexts::reportProgramMissing(QStringLiteral("furrowline-calc-report"),
                                               QString::fromLocal8Bit(std::strerror(errno)));
    QByteArray program(self, qsizetype(length));
    // Keeps everything through the last slash: /opt/bin/furrowline-calc becomes /opt/bin/.
    program.truncate(program.lastIndexOf('/') + 1);
    program += "furrowline-calc-report";
    ::execv(program.constData(), argv);
    return calctexts::reportProgramMissing(QString::fromLocal8Bit(program),
                                           QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace fl

// furrowline-calc: recalculates the out-of-date scenarios without windows (CalcTool).
#include "furrowline-calc/calctexts.h"
#include "furrowline-calc/calctool.h"
#include "furrowline-calc/reportprogram.h"
#include "furrowline-calc/terminalprompt.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    // A report draws the results page's chart and map with widgets: its own
    // program, beside this one, links them, so that a calculation starts
    // without loading the window system's libraries.
    if (fl::asksForReport(argc, argv)) {
        const QString failure = fl::runReportProgram(argv);
        std::fprintf(stderr, "%s\n", qPrintable(fl::calctexts::prefix() + failure));
        return 1;
    }
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    fl::StandardInputPrompt prompt;
    return fl::CalcTool(out, err, prompt, isatty(STDERR_FILENO) == 1)
        .run(QCoreApplication::arguments().mid(1));
}

// furrowline-calc: recalculates the out-of-date scenarios without windows (CalcTool).
#include "furrowline-calc/calctool.h"
#include "furrowline-calc/terminalprompt.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

/// A report draws the results page's chart and map, which need widgets: the
/// offscreen platform gives them without a display.
bool wantsReport(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--report") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const bool report = wantsReport(argc, argv);
    if (report)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = report ? std::make_unique<QApplication>(argc, argv)
                                                   : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    fl::StandardInputPrompt prompt;
    return fl::CalcTool(out, err, prompt, isatty(STDERR_FILENO) == 1)
        .run(QCoreApplication::arguments().mid(1));
}

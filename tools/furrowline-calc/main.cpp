// furrowline-calc: recalculates the out-of-date scenarios without windows (CalcTool).
#include "furrowline-calc/calctool.h"
#include "furrowline-calc/terminalprompt.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    fl::StandardInputPrompt prompt;
    return fl::CalcTool(out, err, prompt, isatty(STDERR_FILENO) == 1)
        .run(QCoreApplication::arguments().mid(1));
}

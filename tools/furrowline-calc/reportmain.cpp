// furrowline-calc-report: furrowline-calc with the report, which furrowline-calc
// hands a command line with --report to.
#include "furrowline-calc/calctool.h"
#include "furrowline-calc/reportexport.h"
#include "furrowline-calc/terminalprompt.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv) {
    // The report draws the results page's chart and map, which need widgets:
    // the offscreen platform gives them without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("furrowline-calc"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    fl::StandardInputPrompt prompt;
    fl::CalcTool tool(out, err, prompt, isatty(STDERR_FILENO) == 1);
    tool.setReportWriter(fl::runReport);
    return tool.run(QCoreApplication::arguments().mid(1));
}

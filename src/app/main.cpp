// furrowline: the desktop program (runMainSequence).
#include "app/mainsequence.h"
#include "app/signalcloser.h"
#include "core/errorreport.h"
#include "core/moduletranslation.h"
#include "core/processrecords.h"
#include "sharedwindows/dialogerrorpresenter.h"
#include "sharedwindows/fontsubstitutes.h"
#include "sharedwindows/guardedapplication.h"
#include "sharedwindows/qtmessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

/// The running program's file, before any application object exists.
QString executablePath(const char* argv0) {
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return self.isEmpty() ? QString::fromLocal8Bit(argv0) : self;
}

} // namespace

int main(int argc, char** argv) {
    // The process-wide records come first, before the application object.
    // Their problems go to stderr here, and to the splash window and the
    // error log once those exist.
    const QStringList settingsProblems = fl::setUpProcessRecords(executablePath(argv[0]));
    for (const QString& problem : settingsProblems)
        std::fprintf(stderr, "furrowline: %s\n", problem.toLocal8Bit().constData());

    fl::GuardedApplication app(argc, argv);
    // A translation of the modules' texts for the system's locale, when one
    // is installed beside the program.
    const fl::ModuleTranslation translation(QCoreApplication::applicationDirPath());
    fl::installFontSubstitutes(); // the windows' Tahoma, Arial and Calibri
    fl::QtMessages messages;
    fl::ErrorReport errorReport(messages);
    fl::DialogErrorPresenter errorDialog;
    errorReport.setPresenter(&errorDialog);
    app.setErrorReport(&errorReport);
    // A signal to end is a close of the main window: edits stored, logout written.
    const fl::SignalCloser signalCloser;
    const int status = fl::runMainSequence(QCoreApplication::applicationFilePath(), messages,
                                           errorReport, settingsProblems);
    app.setErrorReport(nullptr);
    return status;
}

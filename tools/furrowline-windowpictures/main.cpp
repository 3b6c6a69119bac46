// furrowline-windowpictures FOLDER [DATABASE]: writes progress.png,
// error-report.png, help.png and about.png into FOLDER, each window drawn
// as the program shows it (scripts/screenshots.sh calls it beside the X
// smoke walk, whose windows come and go too fast for a picture). DATABASE
// is what the About box names as the database in use.
#include "core/errorreport.h"
#include "core/tappinfo.h"
#include "sharedwindows/fontsubstitutes.h"
#include "sharedwindows/images.h"
#include "sharedwindows/tdgabout.h"
#include "sharedwindows/tfrmerrorreport.h"
#include "sharedwindows/tfrmhelp.h"
#include "sharedwindows/tfrmprogress.h"
#include "sharedwindows/userguide.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

bool save(QWidget& window, const QDir& folder, const QString& name) {
    window.show();
    // Long enough for the window to lay itself out and paint.
    QEventLoop wait;
    QTimer::singleShot(300, &wait, &QEventLoop::quit);
    wait.exec();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "furrowline-windowpictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("picture %s\n", qPrintable(path));
    window.hide();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "Usage: furrowline-windowpictures FOLDER [DATABASE]\n");
        return 2;
    }
    fl::installFontSubstitutes();
    QApplication::setWindowIcon(fl::programIcon());
    fl::AppInfo.Version = QStringLiteral(FL_VERSION); // the program's, for the About box
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString database = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    bool written = true;

    fl::TfrmProgress progress;
    progress.runPosition(3, 6);
    progress.updateProgress(QStringLiteral("Calculating irrigation demands (3/6)"), 5, 8);
    written &= save(progress, folder, QStringLiteral("progress"));

    fl::ErrorReportEntry entry;
    entry.time = QDateTime::currentDateTime();
    entry.version = QStringLiteral(FL_VERSION);
    entry.message = QStringLiteral("database is locked");
    entry.kind = QStringLiteral("Database engine error");
    entry.context = QStringLiteral("Calculate scenarios");
    entry.logFilePath = QDir::home().filePath(QStringLiteral(".local/share/furrowline-errors.log"));
    fl::TfrmErrorReport report(entry);
    written &= save(report, folder, QStringLiteral("error-report"));

    fl::TfrmHelp help(fl::userguide::installedPath());
    help.resize(1100, 700);
    help.showSection(QStringLiteral("help-and-about"));
    written &= save(help, folder, QStringLiteral("help"));

    fl::TdgAbout about(database);
    written &= save(about, folder, QStringLiteral("about"));
    return written ? 0 : 1;
}

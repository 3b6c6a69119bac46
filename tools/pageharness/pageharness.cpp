#include "pageharness/pageharness.h"

#include "core/error.h"
#include "core/errorreport.h"
#include "data/connection.h"
#include "data/connectionfile.h"
#include "data/tdmirrigation.h"
#include "engine/tdmscenarios.h"
#include "pageharness/pageharnesstexts.h"
#include "sharedwindows/dialogerrorpresenter.h"
#include "sharedwindows/fontsubstitutes.h"
#include "sharedwindows/guardedapplication.h"
#include "sharedwindows/progresswindowfactory.h"
#include "sharedwindows/qtmessages.h"

#include <QFileInfo>
#include <QMainWindow>

#include <cstdio>

namespace fl {

namespace {

QString usage(const char* program) {
    return pageharnesstexts::usage(QFileInfo(QString::fromLocal8Bit(program)).fileName());
}

} // namespace

int runPageHarness(int argc, char** argv, const QString& title, QSize size,
                   const std::function<QWidget*(PageHarnessContext&, QWidget* window)>& makePage) {
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        std::fputs(usage(argv[0]).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(usage(argc > 0 ? argv[0] : "page").toLocal8Bit().constData(), stderr);
        return 2;
    }
    const QString connectionFile = QString::fromLocal8Bit(argv[1]);

    GuardedApplication app(argc, argv);
    installFontSubstitutes();
    QtMessages messages;
    ErrorReport errorReport(messages);
    DialogErrorPresenter errorDialog;
    errorReport.setPresenter(&errorDialog);
    app.setErrorReport(&errorReport);
    int status = 1;
    try {
        const ConnectionFile file = ConnectionFile::read(connectionFile);
        Connection connection;
        connection.setConnectionString(file.connectionString(),
                                       QFileInfo(connectionFile).absolutePath());
        connection.open();
        ProgressWindowFactory progress;
        TdmIrrigation irrigation(connection, messages);
        TdmScenarios scenarios(connection, messages, progress);
        PageHarnessContext context{connection, messages, errorReport, irrigation, scenarios};

        QMainWindow window;
        window.setWindowTitle(title);
        window.setCentralWidget(makePage(context, &window));
        window.resize(size);
        window.show();
        status = app.exec();
    } catch (const std::exception& error) {
        errorReport.report(error, title);
    }
    app.setErrorReport(nullptr);
    return status;
}

} // namespace fl

#include "app/mainsequence.h"

#include "app/splashlink.h"
#include "app/startuptexts.h"
#include "app/tfrmnavsplash.h"
#include "core/errorreport.h"
#include "core/tsession.h"
#include "data/tdmirrigation.h"
#include "data/tdmnav.h"
#include "data/userlogin.h"
#include "engine/tdmscenarios.h"
#include "mainwindow/tfrmdebug.h"
#include "mainwindow/tfrmmain.h"
#include "scenarios/liveoptionstore.h"
#include "scenarios/tfrmscenarios.h"
#include "sharedwindows/helpdesk.h"
#include "sharedwindows/images.h"
#include "sharedwindows/progresswindowfactory.h"
#include "sharedwindows/userguide.h"

#include <QApplication>
#include <QFileInfo>

#include <exception>
#include <memory>

namespace fl {

namespace {

/// Everything made after a valid login, released in reverse order.
struct Workspace {
    ProgressWindowFactory progress;
    std::unique_ptr<TdmIrrigation> irrigation;
    std::unique_ptr<TdmScenarios> scenarios;
    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmDebug> debug;

    ~Workspace() {
        debug.reset();
        main.reset();
        scenarios.reset();
        irrigation.reset();
    }
};

} // namespace

int runMainSequence(const QString& executablePath, Messages& messages, ErrorReport& errorReport,
                    const QStringList& settingsProblems) {
    // Every window's title bar and task bar entry, the splash's on.
    QApplication::setWindowIcon(programIcon());
    // F1 opens the user guide in every window, the login's included.
    HelpDesk help(userguide::installedPath(QFileInfo(executablePath).absolutePath()));
    qApp->installEventFilter(&help);  // until it goes, at the end
    auto* splash = new TfrmNavSplash; // owned by the link from here on
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents(); // painted before the connection starts
    QApplication::setApplicationDisplayName(startuptexts::applicationTitle);

    SplashLink link(splash, messages);
    for (const QString& problem : settingsProblems) {
        link.showSplashInfo(problem);
        errorReport.log(startuptexts::startupSettings, problem);
    }
    TdmNav nav(executablePath, &link, link, messages, qApp);
    if (!Session.SessionValid) {
        // Cancel at the login is the user's choice; a connection that did
        // not open, or a login that met a database error, is a failed start.
        const bool failed = !Session.Connected || nav.login().databaseFailed();
        return failed ? 1 : 0;
    }

    int status = 0;
    {
        Workspace workspace;
        try {
            workspace.irrigation = std::make_unique<TdmIrrigation>(nav.con1(), messages, qApp);
            workspace.scenarios = std::make_unique<TdmScenarios>(nav.con1(), messages,
                                                                 workspace.progress, nullptr, qApp);
            workspace.main = std::make_unique<TfrmMain>(*workspace.irrigation, *workspace.scenarios,
                                                        messages, errorReport);
            workspace.main->setHelpDesk(&help);
            workspace.debug = std::make_unique<TfrmDebug>();
            // "Recalculate after each change" as this user left it.
            workspace.main->frmScenarios()->setUserOptions(LiveOptionStore::defaultFile(),
                                                           Session.User.Username);
        } catch (const std::exception& error) {
            errorReport.report(error, startuptexts::applicationTitle);
            return 1;
        }
        // The splash window stays open behind the main window, so the end
        // comes from the main window closing, not from the last window.
        const bool quitOnLastWindow = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(workspace.main.get(), &TfrmMain::closed, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        workspace.main->showMaximized();
        // The first login's information box asked the default administrator
        // to go to the users page: it is open, ready for a new password.
        if (nav.login().defaultAccountCreated())
            workspace.main->showUsersPage();
        workspace.main->tellWhenNoBasin();
        status = QCoreApplication::exec();
        QApplication::setQuitOnLastWindowClosed(quitOnLastWindow);
    }
    return status;
}

} // namespace fl

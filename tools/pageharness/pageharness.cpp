/*
 * Turns a command line into one page in a window over an open database. Arguments are settled
 * first, so help, version and usage answers return before an application object exists. The
 * application and error reporting then live outside the try block, the connection, modules and
 * window inside it, so a failure unwinds the inner group while the outer one remains to report it.
 */
#include "pageharness/pageharness.h"

#include "commandline/toolcommandline.h"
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
#include <QStringList>

#include <cstdio>

namespace fl {

int runPageHarness(int argc, char** argv, const QString& title, QSize size,
                   const std::function<QWidget*(PageHarnessContext&, QWidget* window)>& makePage) {
    const QString program =
        QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "page")).fileName();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Read before the application object exists, which would take Qt's own
    // options (-platform, -style) out of the command line.
    ToolCommandLine commandLine;
    switch (commandLine.parse(arguments)) {
    case ToolCommandLine::Outcome::Help:
        std::fputs(pageharnesstexts::usage(program).toLocal8Bit().constData(), stdout);
        return 0;
    case ToolCommandLine::Outcome::Version:
        std::puts(ToolCommandLine::versionLine(program).toLocal8Bit().constData());
        return 0;
    case ToolCommandLine::Outcome::Run:
        // Exactly one file is accepted: zero or two positional arguments fall through to the usage
        // text and status 2.
        if (commandLine.positionalArguments().size() == 1)
            break;
        [[fallthrough]];
    default:
        std::fputs(pageharnesstexts::usage(program).toLocal8Bit().constData(), stderr);
        return 2;
    }
    const QString connectionFile = commandLine.positionalArguments().constFirst();

    GuardedApplication app(argc, argv);
    installFontSubstitutes();
    QtMessages messages;
    ErrorReport errorReport(messages);
    DialogErrorPresenter errorDialog;
    errorReport.setPresenter(&errorDialog);
    app.setErrorReport(&errorReport);
    // Stays 1 unless the event loop returns, so an exception during setup yields 1 without the
    // handler setting it.
    int status = 1;
    try {
        const ConnectionFile file = ConnectionFile::read(connectionFile);
        Connection connection;
        // The folder comes from the connection file, not the working directory: data/a.con started
        // in /work passes /work/data.
        connection.setConnectionString(file.connectionString(),
                                       QFileInfo(connectionFile).absolutePath());
        connection.open();
        ProgressWindowFactory progress;
        TdmIrrigation irrigation(connection, messages);
        TdmScenarios scenarios(connection, messages, progress);
        PageHarnessContext context{connection, messages, errorReport, irrigation, scenarios};

        QMainWindow window;
        window.setWindowTitle(title);
        // The window takes ownership of the page. Being declared last, it is destroyed first, so
        // the page goes before the modules and connection its context refers to.
        window.setCentralWidget(makePage(context, &window));
        window.resize(size);
        window.show();
        status = app.exec();
    } catch (const std::exception& error) {
        errorReport.report(error, title);
    }
    // Locals die in reverse order, errorReport before app, so the pointer is cleared first.
    app.setErrorReport(nullptr);
    return status;
}

} // namespace fl

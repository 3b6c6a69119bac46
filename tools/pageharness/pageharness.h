#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace fl {

class Connection;
class ErrorReport;
class Messages;
class TdmIrrigation;
class TdmScenarios;

/// What a page needs around it in a harness window: the open connection, the
/// message seam on screen, the general error report and the two modules,
/// made as the program makes them.
struct PageHarnessContext {
    Connection& connection;
    Messages& messages;
    ErrorReport& errorReport;
    TdmIrrigation& irrigation;
    TdmScenarios& scenarios;
};

/// Runs one page alone in a small window of its own, so that it can be tried
/// by hand before the main window exists:
///   <program> CONFILE
/// opens the connection file's database, starts the modules, shows the page
/// made by makePage (its parent is the window) and runs the event loop. A
/// wrong call prints the usage on stderr and returns 2; --help prints it on
/// stdout and --version the program's version, and return 0; a connection or
/// module failure is shown and returns 1.
int runPageHarness(int argc, char** argv, const QString& title, QSize size,
                   const std::function<QWidget*(PageHarnessContext&, QWidget* window)>& makePage);

} // namespace fl

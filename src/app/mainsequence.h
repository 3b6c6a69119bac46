#pragma once

#include <QString>

namespace fl {

class ErrorReport;
class Messages;

/// The program from its splash window to its end, on the running application
/// object (the process-wide records are filled before, setUpProcessRecords):
///
/// 1. the splash window, shown and painted at once;
/// 2. the application title "Halvorn Irrigation";
/// 3. the connection module TdmNav, which connects to the database of the
///    connection file beside executablePath, showing each step on the
///    splash window, and runs the login over it;
/// 4. when the session is not valid, the end: nothing further is made;
/// 5. the reference-data module TdmIrrigation, the calculation module
///    TdmScenarios (the modules owned by the application object), the main
///    window TfrmMain, opened maximised over the splash window, and the
///    debug window TfrmDebug, never shown; when the login added the default
///    administrator, the main window opens on the System tab's users page;
/// 6. the event loop, until the main window closes;
/// 7. the release in reverse order: debug window, main window, calculation
///    module, reference-data module, connection module (which releases the
///    splash window and writes the logout while the connection is open).
///
/// Returns the process's exit code: 0 after a normal end or an ended login,
/// 1 when making a module or the main window failed (shown through the
/// error report).
int runMainSequence(const QString& executablePath, Messages& messages, ErrorReport& errorReport);

} // namespace fl

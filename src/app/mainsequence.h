#pragma once

#include <QString>
#include <QStringList>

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
/// Returns the process's exit code: 0 after a normal end, or after the user
/// cancelled the login; 1 after every failure: no connection (the connection
/// file missing or unreadable, the database not opened), a login ended after
/// a database error, or making a module or the main window failed (each
/// shown to the user).
///
/// settingsProblems (the start-up settings that were not used, from
/// setUpProcessRecords) are the splash window's first steps and are written
/// to the error log, so that a user started from the desktop sees them too.
int runMainSequence(const QString& executablePath, Messages& messages, ErrorReport& errorReport,
                    const QStringList& settingsProblems = {});

} // namespace fl

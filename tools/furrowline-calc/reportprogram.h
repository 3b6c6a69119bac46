#pragma once

#include <QString>

namespace fl {

/// Whether a command line asks for a report (--report, or --report=FILE).
bool asksForReport(int argc, char** argv);

/// Runs the report's program, furrowline-calc-report beside this program,
/// in place of this one with the same arguments. Returns only when it could
/// not be started: why, for the user.
QString runReportProgram(char** argv);

} // namespace fl

#pragma once

#include <QString>
#include <QtGlobal>

namespace fl {

/// What the last calculation run did: for a program that reports it
/// (furrowline-calc); the user interface shows none of it.
struct CalculationRunReport {
    bool started = false;   ///< the run was confirmed and its transaction begun
    bool committed = false; ///< every scenario of the run was stored
    int scenarios = 0;      ///< scenarios of the run
    qint64 resultRows = 0;  ///< ScenarioResults rows stored (0 after a rollback)
    double seconds = 0;     ///< from the start of the transaction to its commit or rollback
    QString error;          ///< the error that rolled the run back; empty when none
    /// The run was rolled back because the input data give results that
    /// cannot be stored (an infinite or undefined value): the user must see
    /// error, so CalculateScenarios throws it after the rollback.
    bool inputDataError = false;
};

} // namespace fl

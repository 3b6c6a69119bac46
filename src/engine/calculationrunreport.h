#pragma once

#include <QList>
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
    /// Another run held the database for longer than the run would wait;
    /// nothing was changed.
    bool anotherRunning = false;
    /// The run waited for another one, after which other scenarios were out
    /// of date than were confirmed: nothing was calculated or changed.
    bool changedWhileWaiting = false;
    /// The run could not begin: some other writer held the SQLite file past
    /// the wait ("The database is busy.").
    bool databaseBusy = false;
    /// The connection to the server was lost: the error says so. Before the
    /// commit the server rolled the run back; see commitUnknown.
    bool connectionLost = false;
    /// The connection was lost in the commit itself: the run may or may not
    /// have been stored, which only a new connection can tell.
    bool commitUnknown = false;
    /// The ScenarioIDs of the run, in their order.
    QList<int> scenarioIds;
};

} // namespace fl

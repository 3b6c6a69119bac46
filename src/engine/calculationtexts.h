#pragma once

#include <QString>

namespace fl::calculationtexts {

// The calculation's own texts, character for character.

/// The first progress report of a run, step 0 of 10.
inline const QString preparing = QStringLiteral("Preparing...");
inline const QString applyingCropChanges = QStringLiteral("Applying crop changes");
inline const QString applyingMethodChanges = QStringLiteral("Applying irrigation method changes");
inline const QString calculatingDemands = QStringLiteral("Calculating irrigation demands");
inline const QString aggregatingAreas = QStringLiteral("Aggregating areas");
/// Shown while a run waits for another run on the same database.
inline const QString waitingForAnotherRun =
    QStringLiteral("Waiting for another calculation on this database to finish...");

/// Shown when no scenario is out of date.
inline QString nothingToRecalculate() {
    return QStringLiteral("All scenarios results are up to date.") + QLatin1Char('\n') +
           QStringLiteral("No recalculations required.");
}

/// The confirmation of a run of n scenarios.
inline QString confirmRecalculation(int n) {
    return QStringLiteral("Recalculate ") + QString::number(n) + QStringLiteral(" selected") +
           QLatin1Char('\n') + QStringLiteral("scenario(s) that are out of date?");
}

/// The warning about stale results; names are one per line, each after a
/// line break.
inline QString resultsNotUpToDate(const QString& nameLines) {
    return QStringLiteral("Results for the following scenario(s) are not up to date:") + nameLines +
           QLatin1Char('\n') + QStringLiteral("Please calculate scenarios.");
}

/// ScenarioCounter: " (k/n)", the end of every progress message of a scenario.
inline QString scenarioCounter(int k, int n) {
    return QStringLiteral(" (") + QString::number(k) + QLatin1Char('/') + QString::number(n) +
           QLatin1Char(')');
}

} // namespace fl::calculationtexts
